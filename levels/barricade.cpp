/*
 * Turns authored barricade records into breakable scene objects and runs the damage done to them.
 * The factory instantiates the prefab, builds one target per record with its reactions, and passes
 * them to Barricade::Create, which subscribes to their events. A strike goes from the barricade to
 * its targets in order; a target that accepts it loses health, picks its stage from what is left,
 * plays a reaction and reports damage and death back to the barricade. Work on the scene object
 * goes through the bridge, held by Ref and tested before use. The remaining code picks a place for
 * a barricade and builds one, or a whole flow, from a scene.
 */
#include "levels/barricade.hpp"

#include <cmath>
#include <utility>

#include "combat/combat_effect_actions.hpp"
#include "combat/player_controller.hpp"
#include "core/rv_maths.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/barricade_flow_events.hpp"
#include "levels/level_manager.hpp"

namespace qs {

// ---- Authored records

void BarricadeReactionParameters::describe(eng::TypeBuilder<BarricadeReactionParameters>& b) {
    b.field("ParticleEffect", &BarricadeReactionParameters::ParticleEffect)
        .field("AudioEffect", &BarricadeReactionParameters::AudioEffect)
        .field("Animation", &BarricadeReactionParameters::Animation);
}

void BarricadeTargetStageParameters::describe(eng::TypeBuilder<BarricadeTargetStageParameters>& b) {
    b.field("Health", &BarricadeTargetStageParameters::Health)
        .field("VisibleMesh", &BarricadeTargetStageParameters::VisibleMesh);
}

void BarricadeTargetParameters::describe(eng::TypeBuilder<BarricadeTargetParameters>& b) {
    b.field("HitCondition", &BarricadeTargetParameters::HitCondition)
        .field("HitReaction", &BarricadeTargetParameters::HitReaction)
        .field("StageChangeReaction", &BarricadeTargetParameters::StageChangeReaction)
        .field("Stages", &BarricadeTargetParameters::Stages);
}

void BarricadeParameters::describe(eng::TypeBuilder<BarricadeParameters>& b) {
    b.field("Targets", &BarricadeParameters::Targets)
        .field("Prefab", &BarricadeParameters::Prefab)
        .field("Width", &BarricadeParameters::Width);
}

// The callback is subscribed before the flow is handed out, so the caller cannot start it with the
// subscription still missing.
std::shared_ptr<LevelFlow> BarricadeFlowParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    auto flow = std::make_shared<BarricadeFlow>(IntroPrefab, OutroPrefab, IntroNextFlowPrefab, TimeToComplete,
                                                BarricadeParameters.get());
    flow->Completed.add(std::move(CompletedDelegate));
    return flow;
}

void BarricadeFlowParameters::describe(eng::TypeBuilder<BarricadeFlowParameters>& b) {
    b.base<FlowParameters>()
        .field("IntroPrefab", &BarricadeFlowParameters::IntroPrefab)
        .field("BarricadeParameters", &BarricadeFlowParameters::BarricadeParameters)
        .field("OutroPrefab", &BarricadeFlowParameters::OutroPrefab)
        .field("IntroNextFlowPrefab", &BarricadeFlowParameters::IntroNextFlowPrefab)
        .field("TimeToComplete", &BarricadeFlowParameters::TimeToComplete);
}

// ---- Reactions and targets

void BarricadeReaction::PlayReaction() {
    // The bridge also runs the actions, so once it is gone the effect and the sound are dropped
    // along with the clip.
    BarricadeBridge* bridge = Bridge.get();
    if (!bridge) return;
    bridge->PlayAnimation(AnimClip);
    for (GameObjectActionInterface* action : Actions)
        if (action) bridge->RunGameObjectAction(action);
}

BarricadeTarget::BarricadeTarget(eng::Ref<BarricadeBridge> bridge, CombatConditionInterface* hitCondition,
                                 std::vector<BarricadeTargetStageParameters> stages,
                                 std::shared_ptr<IBarricadeReaction> hitReaction,
                                 std::shared_ptr<IBarricadeReaction> stageChangeReaction)
    : Bridge(bridge),
      HitCondition(hitCondition),
      Stages(std::move(stages)),
      HitReaction(std::move(hitReaction)),
      StageChangeReaction(std::move(stageChangeReaction)) {
    // Total health is the sum of the stages, and the target starts intact in the last one: stages
    // of 30, 20 and 50 give 100 health and stage 2. No child is shown or hidden here, as
    // visibility changes in SwapStage.
    for (const BarricadeTargetStageParameters& stage : Stages) Health += stage.Health;
    CurrentStage = Stages.empty() ? kNoStage : Stage(Stages.size()) - 1;
}

// Death is tested before the condition, so a dead target refuses contacts without asking it. A
// target without stages has 0 health and thus counts as dead from the start.
bool BarricadeTarget::WillImpact(const CombatContactPtr& contact) const {
    if (IsDead()) return false;
    return !HitCondition || HitCondition->IsValid(contact);
}

// Lowers health first, then reports the damage, then settles the stage, then death. TakeDamage
// listeners therefore see the new Health but still the old CurrentStage. Dead targets are turned
// away at the top, which is why Died is raised at most once by strikes.
void BarricadeTarget::ReceiveStrike(const CombatContactPtr& contact) {
    if (!contact || !WillImpact(contact)) return;
    // Marked for any accepted contact, even one without an attack, which then does 0 damage and
    // still plays the hit reaction if the stage stays the same.
    contact->Impacted = true;
    const CombatAttack* attack = contact->Attack();
    const float damage = attack ? attack->Damage : 0.0f;
    const bool wasAlive = !IsDead();
    Health -= damage;
    TakeDamage.raise(damage);

    const Stage stage = FindStageForHealth(Health);
    // Each strike plays one kind of reaction, not both. From 100 health with stages 30, 20 and 50,
    // a hit of 40 leaves 60 and stays in stage 2, while a hit of 80 leaves 20 and jumps straight
    // to stage 0.
    if (stage == CurrentStage) {
        if (HitReaction) HitReaction->PlayReaction();
    } else
        SwapStage(stage);

    // This runs after the stage swap, so the animated child belongs to the stage just entered.
    // Died listeners, and through them Destroyed listeners, run before CausedDeath is set on the
    // contact.
    if (wasAlive && IsDead()) {
        Died.raise();
        contact->CausedDeath = true;
        if (CurrentStage != kNoStage)
            if (BarricadeBridge* bridge = Bridge.get())
                bridge->PlayAnimationOnChild(Stages[size_t(CurrentStage)].VisibleMesh);
    }
}

// Walks up from the most damaged stage, taking off each stage's health as it passes. With stages
// 30, 20 and 50, health 60 becomes 30, then 10, which fits stage 2. Health 50 becomes 20 and fits
// stage 1 exactly, so a boundary value belongs to the more damaged stage.
BarricadeTarget::Stage BarricadeTarget::FindStageForHealth(float health) const {
    for (size_t i = 0; i < Stages.size(); ++i) {
        if (Stages[i].Health >= health) return Stage(i);
        health -= Stages[i].Health;
    }
    return Stages.empty() ? kNoStage : Stage(Stages.size()) - 1;
}

void BarricadeTarget::SwapStage(Stage stage) {
    BarricadeBridge* bridge = Bridge.get();
    // kNoStage is -1 and must not be used as an index, so the children are touched only when both
    // stages are real.
    const bool known = CurrentStage != kNoStage && stage != kNoStage;
    if (bridge && known && Stages[size_t(CurrentStage)].VisibleMesh != Stages[size_t(stage)].VisibleMesh) {
        bridge->SetChildVisibility(Stages[size_t(CurrentStage)].VisibleMesh, false);
        bridge->SetChildVisibility(Stages[size_t(stage)].VisibleMesh, true);
    }
    // Updated after the children are switched, since the old index is needed to hide the old
    // child, and before the reaction, so that code run by it sees the new stage.
    CurrentStage = stage;
    if (StageChangeReaction) StageChangeReaction->PlayReaction();
}

// ---- The barricade

namespace {
// One event serves all barricades, so a listener can subscribe once and also hear those built
// later.
struct BarricadeDamageEvents {
    eng::Event<eng::Object*, float> takeDamage;
};
}  // namespace

eng::Event<eng::Object*, float>& Barricade::TakeDamage() {
    return eng::engine_local<BarricadeDamageEvents>().takeDamage;
}

// Wires the targets up before the bridge learns of the barricade, so a strike arriving through the
// bridge finds the events connected. With no live bridge the barricade is still returned, but
// without a player block.
std::shared_ptr<Barricade> Barricade::Create(eng::Ref<BarricadeBridge> bridge,
                                             std::vector<std::shared_ptr<BarricadeTarget>> targets, float width) {
    // The constructor is private, which rules out make_shared. The handlers below capture a raw
    // pointer because a shared one would form a cycle from barricade to target to handler and
    // back, and none of them would be freed.
    std::shared_ptr<Barricade> barricade(new Barricade(bridge, std::move(targets)));
    // The barricade owns its targets, so they never call back into a barricade that is gone.
    Barricade* self = barricade.get();
    for (const std::shared_ptr<BarricadeTarget>& target : barricade->Targets)
        target->Died.add([self] { self->OnTargetDied(); });
    for (const std::shared_ptr<BarricadeTarget>& target : barricade->Targets)
        target->TakeDamage.add([self](float damage) { self->OnTakeDamage(damage); });
    if (BarricadeBridge* b = bridge.get()) {
        b->AssignBarricade(barricade);
        b->SetWidth(width);
        b->SetWidthEnabled(true);
    }
    return barricade;
}

// Create has already switched the width on, so switching it on here matters when combat resumes
// after StopCombat.
void Barricade::StartCombat() {
    if (BarricadeBridge* bridge = Bridge.get()) {
        bridge->MakePlayerTargetable();
        bridge->SetWidthEnabled(true);
    }
}

void Barricade::StopCombat() {
    if (BarricadeBridge* bridge = Bridge.get()) {
        bridge->UnMakePlayerTargetable();
        bridge->SetWidthEnabled(false);
    }
}

// The same contact object is passed to each target, so its Impacted and CausedDeath flags end up
// set if any one of them set them. Indexing keeps the loop valid even if a listener changes
// Targets during a strike.
void Barricade::ReceiveStrike(const CombatContactPtr& contact) {
    for (size_t i = 0; i < Targets.size(); ++i) Targets[i]->ReceiveStrike(contact);
}

bool Barricade::WillImpact(const CombatContactPtr& contact) const {
    for (const std::shared_ptr<BarricadeTarget>& target : Targets)
        if (target->WillImpact(contact)) return true;
    return false;
}

// Runs at each target's death and stays quiet while another target lives. The dying target has
// lowered its Health before raising Died, so it already counts as dead here.
void Barricade::OnTargetDied() {
    for (const std::shared_ptr<BarricadeTarget>& target : Targets)
        if (!target->IsDead()) return;
    Destroyed.raise();
}

// Forwards a target's damage to the shared event. The object is null when the bridge is gone, so
// listeners must allow for that.
void Barricade::OnTakeDamage(float damage) {
    BarricadeBridge* bridge = Bridge.get();
    TakeDamage().raise(bridge ? &bridge->object() : nullptr, damage);
}

// ---- The factory

std::shared_ptr<Barricade> BarricadeFactory::ConstructBarricade(const BarricadeParameters* parameters,
                                                                eng::Vec3 position) {
    return ConstructBarricade(parameters, position, RVMaths::Forward());
}

std::shared_ptr<Barricade> BarricadeFactory::ConstructBarricade(const BarricadeParameters* parameters,
                                                                eng::Vec3 position, eng::Quat rotation) {
    if (!parameters || !parameters->Prefab) {
        eng::Log::error("Barricade parameters without a prefab build no barricade");
        return nullptr;
    }
    // The fixed turn is the right-hand factor, so it is made about the barricade's own up axis,
    // whatever rotation the caller passes.
    const eng::Quat turned = rotation * eng::Quat::angle_axis(BarricadeRotationAngle, eng::Vec3::up());
    eng::Object* object = eng::instantiate(eng::Engine::current().world(), *parameters->Prefab, position, turned);
    if (!object) return nullptr;
    // The prefab need not carry a bridge; one is added when it is absent.
    const eng::Ref<BarricadeBridge> bridge(object->get_or_add<BarricadeBridge>());
    std::vector<std::shared_ptr<BarricadeTarget>> targets;
    targets.reserve(parameters->Targets.size());
    for (const BarricadeTargetParameters& target : parameters->Targets)
        targets.push_back(ConstructBarricadeTarget(bridge, target));
    return Barricade::Create(bridge, std::move(targets), parameters->Width);
}

std::shared_ptr<BarricadeTarget> BarricadeFactory::ConstructBarricadeTarget(
    eng::Ref<BarricadeBridge> bridge, const BarricadeTargetParameters& parameters) {
    std::shared_ptr<IBarricadeReaction> hit = ConstructBarricadeReaction(bridge, parameters.HitReaction.get());
    // Without a reaction of its own, a stage change shares the hit reaction object. The copy is
    // made here, before hit is moved into the target below.
    std::shared_ptr<IBarricadeReaction> stageChange =
        parameters.StageChangeReaction ? ConstructBarricadeReaction(bridge, parameters.StageChangeReaction.get()) : hit;
    // The authored field accepts any asset, so the cast sorts out the conditions. A failed cast
    // gives null, and the target then accepts every contact while alive. The pointer does not own
    // the asset, which must outlive the target.
    auto* condition = dynamic_cast<CombatConditionInterface*>(parameters.HitCondition.get());
    return std::make_shared<BarricadeTarget>(bridge, condition, parameters.Stages, std::move(hit),
                                             std::move(stageChange));
}

std::shared_ptr<IBarricadeReaction> BarricadeFactory::ConstructBarricadeReaction(
    eng::Ref<BarricadeBridge> bridge, const BarricadeReactionParameters* parameters) {
    // A do-nothing object stands for a missing record, so a target built here has something to
    // call for both of its reactions.
    if (!parameters) return std::make_shared<NullBarricadeReaction>();
    // The order in this list is the order of play, and unset entries stay in as null. The pointers
    // do not own their assets, which must remain loaded as long as the reaction is used.
    return std::make_shared<BarricadeReaction>(
        bridge,
        std::vector<GameObjectActionInterface*>{parameters->ParticleEffect.get(), parameters->AudioEffect.get()},
        parameters->Animation.get());
}

// ---- Where a barricade stands

namespace BarricadeSpawnPointLocator {

// Compares x alone but returns the marker's whole position. From x = 10 with markers at 4, 18 and
// 13, the one at 4 is skipped, the distances are 8 and 3, and 13 wins. A marker at exactly 10 is
// not ahead and is skipped too.
eng::Vec3 FindSpawnPoint(eng::Vec3 position) {
    const eng::Object* nearest = nullptr;
    float nearestDistance = 0;
    for (const eng::Object* marker : eng::Engine::current().world().find_all_with_tag(BarricadeSpawnPointTag)) {
        const float x = marker->position().x;
        if (x <= position.x) continue;
        const float distance = std::fabs(x - position.x);
        if (!nearest || distance < nearestDistance) {
            nearest = marker;
            nearestDistance = distance;
        }
    }
    // Markers that all lie behind the player give no place ahead: the player would start on the
    // wrong side of the barricade's block.
    return nearest ? nearest->position() : BetweenPlayerAndSection();
}

// A player at x = 10 and a section middle at 30 give 20. Without a level the middle falls back to
// the player's position, so the result is that position; without a player the origin takes its
// place.
eng::Vec3 BetweenPlayerAndSection() {
    const PlayerController* player = PlayerController::LocalPlayer();
    const eng::Vec3 at = player ? player->object().position() : eng::Vec3{};
    const LevelManager* level = LevelManager::InstanceIfExists();
    const eng::Vec3 middle = level ? level->GetSectionMiddle() : at;
    return (at + middle) * 0.5f;
}

}  // namespace BarricadeSpawnPointLocator

// ---- Built from a scene

void BarricadeStandaloneContructor::on_start() {
    if (!Parameters) {
        eng::Log::error("Can't construct barricade without parameters", &object());
        return;
    }
    // The returned pointer can be dropped because the bridge on the new object keeps the barricade
    // alive. That object is separate from this one, so destroying this one leaves it standing.
    BarricadeFactory().ConstructBarricade(Parameters.get(), object().position());
    world().destroy(&object());
}

void BarricadeStandaloneContructor::describe(eng::TypeBuilder<BarricadeStandaloneContructor>& b) {
    b.field("Parameters", &BarricadeStandaloneContructor::Parameters);
}

// The flow exists from here on, so on_update already calls its Update during the half second
// before Start.
void BarricadeFlowStandaloneConstructor::on_start() {
    if (!FlowParameters) {
        eng::Log::error("A stand-alone barricade flow without flow parameters builds no flow", &object());
        return;
    }
    BarricadeFlow = FlowParameters->CreateFlow({});
    // Looked up by name, so the string must match the method registered in describe.
    invoke("StartFlow", 0.5f);
}

void BarricadeFlowStandaloneConstructor::on_update() {
    // The flow may complete inside its update; it is held for the call.
    if (const std::shared_ptr<LevelFlow> flow = BarricadeFlow) flow->Update(world().engine().clock().delta());
}

void BarricadeFlowStandaloneConstructor::StartFlow() {
    if (const std::shared_ptr<LevelFlow> flow = BarricadeFlow) flow->Start();
}

void BarricadeFlowStandaloneConstructor::describe(eng::TypeBuilder<BarricadeFlowStandaloneConstructor>& b) {
    b.field("FlowParameters", &BarricadeFlowStandaloneConstructor::FlowParameters)
        .method("StartFlow", &BarricadeFlowStandaloneConstructor::StartFlow);
}

}  // namespace qs
