#pragma once
// Counters of the windows are 8-bit unsigned or 16-bit signed, and leaving the range is a failure.

#include "common/failure.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

namespace tucngu {

template <std::integral T> class Checked {
public:
    constexpr Checked() = default;
    constexpr Checked(long long v) : value_(fit(v)) {}  // NOLINT: a counter reads like its number

    constexpr T value() const { return value_; }
    constexpr operator T() const { return value_; }  // NOLINT

    constexpr Checked& operator=(long long v)
    {
        value_ = fit(v);
        return *this;
    }
    constexpr Checked& operator+=(long long v)
    {
        value_ = fit(static_cast<long long>(value_) + v);
        return *this;
    }
    constexpr Checked& operator-=(long long v)
    {
        value_ = fit(static_cast<long long>(value_) - v);
        return *this;
    }
    constexpr Checked& operator++() { return *this += 1; }
    constexpr Checked& operator--() { return *this -= 1; }

    static constexpr T fit(long long v)
    {
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
            throw Failure("Overflow: " + std::to_string(v) + " does not fit a " + typeName());
        return static_cast<T>(v);
    }

private:
    static std::string typeName()
    {
        return std::string(std::numeric_limits<T>::is_signed ? "signed " : "unsigned ") +
               std::to_string(sizeof(T) * 8) + "-bit integer";
    }
    T value_ = 0;
};

using Byte = Checked<std::uint8_t>;
using Int16 = Checked<std::int16_t>;

// Truth values kept in window variables: -1 true, 0 false.
constexpr std::int16_t True16 = -1;
constexpr std::int16_t False16 = 0;

}  // namespace tucngu
