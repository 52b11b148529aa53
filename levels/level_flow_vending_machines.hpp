#pragma once
// The step after every endless wave: after a vending wave it waits a moment, then lights the
// machine nearest the player; after any other wave it ends at once. Either way the perks the
// waves wear down lose a wave and the loadout is built again. It never waits for the machine to
// be used: the section change that follows turns the machine off when the player moves on.
#include <memory>

#include "engine/content/asset.hpp"
#include "levels/level_flow.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class HUDNumber;

class FlowVendingMachinesParameters : public FlowParameters {
public:
    float DelayDuration = 4;  // seconds of the time the runner hands on
    eng::AssetRef<HUDNumber> waveCounter;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowVendingMachinesParameters>& b);
};

class LevelFlowVendingMachines : public LevelFlow {
public:
    LevelFlowVendingMachines(float delayDuration, HUDNumber* counter)
        : DelayDuration(delayDuration), waveCounter(counter) {}

    float DelayDuration = 4;
    float CurrentTimeSpentWaiting = 0;
    bool Active = false;
    eng::AssetRef<HUDNumber> waveCounter;

    void Start() override;
    // Acts only while active: a step left current after its end (the last of a list) must not
    // take a wave off the perks on every later frame.
    void Update(float deltaTime) override;
    void Cancel() override;
    void EndFlow();
};

}  // namespace qs
