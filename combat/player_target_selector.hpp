#pragma once
// Which enemy the player's attacks aim at, and which enemies one of the player's strikes may
// reach: one locked target, nearest first, plus the enemies tagged MultiTarget that every strike
// reaches along with it. Distances are along X only.
#include <string>
#include <vector>

#include "combat/combat_attack.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace qs {

class PlayerTargetSelectorMultitarget final : public TargetSelector {
public:
    static constexpr float kCloseDistance = 0.1f;    // this close counts as on both sides
    static constexpr float kMaxLockDistance = 5.0f;  // nothing this far or farther is locked
    static constexpr float kRetargetDistance = 1.5f;

    PlayerTargetSelectorMultitarget(eng::Ref<eng::Object> attacker, std::string targetTag)
        : AttackerTransform(attacker), TargetTag(std::move(targetTag)) {}

    eng::Ref<eng::Object> AttackerTransform;
    std::string TargetTag;
    eng::Ref<eng::Object> MostRecentLockedTarget;
    // After a reselection only MultiTarget enemies; may hold duplicates.
    std::vector<eng::Ref<eng::Object>> LockedTargets;
    Facing LockedSearchDirection = Facing::Undecided;
    Facing SearchDirection = Facing::Undecided;  // not used

    // The victims of a strike searching that way: the lock (possibly none), then the followers.
    void Targets(Facing searchDirection, std::vector<eng::Ref<eng::Object>>& out) override;
    // The current lock whatever the side; a fresh search when nothing is locked.
    eng::Ref<eng::Object> PrimaryTarget(Facing searchDirection) override;

    void SwitchTargets();
    void SetLockOn(eng::Ref<eng::Object> enemy);
    void OnUnlockTarget();
    void Retarget(Facing side);
    void ReselectLockedTarget();
    bool ShouldRetarget(Facing side) const;
    // Enemies that side, in scene-search order; one within kCloseDistance on the searched side
    // comes twice.
    void NewTargets(Facing side, std::vector<eng::Ref<eng::Object>>& out) const;

private:
    std::vector<eng::Ref<eng::Object>> candidates_;  // scratch, keeps its capacity
};

}  // namespace qs
