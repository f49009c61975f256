/*
 * Starts the dev server with a site folder and requests paths over HTTP, comparing status, body,
 * type and encoding with a table. The folder is laid out so that the answer reveals which file was
 * read: the raw and compressed copies hold different text, and a file outside the folder is
 * reachable only by climbing out or through a link. A second test covers a site folder that does
 * not exist.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devserver_process.hpp"
#include "redeem/redeem_test_env.hpp"

namespace slots {
namespace {

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The browser build served beside the reward API: the page at /, compressed copies to a browser
// that takes them, and nothing outside the site folder however the path is spelt.
TEST(DevServerSite, ServesTheSiteFolderAndNothingElse) {
    testing::RedeemTestEnv env;
    const auto site = env.dataDir / "site";
    writeFile(site / "index.html", "<!doctype html>page");
    writeFile(site / "slots.wasm", "raw program");
    // Not real gzip data, so getting exactly this text back proves that the stored copy was sent
    // as it is.
    writeFile(site / "slots.wasm.gz", "gzip program");
    writeFile(site / "packs" / "lobby.pack", "pack bytes");
    writeFile(site / ".stamp", "hidden");
    writeFile(env.dataDir / "secret.txt", "the player's data");
    // The link sits inside the folder but its target does not, so checking the spelling of the
    // path alone would let it through.
    std::filesystem::create_symlink(env.dataDir / "secret.txt", site / "link.txt");

    testing::DevServerProcess server({"--site", site.string()}, env.dataDir / "cashouts.db", testing::kTestKey);
    httplib::Client client("127.0.0.1", server.port());
    // The client must hand over the body as sent; decoding would fail on the fake gzip text and
    // hide the compressed bytes of the page.
    client.set_decompress(false);

    struct Case {
        // One request and its expected answer. A null body on a 200 means that only the gzip
        // signature is checked, because index.html has no stored .gz copy to compare with. For a
        // 404 the last three fields are not looked at.
        const char* path;
        bool gzip;
        int status;
        const char* body;
        const char* type;
        const char* encoding;
    };
    const Case cases[] = {
        {"/", false, 200, "<!doctype html>page", "text/html; charset=utf-8", ""},
        {"/index.html", true, 200, nullptr, "text/html; charset=utf-8", "gzip"},
        {"/slots.wasm", false, 200, "raw program", "application/wasm", ""},
        {"/slots.wasm", true, 200, "gzip program", "application/wasm", "gzip"},
        {"/packs/lobby.pack", true, 200, "pack bytes", "application/octet-stream", ""},
        {"/../secret.txt", false, 404, nullptr, nullptr, nullptr},
        {"/packs/../../secret.txt", false, 404, nullptr, nullptr, nullptr},
        {"/%2e%2e/secret.txt", false, 404, nullptr, nullptr, nullptr},
        {"/packs/..%2f..%2fsecret.txt", false, 404, nullptr, nullptr, nullptr},
        {"/.stamp", false, 404, nullptr, nullptr, nullptr},
        {"/link.txt", false, 404, nullptr, nullptr, nullptr},
        {"/packs", false, 404, nullptr, nullptr, nullptr},
        {"//etc/passwd", false, 404, nullptr, nullptr, nullptr},
        {"/missing.js", false, 404, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.gzip ? " (gzip)" : ""));
        httplib::Headers headers;
        if (c.gzip) headers.emplace("Accept-Encoding", "gzip, deflate");
        const auto res = client.Get(c.path, headers);
        // An empty result means that no HTTP answer came at all, so there is nothing to
        // dereference below.
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        if (c.status != 200) continue;
        if (c.body != nullptr) {
            EXPECT_EQ(res->body, c.body);
        } else {
            EXPECT_TRUE(res->body.starts_with("\x1f\x8b")) << "compressed";
        }
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(res->get_header_value("Content-Encoding"), c.encoding);
    }
    // The reward API is still there.
    const auto time = client.Get("/timestamp");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
}

TEST(DevServerSite, RefusesToStartWithoutTheFolder) {
    testing::RedeemTestEnv env;
    // The folder is never created, and the failed start must surface as an exception from the
    // constructor.
    EXPECT_THROW(testing::DevServerProcess({"--site", (env.dataDir / "nowhere").string()},
                                           env.dataDir / "cashouts.db", testing::kTestKey),
                 std::runtime_error);
}

}  // namespace
}  // namespace slots
