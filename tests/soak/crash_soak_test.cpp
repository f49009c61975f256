#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/store/game_stores.hpp"
#include "platform/store/preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "slot/spin_journal.hpp"

namespace slots {
namespace {

using namespace std::chrono_literals;

const std::string kGame = SLOTS_BINARY_DIR "/apps/slots/slots";

// Into the first machine, auto-spins on, and far longer than any run lasts before its kill.
constexpr const char* kAutoSpins = R"(waitfor lobby_scene/lobby/machine_1 20
tap lobby_scene/lobby/machine_1
waitfor machine_screen/machine/panel/spin_slot/spin 10
wait 1
longpress machine_screen/machine/panel/spin_slot/spin 2.5
wait 100000
)";

std::string integrity(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

// What the stores hold after a run, read the way the game reads them.
struct Account {
    std::int64_t coins = 0;
    std::int64_t bets = 0;
    std::int64_t wins = 0;
    std::uint64_t lastSeq = 0;
    int level = 0;
    bool openSpin = false;
    bool sealsHeld = true;

    // The coins that did not come from spins: the start balance and the level-up rewards.
    [[nodiscard]] std::int64_t outsideSpins() const { return coins + bets - wins; }
};

Account readAccount(const std::filesystem::path& dir) {
    log::clearMessages();
    installGameStores(dir);
    Account a;
    a.coins = protectedPrefs().getLong(CoinHelper::kCoinsKey, 1'000'000);
    a.bets = SpinJournal::totalBets();
    a.wins = SpinJournal::totalWins();
    const auto last = SpinJournal::lastSpins();
    a.lastSeq = last.empty() ? 0 : last.back().seq;
    a.level = static_cast<int>(LevelHelper::xpToLevel(protectedPrefs().getLong(LevelHelper::kXpKey, 0)));
    a.openSpin = SpinJournal::open().has_value();
    a.sealsHeld = log::lastMessages(256).find("failed its seal") == std::string::npos;
    installStores(nullptr, nullptr);
    return a;
}

std::int64_t levelRewards(int from, int to) {
    std::int64_t sum = 0;
    for (int level = from + 1; level <= to; ++level) sum += CoinHelper::getRewardAmountOnLevelUp(level);
    return sum;
}

pid_t startGame(const std::filesystem::path& dir, const std::filesystem::path& script) {
    const pid_t child = fork();
    if (child == 0) {
        const std::string data = dir.string();
        const std::string scriptPath = script.string();
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(kGame.c_str(), kGame.c_str(), "--headless", "--virtual-time", "--data-dir", data.c_str(), "--script",
              scriptPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int killsWanted() {
    const char* env = std::getenv("SLOTS_SOAK_KILLS");
    return env && *env ? std::max(1, std::atoi(env)) : 4;
}

// Every kill leaves stores that pass SQLite's check and the seals, the journal never goes back, and
// the coins that did not come from spins change only by the rewards of the levels reached: a spin
// lost or paid twice shows there to the coin.
TEST(CrashSoak, KilledDuringAutoSpinsTheStoresKeepEveryCoin) {
    ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame;
    const auto dir = std::filesystem::temp_directory_path() / ("slots-soak-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "auto.script";
    std::ofstream(script) << kAutoSpins;
    const auto data = dir / "data";

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> runMs(300, 3000);

    Account before;
    before.coins = 1'000'000;
    before.level = static_cast<int>(LevelHelper::xpToLevel(0));
    int kills = 0;
    int pendingLevelUps = 0;
    std::int64_t spins = 0;
    const int wanted = killsWanted();
    for (int i = 0; i < wanted; ++i) {
        const pid_t game = startGame(data, script);
        ASSERT_GT(game, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(runMs(random)));
        int status = 0;
        if (waitpid(game, &status, WNOHANG) == game) {
            FAIL() << "the game ended by itself before kill " << i << ", status " << status;
        }
        ::kill(game, SIGKILL);
        ASSERT_EQ(waitpid(game, &status, 0), game);
        ++kills;

        for (const char* store : {"prefs.db", "protected.db"}) {
            if (std::filesystem::exists(data / store)) {
                ASSERT_EQ(integrity(data / store), "ok") << store << " after kill " << i;
            }
        }
        const Account after = readAccount(data);
        ASSERT_TRUE(after.sealsHeld) << "a protected value failed its seal after kill " << i;
        ASSERT_GE(after.lastSeq, before.lastSeq) << "journaled spins were lost after kill " << i;
        ASSERT_GE(after.bets, before.bets);
        ASSERT_GE(after.wins, before.wins);
        // The last level's reward may still be waiting on its popup when the kill came.
        const std::int64_t rewards = levelRewards(before.level, after.level);
        const std::int64_t change = after.outsideSpins() - before.outsideSpins();
        const bool lastRewardPending =
            after.level > before.level && change == rewards - CoinHelper::getRewardAmountOnLevelUp(after.level);
        ASSERT_TRUE(change == rewards || lastRewardPending)
            << "after kill " << i << ": coins outside spins moved by " << change << ", level " << before.level
            << " -> " << after.level << " earns " << rewards;
        pendingLevelUps += lastRewardPending ? 1 : 0;
        spins += static_cast<std::int64_t>(after.lastSeq - before.lastSeq);
        before = after;
        if (lastRewardPending) before.coins += CoinHelper::getRewardAmountOnLevelUp(after.level);
    }
    std::cout << "[ figures  ] kills survived " << kills << ", spins journaled " << spins
              << ", kills during an unpaid level-up " << pendingLevelUps << "\n";
    RecordProperty("kills", kills);
    RecordProperty("spins", static_cast<int>(spins));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace slots
