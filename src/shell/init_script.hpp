#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/core/owner.hpp"
#include "platform/core/vec2.hpp"
#include "platform/sdk/quillo_payloads.hpp"
#include "shell/save_guard.hpp"

namespace slots {

// The start-up object: made once when the game starts and kept for the whole run. It brings the
// game's services up in a fixed order, starts the analytics check, and once running asks for the
// install attribution and the server time and brings up the reward service.
//
// The services sit in the layers above this one, so each comes in as a hook. A hook left empty is
// a service the game does not have yet, and start-up goes on without it.
class InitScript {
  public:
    struct Services {
        // In the order they are brought up.
        std::function<void()> adManagerStartupInit;
        std::function<void()> gameProgressInit;
        std::function<void()> initCoins;
        std::function<void()> initLevel;
        std::function<void()> gameSettingInit;
        std::function<void()> ratingInit;
        std::function<void()> miniGameInit;
        std::function<void()> iphonePieceInit;

        // The platform's part.
        std::function<void(int framesPerSecond)> setTargetFrameRate;
        std::function<void()> disableMultiTouch;
        std::function<void()> keepScreenAwake;

        // Once the analytics services are available.
        std::function<void()> detectCountry;
        // Once running: the server time, and the reward service when the attribution arrives.
        // initRedeem gets the SDK's static information, the attribution network, and the two
        // outcomes to report.
        std::function<void()> getServerTime;
        std::function<void(const StaticInfo& info, const std::string& network,
                           std::function<void()> onSuccess,
                           std::function<void(const std::string& reason)> onFail)>
            initRedeem;
        std::function<void()> reInitRdmHelper;
    };

    static constexpr int kTargetFrameRate = 60;
    static constexpr std::size_t kTweenCapacity = 300;
    static constexpr std::size_t kSequenceCapacity = 100;
    static constexpr double kAnalyticsCheckDelay = 0.1;

    // Brings the services up (the first instance only; a later one stays inert).
    InitScript(Services services, Vec2 screenSize);
    ~InitScript();
    InitScript(const InitScript&) = delete;
    InitScript& operator=(const InitScript&) = delete;

    [[nodiscard]] static InitScript* instance();
    [[nodiscard]] static bool firebaseAvailable();
    [[nodiscard]] bool isDuplicate() const { return duplicate_; }

    // The start-up object has started running: attribution listener, server time.
    void start();

    // The application quits: today's online time is brought up to date.
    void onApplicationQuit();
    [[nodiscard]] double secondsSinceStart() const;
    // Replaces the real time the application has been open with another count (a run on virtual
    // time counts its frames); an empty function restores real time.
    static void setRunSecondsSource(std::function<double()> source);

    // The stamp definitions, for the stamps feature.
    [[nodiscard]] const Json& stampDataAsset() const { return stampDataAsset_; }
    void setStampDataAsset(Json stamps) { stampDataAsset_ = std::move(stamps); }

    [[nodiscard]] const Owner& owner() const { return owner_; }

    // Tests start over.
    static void resetForTests();

  private:
    void onAttribution(const AttributionInfo& info);

    Services services_;
    // Watches whether the stores can save, for the whole run.
    SaveGuard saveGuard_;
    Json stampDataAsset_ = Json::object();
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool duplicate_ = false;
    Owner owner_;
};

}  // namespace slots
