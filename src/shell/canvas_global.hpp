#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/node.hpp"
#include "shell/dialog.hpp"
#include "shell/popup.hpp"
#include "shell/resource_loader.hpp"

namespace slots {

class Toast;

// The overlay that lives for the whole run, above every scene: the popups opened by name, the
// toast, the input blocker effects switch on, and the fade layer of scene changes.
//
// Each popup type names itself with a `kTypeName` ("PopupSetting"); a popup is opened by that name
// or by a custom identifier, built once from the template "Popups/<identifier>" and reused while it
// lives. The `show…` operation of each popup sits with the popup, in the layer that owns it.
class CanvasGlobal {
  public:
    using TemplateLoader = std::function<std::unique_ptr<Node>(const std::string& path)>;

    // The first instance becomes the game's overlay, under `overlay`; while it exists a second one
    // builds nothing and reports isDuplicate().
    explicit CanvasGlobal(Node& overlay, TemplateLoader loader = {});
    ~CanvasGlobal();
    CanvasGlobal(const CanvasGlobal&) = delete;
    CanvasGlobal& operator=(const CanvasGlobal&) = delete;

    [[nodiscard]] static CanvasGlobal* instance();
    [[nodiscard]] bool isDuplicate() const { return duplicate_; }

    [[nodiscard]] Node& groupSceneTransition() const { return *groupSceneTransition_; }
    [[nodiscard]] Node& globalCanvas() const { return *globalCanvas_; }
    [[nodiscard]] Node& raycastBlocker() const { return *raycastBlocker_; }
    [[nodiscard]] Toast& toast() const { return *toast_; }

    // Null (logged) when the popup's template is missing or lacks a node the popup needs.
    template <class T>
    T* openPopupInternal(std::string_view customId = {}, Node* root = nullptr) {
        static_assert(std::is_base_of_v<Popup, T>, "popups derive from Popup");
        const std::string id(customId.empty() ? std::string_view(T::kTypeName) : customId);
        return static_cast<T*>(openPopup(
            id, root, [] { return std::make_unique<T>(); },
            [](Popup& p) { return dynamic_cast<T*>(&p) != nullptr; }));
    }

    template <class T>
    [[nodiscard]] bool isAlreadyShown(std::string_view customId = {}) const {
        return isShown(customId.empty() ? std::string_view(T::kTypeName) : customId);
    }
    [[nodiscard]] bool isShown(std::string_view identifier) const;
    // The live instance cached for an identifier, if any.
    [[nodiscard]] Popup* cached(std::string_view identifier) const;

    void clearPopupCache(std::string_view id);

    void showToast(std::string message, double lifeTime);

    std::shared_ptr<DialogListener> showDialogOneButton(const std::string& title, const std::string& content,
                                                        const std::string& button);
    std::shared_ptr<DialogListener> showDialogTwoButton(const std::string& title, const std::string& content,
                                                        const std::string& buttonLeft,
                                                        const std::string& buttonRight);

  private:
    Popup* openPopup(const std::string& id, Node* root, const std::function<std::unique_ptr<Popup>()>& make,
                     const std::function<bool(Popup&)>& isType);

    TemplateLoader loader_;
    NodeHandle root_;
    Node* groupSceneTransition_ = nullptr;
    Node* globalCanvas_ = nullptr;
    Node* raycastBlocker_ = nullptr;
    Toast* toast_ = nullptr;
    std::map<std::string, NodeHandle, std::less<>> goCache_;
    bool duplicate_ = false;
};

}  // namespace slots
