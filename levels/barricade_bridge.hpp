#pragma once
// The component on a barricade's object: combat strikes it as it strikes a fighter, and the
// barricade's targets and reactions reach the object through it (children shown and animated,
// the player block, the tag that makes it a victim, actions run on it).
#include <memory>
#include <string_view>

#include "combat/combat_attack.hpp"
#include "core/action_interfaces.hpp"
#include "engine/world/world.hpp"

namespace eng {
class AnimationClip;
}

namespace qs {

class Barricade;

class BarricadeBridge : public eng::Behaviour, public StrikeReceiver {
public:
    // The bridge keeps its barricade alive: the object stays in the scene after the flow that
    // built it is gone, and strikes may still reach it.
    void AssignBarricade(std::shared_ptr<Barricade> barricade) { barricade_ = std::move(barricade); }
    const std::shared_ptr<Barricade>& GetBarricade() const { return barricade_; }

    // Forwarded to the barricade; nothing without one.
    void ReceiveStrike(const CombatContactPtr& contact) override;
    bool WillImpact(const CombatContactPtr& contact) override;

    // A missing child is an authoring fault: one warning, nothing changes.
    void SetChildVisibility(std::string_view childName, bool visible);
    // The default clip of the child's animation; a missing child, animation or clip warns once.
    void PlayAnimationOnChild(std::string_view childName);
    // On the object's PlayerBlock, made when missing.
    void SetWidth(float width);
    void SetWidthEnabled(bool enabled);
    // The tag combat's targeting looks for, or none.
    void MakePlayerTargetable();
    void UnMakePlayerTargetable();
    // At once, on the object's ActionController (made when missing), the object as context.
    void RunGameObjectAction(GameObjectActionInterface* action);
    // The clip on the object's own animation, both added when missing; no clip warns once.
    void PlayAnimation(eng::AnimationClip* clip);

private:
    std::shared_ptr<Barricade> barricade_;
};

namespace BarricadeExtensions {
// The object carries a barricade's bridge; false for none.
inline bool IsBarricade(const eng::Object* object) { return object && object->get<BarricadeBridge>(); }
}  // namespace BarricadeExtensions

}  // namespace qs
