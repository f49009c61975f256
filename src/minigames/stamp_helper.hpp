#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/core/random.hpp"

namespace slots {

enum class StampId {
    Diamond = 0,
    Heart = 1,
    Spade = 2,
    Club = 3,
    King = 4,
    Queen = 5,
    Boy = 6,
    Girl = 7,
    Cat = 8,
    Mouse = 9
};

struct StampInfo {
    StampId id = StampId::Diamond;
    std::string sprite;  // its picture's texture
};

struct StampCollection {
    int collectionId = 0;
    std::string name;
    std::vector<StampId> listStamp;
    std::string icon;
    int redeemCoin = 0;
    float rdmPPValue = 0;  // 0: no PayPal redeem
    std::string rdmPPEvent;
    float rdmAMValue = 0;  // 0: no Amazon redeem
    std::string rdmAMEvent;
};

// The stamp album's data and the owned counts. The definitions come from the stamp data asset;
// counts live in the protected store.
class StampHelper {
  public:
    [[nodiscard]] static std::string_view stampName(StampId id);
    [[nodiscard]] static std::optional<StampId> stampFromName(std::string_view name);
    [[nodiscard]] static std::string countKey(StampId id);

    // Reads the definitions; bad entries are logged and skipped. Without a usable document the
    // album falls back to the game's own file.
    static void load(const Json& asset);
    static void loadDefault();
    static const std::vector<StampInfo>& listStamp();
    static const std::vector<StampCollection>& listCollection();

    [[nodiscard]] static int getStampCount(StampId id);
    static void setStampCount(StampId id, int count);
    static void addAmount(StampId id, int amount);
    // Distinct stamps of the collection owned at least once; 0 for an unknown collection.
    [[nodiscard]] static int getCollectionProgress(int collectionId);
    [[nodiscard]] static const StampCollection* getCollection(int collectionId);
    [[nodiscard]] static const StampInfo* getStampInfoById(StampId id);
    [[nodiscard]] static bool isComplete(const StampCollection& collection);
    // Uses up one of each stamp of a complete collection; false (and nothing changes) otherwise.
    static bool redeem(const StampCollection& collection);
    // A stamp drawn uniformly from the whole album.
    [[nodiscard]] static StampId drawStamp(Random& random = gameRandom());

  private:
    static void ensureLoaded();
    static inline std::vector<StampInfo> stamps_;
    static inline std::vector<StampCollection> collections_;
    static inline bool loaded_ = false;
};

}  // namespace slots
