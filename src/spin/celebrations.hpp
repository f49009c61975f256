#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/popup.hpp"
#include "slot/machine_view.hpp"

namespace slots {

class Text;

// The grade of a win's celebration: strictly above 7, 5 or 3 total bets. Nothing for a win of 3
// total bets or less, for no win, and for a spin without a bet.
[[nodiscard]] WinGrade winGradeFor(std::int64_t win, std::int64_t totalBet);
// The template of a grade: "PopupSuperWin", "PopupMegaWin", "PopupBigWin".
[[nodiscard]] const char* winGradeTemplate(WinGrade grade);

// The big, mega and super win popup: counts the win up and closes by itself. The win was paid into
// the balance by the spin before this opens; the popup only counts up what was paid.
class PopupBigWin : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupBigWin";
    static constexpr double kCountDelay = 1.0;
    static constexpr double kCountCash = 2.0;
    static constexpr double kCountPlain = 3.0;

    explicit PopupBigWin(std::string name = {});

    void setAmount(std::int64_t amount);
    void setOnChainClosedListener(std::function<void()> listener) {
        onChainClosedListener_ = std::move(listener);
    }
    // A tap during the count shows the whole win and closes.
    void onClickBackground();

    [[nodiscard]] int phase() const { return phase_; }
    [[nodiscard]] std::int64_t amount() const { return amount_; }
    [[nodiscard]] Text* textCoinAmount() const { return textCoinAmount_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

  private:
    void closing();

    Text* textCoinAmount_ = nullptr;
    std::int64_t amount_ = 0;
    int phase_ = 1;
    std::string countTweenId_;
    std::function<void()> onChainClosedListener_;
};

// Free spins won: "+{0}" and a start button; the spin goes on once the popup has closed.
class PopupWinFreeSpin : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupWinFreeSpin";

    explicit PopupWinFreeSpin(std::string name = {}) : Popup(std::move(name)) {}
    void setData(int numWinSpins);
    void onClickButtonStart() { close(); }
    bool onBackPress() override { return false; }
    [[nodiscard]] Text* textSpinAmount1() const { return textSpinAmount1_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

  private:
    Text* textSpinAmount1_ = nullptr;
    int numWinSpins_ = 0;
};

// Wilds bought with a rewarded ad: the collect button closes the popup and hands the spins over.
class PopupWinAddWild : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupWinAddWild";
    static constexpr const char* kIntroFormat =
        "Add <i><b><color=#F5E15C>WILD</color></b></i> symbol in your next {0} spins";

    explicit PopupWinAddWild(std::string name = {}) : Popup(std::move(name)) {}
    void setData(int numWildAmount);
    void setOnCollect(std::function<void(int)> onCollect) { onCollect_ = std::move(onCollect); }
    void onClickButtonCollect();
    bool onBackPress() override { return false; }
    [[nodiscard]] Text* textIntro() const { return textIntro_; }
    [[nodiscard]] Text* textAmount1() const { return textAmount1_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

  private:
    Text* textIntro_ = nullptr;
    Text* textAmount1_ = nullptr;
    int numWildAmount_ = 0;
    std::function<void(int)> onCollect_;
};

// Open the celebrations on the global overlay. Each calls its callback exactly once when its popup
// is done, and at once when the popup cannot be shown, so a spin waiting on it never hangs.
PopupBigWin* showPopupBigWin(WinGrade grade, std::int64_t amount, std::function<void()> onChainClosed);
PopupWinFreeSpin* showPopupWinFreeSpin(int count, std::function<void()> onClosed);
PopupWinAddWild* showPopupWinAddWild(int count, std::function<void(int)> onCollected);

}  // namespace slots
