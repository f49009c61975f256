// The local reward server: hands the game its reward configuration, records its cash-out requests
// and tells it the time, over the same encrypted protocol as the live service.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include "cashout_ledger.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/settings.hpp"
#include "reward_catalog.hpp"
#include "reward_server.hpp"

using namespace slots;

// Returns 2 when the key, site folder, configuration or record file is unusable, 1 when the
// address cannot be listened on or serving fails, and 0 after a normal stop. Everything is opened
// and checked before the port is bound.
int main(int argc, char** argv) {
    CLI::App app{"Local reward server for the slot game"};
    devserver::ServerOptions options;
    // Options that are not given leave their variables alone, so the values set here are the
    // defaults.
    std::string configFile = (paths::assetsDir() / "redeem" / "config.json").string();
    std::string dbFile;
    std::string settingsFile = (paths::assetsDir() / "settings.json").string();
    bool quiet = false;

    app.add_option("--host", options.host, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", options.port, "port to listen on; 0 picks a free one (default 18787)")
        ->check(CLI::Range(0, 65535));
    app.add_option(
        "--key", options.key,
        "16-character transport key (default: SLOTS_REDEEM_TRANSPORT_KEY, else the settings file)");
    app.add_option("--settings", settingsFile, "the game's settings file, for the key");
    app.add_option("--config", configFile, "reward configuration (JSON)");
    app.add_option("--db", dbFile, "SQLite file of the cash-out records (default: in the data directory)");
    app.add_option("--latency-ms", options.faults.latencyMs, "wait this long before every answer")
        ->check(CLI::Range(0, 600000));
    app.add_option("--fail-rate", options.faults.failRate, "share of requests answered with HTTP 500 (0..1)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_flag("--garbage", options.faults.garbage, "answer with text that is not an answer");
    app.add_flag("--wrong-key", options.faults.wrongKey, "encrypt answers with another key");
    app.add_flag("--truncate", options.faults.truncate, "cut every answer in half");
    app.add_flag("--refuse-cashout", options.faults.refuseCashout, "refuse every cash-out request");
    app.add_flag("--hang", options.faults.hang, "accept requests and never answer them");
    app.add_flag("--closed", options.faults.closed, "hand out a configuration that keeps cash off");
    app.add_option("--drop-cashout-answers", options.faults.dropCashoutAnswers,
                   "record this many new cash-outs but never answer them (the same request sent again is "
                   "answered)")
        ->check(CLI::NonNegativeNumber);
    std::string siteDir;
    app.add_option("--site", siteDir, "serve the browser build's site folder at / beside the API");
    app.add_flag("--quiet", quiet, "log warnings and errors only");
    CLI11_PARSE(app, argc, argv);
    log::setQuiet(quiet);

    // The settings file is read only when no key was given, so a missing or broken one does not
    // matter beside --key.
    if (options.key.empty()) {
        const auto loaded = loadSettings(settingsFile);
        if (!loaded) {
            std::cerr << "redeem-devserver: no --key, and the settings give none: " << loaded.error << "\n";
            return 2;
        }
        options.key = loaded.settings->redeemTransportKey;
    }
    // Applies to a key from either source. The size is in bytes, so a character outside ASCII
    // counts as more than one in UTF-8.
    if (options.key.size() != 16) {
        std::cerr << "redeem-devserver: the transport key must be 16 characters, not " << options.key.size()
                  << "\n";
        return 2;
    }

    if (!siteDir.empty()) {
        options.site = devserver::SiteFiles::open(siteDir);
        if (!options.site) {
            std::cerr << "redeem-devserver: --site names no folder: " << siteDir << "\n";
            return 2;
        }
    }

    std::string error;
    auto catalog = devserver::RewardCatalog::load(configFile, error);
    if (!catalog) {
        std::cerr << "redeem-devserver: bad configuration: " << error << "\n";
        return 2;
    }
    // The default is filled in only now, so an empty name means that --db was not given.
    if (dbFile.empty()) dbFile = (paths::dataDir() / "redeem-devserver" / "cashouts.db").string();
    auto ledger = devserver::CashoutLedger::open(dbFile, error);
    if (!ledger) {
        std::cerr << "redeem-devserver: " << error << "\n";
        return 2;
    }
    // Compares the spelling only, so any other way of writing a local address is warned about as
    // well. The server starts all the same.
    if (options.host != "127.0.0.1" && options.host != "localhost" && options.host != "::1") {
        log::warn("listening on " + options.host +
                  ": anyone who can reach it can read the configuration and file cash-outs");
    }

    // Signals go to one waiting thread, which stops the server; the server threads never see them.
    sigset_t signals;
    // The signals must be blocked before any thread starts, since new threads inherit the mask.
    // Otherwise one of them could take a SIGTERM and the default action would end the process
    // without stop(). sigwait also needs them blocked.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // The options are copied because the host and port are still printed below; the catalog and
    // the ledger are handed over and not used here again.
    devserver::RewardServer server(options, std::move(*catalog), std::move(ledger));
    const int port = server.bind();
    if (port < 0) {
        std::cerr << "redeem-devserver: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    // Prints the port that was really bound, which differs from the option when that is 0. endl
    // flushes, so a program reading the output through a pipe sees the line at once.
    std::cout << "listening on " << options.host << ":" << port << std::endl;
    log::info("cash-outs are recorded in " + dbFile);

    std::atomic<bool> signalled{false};
    // The flag is set before stop(), so when serve() returns because of a signal, the main thread
    // already sees it and sends no second one. The references stay valid because the thread is
    // joined before main returns.
    std::thread waiter([&] {
        int received = 0;
        sigwait(&signals, &received);
        signalled = true;
        server.stop();
    });
    const bool served = server.serve();
    // serve() can also end without a signal; wake the waiter so it can be joined.
    if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
    // The wake-up signal is aimed at the waiter alone. It is blocked there and stays pending, so
    // it is not lost even if the waiter has not yet reached sigwait.
    waiter.join();
    return served ? 0 : 1;
}
