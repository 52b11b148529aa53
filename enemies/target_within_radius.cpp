/*
 * Chooses which tagged objects a shot may strike. The constructor fixes the candidates once, while
 * Walk reads their positions afresh on every search, so an object that has moved is judged by
 * where it stands now. Targets and PrimaryTarget both go through Walk and so share one rule for
 * reach and side.
 */
#include "enemies/target_within_radius.hpp"

#include <cmath>

#include "engine/world/engine.hpp"

namespace qs {

TargetWithinRadius::TargetWithinRadius(eng::Ref<eng::Object> attacker, eng::Ref<eng::Object> centre, float radius,
                                       const std::string& targetTag)
    : center(centre), radius(radius), attackerTransform(attacker) {
    for (eng::Object* o : eng::Engine::current().world().find_all_with_tag(targetTag)) allTargets.push_back(o->ref());
}

template <class Visit>
void TargetWithinRadius::Walk(Facing searchDirection, Visit&& visit) const {
    const eng::Object* centre = center.get();
    const eng::Object* attacker = attackerTransform.get();
    if (!centre || !attacker) return;
    const float centreX = centre->position().x;
    const float attackerX = attacker->position().x;
    for (const eng::Ref<eng::Object>& ref : allTargets) {
        const eng::Object* o = ref.get();
        if (!o) continue;
        const float x = o->position().x;
        // Height and depth do not count. With the centre at x 10 and a radius of 3, an object at
        // 13 is kept and one at 13.5 is dropped.
        const float distance = std::fabs(centreX - x);
        if (distance > radius) continue;
        // The side is taken from the attacker, not the centre. With the attacker at 9, the centre
        // at 10 and a radius of 3, an object at 8 is within reach but is offered only to a Left or
        // Undecided search.
        const bool onSide = searchDirection == Facing::Undecided ? true
                            : searchDirection == Facing::Left    ? x < attackerX
                                                                 : x >= attackerX;
        if (onSide) visit(ref, distance);
    }
}

void TargetWithinRadius::Targets(Facing searchDirection, std::vector<eng::Ref<eng::Object>>& out) {
    Walk(searchDirection, [&out](const eng::Ref<eng::Object>& o, float) { out.push_back(o); });
}

eng::Ref<eng::Object> TargetWithinRadius::PrimaryTarget(Facing searchDirection) {
    eng::Ref<eng::Object> nearest;
    bool found = false;
    float best = 0;
    Walk(searchDirection, [&](const eng::Ref<eng::Object>& o, float distance) {
        // Without found, the starting best of 0 would reject every candidate. Distances of 2, 1
        // and 1 pick the second object, since an equal distance does not replace it.
        if (found && distance >= best) return;
        nearest = o;
        best = distance;
        found = true;
    });
    return nearest;
}

}  // namespace qs
