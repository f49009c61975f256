/*
 * Keeps the stamp and collection lists, read from JSON on first use, and the player's stamp
 * counts, which live in the protected preferences. The list getters go through ensureLoaded(), so
 * callers need no set-up call. Counts are read from the preferences each time, so progress and
 * completeness follow the latest stored values. Pointers and references handed out point into the
 * loaded lists and do not survive another load().
 */
#include "minigames/stamp_helper.hpp"

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/store/preferences.hpp"
#include "shell/list_algorithms.hpp"
#include "shell/init_script.hpp"

namespace slots {

namespace {

// The order must match the values of StampId, because an index is cast to an id and back. The
// names are also part of the preference keys, such as stamp_countHeart, so changing one would lose
// the counts saved under it.
constexpr std::array<std::string_view, 10> kNames = {"Diamond", "Heart", "Spade", "Club", "King",
                                                     "Queen",   "Boy",   "Girl",  "Cat",  "Mouse"};

// A missing key or a value of the wrong kind gives the fallback instead of an exception, so one
// bad field does not stop the load.
template <class T>
T field(const Json& j, const char* key, T fallback) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else {
        return it->is_number() ? it->template get<T>() : fallback;
    }
}

}  // namespace

std::string_view StampHelper::stampName(StampId id) {
    return kNames[static_cast<std::size_t>(id)];
}

std::optional<StampId> StampHelper::stampFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<StampId>(i);
    }
    return std::nullopt;
}

std::string StampHelper::countKey(StampId id) {
    return "stamp_count" + std::string(stampName(id));
}

void StampHelper::load(const Json& asset) {
    stamps_.clear();
    collections_.clear();
    // Set before the data is checked: bad data leaves empty lists, and ensureLoaded() does not try
    // again.
    loaded_ = true;
    if (!asset.is_object()) {
        log::warn("stamps: the stamp data is not an object");
        return;
    }
    for (const Json& s : asset.value("stamps", Json::array())) {
        const auto id = s.is_object() ? stampFromName(field<std::string>(s, "id", "")) : std::nullopt;
        if (!id) {
            log::warn("stamps: a stamp without a known id is skipped");
            continue;
        }
        stamps_.push_back({*id, field<std::string>(s, "sprite", "")});
    }
    for (const Json& c : asset.value("collections", Json::array())) {
        if (!c.is_object()) continue;
        StampCollection collection;
        collection.collectionId = field<int>(c, "collectionId", 0);
        collection.name = field<std::string>(c, "name", "");
        collection.icon = field<std::string>(c, "icon", "");
        // Negative amounts are raised to zero, here and for the two currency values below.
        collection.redeemCoin = std::max(0, field<int>(c, "redeemCoin", 0));
        collection.rdmPPValue = std::max(0.0f, field<float>(c, "rdmPPValue", 0));
        collection.rdmPPEvent = field<std::string>(c, "rdmPPEvent", "");
        collection.rdmAMValue = std::max(0.0f, field<float>(c, "rdmAMValue", 0));
        collection.rdmAMEvent = field<std::string>(c, "rdmAMEvent", "");
        for (const Json& name : c.value("stamps", Json::array())) {
            const auto id = name.is_string() ? stampFromName(name.get<std::string>()) : std::nullopt;
            // Unknown names are dropped and repeats kept once; a stamp listed twice would count
            // twice in the progress and cost two copies in redeem().
            if (id) ListAlgorithms::addUnique(collection.listStamp, *id);
        }
        // An empty collection must not get in, since isComplete() is true for an empty list and it
        // could be redeemed for nothing.
        if (collection.listStamp.empty()) {
            log::warn("stamps: collection " + std::to_string(collection.collectionId) +
                      " has no stamps and is skipped");
            continue;
        }
        collections_.push_back(std::move(collection));
    }
}

void StampHelper::loadDefault() {
    const auto path = paths::assetsDir() / "stamps" / "stamps.json";
    std::ifstream in(path);
    // Parsing runs without exceptions, so a missing or malformed file gives a discarded value;
    // load() then warns and leaves the lists empty.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) log::error("stamps: cannot read " + path.string());
    load(doc);
}

void StampHelper::ensureLoaded() {
    if (loaded_) return;
    const InitScript* init = InitScript::instance();
    // An asset that is not an object, or is an empty one, counts as absent, and the file is read
    // instead.
    if (init != nullptr && init->stampDataAsset().is_object() && !init->stampDataAsset().empty()) {
        load(init->stampDataAsset());
    } else {
        loadDefault();
    }
}

const std::vector<StampInfo>& StampHelper::listStamp() {
    ensureLoaded();
    return stamps_;
}

const std::vector<StampCollection>& StampHelper::listCollection() {
    ensureLoaded();
    return collections_;
}

int StampHelper::getStampCount(StampId id) {
    return std::max(0, protectedPrefs().getInt(countKey(id), 0));
}

// Never stores less than zero, so addAmount(id, -5) on a count of 2 ends at 0. Each call saves.
void StampHelper::setStampCount(StampId id, int count) {
    protectedPrefs().setInt(countKey(id), std::max(0, count));
    (void)protectedPrefs().save();
}

void StampHelper::addAmount(StampId id, int amount) {
    setStampCount(id, getStampCount(id) + amount);
}

const StampCollection* StampHelper::getCollection(int collectionId) {
    for (const StampCollection& c : listCollection()) {
        if (c.collectionId == collectionId) return &c;
    }
    return nullptr;
}

// Counts different stamps owned, not copies: three Hearts and no Spade make a progress of 1. An
// unknown collection gives 0.
int StampHelper::getCollectionProgress(int collectionId) {
    const StampCollection* collection = getCollection(collectionId);
    if (collection == nullptr) return 0;
    return static_cast<int>(std::count_if(collection->listStamp.begin(), collection->listStamp.end(),
                                          [](StampId id) { return getStampCount(id) > 0; }));
}

const StampInfo* StampHelper::getStampInfoById(StampId id) {
    for (const StampInfo& s : listStamp()) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

bool StampHelper::isComplete(const StampCollection& collection) {
    return std::all_of(collection.listStamp.begin(), collection.listStamp.end(),
                       [](StampId id) { return getStampCount(id) > 0; });
}

// Takes one copy of each stamp and pays nothing itself; the caller grants the reward when it gets
// true. The completeness check guarantees a count of at least 1, so the subtraction cannot go
// below zero.
bool StampHelper::redeem(const StampCollection& collection) {
    if (!isComplete(collection)) return false;
    for (StampId id : collection.listStamp) protectedPrefs().setInt(countKey(id), getStampCount(id) - 1);
    // One save for the whole set: a crash cannot leave half a collection used up.
    (void)protectedPrefs().save();
    return true;
}

// Draws from the loaded list, so a stamp absent from the data cannot come up; with no stamps at
// all the result is Diamond. The count is not changed here, so adding the stamp is up to the
// caller.
StampId StampHelper::drawStamp(Random& random) {
    const auto& stamps = listStamp();
    if (stamps.empty()) return StampId::Diamond;
    return ListAlgorithms::sampleOne(stamps, random).id;
}

}  // namespace slots
