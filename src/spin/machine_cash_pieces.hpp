#pragma once

#include <functional>

#include "platform/core/owner.hpp"
#include "progress/currency.hpp"
#include "shell/bus_events.hpp"
#include "shell/event_manager.hpp"
#include "slot/slot_controller.hpp"
#include "slot/spin_services.hpp"

namespace slots {

class FlyingGift;
class IngameGiftBoxDirector;
class IngamePiggyBankDirector;
class ItemNode;
class Node;
class SlotControls;

// The cash side of a machine screen: the cash balances (shown only while cash is on), the piggy
// bank, the two gift boxes taking turns and the flying gift. The machine's conductor keeps their
// timing; these pieces are what the player sees and taps.
//
// The screen template marks where each goes: "cash_rdm" (a two-state node whose first state holds
// the balances), "piggy_bank_slot" and "gift_box_slot". A missing place leaves that piece out.
class MachineCashPieces : public Listener<RedeemStatusChangedEvent> {
  public:
    static constexpr double kPiggyPulseSeconds = 0.3;
    static constexpr float kPiggyPulseScale = 1.1f;
    static constexpr float kFlyingGiftY = -250;

    MachineCashPieces();
    ~MachineCashPieces() override;
    MachineCashPieces(const MachineCashPieces&) = delete;
    MachineCashPieces& operator=(const MachineCashPieces&) = delete;

    // The side features every machine screen carries.
    [[nodiscard]] static MachineFeatures features() { return {true, true, true}; }

    // Points the conductor's gift box looks and flying gifts at these pieces. Call before the
    // services go to the machine; the pieces must outlive it.
    void connect(SpinServices& services);

    // Builds the pieces into the screen template's `root` (the flying gifts into a layer of the
    // screen above the reels). `showFreeSpins` is the screen's free-spins popup, for the flying
    // gift's reward. Without `sideFeatures` (the mini-game machine) the template's places stay
    // empty and the balances hidden.
    void attach(Node& root, SlotController& controller, SlotControls& controls,
                std::function<void(int count)> showFreeSpins, bool sideFeatures = true);

    // The conductor stocked the piggy bank: a short pulse.
    void pulsePiggyBank();
    // The bank is full enough to break: its coins play; or it was emptied.
    void setPiggyBankCoinsPlaying(bool playing);

    [[nodiscard]] ItemNode* cashBalances() const { return cash_; }
    [[nodiscard]] IngamePiggyBankDirector* piggyBank() const { return piggy_; }
    [[nodiscard]] IngameGiftBoxDirector* giftBox(Currency currency) const;

    void onEvent(const RedeemStatusChangedEvent& e) override;

  private:
    void giftBoxPhase(Currency currency, SpinServices::GiftBoxPhase phase);
    void createFlyingGift();
    void refreshCash();

    Node* flyingLayer_ = nullptr;
    SlotController* controller_ = nullptr;
    ItemNode* cash_ = nullptr;
    IngamePiggyBankDirector* piggy_ = nullptr;
    IngameGiftBoxDirector* boxPP_ = nullptr;
    IngameGiftBoxDirector* boxAM_ = nullptr;
    // A tap opens the box once; the next box to appear takes taps again.
    bool boxTapped_ = false;
    Owner pulse_;
    // The pieces whose machine the process-wide hooks (piggy bank, flying gift) point at.
    static inline MachineCashPieces* hooked_ = nullptr;
};

}  // namespace slots
