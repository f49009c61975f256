/*
 * Picks a clock on each call: the installed source first, then the start-up object, then a local
 * steady clock. Values from different clocks need not agree, so the count can jump when the choice
 * changes.
 */
#include "minigames/app_time.hpp"

#include <chrono>
#include <utility>

#include "shell/init_script.hpp"

namespace slots {

namespace {

std::function<double()>& source() {
    static std::function<double()> fn;
    return fn;
}

double fallbackSeconds() {
    // Set on the first call, so the fallback counts from about zero at that moment.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

double appSecondsSinceStart() {
    if (source()) return source()();
    if (const InitScript* init = InitScript::instance()) return init->secondsSinceStart();
    return fallbackSeconds();
}

void setAppSecondsSource(std::function<double()> fn) {
    source() = std::move(fn);
}

}  // namespace slots
