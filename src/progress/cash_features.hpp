#pragma once

#include <functional>
#include <string>

#include "progress/currency.hpp"

namespace slots {

// The cash economy as the coin and level popups see it. The redeem layer sits above this one, so it
// fills these in when it starts; left empty, cash is off and nothing is collected.
struct CashFeatures {
    static inline std::function<bool()> isRdmEnabled;
    // The cash collect flow for `currency` under `eventName`; `done` runs exactly once.
    static inline std::function<void(Currency currency, const std::string& eventName,
                                     std::function<void()> done)>
        showCollectWithEvent;

    [[nodiscard]] static bool enabled() { return isRdmEnabled && isRdmEnabled(); }
    // Runs the collect flow when cash is on, otherwise `done` at once.
    static void collect(Currency currency, const std::string& eventName, std::function<void()> done) {
        if (enabled() && showCollectWithEvent) {
            showCollectWithEvent(currency, eventName, std::move(done));
        } else if (done) {
            done();
        }
    }
};

}  // namespace slots
