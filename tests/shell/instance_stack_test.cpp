/*
 * Checks a per-type list of visible widgets that a widget joins and leaves through its Entry
 * member. The most recently shown one is the current instance, while refreshAll goes through the
 * list from the oldest on. Destroying a widget takes it off the list, even in the middle of a
 * refresh. The list is static, so tests hide what they showed.
 */
#include "shell/instance_stack.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace slots {
namespace {

struct BalanceWidget {
    explicit BalanceWidget(std::string n, std::vector<std::string>* log)
        : name(std::move(n)), refreshes(log) {}
    void refresh() {
        refreshes->push_back(name);
        if (onRefresh) onRefresh();
    }
    std::string name;
    std::vector<std::string>* refreshes;
    std::function<void()> onRefresh;
    // Declared last, so it is destroyed first, while the widget's other members still exist.
    InstanceStack<BalanceWidget>::Entry entry{*this};
};

using Stack = InstanceStack<BalanceWidget>;

TEST(InstanceStack, ListsVisibleWidgetsInOrder) {
    std::vector<std::string> log;
    BalanceWidget lobby("lobby", &log), machine("machine", &log);
    EXPECT_EQ(Stack::instance(), nullptr);

    lobby.entry.show();
    machine.entry.show();
    lobby.entry.show();  // already listed: stays where it was
    EXPECT_EQ(Stack::instance(), &machine);
    Stack::refreshAll();
    EXPECT_EQ(log, (std::vector<std::string>{"lobby", "machine"}));

    machine.entry.hide();
    // Hiding the top widget makes the one shown before it current again; with none left, the
    // instance is null.
    EXPECT_EQ(Stack::instance(), &lobby);
    lobby.entry.hide();
    EXPECT_EQ(Stack::instance(), nullptr);
}

TEST(InstanceStack, RefreshThatHidesOrDestroysOthersIsSafe) {
    std::vector<std::string> log;
    BalanceWidget first("first", &log);
    auto second = std::make_unique<BalanceWidget>("second", &log);
    BalanceWidget third("third", &log);
    first.entry.show();
    second->entry.show();
    third.entry.show();

    first.onRefresh = [&] { second.reset(); };  // a refresh that closes another popup
    Stack::refreshAll();
    // The second widget is destroyed before its turn and skipped, and its removal must not make
    // the walk miss the third.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(Stack::all().size(), 2u);

    first.entry.hide();
    third.entry.hide();
}

TEST(InstanceStack, DestroyedWidgetLeavesTheList) {
    std::vector<std::string> log;
    BalanceWidget stays("stays", &log);
    stays.entry.show();
    {
        BalanceWidget popup("popup", &log);
        popup.entry.show();
        EXPECT_EQ(Stack::instance(), &popup);
    }
    EXPECT_EQ(Stack::instance(), &stays);
    stays.entry.hide();
}

}  // namespace
}  // namespace slots
