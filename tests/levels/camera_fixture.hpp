#pragma once
// Pieces the camera tests share: a base camera with a fixed pose, an effect that counts its
// updates, a shipped-like gameplay camera asset in memory, and floors whose spawner builds the
// camera with it.
#include <map>
#include <memory>
#include <string>

#include "levels/camera_effects.hpp"
#include "tests/levels/level_fixture.hpp"

namespace camera_test {

class FixedBase : public qs::CameraTransformBase {
public:
    explicit FixedBase(qs::CameraTransform pose = {}) : pose(pose) {}
    void Start() override { ++starts; }
    qs::CameraTransform Update(float) override { return pose; }
    qs::CameraTransform pose;
    int starts = 0;
};

// Moves the pose 1 along x per update; finishes (after acting) on the update it is told to.
class CountingEffect : public qs::CameraTransformEffect {
public:
    bool IsFinished() const override { return finished; }
    void Update(float, qs::CameraTransform& pose) override {
        ++updates;
        pose.Position.x += 1;
        if (updates == finishOnUpdate) finished = true;
    }
    int updates = 0;
    int finishOnUpdate = -1;
    bool finished = false;
};
class DerivedCountingEffect : public CountingEffect {};

// "assets/camera/Test.json": a gameplay camera following from (0, 2, -6) (the barricade base from
// (0, 3, -9)), over the default effect parameters and a combat trigger with default and
// background shakes.
std::string gameplay_camera_asset();
// The level fixture's files with a camera template carrying an engine camera at (0, 1.5, -10), and
// the floors FloorA1 and FloorA2 spawning it with "camera/Test".
level_test::LevelSetup camera_floors();

}  // namespace camera_test
