#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "shell/popup.hpp"
#include "slot/machine.hpp"
#include "slot/machine_info.hpp"

namespace slots {

class Button;
class Text;

// The machine's info screen: what each symbol pays at the current bet, the pay lines, the features
// in words, and the machine's return. Everything is read from the machine the player is on; the
// pays follow the bet while the popup is open.
class PopupMachineInfo : public Popup {
public:
    static constexpr const char* kTypeName = "PopupMachineInfo";
    enum class Page { Pays = 0, Lines = 1, Features = 2, Return = 3 };
    static constexpr int kPageCount = 4;

    explicit PopupMachineInfo(std::string name = {});
    ~PopupMachineInfo() override;

    // `lineBet` and `selectedLines` are asked every frame, so a bet changed under the popup shows at
    // once; without `selectedLines` the pays are those of every line played.
    void setMachine(const Machine& machine, std::function<std::int64_t()> lineBet,
                    std::function<int()> selectedLines = {});

    void showPage(Page page);
    void nextPage();
    void previousPage();
    [[nodiscard]] Page page() const { return page_; }
    [[nodiscard]] const MachineInfo& info() const { return info_; }
    [[nodiscard]] std::optional<ReturnFigures> figures() const;

    void update(float dt) override;

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

private:
    struct Figures;

    void rebuildPage();
    void buildPays(Node& page);
    void buildLines(Node& page);
    void buildFeatures(Node& page);
    void buildReturn(Node& page);

    std::optional<Machine> machine_;
    std::function<std::int64_t()> lineBet_;
    std::function<int()> selectedLines_;
    std::int64_t shownLineBet_ = -1;
    int shownLines_ = 0;
    MachineInfo info_;
    std::shared_ptr<Figures> figures_;
    bool figuresShown_ = false;
    Page page_ = Page::Pays;
    Node* pageRoot_ = nullptr;
    Text* title_ = nullptr;
    Text* pageLabel_ = nullptr;
};

// Opens the info screen for `machine`; refused (null) while the reels turn.
PopupMachineInfo* showPopupMachineInfo(const Machine& machine, std::function<std::int64_t()> lineBet,
                                       bool reelsTurning, std::function<int()> selectedLines = {});

}  // namespace slots
