/*
 * One process-wide record holds the measurements: init() fills it once, the getters read it, and
 * reset() restores the 1920x1080 defaults and lets init() count again.
 */
#include "shell/device_metrics.hpp"

namespace slots {

namespace {
struct Metrics {
    bool initialized = false;
    float aspect = Device::kDesignAspect;
    Vec2 expanded{Device::kDesignWidth, Device::kDesignHeight};
    Vec2 widthMatched{Device::kDesignWidth, Device::kDesignHeight};
    Vec2 heightMatched{Device::kDesignWidth, Device::kDesignHeight};
};

Metrics& metrics() {
    static Metrics m;
    return m;
}
}  // namespace

void Device::init(float screenWidth, float screenHeight) {
    Metrics& m = metrics();
    // Negated comparisons also refuse NaN, and a refused size leaves the record open for a later
    // call.
    if (m.initialized || !(screenWidth > 0) || !(screenHeight > 0)) return;
    m.initialized = true;
    m.aspect = screenWidth / screenHeight;
    // A 1024x768 screen (aspect 1.333) keeps width 1920 and grows to height 1440; a 2400x1080 one
    // keeps height 1080 and grows to width 2400.
    if (m.aspect < kDesignAspect) {
        m.expanded = {kDesignWidth, kDesignWidth / m.aspect};
    } else {
        m.expanded = {kDesignHeight * m.aspect, kDesignHeight};
    }
    m.widthMatched = {kDesignWidth, kDesignWidth / m.aspect};
    m.heightMatched = {kDesignHeight * m.aspect, kDesignHeight};
}

bool Device::initialized() {
    return metrics().initialized;
}
float Device::screenAspect() {
    return metrics().aspect;
}
Vec2 Device::expandedSize() {
    return metrics().expanded;
}
Vec2 Device::widthMatchedSize() {
    return metrics().widthMatched;
}
Vec2 Device::heightMatchedSize() {
    return metrics().heightMatched;
}
void Device::reset() {
    metrics() = Metrics{};
}

}  // namespace slots
