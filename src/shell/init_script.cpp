/*
 * Runs the game's start-up through one object, found through a static pointer. The constructor
 * claims that pointer, calls the service hooks in order and schedules the analytics check; start
 * then begins the save guard, the attribution listener and the server time request. Answers that
 * come later carry a reference to owner_ and check it before touching the object. A second
 * instance does none of this.
 */
#include "shell/init_script.hpp"

#include <utility>

#include "platform/analytics/analytics_service.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/sdk/quillo_sdk.hpp"
#include "shell/composite_format.hpp"
#include "shell/device_metrics.hpp"
#include "shell/online_time.hpp"

namespace slots {

namespace {

InitScript*& currentScript() {
    static InitScript* script = nullptr;
    return script;
}

// Separate from the script object, so the answer outlives it; the destructor leaves it set.
bool& firebase() {
    static bool available = false;
    return available;
}

// Calling an empty std::function throws, so this test is what lets a missing service be skipped.
void call(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

InitScript::InitScript(Services services, Vec2 screenSize) : services_(std::move(services)) {
    if (currentScript() != nullptr) {
        // The destructor, start and onApplicationQuit test this flag. Without it, destroying a
        // duplicate would clear the pointer to the first instance.
        duplicate_ = true;
        return;
    }
    currentScript() = this;

    if (services_.setTargetFrameRate) services_.setTargetFrameRate(kTargetFrameRate);
    call(services_.disableMultiTouch);
    Device::init(screenSize.x, screenSize.y);

    call(services_.adManagerStartupInit);
    call(services_.gameProgressInit);
    call(services_.initCoins);
    call(services_.initLevel);
    call(services_.gameSettingInit);
    call(services_.ratingInit);
    call(services_.miniGameInit);
    call(services_.iphonePieceInit);

    tweens().setCapacity(kTweenCapacity, kSequenceCapacity);
    call(services_.keepScreenAwake);

    scheduler().after(owner_, kAnalyticsCheckDelay, [this] {
        analyticsService().checkDependencies([this, alive = owner_.ref()](const std::string& status) {
            // The status may arrive after this object is gone, and services_ must not be reached
            // through a dangling pointer.
            if (!alive.alive()) return;
            if (status == "available") {
                firebase() = true;
                analytics::setAvailable(true);
                call(services_.detectCountry);
            } else {
                log::error(text::format("Could not resolve all Firebase dependencies: {0}", status));
            }
        });
    });
}

InitScript::~InitScript() {
    if (duplicate_) return;
    currentScript() = nullptr;
}

InitScript* InitScript::instance() {
    return currentScript();
}

bool InitScript::firebaseAvailable() {
    return firebase();
}

void InitScript::resetForTests() {
    firebase() = false;
}

void InitScript::start() {
    if (duplicate_) return;
    saveGuard_.start();
    QuilloSDK::setAttributionInfoListener([this, alive = owner_.ref()](const AttributionInfo& info) {
        if (alive.alive()) onAttribution(info);
    });
    call(services_.getServerTime);
}

void InitScript::onAttribution(const AttributionInfo& info) {
    // Without the hook there is nothing to pass the attribution to, and calling it empty would
    // throw.
    if (!services_.initRedeem) return;
    const StaticInfo staticInfo = QuilloSDK::getStaticInfo();
    services_.initRedeem(
        staticInfo, info.network,
        [this, alive = owner_.ref()] {
            // Logging uses no member, so it comes before the alive test. Success and failure both
            // go on to reInitRdmHelper.
            log::info("init the rmd success");
            if (alive.alive()) call(services_.reInitRdmHelper);
        },
        [this, alive = owner_.ref()](const std::string& reason) {
            log::info("init the rmd fail: " + reason);
            if (alive.alive()) call(services_.reInitRdmHelper);
        });
}

namespace {
std::function<double()>& runSecondsSource() {
    static std::function<double()> source;
    return source;
}
}  // namespace

void InitScript::setRunSecondsSource(std::function<double()> source) {
    runSecondsSource() = std::move(source);
}

double InitScript::secondsSinceStart() const {
    if (runSecondsSource()) return runSecondsSource()();
    // The steady clock keeps the count right when the device's date is changed during the run.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void InitScript::onApplicationQuit() {
    if (duplicate_) return;
    OnlineTime::recordQuit(wallClock(), secondsSinceStart());
}

}  // namespace slots
