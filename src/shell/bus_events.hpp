#pragma once

#include <string>

#include "shell/event_manager.hpp"

namespace slots {

enum class AdAction { Show = 0, Hide = 1 };

// A full-screen ad starts (Show) or has finished (Hide); the sound goes quiet meanwhile.
struct AdActionEvent {
    AdAction adAction = AdAction::Show;

    static void trigger(AdAction adAction);
};

// The game went to the background (the window lost its focus or was minimised) or came back.
struct ApplicationPauseEvent {
    bool paused = true;
};

// A reward changed what the menu badges count.
struct NotificationCountChangedEvent {};

// The redeem service has been (re)initialised: cash displays refresh.
struct RedeemStatusChangedEvent {};

// The number of phone-prize pieces changed.
struct RedeemIphonePieceChangedEvent {};

// The cash-out item the player redeemed. The bus sits below the redeem service, so it carries what
// identifies the item rather than the service's own item type.
struct RedeemedItem {
    std::string currency;  // "PayPal", "Amazon", ...
    std::string name;
    float value = 0.0f;
    int index = -1;  // position among the currency's cash-out items

    friend bool operator==(const RedeemedItem&, const RedeemedItem&) = default;
};

// The cash-out e-mail was accepted for rdmItem.
struct RedeemEmailSuccessEvent {
    RedeemedItem rdmItem;
};

// A daily sign-in or online reward was claimed.
struct DailyRewardOnClaimEvent {};

// The sound settings changed: volumes are applied again.
struct UpdateAudioVolumeEvent {};

struct NumberReachedEvent {
    int number = 0;

    static void trigger(int number);
};

}  // namespace slots
