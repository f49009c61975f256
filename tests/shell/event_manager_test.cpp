/*
 * Exercises a typed event bus whose listener lists are shared by the whole process, one list for
 * each event type. Listeners that write to a common log make the order of calls visible, and
 * scripted reactions change subscriptions, destroy a listener or raise another event while a
 * delivery is still running. Because the lists outlive a test, each test takes its listeners off
 * again, and a list is expected to vanish with its last listener.
 */
#include "shell/event_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/bus_events.hpp"

namespace slots {
namespace {

struct Ping {
    int n = 0;
};
struct Pong {
    std::string text;
};
// An event type without listeners in these tests, so a list for it could only come from triggering
// it.
struct NobodyListens {};

using Log = std::vector<std::string>;

// Listens to Ping and Pong; what it does on a Ping can be scripted.
struct Recorder : Listener<Ping>, Listener<Pong> {
    Recorder(std::string n, Log* l) : name(std::move(n)), log(l) {}
    void onEvent(const Ping& e) override {
        // Logged before the scripted reaction runs, so anything the reaction causes appears later
        // in the log.
        log->push_back(name + ":ping" + std::to_string(e.n));
        if (onPing) onPing();
    }
    void onEvent(const Pong& e) override { log->push_back(name + ":pong " + e.text); }

    std::string name;
    Log* log;
    std::function<void()> onPing;
};

TEST(EventManager, DeliversInSubscriptionOrderOncePerListener) {
    Log log;
    Recorder a("a", &log), b("b", &log);
    // b subscribes before a, so the expected order can only come from subscription and not from
    // the order of declaration.
    EventRegister::startEventListener<Ping>(b);
    EventRegister::startEventListener<Ping>(a);
    EventRegister::startEventListener<Ping>(b);  // already subscribed
    EXPECT_TRUE(EventManager::subscriptionExists<Ping>(a));
    EXPECT_FALSE(EventManager::subscriptionExists<Pong>(a));

    EventManager::triggerEvent(Ping{1});
    EXPECT_EQ(log, (Log{"b:ping1", "a:ping1"}));

    EventRegister::stopEventListener<Ping>(b);
    EventRegister::stopEventListener<Ping>(b);  // not subscribed any more: nothing happens
    EventManager::triggerEvent(Ping{2});
    EXPECT_EQ(log.back(), "a:ping2");
    // Two entries from the first event and one from the second; a repeated subscription of b, or
    // one left behind, would make it more.
    EXPECT_EQ(log.size(), 3u);
    EventRegister::stopEventListener<Ping>(a);
}

TEST(EventManager, ListExistsOnlyWhileSomeoneListens) {
    // Publishing to nobody must not leave an empty list behind.
    EventManager::triggerEvent(NobodyListens{});
    EXPECT_FALSE(EventManager::hasList<NobodyListens>());

    Log log;
    Recorder a("a", &log);
    EventManager::addListener<Ping>(a);
    EXPECT_TRUE(EventManager::hasList<Ping>());
    EventManager::removeListener<Ping>(a);
    EXPECT_FALSE(EventManager::hasList<Ping>());
    EventManager::triggerEvent(Ping{1});
    EXPECT_TRUE(log.empty());

    // Subscribing again after the list has gone must build a working new one.
    EventManager::addListener<Ping>(a);
    EventManager::triggerEvent(Ping{2});
    EXPECT_EQ(log, (Log{"a:ping2"}));
    EventManager::removeListener<Ping>(a);
}

TEST(EventManager, OneListenerHearsTwoTypesAndLeavesEachOnItsOwn) {
    Log log;
    Recorder a("a", &log);
    EventManager::addListener<Ping>(a);
    EventManager::addListener<Pong>(a);
    EventManager::triggerEvent(Pong{"hi"});
    EventManager::triggerEvent(Ping{3});
    EXPECT_EQ(log, (Log{"a:pong hi", "a:ping3"}));

    // Leaving Pong must not touch the Ping subscription of the same object.
    EventManager::removeListener<Pong>(a);
    EventManager::triggerEvent(Pong{"again"});
    EventManager::triggerEvent(Ping{4});
    EXPECT_EQ(log.back(), "a:ping4");
    EXPECT_EQ(log.size(), 3u);
    EventManager::removeListener<Ping>(a);
}

TEST(EventManager, ListenersMayChangeSubscriptionsDuringDelivery) {
    Log log;
    Recorder a("a", &log), b("b", &log), c("c", &log), late("late", &log);
    // The order a, b, c matters: a changes the list while b and c are still waiting for their
    // turn.
    for (Recorder* r : {&a, &b, &c}) EventManager::addListener<Ping>(*r);

    // a unsubscribes itself and c (not reached yet) and subscribes late: b is still called, c is
    // not, and late first hears the next event.
    a.onPing = [&] {
        EventManager::removeListener<Ping>(a);
        EventManager::removeListener<Ping>(c);
        EventManager::addListener<Ping>(late);
    };
    EventManager::triggerEvent(Ping{1});
    EXPECT_EQ(log, (Log{"a:ping1", "b:ping1"}));

    log.clear();
    EventManager::triggerEvent(Ping{2});
    EXPECT_EQ(log, (Log{"b:ping2", "late:ping2"}));
    // Only b and late are still subscribed; a and c were removed inside the callback.
    EventManager::removeListener<Ping>(b);
    EventManager::removeListener<Ping>(late);
}

TEST(EventManager, ListenerDestroyedDuringDeliveryIsNotCalled) {
    Log log;
    Recorder closer("closer", &log);
    auto popup = std::make_unique<Recorder>("popup", &log);
    EventManager::addListener<Ping>(closer);
    EventManager::addListener<Ping>(*popup);
    // Destroys the second listener while the first is being called, before the delivery reaches
    // it.
    closer.onPing = [&] { popup.reset(); };

    EventManager::triggerEvent(Ping{1});
    EXPECT_EQ(log, (Log{"closer:ping1"}));
    EventManager::removeListener<Ping>(closer);
    // Only closer was removed by hand, so an absent list shows that popup was unsubscribed by its
    // own destruction.
    EXPECT_FALSE(EventManager::hasList<Ping>());
}

// Passes the action on to a function, so a test can script a reaction that publishes another
// event.
struct AdWatcher : Listener<AdActionEvent> {
    explicit AdWatcher(std::function<void(AdAction)> f) : onAction(std::move(f)) {}
    void onEvent(const AdActionEvent& e) override { onAction(e.adAction); }
    std::function<void(AdAction)> onAction;
};

struct NumberWatcher : Listener<NumberReachedEvent> {
    void onEvent(const NumberReachedEvent& e) override { numbers.push_back(e.number); }
    std::vector<int> numbers;
};

TEST(EventManager, TriggerHelpersPublishTheirValue) {
    NumberWatcher numbers;
    EventManager::addListener<NumberReachedEvent>(numbers);
    NumberReachedEvent::trigger(5);
    NumberReachedEvent::trigger(-2);
    EXPECT_EQ(numbers.numbers, (std::vector<int>{5, -2}));
    EventManager::removeListener<NumberReachedEvent>(numbers);

    // The first listener answers Show with Hide; the second must still hear Show, after the Hide.
    std::vector<AdAction> second;
    AdWatcher first([](AdAction action) {
        // Reacting to Show alone ends the recursion: the nested Hide reaches this listener too and
        // is ignored.
        if (action == AdAction::Show) AdActionEvent::trigger(AdAction::Hide);
    });
    AdWatcher other([&](AdAction action) { second.push_back(action); });
    EventManager::addListener<AdActionEvent>(first);
    EventManager::addListener<AdActionEvent>(other);
    AdActionEvent::trigger(AdAction::Show);
    // The nested delivery runs to its end inside the outer one: first gets Show and triggers Hide,
    // other hears Hide, and only then does the outer delivery bring Show to other.
    EXPECT_EQ(second, (std::vector<AdAction>{AdAction::Hide, AdAction::Show}));
    EventManager::removeListener<AdActionEvent>(first);
    EventManager::removeListener<AdActionEvent>(other);
}

}  // namespace
}  // namespace slots
