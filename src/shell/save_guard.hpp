#pragma once

#include <string>

#include "platform/core/owner.hpp"
#include "platform/store/preferences.hpp"

namespace slots {

// Whether the game can keep what the player does. While a store cannot save (a full disk, a
// read-only data folder), the player reads why on a notice that stays over the game, spins are
// refused, and both stores are tried again every few seconds; once they save again the notice goes
// by itself, the player is told, and play carries on from where it was.
class SaveGuard {
  public:
    static constexpr const char* kNoticeId = "DialogCannotSave";
    static constexpr double kCheckSeconds = 2.0;

    SaveGuard() = default;
    SaveGuard(const SaveGuard&) = delete;
    SaveGuard& operator=(const SaveGuard&) = delete;

    // Checks now and then every kCheckSeconds, for as long as the guard lives.
    void start();
    // Tries the stores that cannot save and shows or takes down the notice.
    void check();

    // The protected store's problem first (it holds the coins and the cash), else the plain one's.
    [[nodiscard]] static StoreProblem problem();
    [[nodiscard]] static bool canSave() { return problem() == StoreProblem::None; }
    // What a refused spin tells the player: "Your progress cannot be saved: the disk is full."
    [[nodiscard]] static std::string refusal();

  private:
    void showNotice(StoreProblem problem);

    Owner owner_;
    StoreProblem told_ = StoreProblem::None;
};

}  // namespace slots
