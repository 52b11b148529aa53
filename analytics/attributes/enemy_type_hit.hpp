#pragma once
// The analytics enemy types, which index the enemy tables of the level statistics and name the
// thrower of a projectile.
namespace qs {

struct EnemyTypeHit {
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
};

}  // namespace qs
