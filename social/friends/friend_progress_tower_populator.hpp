#pragma once
// The friends' markers beside the wireframe tower. Until friends' progress is fetched it only
// keeps the tower and floor it was last given, so the tower view can be checked against it.
#include "engine/world/world.hpp"

namespace qs {

class FriendProgressTowerPopulator : public eng::Behaviour {
public:
    // Indices as the tower view passes them: district and tower from 0, floor from 0.
    int district = -1;
    int tower = -1;
    int floor = -1;
    int floorCount = 0;
    int setTowerCalls = 0;
    int setFloorCalls = 0;

    void SetTower(int districtIndex, int towerIndex, int floorIndex, int towerFloorCount);
    void SetFloor(int floorIndex);
};

}  // namespace qs
