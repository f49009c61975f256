#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/store/game_stores.hpp"
#include "platform/store/preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "redeem/cash_out_helper.hpp"
#include "redeem/redeem_store.hpp"
#include "redeem/unsettled_cash_outs.hpp"
#include "slot/spin_journal.hpp"

namespace slots {
namespace {

using namespace std::chrono_literals;

const std::string kGame = SLOTS_BINARY_DIR "/apps/slots/slots";
// No reward server answers here: nothing listens on the discard port and only root may, so a server
// another run keeps on the default address cannot turn the cash features on in the middle of a soak.
constexpr const char* kNoRewardServer = "http://127.0.0.1:9";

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

std::string lastLines(const std::string& file, std::size_t count) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string out;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        out += lines[i] + "\n";
    return out;
}

// Started with the environment of the soak process (the reward server's address and key, if set);
// what it prints goes to "<script>.out", kept for a run that ends by itself.
pid_t startGame(const std::filesystem::path& dir, const std::filesystem::path& script) {
    const std::string output = script.string() + ".out";
    const pid_t child = fork();
    if (child == 0) {
        const std::string data = dir.string();
        const std::string scriptPath = script.string();
        const int quiet = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(kGame.c_str(), kGame.c_str(), "--headless", "--virtual-time", "--data-dir", data.c_str(),
              "--script", scriptPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int killsWanted() {
    const char* env = std::getenv("SLOTS_SOAK_KILLS");
    return env && *env ? std::max(1, std::atoi(env)) : 4;
}

// The lobby's first-time tutorial, played once before the kills begin, and the machine's skipped.
constexpr const char* kFirstStart = R"(waitfor lobby_scene/lobby/machine_1 20
wait 3
tap 960 540
wait 1
tap 960 540
wait 1
tap 960 540
wait 2
tap 1780 70
wait 2
quit
)";

// The stores after a kill against those after the one before: seals hold, the journal never goes
// back, and the coins that did not come from spins changed only by the rewards of the levels reached
// (the last one's may still wait on its popup). Moves `before` on to `after`.
::testing::AssertionResult coinsAccountedFor(Account& before, const Account& after, int& pendingLevelUps) {
    if (!after.sealsHeld) return ::testing::AssertionFailure() << "a protected value failed its seal";
    if (after.lastSeq < before.lastSeq || after.bets < before.bets || after.wins < before.wins) {
        return ::testing::AssertionFailure()
               << "journaled spins were lost: spin " << before.lastSeq << " -> " << after.lastSeq;
    }
    const std::int64_t rewards = levelRewards(before.level, after.level);
    const std::int64_t change = after.outsideSpins() - before.outsideSpins();
    const bool lastRewardPending =
        after.level > before.level && change == rewards - CoinHelper::getRewardAmountOnLevelUp(after.level);
    if (change != rewards && !lastRewardPending) {
        return ::testing::AssertionFailure() << "coins outside spins moved by " << change << ", level "
                                             << before.level << " -> " << after.level << " earns " << rewards;
    }
    pendingLevelUps += lastRewardPending ? 1 : 0;
    before = after;
    if (lastRewardPending) before.coins += CoinHelper::getRewardAmountOnLevelUp(after.level);
    return ::testing::AssertionSuccess();
}

// The first start, played to its end: the tutorials are behind the player before the kills begin.
::testing::AssertionResult playFirstStart(const std::filesystem::path& dir,
                                          const std::filesystem::path& data) {
    std::ofstream(dir / "first.script") << kFirstStart;
    const pid_t first = startGame(data, dir / "first.script");
    int status = 0;
    if (waitpid(first, &status, 0) != first) return ::testing::AssertionFailure() << "lost the first start";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return ::testing::AssertionFailure() << "the first start failed, status " << status << "\n"
                                             << lastLines((dir / "first.script.out").string(), 8);
    }
    return ::testing::AssertionSuccess();
}

// Every kill leaves stores that pass SQLite's check and the seals, the journal never goes back, and
// the coins that did not come from spins change only by the rewards of the levels reached: a spin
// lost or paid twice shows there to the coin.
TEST(CrashSoak, KilledDuringAutoSpinsTheStoresKeepEveryCoin) {
    ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame;
    setenv("SLOTS_REDEEM_BASE_URL", kNoRewardServer, 1);
    const auto dir = std::filesystem::temp_directory_path() / ("slots-soak-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The game and the checks here keep the seal key in the soak's own folder.
    setenv("SLOTS_CONFIG_DIR", (dir / "keys").c_str(), 1);
    const auto script = dir / "auto.script";
    std::ofstream(script) << kAutoSpins;
    const auto data = dir / "data";
    ASSERT_TRUE(playFirstStart(dir, data));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> runMs(300, 3000);

    Account before = readAccount(data);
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
            FAIL() << "the game ended by itself before kill " << i << ", status " << status << "\n"
                   << lastLines(script.string() + ".out", 8);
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
        spins += static_cast<std::int64_t>(after.lastSeq - before.lastSeq);
        ASSERT_TRUE(coinsAccountedFor(before, after, pendingLevelUps)) << "after kill " << i;
    }
    std::cout << "[ figures  ] kills survived " << kills << ", spins journaled " << spins
              << ", kills during an unpaid level-up " << pendingLevelUps << "\n";
    RecordProperty("kills", kills);
    RecordProperty("spins", static_cast<int>(spins));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The cash runs play against the real reward server, with a configuration in which every cash offer
// is a fixed 1 that pays at once, and every Amazon item costs 5: the balances then move in whole
// steps that the soak can account for from outside.
constexpr const char* kSoakRewardConfig = R"({"isSuccess":true,"data":{"mulit_currency":[
 {"currency":"PayPal","is_float":"1",
  "item_configs":[{"item_name":"PayPal all","value":"1","item_conditions":[]},{"item_name":"PayPal 5","value":"5","item_conditions":[]}],
  "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CountPP","coin_rule_name":"fixed_coin","coin_num":"1"},
               {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"BigWinPP","coin_rule_name":"fixed_coin","coin_num":"1"}],
  "cash_rule":{"name":"cost_total","params":[{"param":"0,1,2"}]}},
 {"currency":"Amazon","is_float":"1",
  "item_configs":[{"item_name":"Amazon 5 a","value":"5","item_conditions":[]},{"item_name":"Amazon 5 b","value":"5","item_conditions":[]},
                  {"item_name":"Amazon 5 c","value":"5","item_conditions":[]},{"item_name":"Amazon 5 d","value":"5","item_conditions":[]}],
  "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CountAM","coin_rule_name":"fixed_coin","coin_num":"1"},
               {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"UpgradeAM","coin_rule_name":"fixed_coin","coin_num":"1"}],
  "cash_rule":{"name":"cost_total","params":[{"param":"0,1,2"}]}}]}})";
constexpr int kAmazonItems = 4;
constexpr double kAmazonItemValue = 5;
constexpr const char* kSoakKey = "soakTransport16k";
constexpr const char* kSoakAccount = "soak.player@example.com";

const std::string kServer = SLOTS_BINARY_DIR "/apps/redeem-devserver/redeem-devserver";

// The reward server as its own process, on a port it picks.
class RewardServer {
  public:
    RewardServer(const std::filesystem::path& config, const std::filesystem::path& db) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(kServer.c_str(), kServer.c_str(), "--port", "0", "--quiet", "--key", kSoakKey, "--config",
                  config.c_str(), "--db", db.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        const std::string prefix = "listening on 127.0.0.1:";
        if (line.starts_with(prefix)) port_ = std::atoi(line.c_str() + prefix.size());
    }
    ~RewardServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    RewardServer(const RewardServer&) = delete;
    RewardServer& operator=(const RewardServer&) = delete;

    [[nodiscard]] int port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// The cash-outs the server accepted: review id -> currency, item name, value and the game's request id.
struct Accepted {
    std::string currency;
    std::string item;
    double value = 0;
    std::string requestId;
};
std::map<std::string, Accepted> serverCashOuts(const std::filesystem::path& db) {
    std::map<std::string, Accepted> rows;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(handle, 2000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle,
                               "SELECT review_id, currency, item_name, item_value, IFNULL(request_id, '') "
                               "FROM cashouts",
                               -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = {
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)),
                    sqlite3_column_double(statement, 3),
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 4))};
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return rows;
}

// The cash side of the stores, read the way the game reads it.
struct CashAccount {
    double paypal = 0;
    double amazon = 0;
    std::vector<std::string> reviewIds;
    std::vector<int> amazonPhases;
    std::set<std::string> unsettled;  // request ids sent without an answer yet

    [[nodiscard]] int firstRedeemable() const {
        for (int i = 0; i < static_cast<int>(amazonPhases.size()); ++i) {
            if (amazonPhases[static_cast<std::size_t>(i)] == static_cast<int>(RedeemItemStatus::Redeem))
                return i;
        }
        return -1;
    }
};

CashAccount readCash(const std::filesystem::path& dir) {
    installGameStores(dir);
    CashAccount a;
    a.paypal = RedeemStore::getFloat("cash_amount_PayPal");
    a.amazon = RedeemStore::getFloat("cash_amount_Amazon");
    std::stringstream ids(RedeemStore::getString("review_ids"));
    for (std::string id; std::getline(ids, id, ',');) {
        if (!id.empty()) a.reviewIds.push_back(id);
    }
    for (int i = 0; i < kAmazonItems; ++i) {
        a.amazonPhases.push_back(static_cast<int>(CashOutHelper::getRedeemItemStatus(Currency::Amazon, i)));
    }
    for (const auto& request : UnsettledCashOuts::all()) a.unsettled.insert(request.requestId);
    installStores(nullptr, nullptr);
    return a;
}

// The cash offers the game made since a point of its debug log, per currency.
std::map<std::string, int> offersSince(const std::filesystem::path& log, std::uintmax_t from) {
    std::map<std::string, int> offers;
    std::ifstream in(log);
    in.seekg(static_cast<std::streamoff>(from));
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("showCollectWithEvent: eventName = ");
        if (at == std::string::npos || line.find("canShow = True") == std::string::npos) continue;
        const auto currency = line.find("currency = ", at);
        if (currency == std::string::npos) continue;
        const auto start = currency + std::string_view("currency = ").size();
        offers[line.substr(start, line.find(',', start) - start)]++;
    }
    return offers;
}

std::uintmax_t fileSize(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

// Where the machine's gift box stands, and the collect button of a cash card (which also closes a
// level-up popup, whose background takes any tap).
constexpr const char* kGiftBoxPoint = "1745 390";
constexpr const char* kCardCollectPoint = "960 765";

// On the machine with auto-spins on; the gift box is tapped and every cash card and level-up popup
// collected as they come, so the kill lands in collects, card chains and spins alike.
std::string machineScript() {
    std::string s = R"(waitfor lobby_scene/lobby/machine_1 20
tap lobby_scene/lobby/machine_1
waitfor machine_screen/machine/panel/spin_slot/spin 10
wait 1
longpress machine_screen/machine/panel/spin_slot/spin 2.5
)";
    for (int i = 0; i < 200; ++i) {
        s += std::string("tap ") + kGiftBoxPoint + "\nwait 0.7\ntap " + kCardCollectPoint + "\nwait 1.5\n";
    }
    return s + "wait 100000\n";
}

// Lobby, the Amazon cash-out list, the first row still to cash out, the account and its submission.
std::string cashOutScript(int row) {
    const int y = 250 + row * (170 + 12) + 85;
    return std::string(R"(waitfor lobby_scene/lobby/machine_1 20
wait 1
tap lobby_scene/lobby/top_bar/currency_rdm/positive/am/button_cash_out
waitfor CanvasGlobal/popups/PopupCashOut/root/window/list 5
wait 1
tap 1480 )") +
           std::to_string(y) + R"(
waitfor CanvasGlobal/popups/PopupInputEmail/root/window/input_email 5
tap CanvasGlobal/popups/PopupInputEmail/root/window/input_email
type )" + kSoakAccount +
           R"(
tap CanvasGlobal/popups/PopupInputEmail/root/window/input_confirm_email
type )" + kSoakAccount +
           R"(
tap CanvasGlobal/popups/PopupInputEmail/root/window/button_go
wait 100000
)";
}

// Killed during cash collects, card and level-up chains, auto-spins and cash-out submissions, against
// the real reward server. After every kill, besides the store checks: each cash balance moved by
// exactly the offers the game logged (one of them may have been cut by the kill before its credit was
// saved) less the cash-outs it recorded as accepted; every recorded cash-out is one the server
// accepted, recorded once, on an item in delivery; no item's phase goes back.
TEST(CrashSoak, KilledDuringCashCollectsAndCashOutsNoCashMovesWrongly) {
    ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame;
    ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer;
    const auto dir = std::filesystem::temp_directory_path() / ("slots-cash-soak-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("SLOTS_CONFIG_DIR", (dir / "keys").c_str(), 1);
    std::ofstream(dir / "config.json") << kSoakRewardConfig;
    const auto ledger = dir / "cashouts.db";
    RewardServer server(dir / "config.json", ledger);
    ASSERT_GT(server.port(), 0) << "the reward server did not start";
    setenv("SLOTS_REDEEM_BASE_URL", ("http://127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
    setenv("SLOTS_REDEEM_TRANSPORT_KEY", kSoakKey, 1);
    const auto data = dir / "data";
    const auto debugLog = data / "debug.log";

    ASSERT_TRUE(playFirstStart(dir, data));
    // A player who collected 20 Amazon before: enough for the cash-outs to begin at once.
    installGameStores(data);
    RedeemStore::addFloat("cash_amount_Amazon", 20);
    ASSERT_TRUE(RedeemStore::save());
    installStores(nullptr, nullptr);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> runMs(300, 3000);
    std::bernoulli_distribution cashOutTurn(0.4);

    CashAccount before = readCash(data);
    Account coinsBefore = readAccount(data);
    std::set<std::string> seenServer;
    for (const auto& [id, row] : serverCashOuts(ledger)) seenServer.insert(id);
    int pendingLevelUps = 0;
    std::set<std::string> owed;  // accepted by the server, not yet debited by the game
    int kills = 0, cashOutRuns = 0, killsAtAcceptance = 0, answersLostToKill = 0, settledLate = 0,
        credits = 0, creditsCutByKill = 0;
    const int wanted = killsWanted();
    for (int i = 0; i < wanted; ++i) {
        const int redeemable = before.amazon >= kAmazonItemValue ? before.firstRedeemable() : -1;
        const bool cashOut = redeemable >= 0 && cashOutTurn(random);
        cashOutRuns += cashOut ? 1 : 0;
        const auto script = dir / "run.script";
        std::ofstream(script) << (cashOut ? cashOutScript(redeemable) : machineScript());
        const std::uintmax_t logFrom = fileSize(debugLog);

        const pid_t game = startGame(data, script);
        ASSERT_GT(game, 0);
        // Every other cash-out run is killed the moment the server has accepted its request: the
        // narrowest window, between the server's record and the game's.
        const bool atAcceptance = cashOut && cashOutRuns % 2 == 0;
        if (atAcceptance) {
            const std::size_t known = seenServer.size();
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (serverCashOuts(ledger).size() == known && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(1ms);
            }
            killsAtAcceptance++;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(runMs(random)));
        }
        int status = 0;
        if (waitpid(game, &status, WNOHANG) == game) {
            FAIL() << "the game ended by itself before kill " << i << " ("
                   << (cashOut ? "cash-out" : "machine") << " run), status " << status << "\n"
                   << lastLines(script.string() + ".out", 8);
        }
        ::kill(game, SIGKILL);
        ASSERT_EQ(waitpid(game, &status, 0), game);
        ++kills;
        // A request already on its way is still answered and recorded by the server.
        std::this_thread::sleep_for(200ms);
        SCOPED_TRACE("kill " + std::to_string(i) + (cashOut ? ", a cash-out run" : ", a machine run"));

        for (const char* store : {"prefs.db", "protected.db"}) {
            if (std::filesystem::exists(data / store)) {
                ASSERT_EQ(integrity(data / store), "ok") << store;
            }
        }
        ASSERT_TRUE(coinsAccountedFor(coinsBefore, readAccount(data), pendingLevelUps));

        const CashAccount after = readCash(data);
        const auto accepted = serverCashOuts(ledger);
        // Accepted by the server and not yet debited by the game: the cash-outs whose answers a kill
        // cut off. Each must be written down as unsettled, so a later start asks again and debits it.
        for (const auto& [id, cashOutRow] : accepted) {
            if (!seenServer.contains(id)) owed.insert(id);
        }
        std::set<std::string> recorded;
        std::map<std::string, double> debits;
        for (const std::string& id : after.reviewIds) {
            ASSERT_TRUE(recorded.insert(id).second) << "cash-out " << id << " recorded twice";
            ASSERT_TRUE(accepted.contains(id)) << "cash-out " << id << " recorded but never accepted";
        }
        ASSERT_GE(after.reviewIds.size(), before.reviewIds.size()) << "recorded cash-outs were lost";
        for (std::size_t k = before.reviewIds.size(); k < after.reviewIds.size(); ++k) {
            const std::string& id = after.reviewIds[k];
            ASSERT_TRUE(owed.contains(id)) << "cash-out " << id << " debited again";
            if (seenServer.contains(id)) settledLate++;
            owed.erase(id);
            debits[accepted.at(id).currency] += accepted.at(id).value;
        }
        for (const auto& id : owed) {
            ASSERT_TRUE(after.unsettled.contains(accepted.at(id).requestId))
                << "cash-out " << id
                << " was accepted, is not debited and is not kept to be asked about again";
        }
        ASSERT_LE(owed.size(), 1u) << "more than the last cut-off cash-out is still owed";
        answersLostToKill +=
            static_cast<int>(std::count_if(accepted.begin(), accepted.end(), [&](const auto& row) {
                return !seenServer.contains(row.first) && owed.contains(row.first);
            }));
        for (const auto& [id, cashOutRow] : accepted) seenServer.insert(id);

        for (int item = 0; item < kAmazonItems; ++item) {
            const auto at = static_cast<std::size_t>(item);
            ASSERT_GE(after.amazonPhases[at], before.amazonPhases[at])
                << "Amazon item " << item << " went back";
        }
        for (const auto& [id, cashOutRow] : accepted) {
            if (cashOutRow.currency != "Amazon") continue;
            const auto item = static_cast<std::size_t>(cashOutRow.item.back() - 'a');
            ASSERT_LT(item, after.amazonPhases.size()) << cashOutRow.item;
            ASSERT_GE(after.amazonPhases[item], static_cast<int>(RedeemItemStatus::Delivery))
                << "cash-out " << id << " accepted for " << cashOutRow.item << ", which is not in delivery";
        }

        const auto offers = offersSince(debugLog, logFrom);
        for (const auto& [currency, balanceBefore, balanceAfter] :
             {std::tuple{std::string("PayPal"), before.paypal, after.paypal},
              std::tuple{std::string("Amazon"), before.amazon, after.amazon}}) {
            const double credited = balanceAfter - balanceBefore + debits[currency];
            const int offered = offers.contains(currency) ? offers.at(currency) : 0;
            const long whole = std::lround(credited);
            ASSERT_NEAR(credited, static_cast<double>(whole), 1e-3)
                << currency << " moved by " << balanceAfter - balanceBefore
                << ", not whole offers and cash-outs";
            ASSERT_TRUE(whole == offered || whole == offered - 1)
                << currency << ": " << offered << " offers made, " << whole << " credited (balance "
                << balanceBefore << " -> " << balanceAfter << ", cash-outs " << debits[currency] << ")";
            credits += static_cast<int>(whole);
            creditsCutByKill += offered - static_cast<int>(whole);
            ASSERT_GE(balanceAfter, 0) << currency << " went below zero";
        }
        before = after;
    }

    // One start without a kill settles what the last kill left: every accepted cash-out is debited
    // once, and nothing else moves but the offers of that start.
    {
        // The game's time runs ahead of the network's here, so a start may quit before the answer
        // came; the next start asks again.
        const auto script = dir / "settle.script";
        std::ofstream(script) << "waitfor lobby_scene/lobby/machine_1 20\nwait 300\nquit\n";
        const std::uintmax_t logFrom = fileSize(debugLog);
        CashAccount after;
        for (int start = 0; start < 10; ++start) {
            const pid_t game = startGame(data, script);
            ASSERT_GT(game, 0);
            int status = 0;
            ASSERT_EQ(waitpid(game, &status, 0), game);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << lastLines(script.string() + ".out", 8);
            after = readCash(data);
            if (after.unsettled.empty()) break;
        }
        const auto accepted = serverCashOuts(ledger);
        ASSERT_EQ(after.reviewIds.size(), accepted.size()) << "accepted cash-outs left undebited";
        std::map<std::string, double> debits;
        for (std::size_t k = before.reviewIds.size(); k < after.reviewIds.size(); ++k) {
            const std::string& id = after.reviewIds[k];
            ASSERT_TRUE(owed.contains(id)) << "cash-out " << id << " debited again";
            debits[accepted.at(id).currency] += accepted.at(id).value;
            settledLate++;
        }
        EXPECT_TRUE(after.unsettled.empty()) << "cash-outs still unsettled after a whole start";
        const auto offers = offersSince(debugLog, logFrom);
        for (const auto& [currency, balanceBefore, balanceAfter] :
             {std::tuple{std::string("PayPal"), before.paypal, after.paypal},
              std::tuple{std::string("Amazon"), before.amazon, after.amazon}}) {
            const int offered = offers.contains(currency) ? offers.at(currency) : 0;
            EXPECT_NEAR(balanceAfter - balanceBefore + debits[currency], offered, 1e-3) << currency;
        }
    }

    // The log of a run that used the transport key and the player's account holds neither.
    std::ifstream in(debugLog);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        ASSERT_EQ(line.find(kSoakKey), std::string::npos)
            << "the transport key is in debug.log line " << lineNo;
        ASSERT_EQ(line.find(kSoakAccount), std::string::npos)
            << "the account is in debug.log line " << lineNo;
    }

    std::cout << "[ figures  ] kills survived " << kills << ", cash-out runs " << cashOutRuns
              << ", cash-outs recorded " << before.reviewIds.size() << ", accepted answers cut by a kill "
              << answersLostToKill << " (of " << killsAtAcceptance
              << " kills at acceptance), settled at a later start " << settledLate << ", offers credited "
              << credits << ", offers cut before their credit " << creditsCutByKill << "\n";
    RecordProperty("kills", kills);
    unsetenv("SLOTS_REDEEM_BASE_URL");
    unsetenv("SLOTS_REDEEM_TRANSPORT_KEY");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace slots
