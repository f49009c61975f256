/*
 * Keeps the haptics object the game plays effects through, and writes those effects to the debug
 * log until another is installed.
 */
#include "platform/device/haptics.hpp"

#include <string>
#include <utility>

#include "platform/core/log.hpp"

namespace slots {

namespace {

const char* styleName(ImpactStyle style) {
    switch (style) {
        case ImpactStyle::Light:
            return "light";
        case ImpactStyle::Medium:
            return "medium";
        case ImpactStyle::Heavy:
            return "heavy";
    }
    // Reached only by a value outside the enum, since the switch returns for all three styles.
    return "heavy";
}

// Created on first use, which avoids depending on the order of static initialisation.
std::unique_ptr<Haptics>& motor() {
    static std::unique_ptr<Haptics> installed = std::make_unique<LoggingHaptics>();
    return installed;
}

}  // namespace

void LoggingHaptics::impact(ImpactStyle style) {
    log::debug(std::string("haptic: ") + styleName(style) + " impact");
}

void LoggingHaptics::continuous(float intensity, float sharpness, float duration) {
    log::debug("haptic: continuous intensity " + std::to_string(intensity) + ", sharpness " +
               std::to_string(sharpness) + ", " + std::to_string(duration) + " s");
}

Haptics& haptics() {
    return *motor();
}

void installHaptics(std::unique_ptr<Haptics> replacement) {
    // A null replacement keeps the current object, so haptics() can dereference without a check.
    if (replacement) motor() = std::move(replacement);
}

}  // namespace slots
