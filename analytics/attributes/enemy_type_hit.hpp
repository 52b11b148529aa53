#pragma once
// The analytics enemy types, which index the enemy tables of the level statistics and name the
// thrower of a projectile, and the count of enemies of one type tagged by the targeting mode.
#include <cstdint>
#include <string>

#include "analytics/attributes/attribute_kinds.hpp"

namespace qs::AnalyticsAttributes {

class EnemyTypeHit : public IntegerAttribute {
public:
    enum class EnemyType : int {
        BrokenWheel = 0,
        ToxicYouth = 1,
        Ghoul = 2,
        KnifeHigh = 3,
        KnifeLow = 4,
        KnifeMixed = 5,
        Barrel = 6,
        Samurai = 7,
        Albino = 8,
        Voodoo = 9,
        Baller = 10,
        FatBoss = 11,
    };
    static constexpr int kTypeCount = 12;

    EnemyTypeHit(EnemyType type, int32_t value) : IntegerAttribute("", value), type_(type) {}
    EnemyType Type() const { return type_; }
    // "BrokenWheel_hit"; an undeclared type gives its number ("99_hit").
    std::string Id() const override;

private:
    EnemyType type_;
};

// The registered name of the enemy type followed by `suffix`.
std::string EnemyTypeId(EnemyTypeHit::EnemyType type, const char* suffix);

}  // namespace qs::AnalyticsAttributes
