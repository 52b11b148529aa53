/*
 * Passes combat's strikes inward to the assigned barricade and carries the barricade's effects
 * outward to the scene. The outward calls act on the bridge's own object or on a child found by
 * name. Components needed on the object itself are added on first use, while children have to be
 * complete already.
 */
#include "levels/barricade_bridge.hpp"

#include <fmt/format.h>

#include "combat/player_block.hpp"
#include "core/action_controller.hpp"
#include "engine/anim/animation.hpp"
#include "engine/core/log.hpp"
#include "levels/barricade.hpp"

namespace qs {

namespace {

eng::Object* BarricadeChild(const eng::Object& object, std::string_view childName) {
    // An empty path would name the barricade's own object.
    eng::Object* child = childName.empty() ? nullptr : object.find_child(childName);
    if (!child) eng::Log::warning(fmt::format("Barricade {} has no child \"{}\"", object.name(), childName), &object);
    return child;
}

}  // namespace

void BarricadeBridge::ReceiveStrike(const CombatContactPtr& contact) {
    // A fatal strike may end the flow that shares the barricade; it stays alive for the call.
    if (const std::shared_ptr<Barricade> barricade = barricade_) barricade->ReceiveStrike(contact);
}

bool BarricadeBridge::WillImpact(const CombatContactPtr& contact) {
    // The null test comes first, so a bridge without a barricade answers false.
    return barricade_ && barricade_->WillImpact(contact);
}

void BarricadeBridge::SetChildVisibility(std::string_view childName, bool visible) {
    if (eng::Object* child = BarricadeChild(object(), childName)) child->set_active(visible);
}

void BarricadeBridge::PlayAnimationOnChild(std::string_view childName) {
    eng::Object* child = BarricadeChild(object(), childName);
    if (!child) return;
    eng::Animation* animation = child->get<eng::Animation>();
    // Nothing is added to a child, unlike PlayAnimation below: it must bring both the component
    // and a default clip.
    if (!animation || !animation->clip) {
        eng::Log::warning(fmt::format("Barricade child {} has no animation to play", child->path()), child);
        return;
    }
    animation->play();
}

void BarricadeBridge::SetWidth(float width) { object().get_or_add<PlayerBlock>()->Width = width; }

void BarricadeBridge::SetWidthEnabled(bool enabled) { object().get_or_add<PlayerBlock>()->set_enabled(enabled); }

void BarricadeBridge::MakePlayerTargetable() { object().set_tag("Enemy"); }

void BarricadeBridge::UnMakePlayerTargetable() { object().set_tag(""); }

void BarricadeBridge::RunGameObjectAction(GameObjectActionInterface* action) {
    // Tested before get_or_add, so a null action does not leave a new ActionController behind.
    if (!action) return;
    object().get_or_add<ActionController>()->ScheduleAction(0, action, object().ref());
}

void BarricadeBridge::PlayAnimation(eng::AnimationClip* clip) {
    if (!clip) {
        eng::Log::warning(fmt::format("Barricade {} has a reaction without a clip", object().name()), &object());
        return;
    }
    eng::Animation* animation = object().get_or_add<eng::Animation>();
    const std::string_view name = clip->display_name();
    // Clips are told apart by display name. If a state of that name exists, it is played and this
    // clip is not added, so clips used on one object need distinct names.
    if (!animation->state(name)) animation->add_clip(clip, std::string(name));
    animation->play(name);
}

}  // namespace qs
