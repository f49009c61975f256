/*
 * Checks how settings are built from a JSON file and a variable lookup, and which errors come back
 * when either is bad. The fixture writes each JSON text to a temporary file and passes
 * loadSettings a lookup backed by a map, so no test depends on the real environment. Most tests
 * start from one valid document, change a single thing in the file or the map, and load again. A
 * result holds either settings or an error text, so ok() is checked before the settings are used
 * in the main cases.
 */
#include "platform/core/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/core/json.hpp"

namespace slots {
namespace {

// Every text value here is different, so a field read from the wrong place shows up as a wrong
// value. Tests that need a variant edit a copy.
const Json kValid = Json::parse(R"({
  "redeem": {"base_url": "http://127.0.0.1:9", "transport_key": "0123456789abcdef", "timeout_seconds": 7.5},
  "app": {"product_name": "Test Reels", "identifier": "com.test.reels", "version": "9.9.9"},
  "store": {"numeric_id": "42", "page": "https://store/page", "developer_page": "https://store/dev"},
  "support": {"address": "help@test"},
  "web": {"privacy_policy": "https://web/privacy", "terms": "https://web/terms"}
})");

class SettingsTest : public ::testing::Test {
  protected:
    std::filesystem::path dir_;
    // The lookup reads this map at the moment of loading, so a test must fill it before it calls
    // load.
    std::map<std::string, std::string> env_;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path, so tests of this fixture that run at the same time
        // in separate processes do not overwrite each other's file.
        dir_ = std::filesystem::temp_directory_path() / ("slots_settings_" + std::string(info->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path write(const std::string& text) {
        const auto file = dir_ / "settings.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before the path is handed to the loader.
        std::ofstream(file) << text;
        return file;
    }
    SettingsResult load(const Json& json) { return load(write(json.dump())); }
    SettingsResult load(const std::filesystem::path& file) {
        // An absent variable gives nullopt while an empty one gives an empty string, which leaves
        // it to the loader to decide what empty means.
        return loadSettings(file, [this](std::string_view name) -> std::optional<std::string> {
            const auto it = env_.find(std::string(name));
            if (it == env_.end()) return std::nullopt;
            return it->second;
        });
    }
};

TEST_F(SettingsTest, TheShippedFileLoadsWithEveryField) {
    // The explicit path selects the overload that loads an existing file. The map is empty here,
    // so the values checked below come from the file alone.
    const auto result = load(std::filesystem::path(SLOTS_ASSETS_DIR) / "settings.json");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.settings->redeemBaseUrl, "http://127.0.0.1:18787");
    EXPECT_GT(result.settings->redeemTimeoutSeconds, 0.0);
    EXPECT_FALSE(result.settings->redeemTransportKey.empty());
    EXPECT_FALSE(result.settings->termsPage.empty());
}

TEST_F(SettingsTest, EveryFieldIsReadFromItsPlaceAndReplacedByItsVariable) {
    struct Case {
        const char* variable;
        // A pointer to member lets one loop compare any text field. The timeout is a number, so it
        // is checked apart from the table.
        std::string Settings::*member;
        std::string fromFile;
    };
    const Case cases[] = {
        {"SLOTS_REDEEM_BASE_URL", &Settings::redeemBaseUrl, "http://127.0.0.1:9"},
        {"SLOTS_REDEEM_TRANSPORT_KEY", &Settings::redeemTransportKey, "0123456789abcdef"},
        {"SLOTS_APP_PRODUCT_NAME", &Settings::productName, "Test Reels"},
        {"SLOTS_APP_IDENTIFIER", &Settings::identifier, "com.test.reels"},
        {"SLOTS_APP_VERSION", &Settings::version, "9.9.9"},
        {"SLOTS_STORE_NUMERIC_ID", &Settings::storeNumericId, "42"},
        {"SLOTS_STORE_PAGE", &Settings::storePage, "https://store/page"},
        {"SLOTS_STORE_DEVELOPER_PAGE", &Settings::developerPage, "https://store/dev"},
        {"SLOTS_SUPPORT_ADDRESS", &Settings::supportAddress, "help@test"},
        {"SLOTS_WEB_PRIVACY_POLICY", &Settings::privacyPolicyPage, "https://web/privacy"},
        {"SLOTS_WEB_TERMS", &Settings::termsPage, "https://web/terms"},
    };
    const auto plain = load(kValid);
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_DOUBLE_EQ(plain.settings->redeemTimeoutSeconds, 7.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        EXPECT_EQ((*plain.settings).*c.member, c.fromFile);
        // Assigning the whole map drops the variable of the previous round, so only one override
        // is active at a time.
        env_ = {{c.variable, "from the environment"}};
        const auto overridden = load(kValid);
        ASSERT_TRUE(overridden.ok()) << overridden.error;
        EXPECT_EQ((*overridden.settings).*c.member, "from the environment");
    }

    env_ = {{"SLOTS_REDEEM_TIMEOUT_SECONDS", "2.5"}};
    EXPECT_DOUBLE_EQ(load(kValid).settings->redeemTimeoutSeconds, 2.5);
    // Set but empty is the shell's way of leaving a variable out.
    env_ = {{"SLOTS_REDEEM_BASE_URL", ""}};
    EXPECT_EQ(load(kValid).settings->redeemBaseUrl, "http://127.0.0.1:9");
}

TEST_F(SettingsTest, AVariableStandsInForAFieldTheFileLacks) {
    Json json = kValid;
    json["redeem"].erase("base_url");
    env_ = {{"SLOTS_REDEEM_BASE_URL", "http://10.0.0.1:1"}};
    const auto result = load(json);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.settings->redeemBaseUrl, "http://10.0.0.1:1");
}

TEST_F(SettingsTest, BadFieldsAreErrorsNamingTheFileAndTheField) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the edits capture nothing; each one works on
        // the Json it is given.
        void (*edit)(Json&);
        const char* field;
    };
    // The expected name is the full path of a field even when its whole section is gone or has the
    // wrong type: without "web" the error names web.privacy_policy. The timeout rows cover both
    // ends of the range, with 0 and 3601 refused.
    const Case cases[] = {
        {"missing field", [](Json& j) { j["redeem"].erase("transport_key"); }, "redeem.transport_key"},
        {"missing section", [](Json& j) { j.erase("web"); }, "web.privacy_policy"},
        {"section of the wrong type", [](Json& j) { j["support"] = "help@test"; }, "support.address"},
        {"text of the wrong type", [](Json& j) { j["store"]["numeric_id"] = 42; }, "store.numeric_id"},
        {"timeout as text", [](Json& j) { j["redeem"]["timeout_seconds"] = "10"; }, "redeem.timeout_seconds"},
        {"timeout of zero", [](Json& j) { j["redeem"]["timeout_seconds"] = 0; }, "redeem.timeout_seconds"},
        {"timeout over an hour", [](Json& j) { j["redeem"]["timeout_seconds"] = 3601; }, "redeem.timeout_seconds"},
        {"missing timeout", [](Json& j) { j["redeem"].erase("timeout_seconds"); }, "redeem.timeout_seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps one edit from leaking into the next.
        Json json = kValid;
        c.edit(json);
        const auto result = load(json);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error.find("settings.json"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
    }
}

TEST_F(SettingsTest, UnreadableFilesAndBadVariablesAreErrors) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        std::map<std::string, std::string> env;
        const char* mentions;
    };
    // Numbers beyond a double's range stop the JSON reader itself; the error still names the field.
    const auto withTimeout = [](const std::string& number) {
        // The search relies on dump() writing no space after the colon. If the field were not
        // found, replace would throw out_of_range instead of giving an unchanged text.
        std::string text = kValid.dump();
        const std::string field = "\"timeout_seconds\":7.5";
        return text.replace(text.find(field), field.size(), "\"timeout_seconds\":" + number);
    };
    std::string hugeStoreId = kValid.dump();
    // The 4 characters replaced include both quotes, so the text "42" turns into the bare number
    // -1e999.
    hugeStoreId.replace(hugeStoreId.find("\"42\""), 4, "-1e999");
    const Case cases[] = {
        {"no file", "", {}, "cannot be read"},
        {"timeout beyond a double", withTimeout("1e999"), {}, "redeem.timeout_seconds must be a number"},
        {"timeout beyond a double, negative", withTimeout("-1e400"), {}, "redeem.timeout_seconds must be"},
        {"another field beyond a double", hugeStoreId, {}, "store.numeric_id is a number out of range"},
        {"timeout variable beyond a double",
         kValid.dump(),
         {{"SLOTS_REDEEM_TIMEOUT_SECONDS", "1e999"}},
         "SLOTS_REDEEM_TIMEOUT_SECONDS"},
        {"timeout variable over an hour",
         kValid.dump(),
         {{"SLOTS_REDEEM_TIMEOUT_SECONDS", "86400"}},
         "SLOTS_REDEEM_TIMEOUT_SECONDS"},
        {"broken JSON", "{\n  \"redeem\": ", {}, "not valid JSON (line 2"},
        {"not an object", "[1, 2]", {}, "JSON object"},
        {"timeout variable not a number",
         kValid.dump(),
         {{"SLOTS_REDEEM_TIMEOUT_SECONDS", "soon"}},
         "SLOTS_REDEEM_TIMEOUT_SECONDS"},
        {"timeout variable negative",
         kValid.dump(),
         {{"SLOTS_REDEEM_TIMEOUT_SECONDS", "-1"}},
         "SLOTS_REDEEM_TIMEOUT_SECONDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env_ = c.env;
        // An empty text stands for the missing file: the path returned is one that no test writes.
        const auto file = c.text.empty() ? dir_ / "absent.json" : write(c.text);
        const auto result = load(file);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
    }
}

TEST_F(SettingsTest, ABrokenFileNearTheKeyDoesNotQuoteIt) {
    // The text ends inside the key's string, so an error that quoted the last token read would
    // carry the key.
    const auto result = load(write(R"({"redeem": {"transport_key": "0123456789abcdef)"));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find("not valid JSON"), std::string::npos) << result.error;
    // Looking for the first ten characters alone also catches a key that is quoted only in part.
    EXPECT_EQ(result.error.find("0123456789"), std::string::npos) << result.error;
}

TEST_F(SettingsTest, DescriptionNeverShowsTheTransportKey) {
    const auto result = load(kValid);
    ASSERT_TRUE(result.ok());
    const std::string text = describe(*result.settings);
    EXPECT_EQ(text.find("0123456789abcdef"), std::string::npos) << text;
    EXPECT_NE(text.find("http://127.0.0.1:9"), std::string::npos) << text;
    // The field's name must still appear, so leaving the key out of the description altogether
    // would fail as well.
    EXPECT_NE(text.find("redeem.transport_key"), std::string::npos) << text;
}

}  // namespace
}  // namespace slots
