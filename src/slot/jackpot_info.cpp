/*
 * Shows one jackpot's amount in a text label. The constructor fills it from the store, and
 * afterwards a callback on the shared signal rewrites it from the broadcast amount, without
 * reading the store again.
 */
#include "slot/jackpot_info.hpp"

#include <utility>

#include "platform/scene/text.hpp"
#include "shell/number_format.hpp"
#include "slot/jackpot.hpp"
#include "slot/slot_controller.hpp"

namespace slots {

JackPotInfo::JackPotInfo(std::string name, std::string jpName, std::string machineID, std::int64_t defaultValue,
                         const ProtectedPreferences& store, Vec2 size, const TextStyle& style, std::string coinsFormat)
    : Node(std::move(name)),
      jpName_(std::move(jpName)),
      machineID_(std::move(machineID)),
      defaultValue_(defaultValue),
      store_(store),
      coinsFormat_(std::move(coinsFormat)) {
    setSize(size);
    text_ = &emplaceChild<Text>("amount", "", style);
    text_->setSize(size);
    // Needs text_ in place, since show() writes to the label.
    show(getAmount());
    link_ = GameEvents::changeJackpotEvent().connect(
        [this](const std::string& machine, const std::string& jackpot, std::int64_t amount) {
            if (machine == machineID_ && jackpot == jpName_) show(amount);
        });
}

JackPotInfo::~JackPotInfo() {
    // The callback captures this, so it must be disconnected before the node is gone, or a later
    // broadcast would reach a destroyed object.
    GameEvents::changeJackpotEvent().disconnect(link_);
}

std::int64_t JackPotInfo::getAmount() const {
    return JackPot::getJackpotAmount(store_, machineID_, jpName_, defaultValue_);
}

void JackPotInfo::show(std::int64_t amount) {
    amount_ = amount;
    text_->setText(text::formatNumber(amount, coinsFormat_));
}

}  // namespace slots
