/*
 * Checks the stamp album from a small JSON catalogue: which entries load, how owned stamps count
 * towards a collection, and how keys become stamps and collections become coins. Flipping a card
 * in the new stamps view spends a key and adds a stamp. A collection holding at least one of each
 * of its stamps can be redeemed, which takes one of each and pays its coins. The catalogue is
 * static, so the fixture loads its own before each test and the default one afterwards.
 */
#include <gtest/gtest.h>

#include "minigame_test_env.hpp"
#include "minigames/popup_stamp.hpp"
#include "minigames/stamp_helper.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/store/preferences.hpp"
#include "progress/popup_coin_reward.hpp"

namespace slots {
namespace {

// Carries one bad entry of each kind: the stamp "Bogus" has no sprite, and collection 3 names only
// a stamp that is not listed. Four stamps therefore load as three and three collections as two.
// Collection 2 leaves out the cash fields and still loads.
const char* kAlbum = R"({
  "stamps": [{"id": "Diamond", "sprite": "#111111"}, {"id": "Heart", "sprite": "#222222"},
             {"id": "Cat", "sprite": "#333333"}, {"id": "Bogus"}],
  "collections": [
    {"collectionId": 1, "name": "Pair", "stamps": ["Diamond", "Heart"], "redeemCoin": 500000,
     "rdmPPValue": 2, "rdmPPEvent": "CatPP", "rdmAMValue": 0, "rdmAMEvent": ""},
    {"collectionId": 2, "name": "Coins only", "stamps": ["Cat"], "redeemCoin": 100000},
    {"collectionId": 3, "name": "Empty", "stamps": ["Nothing"]}
  ]})";

class StampFlow : public testing::MiniGameFixture {
  protected:
    void SetUp() override {
        MiniGameFixture::SetUp();
        StampHelper::load(Json::parse(kAlbum));
    }
    void TearDown() override {
        MiniGameFixture::TearDown();
        StampHelper::loadDefault();
    }
    // Looks up id 1 on every call, so the test album must be loaded at that moment.
    static const StampCollection& pair() { return *StampHelper::getCollection(1); }
};

TEST_F(StampFlow, TheAlbumSkipsBadEntriesAndTheGameFileLoads) {
    EXPECT_EQ(StampHelper::listStamp().size(), 3u);
    EXPECT_EQ(StampHelper::listCollection().size(), 2u) << "a collection without known stamps is dropped";
    // An unknown collection id reads as no progress instead of failing.
    EXPECT_EQ(StampHelper::getCollectionProgress(99), 0);

    StampHelper::loadDefault();
    // Tied to the game's own album: adding or removing a stamp there means changing this number.
    EXPECT_EQ(StampHelper::listStamp().size(), 10u);
    EXPECT_FALSE(StampHelper::listCollection().empty());
    for (const StampCollection& c : StampHelper::listCollection()) {
        for (StampId id : c.listStamp) EXPECT_NE(StampHelper::getStampInfoById(id), nullptr);
    }
}

TEST_F(StampFlow, ProgressCountsDistinctStampsAndARedeemUsesOneOfEach) {
    StampHelper::addAmount(StampId::Diamond, 2);
    EXPECT_EQ(StampHelper::getCollectionProgress(1), 1) << "a stamp owned twice counts once";
    // Diamond is owned but Heart is not. The check for completeness has to come before any stamp
    // is taken, or the Diamond count would drop here.
    EXPECT_FALSE(StampHelper::redeem(pair()));
    EXPECT_EQ(StampHelper::getStampCount(StampId::Diamond), 2) << "an incomplete collection changes nothing";

    StampHelper::addAmount(StampId::Heart, 1);
    EXPECT_EQ(StampHelper::getCollectionProgress(1), 2);
    EXPECT_TRUE(StampHelper::redeem(pair()));
    EXPECT_EQ(StampHelper::getStampCount(StampId::Diamond), 1);
    EXPECT_EQ(StampHelper::getStampCount(StampId::Heart), 0);
    EXPECT_EQ(StampHelper::getCollectionProgress(1), 1) << "only the stamp owned twice still counts";
    // Pins the key under which a count is stored, the prefix followed by the stamp's name; with
    // another key, counts already saved would no longer be found.
    EXPECT_EQ(protectedPrefs().getInt("stamp_countDiamond"), 1);
}

TEST_F(StampFlow, KeysAreSpentInBatchesOfTheCardsInView) {
    // The call adds a difference, so subtracting the present count gives exactly 7 keys whatever
    // the start was.
    MiniGameHelper::updateStampKeys(7 - MiniGameHelper::stampKeys());
    PopupStamp* album = showPopupStamp();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->newBadge().text(), "7");
    album->onClickButtonNewStamp();
    EXPECT_EQ(album->title().text(), "NEW STAMPS");
    GroupNewStampDirector& view = album->newStamps();
    // The view holds at most five cards, so 7 keys are dealt as 5 and then 2.
    EXPECT_EQ(view.available(), 5);

    view.flip(0);
    EXPECT_EQ(MiniGameHelper::stampKeys(), 7) << "a card still fading in takes no touch";
    run(1.6);
    for (int i = 0; i < 5; ++i) {
        // The second flip of the same card must cost nothing: five cards turned twice take 5 keys,
        // not 7.
        view.flip(i);
        view.flip(i);
    }
    EXPECT_EQ(MiniGameHelper::stampKeys(), 2) << "each card turns once";
    int owned = 0;
    // Which stamps come up is not fixed and one may repeat, so the counts are summed over the
    // whole album.
    for (const StampInfo& s : StampHelper::listStamp()) owned += StampHelper::getStampCount(s.id);
    EXPECT_EQ(owned, 5);
    EXPECT_EQ(album->newBadge().text(), "2");

    run(4);
    EXPECT_EQ(view.available(), 2) << "the second batch";
    EXPECT_TRUE(view.cards()[1].root->visible());
    EXPECT_FALSE(view.cards()[2].root->visible());
    EXPECT_FLOAT_EQ(view.cards()[0].root->position().x, -view.cards()[1].root->position().x)
        << "the two cards sit in the middle of the view";
    run(1.2);
    view.flip(0);
    view.flip(1);
    run(4);
    EXPECT_EQ(MiniGameHelper::stampKeys(), 0);
    auto* state = dynamic_cast<ItemNode*>(album->content()->findPath("window/view_new/state"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->state(), std::optional<bool>(false)) << "no keys: the empty look";
}

TEST_F(StampFlow, RedeemingACompleteCollectionPaysItsCoinsOnce) {
    PopupStamp* album = showPopupStamp();
    ASSERT_NE(album, nullptr);
    album->onClickButtonCollection();
    EXPECT_FALSE(album->tabs().visible()) << "no cash tabs with cash off";
    ASSERT_EQ(album->coinRows().size(), 2u);
    EXPECT_TRUE(album->cashRows().empty());
    EXPECT_EQ(album->coinRows()[0].progress->text(), "0/2");

    PopupStampRedeem* redeem = showPopupStampRedeem(Currency::PayPal, pair());
    ASSERT_NE(redeem, nullptr);
    EXPECT_FALSE(redeem->complete());
    redeem->onClickButtonRedeem();
    EXPECT_EQ(toastText(), "Collect all stamps in this collection to redeem");
    // Pressing redeem too early only shows the toast; the popup stays open and nothing is paid.
    EXPECT_EQ(redeem->state(), Popup::State::Open);
    redeem->close();
    run(1);

    StampHelper::addAmount(StampId::Diamond, 1);
    // Two Hearts against one Diamond, so that the one left over shows a redeem taking a single
    // stamp of each.
    StampHelper::addAmount(StampId::Heart, 2);
    // The stamps were added behind the open album's back, so its rows are refreshed before they
    // are read.
    album->refreshCounts();
    EXPECT_EQ(album->coinRows()[0].progress->text(), "2/2");
    // Asks for PayPal, for which this collection has a cash value of 2, yet the 500,000 coins must
    // be offered.
    redeem = showPopupStampRedeem(Currency::PayPal, pair());
    ASSERT_NE(redeem, nullptr);
    EXPECT_TRUE(redeem->complete());
    EXPECT_EQ(redeem->valueText().text(), "+500,000") << "cash off: the coin value even from a cash button";
    const std::int64_t before = CoinHelper::coins();
    redeem->onClickButtonRedeem();
    // The second press comes before any time has passed. It must neither pay again nor take the
    // spare Heart.
    redeem->onClickButtonRedeem();
    EXPECT_EQ(toastText(), "Congratulation!");
    run(1);
    EXPECT_EQ(CoinHelper::coins() - before, 500000);
    EXPECT_EQ(StampHelper::getStampCount(StampId::Diamond), 0);
    EXPECT_EQ(StampHelper::getStampCount(StampId::Heart), 1);
    EXPECT_EQ(PopupStamp::instance(), nullptr) << "the album closes too";
    run(5);
    EXPECT_EQ(CoinHelper::coins() - before, 500000);
}

}  // namespace
}  // namespace slots
