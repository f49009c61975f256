#pragma once

#include <string_view>

namespace slots {

// The once-per-installation tutorials. Each flag is written the moment its tutorial first shows,
// so a tutorial cut short by quitting the game never comes back.
struct TutorialFlags {
    static constexpr const char* kFirstGame = "first_game_tut";
    static constexpr const char* kIngame = "ingame_tutorial";
    static constexpr const char* kWinLine = "tutorial_win_line";
    static constexpr const char* kFreePP = "tut_free_pp";
    static constexpr const char* kLuckySpin = "tutorial_lucky_spin";
    static constexpr const char* kPlinko = "tutorial_plinko";
    static constexpr const char* kStampCollection = "stamp_collection_tut";

    [[nodiscard]] static bool wasShown(std::string_view key);
    // True once: the flag was still 0, and is now 1 and saved.
    [[nodiscard]] static bool takeFirstShow(std::string_view key);
};

}  // namespace slots
