#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>

#include "platform/core/log.hpp"
#include "platform/store/seal_key.hpp"
#include "platform/store/sqlite_preferences.hpp"
#include "platform/store/sqlite_protected_preferences.hpp"
#include "store_test_support.hpp"

namespace slots {
namespace {

using testing::RawDb;
using testing::TempDir;

constexpr int kKeys = 50;

std::string textFor(std::int64_t generation) {
    return "generation " + std::to_string(generation) + std::string(64, '.');
}

// One save's worth of values, all derived from its generation, so a torn save shows as a mix. The
// "even" entry exists only in even generations, so deletes are in the same transaction too.
template <class Store>
void writeGeneration(Store& store, std::int64_t generation) {
    store.setString("generation", std::to_string(generation));
    for (int i = 0; i < kKeys; ++i) {
        // The same key differs by 7 between neighbouring generations: int5 is 26 in generation 3
        // and 33 in generation 4, so one stale row is enough to show.
        store.setInt("int" + std::to_string(i), static_cast<int>(generation) * 7 + i);
        store.setString("text" + std::to_string(i), textFor(generation));
    }
    if (generation % 2 == 0) {
        store.setFloat("even", static_cast<float>(generation));
    } else {
        store.deleteKey("even");
    }
}

// The generation every value of the store agrees on (0 when nothing was ever saved), or -1 with a
// test failure when they do not agree.
template <class Store>
std::int64_t agreedGeneration(const Store& store) {
    // A kill before the first finished save is legitimate, but then no numbered integer may have
    // slipped through either.
    if (!store.hasKey("generation")) {
        for (int i = 0; i < kKeys; ++i) {
            EXPECT_FALSE(store.hasKey("int" + std::to_string(i)));
        }
        return 0;
    }
    const std::int64_t generation = std::stoll(store.getString("generation"));
    bool agreed = true;
    for (int i = 0; i < kKeys; ++i) {
        // The default of -1 can't pass for a saved value, because generations start at 1 and the
        // smallest integer written is 7.
        agreed &= store.getInt("int" + std::to_string(i), -1) == static_cast<int>(generation) * 7 + i;
        agreed &= store.getString("text" + std::to_string(i)) == textFor(generation);
    }
    agreed &= store.hasKey("even") == (generation % 2 == 0);
    EXPECT_TRUE(agreed) << "values of more than one save at generation " << generation;
    return agreed ? generation : -1;
}

// Runs in the forked child and leaves only by a signal or _exit, so it never returns into the
// parent's test code or runs the exit handlers inherited from it.
[[noreturn]] void saveForever(const std::filesystem::path& dir) {
    log::setQuiet(true);
    const auto secret = loadOrCreateSealKey(dir / "seal.key");
    if (!secret) ::_exit(2);
    SqlitePreferences plain(dir / "prefs.db");
    SqliteProtectedPreferences sealed(dir / "protected.db", *secret);
    // The plain store is saved first, so a kill between the two saves can leave it one generation
    // ahead. Starting from the sealed one simply writes that generation again to both.
    std::int64_t generation = std::stoll(sealed.getString("generation", "0"));
    for (;;) {
        ++generation;
        writeGeneration(plain, generation);
        writeGeneration(sealed, generation);
        if (!plain.save() || !sealed.save()) ::_exit(3);
    }
}

TEST(StoreCrash, AKilledSaveLeavesTheOldOrTheNewValuesNeverAMix) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Long enough for a dozen saves of both stores (each protected value written twice, with its
    // copy) even under the sanitizers on a busy machine.
    std::uniform_int_distribution<int> delayUs(0, 40'000);

    std::int64_t lastSealed = 0;
    for (int kill = 0; kill < 60; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForever(dir.path());
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;

        for (const char* name : {"prefs.db", "protected.db"}) {
            if (std::filesystem::exists(dir / name)) {
                EXPECT_EQ(RawDb(dir / name).scalar("PRAGMA integrity_check"), "ok")
                    << name << " after kill " << kill;
            }
        }
        log::clearMessages();
        const auto secret = loadOrCreateSealKey(dir / "seal.key");
        ASSERT_TRUE(secret.has_value());
        const std::int64_t plainGeneration = agreedGeneration(SqlitePreferences(dir / "prefs.db"));
        const std::int64_t sealedGeneration =
            agreedGeneration(SqliteProtectedPreferences(dir / "protected.db", *secret));
        EXPECT_EQ(log::lastMessages(256).find("failed its seal"), std::string::npos) << "after kill " << kill;
        ASSERT_GE(plainGeneration, 0) << "after kill " << kill;
        ASSERT_GE(sealedGeneration, lastSealed) << "a saved state was lost after kill " << kill;
        lastSealed = sealedGeneration;
    }
    // Otherwise every kill came before the first save and nothing was tested.
    EXPECT_GT(lastSealed, 10);
}

}  // namespace
}  // namespace slots
