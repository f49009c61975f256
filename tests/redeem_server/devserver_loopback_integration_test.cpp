#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "devserver_process.hpp"
#include "redeem/redeem_test_env.hpp"

namespace slots {
namespace {

// The local address of the listening TCP socket on `port`, as the kernel has it ("0100007F" for
// 127.0.0.1, "00000000" for every address); empty when nothing listens there.
std::string listeningAddress(int port) {
    std::ifstream table("/proc/net/tcp");
    char portHex[8];
    std::snprintf(portHex, sizeof portHex, "%04X", port);
    std::string line;
    while (std::getline(table, line)) {
        // "  sl  local_address rem_address   st ..."; 0A is LISTEN.
        const auto colon = line.find(':', line.find(':') + 1);
        if (colon == std::string::npos || line.size() < colon + 5) continue;
        if (line.compare(colon + 1, 4, portHex) != 0) continue;
        if (line.find(" 00000000:0000 0A ") == std::string::npos) continue;
        return line.substr(colon - 8, 8);
    }
    return {};
}

// Told nothing about where to listen, the reward server takes loopback only: nobody else on the
// network can ask it for cash-outs.
TEST(DevServerListening, WithoutAHostItBindsLoopbackOnly) {
    testing::RedeemTestEnv env;
    testing::DevServerProcess server({}, env.dataDir / "cashouts.db", testing::kTestKey);
    EXPECT_EQ(listeningAddress(server.port()), "0100007F");
}

}  // namespace
}  // namespace slots
