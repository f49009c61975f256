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
struct NobodyListens {};

using Log = std::vector<std::string>;

// Listens to Ping and Pong; what it does on a Ping can be scripted.
struct Recorder : Listener<Ping>, Listener<Pong> {
    Recorder(std::string n, Log* l) : name(std::move(n)), log(l) {}
    void OnEvent(const Ping& e) override {
        log->push_back(name + ":ping" + std::to_string(e.n));
        if (onPing) onPing();
    }
    void OnEvent(const Pong& e) override { log->push_back(name + ":pong " + e.text); }

    std::string name;
    Log* log;
    std::function<void()> onPing;
};

TEST(EventManager, DeliversInSubscriptionOrderOncePerListener) {
    Log log;
    Recorder a("a", &log), b("b", &log);
    EventRegister::StartEventListener<Ping>(b);
    EventRegister::StartEventListener<Ping>(a);
    EventRegister::StartEventListener<Ping>(b);  // already subscribed
    EXPECT_TRUE(EventManager::SubscriptionExists<Ping>(a));
    EXPECT_FALSE(EventManager::SubscriptionExists<Pong>(a));

    EventManager::TriggerEvent(Ping{1});
    EXPECT_EQ(log, (Log{"b:ping1", "a:ping1"}));

    EventRegister::StopEventListener<Ping>(b);
    EventRegister::StopEventListener<Ping>(b);  // not subscribed any more: nothing happens
    EventManager::TriggerEvent(Ping{2});
    EXPECT_EQ(log.back(), "a:ping2");
    EXPECT_EQ(log.size(), 3u);
    EventRegister::StopEventListener<Ping>(a);
}

TEST(EventManager, ListExistsOnlyWhileSomeoneListens) {
    EventManager::TriggerEvent(NobodyListens{});
    EXPECT_FALSE(EventManager::HasList<NobodyListens>());

    Log log;
    Recorder a("a", &log);
    EventManager::AddListener<Ping>(a);
    EXPECT_TRUE(EventManager::HasList<Ping>());
    EventManager::RemoveListener<Ping>(a);
    EXPECT_FALSE(EventManager::HasList<Ping>());
    EventManager::TriggerEvent(Ping{1});
    EXPECT_TRUE(log.empty());

    EventManager::AddListener<Ping>(a);
    EventManager::TriggerEvent(Ping{2});
    EXPECT_EQ(log, (Log{"a:ping2"}));
    EventManager::RemoveListener<Ping>(a);
}

TEST(EventManager, OneListenerHearsTwoTypesAndLeavesEachOnItsOwn) {
    Log log;
    Recorder a("a", &log);
    EventManager::AddListener<Ping>(a);
    EventManager::AddListener<Pong>(a);
    EventManager::TriggerEvent(Pong{"hi"});
    EventManager::TriggerEvent(Ping{3});
    EXPECT_EQ(log, (Log{"a:pong hi", "a:ping3"}));

    EventManager::RemoveListener<Pong>(a);
    EventManager::TriggerEvent(Pong{"again"});
    EventManager::TriggerEvent(Ping{4});
    EXPECT_EQ(log.back(), "a:ping4");
    EXPECT_EQ(log.size(), 3u);
    EventManager::RemoveListener<Ping>(a);
}

TEST(EventManager, ListenersMayChangeSubscriptionsDuringDelivery) {
    Log log;
    Recorder a("a", &log), b("b", &log), c("c", &log), late("late", &log);
    for (Recorder* r : {&a, &b, &c}) EventManager::AddListener<Ping>(*r);

    // a unsubscribes itself and c (not reached yet) and subscribes late: b is still called, c is
    // not, and late first hears the next event.
    a.onPing = [&] {
        EventManager::RemoveListener<Ping>(a);
        EventManager::RemoveListener<Ping>(c);
        EventManager::AddListener<Ping>(late);
    };
    EventManager::TriggerEvent(Ping{1});
    EXPECT_EQ(log, (Log{"a:ping1", "b:ping1"}));

    log.clear();
    EventManager::TriggerEvent(Ping{2});
    EXPECT_EQ(log, (Log{"b:ping2", "late:ping2"}));
    EventManager::RemoveListener<Ping>(b);
    EventManager::RemoveListener<Ping>(late);
}

TEST(EventManager, ListenerDestroyedDuringDeliveryIsNotCalled) {
    Log log;
    Recorder closer("closer", &log);
    auto popup = std::make_unique<Recorder>("popup", &log);
    EventManager::AddListener<Ping>(closer);
    EventManager::AddListener<Ping>(*popup);
    closer.onPing = [&] { popup.reset(); };

    EventManager::TriggerEvent(Ping{1});
    EXPECT_EQ(log, (Log{"closer:ping1"}));
    EventManager::RemoveListener<Ping>(closer);
    EXPECT_FALSE(EventManager::HasList<Ping>());
}

struct AdWatcher : Listener<AdActionEvent> {
    explicit AdWatcher(std::function<void(AdAction)> f) : onAction(std::move(f)) {}
    void OnEvent(const AdActionEvent& e) override { onAction(e.adAction); }
    std::function<void(AdAction)> onAction;
};

struct NumberWatcher : Listener<NumberReachedEvent> {
    void OnEvent(const NumberReachedEvent& e) override { numbers.push_back(e.number); }
    std::vector<int> numbers;
};

TEST(EventManager, TriggerHelpersPublishTheirValue) {
    NumberWatcher numbers;
    EventManager::AddListener<NumberReachedEvent>(numbers);
    NumberReachedEvent::trigger(5);
    NumberReachedEvent::trigger(-2);
    EXPECT_EQ(numbers.numbers, (std::vector<int>{5, -2}));
    EventManager::RemoveListener<NumberReachedEvent>(numbers);

    // The first listener answers Show with Hide; the second must still hear Show, after the Hide.
    std::vector<AdAction> second;
    AdWatcher first([](AdAction action) {
        if (action == AdAction::Show) AdActionEvent::trigger(AdAction::Hide);
    });
    AdWatcher other([&](AdAction action) { second.push_back(action); });
    EventManager::AddListener<AdActionEvent>(first);
    EventManager::AddListener<AdActionEvent>(other);
    AdActionEvent::trigger(AdAction::Show);
    EXPECT_EQ(second, (std::vector<AdAction>{AdAction::Hide, AdAction::Show}));
    EventManager::RemoveListener<AdActionEvent>(first);
    EventManager::RemoveListener<AdActionEvent>(other);
}

}  // namespace
}  // namespace slots
