#pragma once

#include <memory>

#include "platform/scene/node.hpp"
#include "platform/sdk/desktop_sdk.hpp"

namespace slots {

class Button;
class Text;

// What a desktop player sees of the stand-in SDK's ads: a full-screen cover with a countdown and,
// once the ad may be closed, a close button (a rewarded ad pays only when watched to the end), and
// a banner strip. It only shows the SDK's playback; the SDK decides what happens.
class DesktopAdOverlay final : public DesktopAdPresenter {
  public:
    // Builds its nodes under `layer` (the overlay layer of the stage), hidden until an ad shows.
    DesktopAdOverlay(Node& layer, std::weak_ptr<DesktopQuilloSdk> sdk);
    ~DesktopAdOverlay() override;
    DesktopAdOverlay(const DesktopAdOverlay&) = delete;
    DesktopAdOverlay& operator=(const DesktopAdOverlay&) = delete;

    void present(std::shared_ptr<const AdPlayback> playback) override;
    void dismiss() override;
    void setBannerVisible(bool visible, BannerPos pos) override;

    // The nodes, for scripts ("ad_overlay/close") and tests. Null once the layer is gone.
    [[nodiscard]] Node* cover() const { return cover_.get(); }
    [[nodiscard]] Node* banner() const { return banner_.get(); }

    // Puts an overlay over the run's stand-in SDK, when the run uses the stand-in. The overlay lives
    // until the program ends; false when the SDK is not the desktop stand-in.
    static bool install(Node& layer);

  private:
    class Cover;

    NodeHandle cover_;
    NodeHandle banner_;
    std::weak_ptr<DesktopQuilloSdk> sdk_;
};

}  // namespace slots
