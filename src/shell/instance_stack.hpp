#pragma once

#include <algorithm>
#include <vector>

namespace slots {

// The visible widgets of one type (coin balance, level, cash balances, phone pieces), in the order
// they became visible, so that a change of the value can refresh every copy on screen and a flying
// reward can find the balance it lands on. T offers refresh().
template <typename T>
class InstanceStack {
  public:
    // Called when the widget becomes visible; listing it twice keeps one entry.
    static void add(T& widget) {
        if (!contains(widget)) list_.push_back(&widget);
    }

    // Called when the widget is hidden (or goes away).
    static void remove(const T& widget) {
        const auto it = std::find(list_.begin(), list_.end(), &widget);
        if (it != list_.end()) list_.erase(it);
    }

    [[nodiscard]] static bool contains(const T& widget) {
        return std::find(list_.begin(), list_.end(), &widget) != list_.end();
    }

    // The widget that became visible last, or nullptr when none is.
    [[nodiscard]] static T* instance() { return list_.empty() ? nullptr : list_.back(); }

    // refresh() on every listed widget, oldest first. A refresh may show or hide widgets: only those
    // listed when it began and still listed are refreshed.
    static void refreshAll() {
        const std::vector<T*> snapshot = list_;
        for (T* widget : snapshot) {
            if (std::find(list_.begin(), list_.end(), widget) != list_.end()) widget->refresh();
        }
    }

    [[nodiscard]] static const std::vector<T*>& all() { return list_; }

    // A widget's membership as a member object: listed on show(), unlisted on hide() and when the
    // widget is destroyed, so a destroyed widget can never be refreshed.
    class Entry {
      public:
        explicit Entry(T& widget) : widget_(&widget) {}
        ~Entry() { hide(); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        void show() { InstanceStack::add(*widget_); }
        void hide() { InstanceStack::remove(*widget_); }

      private:
        T* widget_;
    };

  private:
    inline static std::vector<T*> list_;
};

}  // namespace slots
