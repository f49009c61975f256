/*
 * Turns a JSON file and environment overrides into one Settings value, or into a message saying
 * what is wrong. loadSettings reads the file and parseSettings does the checking, driven by a
 * table of text fields plus one numeric timeout. The game reads the outcome through settings() or
 * loadedSettings(), which share one cached result: the first call loads the file unless
 * installSettings has already filled the cache.
 */
#include "platform/core/settings.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"

namespace slots {

namespace {

// One text setting: its place in the JSON, the variable that overrides it and the member it fills.
// Parsing and describe both walk the table of these, so a new text setting needs a row there and
// no code of its own.
struct TextField {
    const char* section;
    const char* key;
    const char* env;
    std::string Settings::*member;
    bool secret = false;
};

// The timeout stands outside the table because it is a number with a range, while the table's
// members are strings.
constexpr const char* kTimeoutSection = "redeem";
constexpr const char* kTimeoutKey = "timeout_seconds";
constexpr const char* kTimeoutEnv = "SLOTS_REDEEM_TIMEOUT_SECONDS";

// Row order is also the order of checking and of describe's output, so with two fields missing the
// earlier row is the one reported.
const TextField kTextFields[] = {
    {"redeem", "base_url", "SLOTS_REDEEM_BASE_URL", &Settings::redeemBaseUrl},
    {"redeem", "transport_key", "SLOTS_REDEEM_TRANSPORT_KEY", &Settings::redeemTransportKey, true},
    {"app", "product_name", "SLOTS_APP_PRODUCT_NAME", &Settings::productName},
    {"app", "identifier", "SLOTS_APP_IDENTIFIER", &Settings::identifier},
    {"app", "version", "SLOTS_APP_VERSION", &Settings::version},
    {"store", "numeric_id", "SLOTS_STORE_NUMERIC_ID", &Settings::storeNumericId},
    {"store", "page", "SLOTS_STORE_PAGE", &Settings::storePage},
    {"store", "developer_page", "SLOTS_STORE_DEVELOPER_PAGE", &Settings::developerPage},
    {"support", "address", "SLOTS_SUPPORT_ADDRESS", &Settings::supportAddress},
    {"web", "privacy_policy", "SLOTS_WEB_PRIVACY_POLICY", &Settings::privacyPolicyPage},
    {"web", "terms", "SLOTS_WEB_TERMS", &Settings::termsPage},
};

std::string fieldName(const char* section, const char* key) {
    return std::string(section) + "." + key;
}

// The field's JSON value, or null when the section or the field is absent.
const Json* lookup(const Json& root, const char* section, const char* key) {
    const auto s = root.find(section);
    if (s == root.end() || !s->is_object()) return nullptr;
    const auto f = s->find(key);
    return f == s->end() ? nullptr : &*f;
}

// An empty variable counts as unset, as the shell's `VAR= cmd` idiom means.
std::optional<std::string> override(const EnvLookup& env, const char* name) {
    // An empty lookup function means no overrides at all; calling it would throw.
    if (!env) return std::nullopt;
    auto value = env(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

// A request may wait at most an hour: a longer timeout is a typing error, and it must still fit the
// millisecond count the HTTP client waits for.
constexpr double kMostTimeoutSeconds = 3600.0;
constexpr const char* kTimeoutRule = "a number of seconds above 0 and at most 3600";

bool timeoutFits(double seconds) {
    // Zero, negatives, infinity and NaN are all refused; 0.5 and 3600 pass.
    return std::isfinite(seconds) && seconds > 0.0 && seconds <= kMostTimeoutSeconds;
}

std::optional<double> timeoutFromText(const std::string& text) {
    std::istringstream in(text);
    double value = 0.0;
    in >> value;
    // The whole text must be the number: "30 " passes because trailing blanks are skipped, while
    // "30s" leaves the s unread and is refused.
    if (in.fail() || !(in >> std::ws).eof() || !timeoutFits(value)) return std::nullopt;
    return value;
}

std::string placeOf(const std::string& text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

SettingsResult failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

}  // namespace

std::optional<std::string> processEnv(std::string_view name) {
    // getenv needs a terminated string, which a view does not promise, hence the copy.
    const std::string key(name);
    if (const char* value = std::getenv(key.c_str())) return std::string(value);
    return std::nullopt;
}

SettingsResult loadSettings(const std::filesystem::path& file, const EnvLookup& env) {
    const std::string where = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return failure(where + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseSettings(text.str(), where, env);
}

// Stops at the first problem, so the caller gets either complete settings or an error, never a
// half-filled value. An override makes up for a field that is missing or of the wrong type, but
// the file must still be valid JSON with an object at the top.
SettingsResult parseSettings(const std::string& fileText, const std::string& where, const EnvLookup& env) {

    // The keys of the objects being read, innermost last: a number too large for a double stops the
    // parser, and this names the field it stood in.
    std::vector<std::string> fieldPath;
    const auto track = [&fieldPath](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::key && depth > 0) {
            // Keys of the outermost object come at depth 1. "redeem" is stored first, then
            // "timeout_seconds" at depth 2 keeps it and is added behind; the next key at depth 1
            // empties the path before taking its place.
            fieldPath.resize(static_cast<std::size_t>(depth - 1));
            fieldPath.push_back(parsed.is_string() ? parsed.get<std::string>() : std::string());
        }
        // True tells the parser to keep what it read; false would drop it from the result.
        return true;
    };
    Json root;
    try {
        root = Json::parse(fileText, track);
    } catch (const Json::parse_error& e) {
        // Only the place: the parser's own message quotes the text it read, which may be the key.
        return failure(where + ": not valid JSON (" + placeOf(fileText, e.byte) + ")");
    } catch (const Json::exception&) {
        // A number out of a double's range ("1e999"); nothing else gets past the parser.
        std::string field;
        for (const std::string& key : fieldPath) field += (field.empty() ? "" : ".") + key;
        // Worded like the range check further down, so 1e999 and 4000 in the file give the same
        // message.
        if (field == fieldName(kTimeoutSection, kTimeoutKey))
            return failure(where + ": " + field + " must be " + kTimeoutRule);
        return failure(where + ": " + (field.empty() ? std::string("a value") : field) + " is a number out of range");
    }
    if (!root.is_object()) return failure(where + ": the settings must be a JSON object");

    Settings settings;
    for (const TextField& f : kTextFields) {
        // The environment comes before the file, and the file's value is then not looked at.
        if (auto value = override(env, f.env)) {
            settings.*f.member = std::move(*value);
            continue;
        }
        const Json* value = lookup(root, f.section, f.key);
        // Absence is an error, but an empty text in the file is accepted, unlike an empty
        // variable.
        if (!value) return failure(where + ": " + fieldName(f.section, f.key) + " is missing");
        if (!value->is_string())
            return failure(where + ": " + fieldName(f.section, f.key) + " must be a text");
        settings.*f.member = value->get<std::string>();
    }

    // Errors here name the variable instead of the file, since that is where the value has to be
    // corrected.
    if (auto value = override(env, kTimeoutEnv)) {
        const auto seconds = timeoutFromText(*value);
        if (!seconds)
            return failure(std::string(kTimeoutEnv) + ": \"" + *value + "\" is not " + kTimeoutRule);
        settings.redeemTimeoutSeconds = *seconds;
    } else {
        const std::string name = fieldName(kTimeoutSection, kTimeoutKey);
        const Json* timeout = lookup(root, kTimeoutSection, kTimeoutKey);
        if (!timeout) return failure(where + ": " + name + " is missing");
        // The type check must come first, because get<double> throws on a text. Whole numbers and
        // fractions both count as numbers.
        if (!timeout->is_number() || !timeoutFits(timeout->get<double>())) {
            return failure(where + ": " + name + " must be " + kTimeoutRule);
        }
        settings.redeemTimeoutSeconds = timeout->get<double>();
    }
    return {std::move(settings), {}};
}

// Lists the settings one to a line under the names the file uses. A secret field shows just
// whether it is set and its length.
std::string describe(const Settings& settings) {
    std::ostringstream out;
    for (const TextField& f : kTextFields) {
        const std::string& value = settings.*f.member;
        out << fieldName(f.section, f.key) << " = ";
        if (f.secret) {
            out << (value.empty() ? "(empty)" : "(set, " + std::to_string(value.size()) + " characters)");
        } else {
            out << value;
        }
        out << '\n';
        // The timeout has no row of its own, so it is printed behind the base URL to stay with its
        // section.
        if (f.member == &Settings::redeemBaseUrl) {
            out << fieldName(kTimeoutSection, kTimeoutKey) << " = " << settings.redeemTimeoutSeconds << '\n';
        }
    }
    return out.str();
}

namespace {
// Empty until the first load or install. A failed load is stored as well, so it is logged once and
// not tried again at each call.
std::optional<SettingsResult>& current() {
    static std::optional<SettingsResult> result;
    return result;
}
}  // namespace

const SettingsResult& loadedSettings() {
    auto& result = current();
    if (!result) {
        result = loadSettings(paths::assetsDir() / "settings.json");
        if (!result->ok()) log::error("settings: " + result->error);
    }
    return *result;
}

// After a failed load this gives default-constructed settings, so callers need no check;
// loadedSettings() tells whether the load worked and why not.
const Settings& settings() {
    static const Settings empty;
    const SettingsResult& result = loadedSettings();
    return result.settings ? *result.settings : empty;
}

// Replaces whatever is cached, a failed load included. Called before the first read, it keeps the
// file from being opened at all.
void installSettings(Settings settings) {
    current() = SettingsResult{std::move(settings), {}};
}

}  // namespace slots
