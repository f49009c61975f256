#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/easing.hpp"

namespace slots {

inline constexpr std::string_view kMachineIdMysterious = "mysterious";
inline constexpr std::string_view kMachineIdChina = "china";
inline constexpr std::string_view kMachineIdOlympic = "olympic";
inline constexpr std::string_view kSymbolNamePayPal = "PayPal";
inline constexpr std::string_view kSymbolNameAmazon = "Amazon";
inline constexpr std::string_view kSymbolNameWild = "Wild";
inline constexpr std::string_view kSymbolNameFirstBigWin = "K";
inline constexpr int kBigWinRatio = 3;
inline constexpr int kMegaWinRatio = 5;
inline constexpr int kSuperWinRatio = 7;

// A pay row always names five reels, whatever the machine has; machines have at most five reels.
inline constexpr int kPayLineLength = 5;
inline constexpr int kMaxReels = kPayLineLength;
// Enough rows for any window the game draws; the fast evaluator keeps one spare byte per reel.
inline constexpr int kMaxRows = 8;

struct Machine;

struct SlotIcon {
    std::string name;  // the name of the symbol's image; every lookup by name compares it exactly
    bool useWildSubstitute = true;
};

// One paying combination of the pay table; `line` holds, per reel, the symbol required or -1 for any.
struct PayLine {
    std::array<int, kPayLineLength> line{-1, -1, -1, -1, -1};
    int pay = 0;
    int freeSpins = 0;
    bool showEvent = false;
    std::string lineEvent;  // name of the action the scene binds to this row; empty for none
    int payMult = 1;
    int freeSpinsMult = 1;
    bool useWildInFirstPosition = false;
    // Derived by setupPayLineData.
    int symbolCount = 0;
    int symbolId = -1;
    bool useWildSubstitute = true;

    // Copying a row keeps what the designer wrote but not its free-spin multiplier, which only the
    // authored row carries; the derived fields are recomputed by setupPayLineData.
    [[nodiscard]] PayLine copyRow() const;
    void rebuildLine() {}  // `line` is a fixed array of five, so it is always normalised
    void clampLine(int reelsCount);
    void setupPayLineData(const Machine& machine);
    [[nodiscard]] std::vector<PayLine> getWildLines(const Machine& machine) const;
};

struct ScatterPay {
    int scattersCount = 3;
    int pay = 0;
    int freeSpins = 0;
    int payMult = 1;
    int freeSpinsMult = 1;
    std::string winEvent;
};

// One reel of a machine: its strip, its window and how it turns.
struct Reel {
    std::vector<int> symbOrder;
    int windowSize = 3;
    float spinStartDelay = 0.0f;
    int spinStartRandomize = 0;
    float addRotateTime = 0.0f;
    int spinSpeedMultiplier = 1;
    bool randomStartPosition = false;
    float tileSizeY = 3.13f;
    float gapY = 0.35f;
};

// A drawn pay line: per reel (left to right) the window cell it passes through, 0 = top cell.
struct LineDef {
    int number = 0;
    std::vector<int> cells;
};

enum class JackPotIncType { Const = 0, Percent = 1 };

struct JackPotData {
    std::string jpName;
    int jpSymbolId = -1;
    int symbolsCount = 7;
    std::int64_t startAmount = 0;
    JackPotIncType incType = JackPotIncType::Const;
    std::int64_t incValue = 1;
    std::string coinsFormat = "0,0";

    // What the jackpot grows by after every spin: a constant, or a share of its start amount
    // (truncated); never negative.
    [[nodiscard]] std::int64_t increment() const;
};

enum class WildFeatureKind { None, Tracking, Expanding };

struct HoldSettings {
    bool present = false;
    int maxHold = 0;
    std::array<int, 4> betMultiplier{1, 1, 1, 1};  // for 1, 2, 3 and 4 or more held reels

    // The bet multiplier with `held` reels held: 1 with none, never below 1.
    [[nodiscard]] int multiplierFor(int held) const;
    // The most reels a player can hold at once on a machine of `reels` reels: pressing one more
    // releases the oldest, so even a limit of 0 lets one reel be held.
    [[nodiscard]] int mostHeld(int reels) const;
};

// How the reels turn: the wind-up, main rotation and settle of every spin.
struct ReelSettings {
    Ease inRotType = Ease::Linear;
    float inRotTime = 0.3f;
    float inRotAngle = 7.0f;
    Ease mainRotateType = Ease::Linear;
    float mainRotateTime = 4.0f;
    int mainRotateTimeRandomize = 10;
    Ease outRotType = Ease::Linear;
    float outRotTime = 0.3f;
    float outRotAngle = 7.0f;
    int slotTilesCount = 30;
    bool debugPredictSymbols = false;
};

// Everything about a machine that is fixed before its first spin. Built by loadMachine, which also
// builds the full pay table; a Machine that exists has passed validation.
struct Machine {
    std::string machineID;
    bool isMiniGame = false;
    std::vector<SlotIcon> slotIcons;
    int wildId = -1;
    bool useWild = false;
    int scatterId = -1;
    bool useScatter = false;
    std::vector<Reel> reels;
    std::vector<LineDef> lines;
    bool createAllPossibleLines = false;
    bool selectAllLines = true;
    bool burnLinesAtStart = false;
    std::vector<PayLine> payTable;
    std::vector<PayLine> payTableFull;
    std::vector<ScatterPay> scatterPayTable;
    bool useWildInFirstPosition = false;
    bool useLineBetMultiplier = true;
    double linebet = 0.004;
    ReelSettings reelSettings;
    std::vector<JackPotData> jackPots;
    WildFeatureKind wildFeature = WildFeatureKind::None;
    HoldSettings hold;

    [[nodiscard]] int reelsCount() const { return static_cast<int>(reels.size()); }
    [[nodiscard]] int findSymbolId(std::string_view name) const;
    [[nodiscard]] const std::string& symbolName(int id) const;
    // The folder of the machine's pictures, "art/<machine id>" (not always its file's name:
    // "chinese_fes" is "china").
    [[nodiscard]] std::string artFolder() const { return "art/" + machineID; }
    // The picture a symbol is drawn with, "art/<machine id>/<symbol name>"; empty for an unknown id.
    [[nodiscard]] std::string symbolPicture(int id) const;
    void createFullPaytable();
    // Design time: the authored pay table as JSON ({"list": [rows]}) and back from payTableJsonString.
    [[nodiscard]] std::string paytableToJsonString() const;
    void setPayTableFromJson();
    std::string payTableJsonString;
    // One line for every combination of one cell per reel, the last reel turning fastest.
    void createAllLines();
};

// Deletes every occurrence of the named symbol from every strip, but never a strip's last entry:
// a reel with nothing left to show could not be drawn.
void removeSymbolFromInAllReel(Machine& machine, std::string_view name);

}  // namespace slots
