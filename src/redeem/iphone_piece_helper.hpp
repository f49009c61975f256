#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "progress/currency.hpp"
#include "shell/date_time_text.hpp"

namespace slots {

enum class RedeemIphoneStatus : int { Redeem = 0, Congrats = 1, Disappeared = 2 };

struct MinMax {
    float min = 0;
    float max = 0;
};

// One cell of the phone program's lucky spin.
struct IphoneSpinRewardInfo {
    Currency currency = Currency::IPhone13;
    MinMax amountRange;
    std::string rdmEvent;
};

// A level the player reaches for pieces.
struct IphoneAchievementInfo {
    int level = 0;
    float amount = 0;
    std::string rdmEvent;
};

struct IphoneSignInRewardInfo {
    int pieces = 0;
    std::string rdmEvent;
};

// Where the prize is shipped to.
struct IphoneAddressInfo {
    std::string name;
    std::string phone;
    std::string email;
    std::string address1;
    std::string address2;
    std::string city;
    std::string state;
    std::string country;
    std::string postalCode;

    friend bool operator==(const IphoneAddressInfo&, const IphoneAddressInfo&) = default;
};

// The phone prize: the pieces needed, the program's status and the shipping address. The address
// is the player's private data: it lives in the protected store and is never logged.
class IphonePieceHelper {
public:
    static constexpr float kDefaultMaxValue = 100;
    // The longest text a field of the address may hold.
    static constexpr std::size_t kMaxFieldLength = 120;
    static constexpr std::string_view kStatusKey = "rdm_iphone_status";
    static constexpr std::string_view kDateRedeemedKey = "rdm_date_redeemed_iphone";
    static constexpr std::string_view kSignedDayKey = "iphone_signed_day";
    static constexpr std::string_view kAchievementKey = "already_got_achiv_reward";
    static constexpr std::array<std::string_view, 9> kAddressKeys = {
        "iadd_name", "iadd_phone", "iadd_email",   "iadd_address1",   "iadd_address2",
        "iadd_city", "iadd_state", "iadd_country", "iadd_postal_code"};

    static void init() { initMaxValue(); }
    // 100, or the value of the first phone item while the cash features are on.
    static void initMaxValue();
    [[nodiscard]] static float maxValue() { return maxValue_; }

    [[nodiscard]] static const std::array<IphoneSpinRewardInfo, 8>& listSpinRewardInfo();
    [[nodiscard]] static const std::array<IphoneAchievementInfo, 5>& listAchievementInfo();
    [[nodiscard]] static const std::array<IphoneSignInRewardInfo, 7>& listSignInReward();

    [[nodiscard]] static RedeemIphoneStatus getStatus();
    static void setStatus(RedeemIphoneStatus status);
    [[nodiscard]] static std::optional<text::DateTime> getDateRedeemed();
    [[nodiscard]] static int getSignedDay();
    static void setSignedDay(int days);
    [[nodiscard]] static bool isAchievementCollected(int level);
    static void setAchievementCollected(int level);

    [[nodiscard]] static IphoneAddressInfo getAddress();

    // Why an address cannot be accepted, or nullopt when it can: every field filled (one of the two
    // address lines may stay empty) and none longer than kMaxFieldLength.
    [[nodiscard]] static std::optional<std::string> validateAddress(const IphoneAddressInfo& address);
    [[nodiscard]] static IphoneAddressInfo trimmed(const IphoneAddressInfo& address);
    // Stores the trimmed address with the date and ends the program; false (nothing stored) when
    // the address is not valid.
    [[nodiscard]] static bool redeem(const IphoneAddressInfo& address);

private:
    static inline float maxValue_ = kDefaultMaxValue;
};

}  // namespace slots
