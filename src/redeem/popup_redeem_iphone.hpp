#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/core/owner.hpp"
#include "redeem/iphone_piece_helper.hpp"
#include "shell/bus_events.hpp"
#include "shell/popup.hpp"

namespace slots {

// Forward declarations are enough here because the header only holds pointers and references to
// these types; code that calls into them needs their full headers.
class Button;
class ItemNode;
class ProgressBar;
class Text;

// The daily allowances of the phone program belong to the daily rewards feature above this layer,
// which fills these in: how many sign-ins and free spins are available now, and using one.
struct IphoneProgramAllowances {
    // One shared copy for the whole program, empty until assigned. Calling an empty std::function
    // throws std::bad_function_call, so test a hook before calling it unless it is known to be
    // set.
    static inline std::function<int()> signInCount;
    static inline std::function<void()> consumeSignIn;
    static inline std::function<int()> spinCount;
    static inline std::function<void()> consumeSpin;
};

// Seven days of sign-in, a piece reward a day.
class RedeemIphoneSectionSignIn : public Node {
public:
    RedeemIphoneSectionSignIn();
    void init();
    void onClickButtonSign();
    void onClickButtonSigned();

    // The index is zero-based and not checked, so i must be 0 to 6, and the day's pointers must
    // already be set.
    [[nodiscard]] Text& textDay(int i) const { return *days_[i].textDay; }
    [[nodiscard]] Node& statusDone(int i) const { return *days_[i].statusDone; }
    [[nodiscard]] bool signOffered() const;

private:
    struct Day {
        Text* textDay = nullptr;
        Text* textAmount = nullptr;
        Node* statusDone = nullptr;
    };
    // Value-initialised, so all pointers start null. They are plain pointers: destroying the
    // section deletes nothing through them.
    std::array<Day, 7> days_{};
    ItemNode* nodeSign_ = nullptr;
};

// Eight prize cells and a highlight that runs around them.
class RedeemIphoneSectionLuckySpin : public Node {
public:
    // At this rate a lap of 8 cells takes 8 / 12, about 0.67 seconds; spin(4) covers 32 cells,
    // about 2.7 seconds, and spin(8) covers 64, about 5.3.
    static constexpr float kCellsPerSecond = 12;

    RedeemIphoneSectionLuckySpin();
    void init();
    void onClickButtonSpin();
    void onClickButtonSpinAd();
    // Spins `r` × 8 cells (r in 4..8).
    void spin(float r);

    [[nodiscard]] int phase() const { return phase_; }
    [[nodiscard]] int currentIndex() const { return currentIndex_; }
    [[nodiscard]] bool adSpinOffered() const;
    [[nodiscard]] Text& cellRange(int index) const { return *ranges_[static_cast<std::size_t>(index)]; }
    // A cell's prize as the player reads it: what its event would credit now.
    [[nodiscard]] static std::string cellText(const IphoneSpinRewardInfo& info);

private:
    void select(int index);
    // The amounts change with the balance, so the cells are read again after every prize.
    void refreshCells();

    std::array<Node*, 8> highlights_{};
    std::array<Text*, 8> ranges_{};
    ItemNode* nodeSpinAd_ = nullptr;
    int phase_ = 0;
    int currentIndex_ = 0;
    // Lives and dies with the section, so work tied to this owner does not outlast the node it
    // would touch.
    Owner spin_;
};

// Levels to reach for pieces.
class RedeemIphoneSectionAchievement : public Node {
public:
    RedeemIphoneSectionAchievement();
    void init();
    void onClickButtonGet(int row);

    // Rows run from 0 to 4 and are not checked; the same holds for the two accessors below.
    [[nodiscard]] Text& textProgress(int row) const { return *rows_[row].textProgress; }
    [[nodiscard]] Node& nodeGetting(int row) const { return *rows_[row].nodeGetting; }
    [[nodiscard]] Node& nodeDone(int row) const { return *rows_[row].nodeDone; }

private:
    struct Row {
        Text* textAmount = nullptr;
        Text* textLevel = nullptr;
        Text* textProgress = nullptr;
        ProgressBar* sliderLevel = nullptr;
        Node* nodeGetting = nullptr;
        Node* nodeDone = nullptr;
    };
    void setRow(int row);
    std::array<Row, 5> rows_{};
};

// The phone program: pieces collected against pieces needed, and the three ways to get pieces.
class PopupRedeemIphone : public Popup, public Listener<RedeemIphonePieceChangedEvent> {
public:
    static constexpr const char* kTypeName = "PopupRedeemIphone";

    explicit PopupRedeemIphone(std::string name = {});
    ~PopupRedeemIphone() override;

    // Null while no popup is recorded, so check the result before use. There is a single slot, so
    // it can name only one popup at a time.
    [[nodiscard]] static PopupRedeemIphone* instance() { return instance_; }

    void init();
    void updateUI();
    void onClickButtonRedeem();
    void onClickButtonViewInfo();
    void onEvent(const RedeemIphonePieceChangedEvent& e) override;

    [[nodiscard]] Text& textProgress() const { return *textProgress_; }
    [[nodiscard]] ItemNode& nodeButtonRedeem() const { return *nodeButtonRedeem_; }
    [[nodiscard]] ItemNode& nodeRedeemed() const { return *nodeRedeemed_; }
    [[nodiscard]] RedeemIphoneSectionSignIn* sectionSignIn() const { return sectionSignIn_; }
    [[nodiscard]] RedeemIphoneSectionLuckySpin* sectionLuckySpin() const { return sectionLuckySpin_; }
    [[nodiscard]] RedeemIphoneSectionAchievement* sectionAchievement() const { return sectionAchievement_; }

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;

private:
    static inline PopupRedeemIphone* instance_ = nullptr;
    ProgressBar* sliderPiece_ = nullptr;
    Text* textProgress_ = nullptr;
    ItemNode* nodeRedeemed_ = nullptr;
    ItemNode* nodeButtonRedeem_ = nullptr;
    Node* sections_ = nullptr;
    RedeemIphoneSectionSignIn* sectionSignIn_ = nullptr;
    RedeemIphoneSectionLuckySpin* sectionLuckySpin_ = nullptr;
    RedeemIphoneSectionAchievement* sectionAchievement_ = nullptr;
};

// The shipping address; saving it ends the program.
class PopupInputAddressIphone : public Popup {
public:
    static constexpr const char* kTypeName = "PopupInputAddressIphone";

    explicit PopupInputAddressIphone(std::string name = {});
    void reset();
    void onClickButtonSave();
    // Reads the form out as one value, the same type that enter takes, so an address can make the
    // round trip between the two.
    [[nodiscard]] IphoneAddressInfo entered() const;
    void enter(const IphoneAddressInfo& address);

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

private:
    // Writing class here also declares InputField in the enclosing namespace, which is why it is
    // missing from the forward declarations at the top. Valid indexes are 0 to 8.
    std::array<class InputField*, 9> fields_{};
    bool isAnimating_ = false;
};

// The address the prize goes to, as entered.
class PopupCongratIphone : public Popup {
public:
    static constexpr const char* kTypeName = "PopupCongratIphone";

    explicit PopupCongratIphone(std::string name = {});
    void showAddress();
    // Takes 0 to 8 without a check, and the text at that index must already be set.
    [[nodiscard]] Text& text(int field) const { return *texts_[field]; }

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

private:
    std::array<Text*, 9> texts_{};
};

PopupRedeemIphone* showPopupRedeemIphone();

}  // namespace slots
