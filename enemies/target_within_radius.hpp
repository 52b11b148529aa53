#pragma once
// The target selector of the gun's shots: every object of one tag standing within a radius of
// the shot's target along x, on the side of the attacker a strike searches, so one shot can
// strike a group standing together.
#include <string>
#include <vector>

#include "combat/combat_attack.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace qs {

class TargetWithinRadius final : public TargetSelector {
public:
    // The objects carrying the tag now are the only ones it will ever offer.
    TargetWithinRadius(eng::Ref<eng::Object> attacker, eng::Ref<eng::Object> centre, float radius,
                       const std::string& targetTag);

    eng::Ref<eng::Object> center;  // its x is the centre of the radius
    float radius = 0;
    eng::Ref<eng::Object> attackerTransform;  // sides are judged against its x
    std::vector<eng::Ref<eng::Object>> allTargets;

    // Appends, in the order of the snapshot, each live object within the radius (its edge
    // included) on the searched side: Left below the attacker's x, Undecided either side, any
    // other direction at or above it. Nothing once the centre or the attacker is gone.
    void Targets(Facing searchDirection, std::vector<eng::Ref<eng::Object>>& out) override;
    // The offered object nearest the centre, the earliest on ties; none when none is offered.
    eng::Ref<eng::Object> PrimaryTarget(Facing searchDirection) override;

private:
    template <class Visit>
    void Walk(Facing searchDirection, Visit&& visit) const;
};

}  // namespace qs
