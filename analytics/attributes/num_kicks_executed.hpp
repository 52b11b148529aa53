#pragma once
// The kick directions of the kick analytics, which index the kick tables of the level statistics
// (All is the total).
namespace qs {

struct NumKicksExecuted {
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
};

}  // namespace qs
