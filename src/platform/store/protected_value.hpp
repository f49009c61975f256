#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

namespace slots {

namespace detail {
// A fresh mask for a protected value: from a generator seeded once from the system's secure source,
// so the game's seeded Random stays untouched and masks differ on every run.
std::uint64_t nextMask();
void reportEditedValue();
}  // namespace detail

// A number held in memory so that a memory editor cannot find or change it: the value is kept only
// XOR-masked, beside a differently masked check copy and a masked last good copy, with new masks on
// every write. When the value and its check disagree, the edit is logged and the last good value
// comes back. For balances: coins, experience, supplies.
template <class T>
    requires(std::is_arithmetic_v<T> && sizeof(T) <= sizeof(std::uint64_t))
class ProtectedValue {
public:
    ProtectedValue() : ProtectedValue(T{}) {}
    explicit ProtectedValue(T value) { set(value); }

    ProtectedValue(const ProtectedValue& other) : ProtectedValue(other.get()) {}
    ProtectedValue& operator=(const ProtectedValue& other) {
        set(other.get());
        return *this;
    }
    ProtectedValue& operator=(T value) {
        set(value);
        return *this;
    }

    [[nodiscard]] T get() const {
        const std::uint64_t value = value_ ^ valueMask_;
        if (value == (check_ ^ checkMask_)) return decode(value);
        detail::reportEditedValue();
        const std::uint64_t good = good_ ^ goodMask_;
        remask(good);
        return decode(good);
    }

    void set(T value) { remask(encode(value)); }

    // Reads like the number it holds.
    operator T() const { return get(); }  // NOLINT(google-explicit-constructor)

private:
    using Bits = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

    static std::uint64_t encode(T value) { return static_cast<std::uint64_t>(std::bit_cast<Bits>(value)); }
    static T decode(std::uint64_t bits) { return std::bit_cast<T>(static_cast<Bits>(bits)); }

    void remask(std::uint64_t bits) const {
        valueMask_ = detail::nextMask();
        checkMask_ = detail::nextMask();
        goodMask_ = detail::nextMask();
        value_ = bits ^ valueMask_;
        check_ = bits ^ checkMask_;
        good_ = bits ^ goodMask_;
    }

    // Mutable: a read that finds an edit repairs it.
    mutable std::uint64_t value_ = 0;
    mutable std::uint64_t valueMask_ = 0;
    mutable std::uint64_t check_ = 0;
    mutable std::uint64_t checkMask_ = 0;
    mutable std::uint64_t good_ = 0;
    mutable std::uint64_t goodMask_ = 0;
};

}  // namespace slots
