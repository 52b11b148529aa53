#pragma once
// The analytics name of a floor; remote tuning values of a floor are keyed by it too.
#include <string>

namespace qs {

struct FloorId {
    int District = 0;
    int Tower = 0;
    int Floor = 0;
    bool IsEndless = false;

    FloorId() = default;
    FloorId(int district, int tower, int floor, bool isEndless)
        : District(district), Tower(tower), Floor(floor), IsEndless(isEndless) {}

    // "Endless", or "D01_T02_F10": each number below 10 gets a leading "0".
    std::string TextValue() const;
};

}  // namespace qs
