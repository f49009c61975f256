#include "shell/canvas_global.hpp"

#include <utility>

#include "platform/core/log.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/ui_template.hpp"
#include "shell/node_order.hpp"
#include "shell/toast.hpp"

namespace slots {

namespace {
CanvasGlobal*& current() {
    static CanvasGlobal* canvas = nullptr;
    return canvas;
}
}  // namespace

CanvasGlobal::CanvasGlobal(Node& overlay, TemplateLoader loader) : loader_(std::move(loader)) {
    if (current() != nullptr) {
        log::warn("a second global overlay was made; the first one stays");
        duplicate_ = true;
        return;
    }
    current() = this;
    if (!loader_) loader_ = [](const std::string& path) { return loadTemplate(path); };

    Node& root = overlay.emplaceChild<Node>("CanvasGlobal");
    fillScreen(root);
    root_ = root.handle();

    globalCanvas_ = &root.emplaceChild<Node>("popups");
    fillScreen(*globalCanvas_);

    raycastBlocker_ = &root.emplaceChild<Node>("raycastBlocker");
    fillScreen(*raycastBlocker_);
    raycastBlocker_->setModal(true);
    raycastBlocker_->setVisible(false);

    toast_ = &root.emplaceChild<Toast>();

    groupSceneTransition_ = &root.emplaceChild<Panel>("groupSceneTransition", Fill{Color{0, 0, 0, 255}});
    fillScreen(*groupSceneTransition_);
    groupSceneTransition_->setModal(true);
    groupSceneTransition_->setOpacity(0);
    groupSceneTransition_->setVisible(false);
}

CanvasGlobal::~CanvasGlobal() {
    if (duplicate_) return;
    current() = nullptr;
    if (Node* root = root_.get()) root->destroy();
}

CanvasGlobal* CanvasGlobal::instance() {
    return current();
}

Popup* CanvasGlobal::cached(std::string_view identifier) const {
    const auto it = goCache_.find(identifier);
    return it == goCache_.end() ? nullptr : dynamic_cast<Popup*>(it->second.get());
}

bool CanvasGlobal::isShown(std::string_view identifier) const {
    const Popup* popup = cached(identifier);
    return popup != nullptr && popup->visibleInTree();
}

void CanvasGlobal::clearPopupCache(std::string_view id) {
    if (id.empty()) return;
    if (auto it = goCache_.find(id); it != goCache_.end()) goCache_.erase(it);
}

Popup* CanvasGlobal::openPopup(const std::string& id, Node* root,
                               const std::function<std::unique_ptr<Popup>()>& make,
                               const std::function<bool(Popup&)>& isType) {
    if (isDuplicate()) return nullptr;
    Node& parent = root != nullptr ? *root : *globalCanvas_;

    if (Popup* popup = cached(id)) {
        if (!isType(*popup)) {
            log::error("popup \"" + id + "\" is cached as another kind of popup");
            return nullptr;
        }
        if (popup->parent() != &parent) {
            if (Node* from = popup->parent()) {
                if (auto moved = from->detachChild(*popup)) parent.addChild(std::move(moved));
            }
        }
        popup->setActive(true);
        popup->open();
        return popup;
    }

    const std::string path = ResourceLoader::pathPopup(id);
    std::unique_ptr<Node> content = loader_(path);
    if (!content) {
        log::error("Prefab popup is null");
        return nullptr;
    }
    std::unique_ptr<Popup> made = make();
    made->setName(id);
    if (!made->attachContent(std::move(content), path)) {
        log::error("popup \"" + id + "\" was not opened: its template \"" + path + "\" lacks what it needs");
        return nullptr;
    }
    Popup& popup = parent.addChild(std::move(made));
    goCache_[id] = popup.handle();
    popup.setActive(true);
    popup.open();
    return &popup;
}

void CanvasGlobal::showToast(std::string message, double lifeTime) {
    if (toast_ != nullptr) toast_->show(std::move(message), lifeTime);
}

std::shared_ptr<DialogListener> CanvasGlobal::showDialogOneButton(const std::string& title,
                                                                  const std::string& content,
                                                                  const std::string& button) {
    auto listener = std::make_shared<DialogListener>();
    if (auto* dialog = openPopupInternal<Dialog>(Dialog::kOneButton))
        dialog->setText(title, content, button, listener);
    return listener;
}

std::shared_ptr<DialogListener> CanvasGlobal::showDialogTwoButton(const std::string& title,
                                                                  const std::string& content,
                                                                  const std::string& buttonLeft,
                                                                  const std::string& buttonRight) {
    auto listener = std::make_shared<DialogListener>();
    if (auto* dialog = openPopupInternal<Dialog>(Dialog::kTwoButton)) {
        dialog->setText(title, content, buttonLeft, buttonRight, listener);
    }
    return listener;
}

}  // namespace slots
