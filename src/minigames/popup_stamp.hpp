#pragma once

#include <functional>
#include <vector>

#include "minigames/stamp_helper.hpp"
#include "progress/currency.hpp"
#include "shell/popup.hpp"

namespace slots {

class Button;
class ItemNode;
class Image;
class Panel;
class Text;

// The new-stamp view: face-down cards, one per stamp key up to the number of cards it holds. A
// touch turns a card into a random stamp; when the batch is all turned the stamps fly into the album
// and the next batch is laid out while keys remain.
class GroupNewStampDirector {
  public:
    static constexpr int kCards = 5;
    static constexpr float kCardPitch = 220;
    // Where card `index` of a row of `shown` cards sits: the row is centred on the view.
    [[nodiscard]] static float cardX(int index, int shown);

    struct Card {
        Node* root = nullptr;
        Panel* back = nullptr;
        Image* face = nullptr;
        bool acceptsTouch = false;
        bool flipped = false;
    };

    GroupNewStampDirector(Node& cardsParent, ItemNode& state, Node& albumTarget, const Owner& owner);

    void prepare();
    void flip(int index);

    [[nodiscard]] int available() const { return available_; }
    [[nodiscard]] int flippedCount() const { return flipped_; }
    [[nodiscard]] const std::vector<Card>& cards() const { return cards_; }
    // Runs after each new stamp, so the popup can refresh its counts.
    std::function<void(StampId)> onNewStamp;

  private:
    void flyToAlbum();

    std::vector<Card> cards_;
    ItemNode& state_;
    Node& album_;
    const Owner& owner_;
    int available_ = 0;
    int flipped_ = 0;
};

// The stamp album: all stamps with their counts, the collections with their progress and redeem
// buttons, and the new-stamp view where stamp keys are spent.
class PopupStamp : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupStamp";
    static constexpr const char* kTutorialKey = "stamp_collection_tut";
    enum class View { AllStamps, Collection, NewStamp };

    explicit PopupStamp(std::string name = {});
    ~PopupStamp() override;
    [[nodiscard]] static PopupStamp* instance();

    void onClickButtonAllStamps() { showGroup(View::AllStamps); }
    void onClickButtonCollection() { showGroup(View::Collection); }
    void onClickButtonNewStamp() { showGroup(View::NewStamp); }
    void onClickButtonLobby() { close(); }
    void onClickTabCollectionCoin() { showTab(false); }
    void onClickTabCollectionRdm() { showTab(true); }

    void showGroup(View view);
    void refreshCounts();

    struct CollectionRow {
        const StampCollection* collection = nullptr;
        Node* root = nullptr;
        Text* progress = nullptr;
        Button* coin = nullptr;
        Button* paypal = nullptr;
        Button* amazon = nullptr;
    };
    [[nodiscard]] View view() const { return view_; }
    [[nodiscard]] Text& title() const { return *textTitle_; }
    [[nodiscard]] Text& newBadge() const { return *textBadge_; }
    [[nodiscard]] Node& tabs() const { return *tabs_; }
    [[nodiscard]] const std::vector<CollectionRow>& coinRows() const { return coinRows_; }
    [[nodiscard]] const std::vector<CollectionRow>& cashRows() const { return cashRows_; }
    [[nodiscard]] Text& stampCountText(StampId id) const;
    [[nodiscard]] GroupNewStampDirector& newStamps() { return *director_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void disablePopup() override;

  private:
    void showTab(bool cash);
    CollectionRow makeRow(Node& parent, const StampCollection& collection, int index, bool cash);

    View view_ = View::AllStamps;
    Text* textTitle_ = nullptr;
    Text* textBadge_ = nullptr;
    Node* viewAll_ = nullptr;
    Node* viewCollection_ = nullptr;
    Node* viewNew_ = nullptr;
    Node* tabs_ = nullptr;
    Node* listCoin_ = nullptr;
    Node* listCash_ = nullptr;
    std::vector<std::pair<StampId, Text*>> stampCounts_;
    std::vector<CollectionRow> coinRows_;
    std::vector<CollectionRow> cashRows_;
    std::unique_ptr<GroupNewStampDirector> director_;
    Owner stampOwner_;
};

// The redeem of one collection: which of its stamps are owned, and its prize.
class PopupStampRedeem : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupStampRedeem";

    explicit PopupStampRedeem(std::string name = {});

    void setData(Currency currency, const StampCollection& collection);
    void onClickButtonRedeem();

    [[nodiscard]] bool complete() const { return complete_; }
    [[nodiscard]] Button& redeemButton() const { return *buttonRedeem_; }
    [[nodiscard]] Text& valueText() const { return *textValue_; }
    [[nodiscard]] const std::vector<Image*>& stampPictures() const { return pictures_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;
    void disablePopup() override;

  private:
    Currency currency_ = Currency::Coin;
    StampCollection collection_;
    bool complete_ = false;
    bool redeemed_ = false;
    Node* rows_ = nullptr;
    Button* buttonRedeem_ = nullptr;
    Node* cashBlock_ = nullptr;
    Node* iconPP_ = nullptr;
    Node* iconAM_ = nullptr;
    Node* coinBlock_ = nullptr;
    Text* textValue_ = nullptr;
    Text* textCash_ = nullptr;
    std::vector<Image*> pictures_;
};

// Open the stamp album and a collection's redeem on the global overlay; null when they cannot open.
PopupStamp* showPopupStamp();
PopupStampRedeem* showPopupStampRedeem(Currency currency, const StampCollection& collection);

}  // namespace slots
