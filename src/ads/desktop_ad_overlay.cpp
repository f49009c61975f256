#include "ads/desktop_ad_overlay.hpp"

#include <string>

#include "platform/scene/button.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/sdk/quillo_sdk_bridge.hpp"

namespace slots {

namespace {
constexpr Vec2 kScreen = Stage::kDesignSize;
// Above every popup and toast: an ad covers the whole game.
constexpr int kCoverZ = 10000;
constexpr int kBannerZ = 9000;

// The text box is 1600 wide and 1.6 times the font size high, so a size of 120 gives a height of
// 192. The returned reference is to a child of the parent, and the cover keeps some of these as
// plain pointers.
Text& addText(Node& parent, const char* name, std::string text, float size, Vec2 position, Color color) {
    auto& t = parent.emplaceChild<Text>(name, std::move(text), TextStyle{.size = size, .color = color});
    t.setSize({1600, size * 1.6f});
    t.setPosition(position);
    return t;
}
}  // namespace

// The cover refreshes its countdown from the playback every frame.
class DesktopAdOverlay::Cover final : public Node {
  public:
    // Builds all children once and leaves the cover hidden; later ads reuse the same nodes and
    // change only their text and visibility.
    explicit Cover(std::function<void()> onClose) : Node("ad_overlay") {
        setAnchor({0, 0});
        setSize(kScreen);
        setModal(true);
        setInteractive(true);
        setVisible(false);
        setZOrder(kCoverZ);

        auto& backdrop = emplaceChild<Panel>(
            "backdrop", Fill{.color = Color::rgb(0x101828), .gradientTo = Color::rgb(0x2B1B4A)});
        backdrop.setAnchor({0, 0});
        backdrop.setSize(kScreen);

        auto& card = emplaceChild<Panel>("card", Fill{.color = Color::rgb(0x1F2A44),
                                                      .cornerRadius = 32,
                                                      .borderWidth = 4,
                                                      .borderColor = Color::rgb(0x5B6B95)});
        card.setSize({1200, 640});
        card.setPosition({kScreen.x / 2, kScreen.y / 2});

        // The texts are children of the cover and not of the card, so their positions are in the
        // cover's coordinates. Moving the card would not move them.
        title_ = &addText(*this, "title", "", 72, {kScreen.x / 2, 330}, Color::rgb(0xFFFFFF));
        addText(*this, "notice", "Desktop stand-in ad", 36, {kScreen.x / 2, 410}, Color::rgb(0x9FB0D6));
        countdown_ = &addText(*this, "countdown", "", 120, {kScreen.x / 2, 560}, Color::rgb(0xFFD132));
        hint_ = &addText(*this, "hint", "", 40, {kScreen.x / 2, 700}, Color::rgb(0xDDE4F5));

        close_ = &emplaceChild<Button>("close");
        close_->setSize({260, 96});
        close_->setPosition({kScreen.x / 2 + 440, 290});
        close_->setInteractive(true);
        close_->setBackground(Fill{.color = Color::rgb(0xE5484D), .cornerRadius = 48});
        close_->setOnClick(std::move(onClose));
        auto& label = close_->emplaceChild<Text>(
            "label", "Close", TextStyle{.size = 44, .color = Color::rgb(0xFFFFFF), .bold = true});
        label.setSize({260, 96});

        // Hidden until refresh() finds that the playback allows closing.
        close_->setVisible(false);
    }

    // The playback must be set before refresh(), which returns at once without one. Refreshing
    // here replaces the texts and button state left by the previous ad without waiting for the
    // next update.
    void show(std::shared_ptr<const AdPlayback> playback) {
        playback_ = std::move(playback);
        setVisible(true);
        refresh();
    }

    // Dropping the playback turns refresh() into a no-op and gives up the cover's share in the
    // object.
    void hide() {
        playback_.reset();
        setVisible(false);
    }

    void update(float dt) override {
        Node::update(dt);
        refresh();
    }

  private:
    void refresh() {
        if (!playback_) return;
        const bool rewarded = playback_->format() == PlaybackFormat::Rewarded;
        title_->setText(rewarded ? "Rewarded video" : "Advertisement");
        const int left = playback_->secondsLeft();
        // A finished countdown shows an empty text instead of "0"; with 3 seconds left it shows
        // "3".
        countdown_->setText(left > 0 ? std::to_string(left) : "");
        if (rewarded) {
            // The reward hint follows watchedToEnd() and not the countdown, so the promise of a
            // reward rests on the playback's own verdict.
            hint_->setText(playback_->watchedToEnd() ? "Reward earned! You may close the ad."
                                                     : "Watch to the end to earn your reward");
        } else {
            hint_->setText(left > 0 ? "The game continues after the ad" : "You may close the ad");
        }
        // Asked on every refresh and separately from the hints, so the button follows the
        // playback's rule even while seconds remain.
        close_->setVisible(playback_->canClose());
    }

    // Const because the cover only reads the playback; shared so that it stays alive while it is
    // being displayed.
    std::shared_ptr<const AdPlayback> playback_;
    Text* title_ = nullptr;
    Text* countdown_ = nullptr;
    Text* hint_ = nullptr;
    Button* close_ = nullptr;
};

// The close handler captures a weak copy of the SDK pointer and not the overlay, so a click after
// the SDK has gone does nothing. The handler does not hide the cover either: that happens in
// dismiss(), which leaves the decision to the SDK.
DesktopAdOverlay::DesktopAdOverlay(Node& layer, std::weak_ptr<DesktopQuilloSdk> sdk) : sdk_(std::move(sdk)) {
    auto& cover = layer.emplaceChild<Cover>([weak = sdk_] {
        if (auto s = weak.lock()) (void)s->closeAd();
    });
    cover_ = cover.handle();

    auto& banner = layer.emplaceChild<Panel>("ad_banner", Fill{.color = Color::rgb(0x243B55),
                                                               .gradientTo = Color::rgb(0x141E30),
                                                               .cornerRadius = 12,
                                                               .borderWidth = 2,
                                                               .borderColor = Color::rgb(0x6C8EBF)});
    banner.setSize({1100, 110});
    banner.setPosition({kScreen.x / 2, kScreen.y - 60});
    banner.setZOrder(kBannerZ);
    banner.setVisible(false);
    auto& text = banner.emplaceChild<Text>("label", "Banner ad - desktop stand-in",
                                           TextStyle{.size = 34, .color = Color::rgb(0xFFFFFF)});
    text.setSize({1100, 110});
    banner_ = banner.handle();
}

// The nodes stay with their layer (it may already be tearing down); hidden, they show nothing.
DesktopAdOverlay::~DesktopAdOverlay() {
    if (Node* c = cover_.get()) c->setVisible(false);
    if (Node* b = banner_.get()) b->setVisible(false);
}

// The static_cast holds because cover_ is only ever set from the Cover built in the constructor.
// When the layer has gone the handle gives null and the call does nothing.
void DesktopAdOverlay::present(std::shared_ptr<const AdPlayback> playback) {
    if (auto* c = static_cast<Cover*>(cover_.get())) c->show(std::move(playback));
}

void DesktopAdOverlay::dismiss() {
    if (auto* c = static_cast<Cover*>(cover_.get())) c->hide();
}

void DesktopAdOverlay::setBannerVisible(bool visible, BannerPos pos) {
    Node* b = banner_.get();
    if (!b) return;
    b->setPosition({kScreen.x / 2, pos == BannerPos::Top ? 60.0f : kScreen.y - 60});
    b->setVisible(visible);
}

bool DesktopAdOverlay::install(Node& layer) {
    // The cast gives null both when no platform SDK is set and when it is of another type; in
    // either case nothing is built.
    auto sdk = std::dynamic_pointer_cast<DesktopQuilloSdk>(QuilloSDKBridgeFactory::platform());
    if (!sdk) return false;
    static std::shared_ptr<DesktopAdOverlay> overlay;
    // The static pointer keeps the overlay alive after this function returns. On a repeated call
    // the new overlay is built first, then the assignment lets go of the old one, whose destructor
    // hides its nodes.
    overlay = std::make_shared<DesktopAdOverlay>(layer, sdk);
    sdk->setPresenter(overlay);
    return true;
}

}  // namespace slots
