#pragma once

#include <functional>

namespace slots {

// The cash-out popups as the balance widgets and the order logic open them. The popups install
// themselves here; an entry left empty opens nothing.
struct CashOutScreens {
    static inline std::function<void()> showPopupCashOutPP;
    static inline std::function<void()> showPopupCashOutAM;
    static inline std::function<void()> showPopupRedeem24h;
    static inline std::function<void()> showPopupCashOut24h;

    static void open(const std::function<void()>& screen) {
        if (screen) screen();
    }
};

}  // namespace slots
