/*
 * Plays a run of gun shots by the player at a given list of targets, one attack animation for each
 * target that can still be shot, then a holster move. RequestSmartBomb starts the run as a
 * coroutine, which picks each animation from the one before, waits out its length and tells
 * listeners through events shared across the engine. During the shots the player ignores strikes;
 * if the object is deactivated or destroyed midway, EndRunCutShort lifts that. SetEquipedWeapon
 * has to load the gun's data beforehand, or there is no animation to start from. The looping fire
 * sound runs apart: DesiredLoopingFire states a wish and on_update fulfils it.
 */
#include "enemies/smart_bomb_controller.hpp"

#include <cmath>

#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_effects.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_strike_receiver.hpp"
#include "core/effects_table.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/smart_bomb_data.hpp"
#include "enemies/smart_bomb_target.hpp"
#include "enemies/target_within_radius.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_cue.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
// Kept per engine and not in plain globals, so the static accessors below give every controller in
// one engine the same events and keep separate engines apart.
struct SmartBombEvents {
    eng::Event<> ended;
    eng::Event<eng::Ref<eng::Object>> requested;
    eng::Event<eng::Ref<eng::Object>> changeTargetSide;
};

// Below this a direction has no length, and a target standing on the player counts as behind.
constexpr float kSmartBombMinDirection = 0.00001f;
}  // namespace

eng::Event<>& SmartBombController::SmartBombEnded() { return eng::engine_local<SmartBombEvents>().ended; }
eng::Event<eng::Ref<eng::Object>>& SmartBombController::SmartBombRequested() {
    return eng::engine_local<SmartBombEvents>().requested;
}
eng::Event<eng::Ref<eng::Object>>& SmartBombController::SmartbombChangeTargetSide() {
    return eng::engine_local<SmartBombEvents>().changeTargetSide;
}

void SmartBombController::on_create() {
    m_CombatController = eng::Ref<CombatController>(object().get_or_add<CombatController>());
    // The profile may not exist yet, so SetEquipedWeapon and IsSmartBombReady ask for it again
    // when this reference is empty.
    m_CustomisationPlayer = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

void SmartBombController::on_update() {
    // Acts only when wish and state differ. A start without gun data returns before
    // PlayingLoopingFire is set, so it is tried again each frame until the data comes or the wish
    // is dropped.
    if (DesiredLoopingFire == PlayingLoopingFire) return;
    // A loop started before a re-equip took the gun's data away must still stop.
    if (DesiredLoopingFire && !m_smartbombData) return;
    CombatEffects* effects = object().get_or_add<CombatEffects>();
    if (DesiredLoopingFire) {
        fireAudioSource =
            eng::Ref<eng::AudioSource>(effects->PlayLoopingAudioClip(m_smartbombData->loopingFireSound.get()));
    } else {
        effects->StopLoopingAudioClip(fireAudioSource.get());
        fireAudioSource = {};
        // Only the closing sound needs the gun's data; the loop itself was stopped through its
        // source.
        if (m_smartbombData) effects->PlayUnparentedAudioCue(m_smartbombData->stopFiringSound.get());
    }
    PlayingLoopingFire = DesiredLoopingFire;
}

void SmartBombController::on_disable() {
    // Only an inactive object ends the routine; a merely disabled controller plays its run out,
    // and an object on its way out is left to on_destroy.
    if (object().active_in_hierarchy() || object().destroying()) return;
    EndRunCutShort();
}

void SmartBombController::on_destroy() {
    m_smartbombData = nullptr;
    SmartBombEvents& events = eng::engine_local<SmartBombEvents>();
    // Cleared before EndRunCutShort, so a run ended by destruction raises SmartBombEnded to no
    // handlers, while one ended by deactivation still reaches them. The events are shared, so this
    // removes handlers added through any controller of this engine.
    events.ended.clear();
    events.requested.clear();
    events.changeTargetSide.clear();
    WeaponSelectionMode::Triggered().clear();
    EndRunCutShort();
}

void SmartBombController::EndRunCutShort() {
    // Remembered because the flag is cleared before the event is raised. A second call finds no
    // run and only resets the sound, so ending twice raises the event once.
    const bool wasRunning = smartBombing;
    if (wasRunning) {
        SetUntouchable(false);
        StopLevelClearedWatch();
        smartBombing = false;
    }
    DesiredLoopingFire = false;
    PlayingLoopingFire = false;
    // The loop's source lives on the player, which may outlast this component.
    if (eng::AudioSource* source = fireAudioSource.get())
        if (CombatEffects* effects = object().get<CombatEffects>()) effects->StopLoopingAudioClip(source);
    fireAudioSource = {};
    // Raised last, so that handlers find the player touchable again and no run in progress.
    if (wasRunning) SmartBombEnded().raise();
}

void SmartBombController::SetEquipedWeapon(const std::string& weaponTag, int weaponLevel) {
    // An empty tag is ignored and the former gun stays equipped.
    if (weaponTag.empty()) return;
    m_WeaponTag = weaponTag;
    m_WeaponLevel = weaponLevel;

    // Dropped before the lookup, so a weapon without an entry leaves no data and IsSmartBombReady
    // says no, where otherwise the former gun's shots would be used.
    m_smartbombData = nullptr;
    const qs::SmartBombParameters::SmartBombDataWrapper* entry =
        SmartBombParameters ? SmartBombParameters->Find(weaponTag) : nullptr;
    if (entry)
        m_smartbombData = eng::Resources::load<SmartBombData>(entry->SmartBombResourceName);
    else
        eng::Log::warning("SmartBombController: no smart-bomb data for the weapon \"" + weaponTag + "\"", &object());

    CustomisationPlayer* profile = m_CustomisationPlayer.get();
    if (!profile) profile = CustomisationPlayer::GetPersistentInstance();
    // Without a profile the tag and shot data are already set, but stats, effects and the use
    // count stay as they were.
    if (!profile) return;
    m_CurrentWeaponStats = profile->GetEquippedWeaponStats();
    if (EffectsTableComponent* effects = ETComponent.get())
        for (const std::string& name : profile->GetEquippedWeaponEffectsTableNames())
            if (const EffectsTable* table = eng::Resources::load<EffectsTable>(name)) effects->RequestOverride(table);
    profile->ResetWeaponUses();
}

// Needs gun data, ammunition, no cooldown, a weapon that may be used and at least one enemy on
// screen. RequestSmartBomb does not ask this itself, so its callers have to.
bool SmartBombController::IsSmartBombReady() const {
    if (!SmartBombParameters || !m_smartbombData) return false;
    CustomisationPlayer* profile = m_CustomisationPlayer.get();
    if (!profile) profile = CustomisationPlayer::GetPersistentInstance();
    if (!profile || !profile->HasEquippedWeaponAmmo() || profile->IsEquippedWeaponOnCooldown() ||
        !profile->CanEquippedWeaponBeUsed())
        return false;
    return RVExtensions::GetOnScreenEnemyCount() > 0;
}

void SmartBombController::RequestSmartBomb(std::vector<TargetHitData> targets) {
    // Nothing to fire: starting a run would stop the floor timer with nothing to restart it.
    if (targets.empty()) return;
    // Listeners hear of the request before the routine starts. They get the first target, or an
    // empty reference if that object has gone.
    SmartBombRequested().raise(targets.front().TargetObj.get() ? targets.front().TargetObj : eng::Ref<eng::Object>());
    start_routine(PerformSmartBombAttack(std::move(targets)));
}

std::shared_ptr<CombatAttack> SmartBombController::CreateCombatAttack(AttackParameters* parameters,
                                                                      eng::Ref<eng::Object> target, float radius,
                                                                      float damage) {
    const eng::Ref<eng::Object> player = object().ref();
    std::shared_ptr<TargetSelector> selector;
    const eng::Object* victim = target.get();
    // With a victim, the attack takes in objects near it that bear its tag. Without one, as for
    // the holster move, the selector holds an empty target and the attack is only an animation.
    if (victim)
        selector = std::make_shared<TargetWithinRadius>(player, target, radius, victim->tag());
    else
        selector = std::make_shared<SingleTarget>(eng::Ref<eng::Object>());
    auto attack = std::make_shared<CombatAttack>(parameters, player, target, std::move(selector), damage);
    attack->AllowMultiTarget = true;
    attack->NoDamageScale = true;
    attack->OverrideUninterruptable = true;
    attack->WasGun = true;
    // Faces the victim by x alone: with the player at x 5, a victim at x 3 gives Left and one at x
    // 5 or beyond gives Right.
    if (victim) attack->AttackDirection = victim->position().x < object().position().x ? Facing::Left : Facing::Right;
    return attack;
}

// Returns the node only when both AttackParam and its AnimationToPlay exist, because the run reads
// the animation's length unchecked. Otherwise it warns, using which to say where the gap lies, and
// returns null.
const SmartbombPlayerAnimSet* SmartBombController::Playable(const SmartbombPlayerAnimSet* node,
                                                            const char* which) const {
    if (!node) {
        eng::Log::warning(std::string("SmartBombController: no ") + which + ", skipped", &object());
        return nullptr;
    }
    // AttackParam is tested first, as the second test reads through it.
    const char* missing = !node->AttackParam                    ? "no AttackParam"
                          : !node->AttackParam->AnimationToPlay ? "an AttackParam without AnimationToPlay"
                                                                : nullptr;
    if (!missing) return node;
    eng::Log::warning(std::string("SmartBombController: the ") + which + " has " + missing + ", skipped", &object());
    return nullptr;
}

// Strike immunity and cinematic mode go on and off together, so each true needs a later false. A
// player without a receiver still gets the cinematic mode.
void SmartBombController::SetUntouchable(bool untouchable) {
    if (PlayerStrikeReceiver* receiver = object().get<PlayerStrikeReceiver>()) receiver->IgnoreAllStrike = untouchable;
    Singleton<CinematicMode>::Instance().SetCinematicMode(untouchable, this);
}

void SmartBombController::StopLevelClearedWatch() {
    // Both the normal end and a run cut short come here; the flag makes a second call harmless.
    // The level may already be gone, and then there is nothing to unsubscribe from.
    if (!watchingLevelCleared_) return;
    watchingLevelCleared_ = false;
    if (LevelManager* level = LevelManager::InstanceIfExists())
        level->LevelCleared.remove(eng::Event<>::Handler::bind(this, &SmartBombController::LevelCompleted));
}

// The list is taken by value because the coroutine lives on after its caller returns, and a
// reference would dangle across the waits.
eng::Routine SmartBombController::PerformSmartBombAttack(std::vector<TargetHitData> targets) {
    LevelManager* level = LevelManager::InstanceIfExists();
    if (level) level->SetPauseTimeinLevel(true);
    // Left over from an earlier run, this flag would end the loop before its first shot.
    levelCompleted = false;
    if (level && !watchingLevelCleared_) {
        level->LevelCleared.add(eng::Event<>::Handler::bind(this, &SmartBombController::LevelCompleted));
        watchingLevelCleared_ = true;
    }
    smartBombing = true;
    // The gun as it was when the run began: a re-equip meanwhile changes the next run only.
    const SmartBombData* gun = m_smartbombData;
    // With no gun the radius is 0 and no first animation is found, so each target is skipped with
    // a warning.
    const float radius = gun ? gun->AffectedRadius : 0.0f;

    if (!targets.empty()) {
        SetUntouchable(true);
        m_currentAnimSet = nullptr;
        bool firstShot = true;
        for (const TargetHitData& shot : targets) {
            // Tested at the top of each pass, so a level cleared during a wait stops the next
            // shot, not the one playing.
            if (levelCompleted) break;
            eng::Object* targetObj = shot.TargetObj.get();
            auto* target = dynamic_cast<SmartBombTarget*>(shot.Target.get());
            // The targets were chosen before the run, and one may have died or vanished while
            // earlier shots played, so each is checked when its turn comes.
            if (!target || !targetObj || target->GetHealth() <= 0) continue;

            const eng::Vec3 offset = target->GetPosition() - object().position();
            const float length = offset.length();
            const eng::Vec3 direction = length > kSmartBombMinDirection ? offset / length : eng::Vec3{};
            // Facing along positive x from x 0, a target at x 3 gives a dot product of 1 and is in
            // front; one at x -2 gives -1 and is behind.
            const bool front = eng::dot(object().forward(), direction) > 0;

            const SmartbombPlayerAnimSet* next = nullptr;
            const char* which = nullptr;
            // The first animation comes from the gun; later ones follow links from the last one
            // played. A target in front, then one behind, plays FrontAnimSet and then that node's
            // ReverseDirectionAnimSet. The side is judged anew from the player's present facing.
            if (!m_currentAnimSet) {
                if (gun) next = front ? gun->FrontAnimSet.get() : gun->ReverseAnimSet.get();
                which = front ? "gun's FrontAnimSet" : "gun's ReverseAnimSet";
            } else {
                next = front ? m_currentAnimSet->SameDirectionAnimSet.get()
                             : m_currentAnimSet->ReverseDirectionAnimSet.get();
                which =
                    front ? "SameDirectionAnimSet after the last shot" : "ReverseDirectionAnimSet after the last shot";
            }
            // A skipped target leaves the current node and firstShot alone, so the next target is
            // tried from the same place.
            if (!Playable(next, which)) continue;

            // The first shot played always announces its target, later ones only a target behind.
            // For front, front, behind it is raised at the first and third.
            if (firstShot || !front) SmartbombChangeTargetSide().raise(shot.TargetObj);
            firstShot = false;
            m_currentAnimSet = next;
            AttackParameters* attack = next->AttackParam.get();
            if (CombatController* combat = m_CombatController.get())
                combat->PerformAttack(
                    CreateCombatAttack(attack, shot.TargetObj, radius, float(m_CurrentWeaponStats.firePower)));
            // Paces the run: the next target is not looked at until this animation's time is up,
            // even when there is no combat controller to play it.
            co_await eng::seconds(attack->AnimationToPlay->length);
        }

        // No holster move when the level was cleared or no shot was played, as there is then no
        // last node to follow.
        if (!levelCompleted && m_currentAnimSet) {
            if (const SmartbombPlayerAnimSet* holster =
                    Playable(m_currentAnimSet->HolsterAnimSet.get(), "HolsterAnimSet after the last shot")) {
                AttackParameters* attack = holster->AttackParam.get();
                // No target, radius or damage: this attack is played for its movement alone.
                if (CombatController* combat = m_CombatController.get())
                    combat->PerformAttack(CreateCombatAttack(attack, {}, 0, 0));
                co_await eng::seconds(attack->AnimationToPlay->length);
            }
        }
        SetUntouchable(false);
    }

    // Withdraws the wish even if no animation event did; on_update then stops the sound.
    DesiredLoopingFire = false;
    StopLevelClearedWatch();
    SmartBombEnded().raise();
    smartBombing = false;
}

// The weapon's tag and level are given a getter alone, so through these properties they can be
// read but not set.
void SmartBombController::describe(eng::TypeBuilder<SmartBombController>& b) {
    b.field("SmartBombParameters", &SmartBombController::SmartBombParameters)
        .field("ETComponent", &SmartBombController::ETComponent)
        .method("AnimEvent_StartSmartBombLoopingFire", &SmartBombController::AnimEvent_StartSmartBombLoopingFire)
        .method("AnimEvent_StopSmartBombLoopingFire", &SmartBombController::AnimEvent_StopSmartBombLoopingFire)
        .method("LevelCompleted", &SmartBombController::LevelCompleted)
        .property("EquippedWeaponTag", [](const SmartBombController& c) { return c.m_WeaponTag; })
        .property("EquippedWeaponLevel", [](const SmartBombController& c) { return c.m_WeaponLevel; });
}

}  // namespace qs
