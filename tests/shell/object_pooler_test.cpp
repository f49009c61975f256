/*
 * Checks an object pool that leaves creating, showing, hiding and placing to a policy. The test
 * policy uses plain ids as objects and keeps their state in a map, which the tests read back
 * through pool.policy(). A pull takes the most recently pooled object, or creates one when none is
 * left, and a push hides the object and makes it available again.
 */
#include "shell/object_pooler.hpp"

#include <gtest/gtest.h>

#include <map>

namespace slots {
namespace {

struct Coin {
    int value = 0;
};

// Objects are ids; the policy records what the pool did to each.
struct CoinPolicy {
    using Object = int;
    struct State {
        bool visible = true;
        float x = 0, y = 0, z = 0;
        Coin coin;
    };

    // Ids count up from 1 and the coin is worth ten times the id, so a coin's value tells which
    // object it belongs to.
    int create() {
        const int id = ++created;
        objects[id].visible = false;  // copies start hidden
        objects[id].coin.value = id * 10;
        return id;
    }
    void show(int& id) { objects[id].visible = true; }
    void hide(int& id) { objects[id].visible = false; }
    void place(int& id, float x, float y, float z) {
        objects[id].x = x;
        objects[id].y = y;
        objects[id].z = z;
    }
    template <typename C>
    C* component(int& id) {
        // The requested type is not looked at, so Coin is the only one that fits. Map elements do
        // not move on insertion, so the pointer outlasts later creations.
        return &objects[id].coin;
    }

    int created = 0;
    std::map<int, State> objects;
};

TEST(ObjectPooler, PullsTheLastPooledThenMakesNewCopies) {
    ObjectPooler<CoinPolicy> pool(CoinPolicy{}, 3);
    EXPECT_EQ(pool.policy().created, 3);
    EXPECT_EQ(pool.pooledCount(), 3u);

    const int a = pool.pullObject();
    // Filling the pool made 1, 2 and 3, and the last one in is the first one out.
    EXPECT_EQ(a, 3);
    // A plain pull leaves the object hidden; only the positioned pull below shows it.
    EXPECT_FALSE(pool.policy().objects[a].visible);
    EXPECT_EQ(pool.pullObject(), 2);
    EXPECT_EQ(pool.pullObject(), 1);
    EXPECT_EQ(pool.pullObject(), 4);  // the pool is empty: a fresh copy
    EXPECT_EQ(pool.policy().created, 4);

    pool.pushObject(a);
    EXPECT_EQ(pool.pooledCount(), 1u);
    EXPECT_EQ(pool.pullObject(), a);
}

TEST(ObjectPooler, EmptyPoolAlwaysYieldsFreshObjects) {
    ObjectPooler<CoinPolicy> pool(CoinPolicy{}, 0);
    EXPECT_EQ(pool.policy().created, 0);
    EXPECT_EQ(pool.pullObject(), 1);
    EXPECT_EQ(pool.pullObject(), 2);
    EXPECT_EQ(pool.pooledCount(), 0u);
}

TEST(ObjectPooler, PositionedPullShowsAndPushHides) {
    ObjectPooler<CoinPolicy> pool(CoinPolicy{}, 1);
    const int id = pool.pullObjectNSetPosition(1.0f, 2.0f, 3.0f);
    const auto& state = pool.policy().objects[id];
    EXPECT_TRUE(state.visible);
    EXPECT_FLOAT_EQ(state.x, 1.0f);
    EXPECT_FLOAT_EQ(state.y, 2.0f);
    EXPECT_FLOAT_EQ(state.z, 3.0f);
    pool.pushObject(id);
    EXPECT_FALSE(pool.policy().objects[id].visible);

    Coin* coin = pool.pullCastedObject<Coin>();
    ASSERT_NE(coin, nullptr);
    // The pool's single object was pushed back just above, so this pull returns the same one: id
    // 1, value 10.
    EXPECT_EQ(coin->value, id * 10);
}

}  // namespace
}  // namespace slots
