#pragma once
// The kick directions of the kick analytics, which index the kick tables of the level statistics
// (All is the total), and the count of kicks thrown in one direction.
#include <cstdint>
#include <string>

#include "analytics/attributes/attribute_kinds.hpp"

namespace qs::AnalyticsAttributes {

class NumKicksExecuted : public IntegerAttribute {
public:
    enum class KickDirection : int {
        NormalE = 0,
        NormalNE = 1,
        NormalSE = 2,
        FloorE = 3,
        FloorNE = 4,
        AerialE = 5,
        AerialSE = 6,
        All = 7,
    };
    static constexpr int kDirectionCount = 8;

    NumKicksExecuted(int32_t value, KickDirection direction) : IntegerAttribute("", value), direction_(direction) {}
    KickDirection Direction() const { return direction_; }
    // "kicks_NormalE_made"; "kicks_made" for All.
    std::string Id() const override;

private:
    KickDirection direction_;
};

// "kicks_", the direction's registered name and `suffix`; "kicks" and `suffix` for All.
std::string KickDirectionId(NumKicksExecuted::KickDirection direction, const char* suffix);

}  // namespace qs::AnalyticsAttributes
