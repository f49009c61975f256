#pragma once

#include <vector>

#include "progress/currency.hpp"
#include "shell/popup.hpp"

namespace slots {

class Button;
class ItemNode;
class ScratchMask;
class Text;

// One scratch card at a time: scratch the upper half open, then the lower half, and the prize shows
// (coins, or with cash on PayPal or Amazon cash). A revealed card uses one card of the supply: extra
// cards first, then the day's free ones. Coins are paid together when the popup has closed.
class PopupScratchCard : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupScratchCard";
    static constexpr int kRevealPoint = 3;
    static constexpr int kCoverPieces = 6;
    static constexpr int kMinCoins = 50000;
    static constexpr int kMaxCoins = 400000;  // excluded

    explicit PopupScratchCard(std::string name = {});

    // Called when the popup is first shown.
    void onShown();

    void onScratchHighPart();
    void onScratchLowPart();
    void onClickButtonMoreCard();
    bool onBackPress() override;
    // The last stroke was made and the prize is being handed out; the popup stays open meanwhile.
    [[nodiscard]] bool revealing() const { return revealing_; }

    // Cards left: today's free cards and the extra ones.
    [[nodiscard]] static int cardsLeft();
    // The prize of a draw r in [0, 1).
    struct Prize {
        Currency currency = Currency::Coin;
        int coins = 0;
    };
    [[nodiscard]] static Prize drawPrize(double r, bool cashOn, int coinDraw);

    [[nodiscard]] int highPoint() const { return highPoint_; }
    [[nodiscard]] int lowPoint() const { return lowPoint_; }
    [[nodiscard]] bool isScratchingHighPart() const { return isScratchingHighPart_; }
    [[nodiscard]] Currency currentCurrency() const { return currentCurrency_; }
    [[nodiscard]] int currentCoins() const { return currentCoins_; }
    [[nodiscard]] int totalWonCoins() const { return totalWonCoins_; }
    [[nodiscard]] int cardLeft() const { return cardLeft_; }
    [[nodiscard]] Text& cardLeftText() const { return *textCardLeft_; }
    [[nodiscard]] Text& totalText() const { return *textTotal_; }
    [[nodiscard]] ScratchMask& highMask() const { return *highMask_; }
    [[nodiscard]] ScratchMask& lowMask() const { return *lowMask_; }
    [[nodiscard]] ItemNode& cardState() const { return *cardState_; }
    // Cards revealed since the popup opened.
    [[nodiscard]] int revealedCards() const { return revealedCards_; }

    // Draws a new prize for the card on the table (and tests set it).
    void setupReward();
    void setPrize(Prize prize);

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;
    void disablePopup() override;

  private:
    void updateCardLeft();
    void removeCover(ScratchMask& mask, std::function<void()> done);
    void revealCard();
    void animateToNewCardStatus();
    void shake();

    int highPoint_ = 0;
    int lowPoint_ = 0;
    bool isScratchingHighPart_ = false;
    bool revealing_ = false;
    Currency currentCurrency_ = Currency::Coin;
    int currentCoins_ = 0;
    int totalWonCoins_ = 0;
    int cardLeft_ = 0;
    int revealedCards_ = 0;

    Node* card_ = nullptr;
    ScratchMask* highMask_ = nullptr;
    ScratchMask* lowMask_ = nullptr;
    ItemNode* cardState_ = nullptr;
    Text* textCoins_ = nullptr;
    Node* cashIcons_ = nullptr;
    Node* iconPP_ = nullptr;
    Node* iconAM_ = nullptr;
    Node* fxCongrats_ = nullptr;
    Text* textCardLeft_ = nullptr;
    Text* textTotal_ = nullptr;
    Owner cardOwner_;
    // Keeps the card count true while the popup is open: midnight brings the day's cards back.
    Owner cardWatch_;
};

// Opens the scratch card on the global overlay; null when it cannot be shown.
PopupScratchCard* showPopupScratchCard();

}  // namespace slots
