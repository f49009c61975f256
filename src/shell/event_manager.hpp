#pragma once

#include <algorithm>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace slots {

// What the bus keeps of a listener; the bus turns it back into the Listener<E> of the list's type.
class ListenerBase {
  protected:
    ListenerBase() = default;
    ~ListenerBase() = default;
};

// A listener of events of type E. One object may listen to several types by deriving from several
// Listener<...>. A listener that goes away leaves every list it was on, so it is never called dead.
template <typename E>
class Listener : public ListenerBase {
  public:
    Listener() = default;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    virtual ~Listener();

    virtual void onEvent(const E& e) = 0;
};

// The game's publish/subscribe bus, keyed by event type: distant parts of the game react to a change
// (a cash-out status, an ad covering the screen, a reward changing the badges) without knowing each
// other. Everything runs on the main thread.
//
// Delivery works on the list as it was when the event was raised, so a listener may subscribe and
// unsubscribe (itself or others) while it is being called: a listener added during a delivery first
// hears the next event, and one removed during a delivery is not called later in it.
class EventManager {
  public:
    template <typename E>
    static void addListener(Listener<E>& listener) {
        auto& list = listOf<E>(true)->entries;
        if (findEntry(list, &listener) == list.end()) {
            list.push_back(std::make_shared<Entry>(Entry{static_cast<ListenerBase*>(&listener), true}));
        }
    }

    template <typename E>
    static void removeListener(Listener<E>& listener) {
        List* list = listOf<E>(false);
        if (list == nullptr) return;
        const auto it = findEntry(list->entries, &listener);
        if (it == list->entries.end()) return;
        (*it)->live = false;
        list->entries.erase(it);
        if (list->entries.empty()) subscribersList().erase(std::type_index(typeid(E)));
    }

    template <typename E>
    [[nodiscard]] static bool subscriptionExists(const Listener<E>& listener) {
        const List* list = listOf<E>(false);
        return list != nullptr && findEntry(list->entries, &listener) != list->entries.end();
    }

    // Whether any listener of E is subscribed (the type has a list).
    template <typename E>
    [[nodiscard]] static bool hasList() {
        return listOf<E>(false) != nullptr;
    }

    // Calls OnEvent on every listener of E in the order they subscribed. The record is copied first,
    // so a listener raising the same type again cannot change what the others receive.
    template <typename E>
    static void triggerEvent(const E& e) {
        List* list = listOf<E>(false);
        if (list == nullptr) return;
        const E record = e;  // NOLINT(performance-unnecessary-copy-initialization): see above
        const std::vector<std::shared_ptr<Entry>> snapshot = list->entries;
        for (const auto& entry : snapshot) {
            if (entry->live) static_cast<Listener<E>*>(entry->listener)->onEvent(record);
        }
    }

  private:
    struct Entry {
        ListenerBase* listener;  // the Listener<E> part of the subscriber, E being the list's type
        bool live;
    };
    struct List {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    using Map = std::unordered_map<std::type_index, List>;

    // Kept for the whole run (never destroyed) so that listeners living in statics can still leave
    // their lists while the program ends.
    static Map& subscribersList() {
        static Map* map = new Map();
        return *map;
    }

    template <typename E>
    static List* listOf(bool create) {
        auto& map = subscribersList();
        const std::type_index type(typeid(E));
        if (create) return &map[type];
        const auto it = map.find(type);
        return it == map.end() ? nullptr : &it->second;
    }

    using Entries = std::vector<std::shared_ptr<Entry>>;

    static Entries::const_iterator findEntry(const Entries& list, const ListenerBase* listener) {
        return std::find_if(list.begin(), list.end(),
                            [&](const auto& entry) { return entry->listener == listener; });
    }
};

template <typename E>
Listener<E>::~Listener() {
    EventManager::removeListener<E>(*this);
}

// The forms listeners use: Start when they become visible, Stop when they are hidden.
struct EventRegister {
    template <typename E>
    static void startEventListener(Listener<E>& listener) {
        EventManager::addListener<E>(listener);
    }
    template <typename E>
    static void stopEventListener(Listener<E>& listener) {
        EventManager::removeListener<E>(listener);
    }
};

}  // namespace slots
