// Walks the cash features against a running reward server, headless, and saves a screenshot of
// every step, so a person can look at each popup and phase: the cash cards, the Amazon cash-out from
// the account entry to the congratulation, the 24-hour cash-out, the piggy bank, the super box and
// the phone program.
//
//   cash-walk --server http://127.0.0.1:PORT --out DIR [--data-dir DIR]

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "ads/ad_manager.hpp"
#include "minigames/cash_features_install.hpp"
#include "minigames/mini_game_helper.hpp"
#include "minigames/popup_card_reward.hpp"
#include "minigames/popup_open_super_box.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/http_client.hpp"
#include "platform/scene/input_field.hpp"
#include "platform/scene/stage.hpp"
#include "platform/sdl/sdl_renderer.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/store/game_stores.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "redeem/cash_out_helper.hpp"
#include "redeem/cash_out_row.hpp"
#include "redeem/currency_ui_director.hpp"
#include "redeem/item_cash_out_24h.hpp"
#include "redeem/piggy_bank.hpp"
#include "redeem/popup_cash_out.hpp"
#include "redeem/popup_input_email.hpp"
#include "redeem/popup_order_request.hpp"
#include "redeem/popup_redeem_24h.hpp"
#include "redeem/popup_redeem_iphone.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/canvas_global.hpp"

namespace {

using namespace slots;

// Drives the game by hand for walk(): moves time on, draws the stage to a file, finds open popups
// and counts what went wrong. It keeps only references to the window and the stage, so both must
// outlive it.
class Walk {
public:
    Walk(SdlWindow& window, Stage& stage, std::filesystem::path out)
        : window_(window), stage_(stage), out_(std::move(out)) {}

    // Frames of 1/60 s; the network is polled as the game does.
    void run(double seconds) {
        // Nothing sleeps here, so run(2) is about 120 steps done as fast as the machine allows.
        // The network is polled first in each step, before the frame loop and the stage move on.
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            httpClient().poll();
            frameLoop().step(1.0 / 60.0);
            stage_.advance(1.0f / 60.0f);
        }
    }
    // Waits in real time, as the server's answer does not come any sooner for frames run faster.
    bool until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        // The limit is measured on the steady clock, which a change of the wall clock does not
        // move. The condition is tested before the deadline, so one that already holds returns
        // true without running a frame.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Exactly one frame for each pause of at least 5 ms. The default 20 s therefore allow
            // at most some 4000 frames, or about 67 s of game time.
            run(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    void shot(const std::string& name) {
        // Draws the stage as the last run() left it and moves no time on, so the length of the run
        // before a shot decides which moment it shows. A picture that cannot be saved counts as a
        // failure, even when every check passes.
        window_.beginFrame();
        stage_.draw(window_.renderer());
        window_.endFrame();
        const std::string error = window_.screenshot(out_ / (name + ".png"));
        std::printf("%s %s\n", error.empty() ? "saved" : "FAILED", (out_ / (name + ".png")).c_str());
        if (!error.empty()) ++failures;
    }
    template <class P>
    P* open() const {
        // A popup can be in the cache without being open, so the state is tested too. Null covers
        // a popup that is not cached, is of another type or is in another state, so callers run
        // some frames after asking for one.
        auto* popup = dynamic_cast<P*>(CanvasGlobal::instance()->cached(P::kTypeName));
        return popup != nullptr && popup->state() == Popup::State::Open ? popup : nullptr;
    }
    // Records the outcome and hands it back, so a caller can go on after a failure or stop where
    // the next step needs the result.
    bool check(bool ok, const char* what) {
        std::printf("%s %s\n", ok ? "ok" : "FAILED", what);
        if (!ok) ++failures;
        return ok;
    }

    // Raised by shot() and check(), and read once at the end of walk() to choose the exit code.
    int failures = 0;

private:
    SdlWindow& window_;
    Stage& stage_;
    std::filesystem::path out_;
};

// Takes the first child that is a CashOutRow, in layout order, and passes over children of other
// types. Null when the list holds no row.
CashOutRow* firstRow(PopupCashOut& list) {
    for (const auto& child : list.contentLayout().children()) {
        if (auto* row = dynamic_cast<CashOutRow*>(child.get())) return row;
    }
    return nullptr;
}

// The steps build on each other: the balance, the ad count and the order status left by one are
// what the next starts from, so their order matters. It returns early only where a missing popup
// leaves nothing to click; elsewhere a popup that is not open is skipped and the walk goes on.
int walk(Walk& w, Stage& stage) {
    // The balances along the top, as a screen would show them.
    auto& pp = stage.overlayLayer().emplaceChild<CurrencyUIDirectorPP>();
    pp.setPosition({560, 60});
    auto& am = stage.overlayLayer().emplaceChild<CurrencyUIDirectorAM>();
    am.setPosition({960, 60});
    // The popup canvas is built on this same overlay layer, so the balances get a high z-order of
    // their own.
    pp.setZOrder(5000);
    am.setZOrder(5000);
    w.run(0.1);

    // Cash cards: a direct offer, then a doubled one watched for its ad.
    RedeemCurrencyHelper::showCollectWithEvent(Currency::PayPal, "FreePP", nullptr);
    w.run(2);
    w.shot("01_card_direct");
    if (auto* card = w.open<PopupCardReward>()) card->onClickButtonCollect();
    w.run(0.4);
    w.shot("02_cash_flying");
    w.run(3);
    RedeemCurrencyHelper::showCollectWithEvent(Currency::Amazon, "CatAM", nullptr);
    w.run(3.6);
    w.shot("03_card_double");
    if (auto* card = w.open<PopupCardReward>()) card->onClickButtonCollectAd();
    w.run(3);

    // Amazon cash up to the first item, then its cash-out.
    for (int i = 0; i < 5000 && RedeemCurrencyHelper::cashAM() < 100; ++i) {
        // Each round offers one card, collects it if it is open and gives it 0.6 s. The loop ends
        // at a balance of 100; the bound of 5000 rounds, 50 minutes of game time, ends it when the
        // cards stop paying.
        RedeemCurrencyHelper::showCollectWithEvent(Currency::Amazon, "FreeAM", nullptr);
        if (auto* card = w.open<PopupCardReward>()) card->onClickButtonCollect();
        w.run(0.6);
    }
    w.run(2);
    // The loop above can also end on its bound, and this check tells the two endings apart.
    w.check(RedeemCurrencyHelper::cashAM() >= 100, "Amazon cash reaches the first item");
    am.onClickButtonCashOutAM();
    w.run(1);
    w.shot("04_cash_out_amazon");
    // This pointer serves all the Amazon steps, down to the second order click and the close, so
    // it is used again after other popups have come and gone.
    auto* list = w.open<PopupCashOut>();
    if (!w.check(list != nullptr, "the Amazon cash-out popup opens")) return 1;
    firstRow(*list)->onClickButtonRedeem();
    w.run(1);
    auto* entry = w.open<PopupInputEmail>();
    if (!w.check(entry != nullptr, "the account entry opens")) return 1;
    entry->inputEmail().setText("gift@example.com");
    entry->inputConfirmEmail().setText("gift@example.com");
    w.shot("05_account_entry");
    // Read before the click, because a balance that falls below it is the sign that the server
    // accepted.
    const float before = RedeemCurrencyHelper::cashAM();
    entry->onClickButtonGo();
    w.check(w.until([&] { return RedeemCurrencyHelper::cashAM() < before; }), "the server accepts the cash-out");
    w.run(1);
    w.shot("06_delivery");
    // The ad counter is raised directly and no ad is played. These 80 and the 50 below add 130
    // before the order is requested.
    for (int i = 0; i < 80; ++i) RedeemApi::incShowAdNumber();
    am.onClickButtonCashOutAM();
    w.run(1);
    w.shot("07_pre_order");
    for (int i = 0; i < 50; ++i) RedeemApi::incShowAdNumber();
    firstRow(*list)->onClickButtonRequestOrder();
    w.run(1.2);
    w.shot("08_order_request");
    if (auto* order = w.open<PopupOrderRequest>()) order->onClickButtonRequest();
    w.run(1.2);
    w.shot("09_congratulation");
    // The order popup is skipped without a word if it is not open, so this status is what turns a
    // missed step into a failure.
    w.check(CashOutHelper::getRedeemItemStatus(Currency::Amazon, 0) == RedeemItemStatus::Congrats, "the order is requested");
    list->close();
    w.run(1);

    // The 24-hour cash-out of the whole PayPal balance.
    pp.onClickButtonCashOutPP();
    w.run(1.5);
    w.shot("10_redeem_24h_wait");
    // The address is stored through the helper, with no typing into a popup, and the popup is then
    // closed so that the next click starts afresh.
    CashOutHelper::set24hRedeemEmail("paypal@example.com");
    if (auto* wait = w.open<PopupRedeem24h>()) wait->close();
    w.run(1);
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 300, "PayPal");
    pp.onClickButtonCashOutPP();
    w.run(1.5);
    w.shot("11_confirm_24h");
    if (auto* confirm = w.open<Popup24hCashOut>()) confirm->onClickButtonCashOut();
    // Waits in real time, since the state turns pending only with the server's answer.
    w.check(w.until([] { return CashOutHelper::get24hStatus() == Redeem24hStatus::Pending; }), "the 24-hour cash-out is pending");
    w.run(1.5);
    w.shot("12_24h_pending");
    // The state is moved on by counted ads, 100 here and 80 more below, and the cash-out is opened
    // again after each batch to show it.
    for (int i = 0; i < 100; ++i) RedeemApi::incShowAdNumber();
    pp.onClickButtonCashOutPP();
    w.run(1.5);
    w.shot("13_24h_processing");
    for (int i = 0; i < 80; ++i) RedeemApi::incShowAdNumber();
    pp.onClickButtonCashOutPP();
    w.run(1.5);
    w.shot("14_24h_successful");
    if (auto* popup = w.open<PopupCashOut>()) popup->close();
    w.run(1);

    // The piggy bank, the super box and the phone program.
    showPopupBreakPiggyBank(250000);
    w.run(1);
    w.shot("15_piggy_bank");
    if (auto* bank = w.open<PopupBreakPiggyBankRedeem>()) bank->onClickButtonBreak();
    w.run(1.6);
    w.shot("16_piggy_bank_cash");
    if (auto* card = w.open<PopupCardReward>()) card->onClickButtonCollect();
    w.run(4);
    showPopupOpenSuperBox(nullptr);
    w.run(2);
    w.shot("17_super_box");
    // Nothing is clicked between the two box pictures; time alone brings the second one.
    w.run(1.6);
    w.shot("18_box_reward");
    w.run(3);
    showPopupRedeemIphone();
    w.run(1);
    w.shot("19_phone_program");
    return w.failures == 0 ? 0 : 1;
}

}  // namespace

// Returns 0 when the walk passes, 1 when it fails or the service does not open, and 2 when there
// is no window. The data directory, stores, settings and clock are put in place before any game
// feature starts.
int main(int argc, char** argv) {
    using namespace slots;
    CLI::App app{"Walks the cash features against a running reward server and saves screenshots"};
    std::string server;
    std::string out = "cash-walk";
    std::string dataDir;
    app.add_option("--server", server, "Base address of the reward server")->required();
    app.add_option("--out", out, "Directory for the screenshots");
    app.add_option("--data-dir", dataDir, "The player's data directory (a fresh one is best)");
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty()) paths::setDataDir(dataDir);
    std::filesystem::create_directories(out);
    log::setQuiet(true);
    installGameStores();
    // Changes the server address alone in a copy of the current settings, so the other values stay
    // as they were loaded.
    Settings s = settings();
    s.redeemBaseUrl = server;
    installSettings(s);
    ScopedManualWallClock clock;
    clock->set(std::chrono::system_clock::now());

    WindowOptions options;
    options.headless = true;
    options.vsync = false;
    options.assetsDir = paths::assetsDir();
    std::string error;
    auto window = SdlWindow::open(options, error);
    if (!window) {
        std::fprintf(stderr, "cash-walk: %s\n", error.c_str());
        return 2;
    }
    Stage& st = stage();
    int result = 0;
    {
        // The inner scope ends the canvas before the window, which is declared outside it.
        CanvasGlobal canvas(st.overlayLayer());
        AdManager::setEditorMode(true);
        CoinHelper::initCoins();
        LevelHelper::initLevel();
        MiniGameHelper::init();
        installCashFeatures();
        RedeemSdk::create();
        RedeemApi::init({"slots", "android", "idfa", "0.1.0", "walk-device", "organic", settings().identifier}, nullptr,
                        nullptr);
        Walk w(*window, st, out);
        // Two ways to fail: the status is still Initializing after 20 s, or it has settled on
        // something other than Open. The walk needs Open, so either one ends the program here.
        if (!w.until([] { return RedeemApi::getRedeemStatus() != RedeemStatus::Initializing; }) ||
            RedeemApi::getRedeemStatus() != RedeemStatus::Open) {
            std::fprintf(stderr, "cash-walk: the reward service did not open at %s\n", server.c_str());
            return 1;
        }
        RedeemHelper::reInit();
        result = walk(w, st);
        // Popups and balances are destroyed while the canvas still exists, and the stage gets one
        // pass of zero length before the canvas goes too.
        st.overlayLayer().destroyChildren();
        st.advance(0);
    }
    std::printf("%s\n", result == 0 ? "cash walk passed" : "cash walk FAILED");
    return result;
}
