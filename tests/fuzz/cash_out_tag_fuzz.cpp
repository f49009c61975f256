#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "redeem/cash_out_order.hpp"

// A cash-out's settlement tag is kept with it in the protected store and read when its late answer
// comes. A tag that names an order is exactly the tag that order makes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view tag(reinterpret_cast<const char*>(data), size);
    const auto order = slots::CashOutOrder::parseSettlementTag(tag);
    if (!order) return 0;
    if (order->index < 0 || slots::CashOutOrder::settlementTag(order->currency, order->index) != tag) std::abort();
    return 0;
}
