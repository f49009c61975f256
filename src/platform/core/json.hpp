#pragma once

// The game's JSON reader and writer. Game code includes this, never the library's header.
#include <nlohmann/json.hpp>

namespace slots {
using Json = nlohmann::json;
// Keeps members in insertion order, for documents whose key order a peer expects.
using OrderedJson = nlohmann::ordered_json;
}
