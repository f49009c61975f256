#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"

namespace slots {

// Random picks and small list chores. Every draw comes from the game's random source unless a
// source is passed, so a seeded run plays the same shuffles again. A random index in [a, b) is one
// uniform draw with the upper bound excluded.
struct ListAlgorithms {
    // Fisher-Yates from the front: element i changes place with one drawn from [i, n).
    template <typename T>
    static void shuffle(std::vector<T>& list, Random& random = gameRandom()) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(random.range(i, n))]);
        }
    }

    // Every cell, row by row, changes place with a cell drawn from the whole grid.
    template <typename T>
    static void shuffleGrid(std::vector<std::vector<T>>& grid, Random& random = gameRandom()) {
        std::vector<std::pair<std::size_t, std::size_t>> cells;
        for (std::size_t r = 0; r < grid.size(); ++r) {
            for (std::size_t c = 0; c < grid[r].size(); ++c) cells.emplace_back(r, c);
        }
        const int n = static_cast<int>(cells.size());
        for (const auto& [r, c] : cells) {
            const auto& [r2, c2] = cells[static_cast<std::size_t>(random.range(0, n))];
            std::swap(grid[r][c], grid[r2][c2]);
        }
    }

    // An element drawn uniformly; a value-initialised T (and a log line) for an empty list.
    template <typename T>
    [[nodiscard]] static T sampleOne(const std::vector<T>& list, Random& random = gameRandom()) {
        if (list.empty()) {
            log::warn("CollectionX.sampleOne: the list is empty");
            return T{};
        }
        return list[static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())))];
    }

    // As sampleOne, and the element leaves the list.
    template <typename T>
    static T takeOne(std::vector<T>& list, Random& random = gameRandom()) {
        if (list.empty()) {
            log::warn("CollectionX.takeOne: the list is empty");
            return T{};
        }
        return takeOne(list, random.range(0, static_cast<int>(list.size())));
    }

    template <typename T>
    static T takeOne(std::vector<T>& list, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
            log::warn("CollectionX.takeOne: no element at index " + std::to_string(index));
            return T{};
        }
        const auto at = list.begin() + index;
        T item = std::move(*at);
        list.erase(at);
        return item;
    }

    // The elements with index in [start, end], both ends included; end -1 means up to the last.
    template <typename T>
    [[nodiscard]] static std::vector<T> slice(const std::vector<T>& list, int start, int end = -1) {
        const int last = static_cast<int>(list.size()) - 1;
        if (end == -1 || end > last) end = last;
        start = std::max(start, 0);
        if (start > end) return {};
        return std::vector<T>(list.begin() + start, list.begin() + end + 1);
    }

    // `count` elements drawn without repeats, in shuffled order. A count below 1 still draws one
    // element (the rewards rely on it); a count beyond the list gives the whole list.
    template <typename T>
    [[nodiscard]] static std::vector<T> sample(const std::vector<T>& list, int count,
                                               Random& random = gameRandom()) {
        std::vector<T> copy = list;
        shuffle(copy, random);
        const int n = static_cast<int>(copy.size());
        const int c = std::clamp(count - 1, 0, n);
        copy.resize(static_cast<std::size_t>(std::min(c + 1, n)));
        return copy;
    }

    // A uniformly drawn index among the matching elements, -1 when none matches.
    template <typename T, typename Match>
    [[nodiscard]] static int getRandomItemIndexFromFilter(const std::vector<T>& list, Match match,
                                                          Random& random = gameRandom()) {
        std::vector<int> matching;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (match(list[i])) matching.push_back(static_cast<int>(i));
        }
        if (matching.empty()) return -1;
        return matching[static_cast<std::size_t>(random.range(0, static_cast<int>(matching.size())))];
    }

    template <typename T, typename Match>
    [[nodiscard]] static int getFirstItemIndexFromFilter(const std::vector<T>& array, Match match) {
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (match(array[i])) return static_cast<int>(i);
        }
        return -1;
    }

    template <typename T>
    static void addUnique(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }

    template <typename T>
    static void addAllUnique(std::vector<T>& list, const std::vector<T>& items) {
        for (const auto& item : items) addUnique(list, item);
    }

    template <typename Map, typename K, typename V>
    static void addOrReplace(Map& map, K&& key, V&& value) {
        map.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
    }

    template <typename T, typename Match>
    [[nodiscard]] static std::vector<T> filter(const std::vector<T>& list, Match match) {
        std::vector<T> out;
        for (const auto& item : list) {
            if (match(item)) out.push_back(item);
        }
        return out;
    }
};

}  // namespace slots
