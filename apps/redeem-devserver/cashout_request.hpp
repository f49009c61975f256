#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cashout_ledger.hpp"
#include "reward_catalog.hpp"

namespace slots::devserver {

// The cash-out a decrypted "/submitV2_1" body asks for, as it would be recorded (no review id or
// time yet); nullopt, with `why`, for a body that is not a cash-out request at all.
[[nodiscard]] std::optional<CashoutRecord> readCashoutRequest(std::string_view plainBody, std::string& why);

// Why the catalog refuses the request, told to the player; nullopt when it may be recorded.
[[nodiscard]] std::optional<std::string> refusalOf(const CashoutRecord& request, const RewardCatalog& catalog);

}  // namespace slots::devserver
