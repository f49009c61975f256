#include "redeem/who_withdrew_helper.hpp"

#include <array>
#include <chrono>
#include <cmath>

#include "platform/core/random.hpp"
#include "redeem/server_time_helper.hpp"
#include "shell/composite_format.hpp"
#include "shell/date_time_text.hpp"
#include "shell/number_format.hpp"

namespace slots {

const std::vector<std::string>& WhoWithdrewHelper::listEmail() {
    // 30 names on 5 mail services: 150 fixed, plausible accounts, partly hidden as real tickers do.
    static const std::vector<std::string> list = [] {
        constexpr std::array names = {"jennifer.m", "mike_ross",  "sarahlee", "dwilliams", "kbrown88",
                                      "lisa.g",     "tonyparker", "amanda_k", "chris.h",   "emilyj",
                                      "markus77",   "nina.w",     "robert.t", "jessie_c",  "daniel.p",
                                      "olivia.r",   "jakeb",      "monica.s", "kevin_d",   "laura.f",
                                      "brandon.c",  "sophie_a",   "ryan.m",   "megan.b",   "tyler.j",
                                      "rachel.n",   "justin.v",   "hannah.o", "eric.l",    "grace.y"};
        constexpr std::array domains = {"gmail.com", "yahoo.com", "outlook.com", "hotmail.com", "icloud.com"};
        std::vector<std::string> out;
        for (const char* domain : domains) {
            for (const char* name : names) {
                const std::string user(name);
                out.push_back(user.substr(0, 3) + "***" + user.substr(user.size() - 1) + "@" + domain);
            }
        }
        return out;
    }();
    return list;
}

std::string WhoWithdrewHelper::getRandomWithdrawTime() {
    const std::int64_t base =
        ServerTimeHelper::hasServerTime() ? ServerTimeHelper::nowTimestamp() : kFallbackNow;
    const float r = gameRandom().rangeFloat(1.0f, 10.0f);
    const std::int64_t t = base - static_cast<std::int64_t>(std::floor(r * 86400.0f));
    return text::formatDateTime(text::DateTime{std::chrono::seconds{t}}, "h:mm tt MMM dd, yyyy", true);
}

std::string WhoWithdrewHelper::lineText(bool isRdmEnabled) {
    const auto& emails = listEmail();
    const std::string& account = emails[gameRandom().below(static_cast<std::uint32_t>(emails.size()))];
    const std::string amount = text::formatNumber(amountFor(isRdmEnabled), "#,##0");
    return text::format(isRdmEnabled ? kRawContentRedeem : kRawContentCoin, account, amount,
                        getRandomWithdrawTime());
}


}  // namespace slots
