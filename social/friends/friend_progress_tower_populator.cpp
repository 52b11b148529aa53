#include "social/friend_progress_tower_populator.hpp"

namespace qs {

void FriendProgressTowerPopulator::SetTower(int districtIndex, int towerIndex, int floorIndex, int towerFloorCount) {
    district = districtIndex;
    tower = towerIndex;
    floor = floorIndex;
    floorCount = towerFloorCount;
    ++setTowerCalls;
}

void FriendProgressTowerPopulator::SetFloor(int floorIndex) {
    floor = floorIndex;
    ++setFloorCalls;
}

}  // namespace qs
