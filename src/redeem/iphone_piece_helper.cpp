#include "redeem/iphone_piece_helper.hpp"

#include "platform/core/clock.hpp"
#include "platform/store/preferences.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_helper.hpp"

namespace slots {

namespace {

// The order must match kAddressKeys, because getAddress and redeem pair the two arrays by index;
// swapping two entries would load saved text into the wrong field. The pointers refer into the
// argument, so it has to outlive the array.
std::array<std::string*, 9> fields(IphoneAddressInfo& a) {
    return {&a.name, &a.phone, &a.email, &a.address1, &a.address2, &a.city, &a.state, &a.country, &a.postalCode};
}

// Strips blanks from both ends and keeps inner ones: " 12 A " gives first 1 and last 4, so four
// characters, "12 A", are copied. Text of blanks alone becomes empty, which validateAddress then
// treats as not filled in.
std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

void IphonePieceHelper::initMaxValue() {
    maxValue_ = kDefaultMaxValue;
    if (!RedeemHelper::isRdmEnabled()) return;
    if (const RedeemItem* first = RedeemApi::getRedeemItemByIndex("iPhone13", 0)) maxValue_ = first->value;
}

const std::array<IphoneSpinRewardInfo, 8>& IphonePieceHelper::listSpinRewardInfo() {
    static const std::array<IphoneSpinRewardInfo, 8> list = {{
        {Currency::IPhone13, {0, 0.5f}, "PuzzleiP1"},
        {Currency::IPhone13, {0.5f, 2}, "PuzzleiP2"},
        {Currency::IPhone13, {2, 5}, "PuzzleiP3"},
        {Currency::IPhone13, {5, 10}, "PuzzleiP4"},
        {Currency::PayPal, {0, 0.5f}, "Puzzle1"},
        {Currency::PayPal, {0.5f, 5}, "Puzzle2"},
        {Currency::PayPal, {2, 5}, "Puzzle3"},
        {Currency::PayPal, {5, 10}, "Puzzle4"},
    }};
    return list;
}

const std::array<IphoneAchievementInfo, 5>& IphonePieceHelper::listAchievementInfo() {
    static const std::array<IphoneAchievementInfo, 5> list = {{
        {7, 2, "TaskiP1"},
        {9, 3, "TaskiP2"},
        {12, 5, "TaskiP3"},
        {15, 8, "TaskiP4"},
        {20, 10, "TaskiP5"},
    }};
    return list;
}

const std::array<IphoneSignInRewardInfo, 7>& IphonePieceHelper::listSignInReward() {
    static const std::array<IphoneSignInRewardInfo, 7> list = {{
        {2, "iP1"}, {3, "iP2"}, {5, "iP3"}, {6, "iP4"}, {8, "iP5"}, {10, "iP6"}, {15, "iP7"},
    }};
    return list;
}

RedeemIphoneStatus IphonePieceHelper::getStatus() {
    return static_cast<RedeemIphoneStatus>(protectedPrefs().getInt(kStatusKey, 0));
}

void IphonePieceHelper::setStatus(RedeemIphoneStatus status) {
    protectedPrefs().setInt(kStatusKey, static_cast<int>(status));
    (void)protectedPrefs().save();
}

std::optional<text::DateTime> IphonePieceHelper::getDateRedeemed() {
    // The date exists only after redeem wrote it with formatDateTime, so readDateTime has to
    // accept that same format.
    if (!protectedPrefs().hasKey(kDateRedeemedKey)) return std::nullopt;
    return text::readDateTime(protectedPrefs().getString(kDateRedeemedKey));
}

int IphonePieceHelper::getSignedDay() {
    return protectedPrefs().getInt(kSignedDayKey, 0);
}

void IphonePieceHelper::setSignedDay(int days) {
    protectedPrefs().setInt(kSignedDayKey, days);
    (void)protectedPrefs().save();
}

bool IphonePieceHelper::isAchievementCollected(int level) {
    // The level is part of the key, so level 7 is stored under "already_got_achiv_reward7".
    // Changing a level in the achievement table therefore starts it with a fresh flag.
    return protectedPrefs().getBool(std::string(kAchievementKey) + std::to_string(level), false);
}

void IphonePieceHelper::setAchievementCollected(int level) {
    protectedPrefs().setBool(std::string(kAchievementKey) + std::to_string(level), true);
    (void)protectedPrefs().save();
}

IphoneAddressInfo IphonePieceHelper::getAddress() {
    IphoneAddressInfo address;
    auto targets = fields(address);
    for (std::size_t i = 0; i < kAddressKeys.size(); ++i) *targets[i] = protectedPrefs().getString(kAddressKeys[i]);
    return address;
}

IphoneAddressInfo IphonePieceHelper::trimmed(const IphoneAddressInfo& address) {
    IphoneAddressInfo out = address;
    for (std::string* field : fields(out)) *field = trim(*field);
    return out;
}

std::optional<std::string> IphonePieceHelper::validateAddress(const IphoneAddressInfo& address) {
    IphoneAddressInfo a = trimmed(address);
    for (const std::string* field : fields(a)) {
        // Length is tested on the trimmed text and before emptiness, so an over-long field is
        // reported first. The size counts bytes: 120 passes and 121 fails.
        if (field->size() > kMaxFieldLength) return std::string("Some fields are too long");
    }
    const bool oneAddressLine = !a.address1.empty() || !a.address2.empty();
    for (const std::string* field : fields(a)) {
        // Compares addresses, not text: the two address lines are skipped here and judged together
        // by oneAddressLine.
        if (field == &a.address1 || field == &a.address2) continue;
        if (field->empty()) return std::string("You have to fill up to all fields");
    }
    if (!oneAddressLine) return std::string("You have to fill up to all fields");
    return std::nullopt;
}

bool IphonePieceHelper::redeem(const IphoneAddressInfo& address) {
    if (validateAddress(address)) return false;
    IphoneAddressInfo a = trimmed(address);
    auto values = fields(a);
    for (std::size_t i = 0; i < kAddressKeys.size(); ++i) protectedPrefs().setString(kAddressKeys[i], *values[i]);
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(wallClock().now());
    protectedPrefs().setString(kDateRedeemedKey, text::formatDateTime(now));
    protectedPrefs().setInt(kStatusKey, static_cast<int>(RedeemIphoneStatus::Congrats));
    (void)protectedPrefs().save();
    return true;
}

}  // namespace slots
