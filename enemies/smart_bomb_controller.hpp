#pragma once
// The player's smart bomb: loads the equipped gun's data when the player is set up for a level,
// says whether the gun is ready, and plays weapon mode's list of shots as a cinematic run. The
// player cannot be struck and cinematic mode holds while each shot fires its front or reverse
// animation along the gun's graph at one target, striking every enemy within the gun's radius
// of it; a holster animation ends the run. The looping fire sound follows the clips' events.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/records.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AttackParameters;
class CombatAttack;
class CombatController;
class CustomisationPlayer;
class EffectsTableComponent;
class SmartBombData;
class SmartBombParameters;
class SmartbombPlayerAnimSet;

class SmartBombController : public eng::Behaviour {
public:
    // One shot of a run: the tagged object, the component on it that implements
    // SmartBombTarget (held by handle, so a target gone before its turn reads as none), and
    // the enemy's tag count when the list was made.
    struct TargetHitData {
        eng::Ref<eng::Object> TargetObj;
        eng::Ref<eng::Component> Target;
        int HitCount = 0;
    };

    // Raised when a smart bomb has run its course (one list per engine).
    static eng::Event<>& SmartBombEnded();
    // Raised with the first target when a smart bomb is asked for, and with the new target each
    // time the attack turns to the other side (one list each per engine).
    static eng::Event<eng::Ref<eng::Object>>& SmartBombRequested();
    static eng::Event<eng::Ref<eng::Object>>& SmartbombChangeTargetSide();

    eng::AssetRef<qs::SmartBombParameters> SmartBombParameters;
    eng::Ref<EffectsTableComponent> ETComponent;  // the player's, which the gun's effects override

    void on_create() override;
    void on_update() override;
    // The three events and the gun's trigger notice lose their subscribers: those add themselves
    // again when they start. A run cut short gives the player back strikes and input.
    void on_destroy() override;
    // An object made inactive ends the run's routine: the run is ended here as on destruction,
    // and SmartBombEnded is raised so the fight resumes.
    void on_disable() override;

    // An empty tag changes nothing; otherwise the weapon the next smart bomb is made from: its
    // data, its stats and its effects, with the level's uses counted afresh. The level is not
    // used.
    void SetEquipedWeapon(const std::string& weaponTag, int weaponLevel);

    // Whether the gun can start now: gun data, ammunition, no cooldown, an enemy on screen.
    bool IsSmartBombReady() const;
    // Plays the shots as a cinematic run. An empty list does nothing.
    void RequestSmartBomb(std::vector<TargetHitData> targets);
    // A gun attack from the player: with a target it strikes every object of the target's tag
    // within the radius of it (facing the target's side), without one it strikes nothing.
    std::shared_ptr<CombatAttack> CreateCombatAttack(AttackParameters* parameters, eng::Ref<eng::Object> target,
                                                     float radius, float damage);
    // Subscribed to the level's LevelCleared while a run goes on.
    void LevelCompleted() { levelCompleted = true; }
    // Called by the firing clips' animation events.
    void AnimEvent_StartSmartBombLoopingFire() { DesiredLoopingFire = true; }
    void AnimEvent_StopSmartBombLoopingFire() { DesiredLoopingFire = false; }
    void Log(const std::string&) {}

    const SmartBombData* CurrentSmartbombData() const { return m_smartbombData; }
    const catalogue::WeaponStats& CurrentWeaponStats() const { return m_CurrentWeaponStats; }
    const SmartbombPlayerAnimSet* CurrentAnimSet() const { return m_currentAnimSet; }
    bool SmartBombing() const { return smartBombing; }
    bool IsPlayingLoopingFire() const { return PlayingLoopingFire; }

    const std::string& EquippedWeaponTag() const { return m_WeaponTag; }
    int EquippedWeaponLevel() const { return m_WeaponLevel; }

    static void describe(eng::TypeBuilder<SmartBombController>& b);

private:
    eng::Routine PerformSmartBombAttack(std::vector<TargetHitData> targets);
    // The node's attack and clip, or none with a warning naming what is missing.
    const SmartbombPlayerAnimSet* Playable(const SmartbombPlayerAnimSet* node, const char* which) const;
    void SetUntouchable(bool untouchable);
    void StopLevelClearedWatch();
    // Gives back what a run under way holds: strikes, cinematic mode, the level's LevelCleared
    // and the fire loop; raises SmartBombEnded to whoever still listens.
    void EndRunCutShort();

    std::string m_WeaponTag;
    int m_WeaponLevel = 0;
    eng::Ref<CombatController> m_CombatController;
    const SmartBombData* m_smartbombData = nullptr;
    eng::Ref<CustomisationPlayer> m_CustomisationPlayer;
    const SmartbombPlayerAnimSet* m_currentAnimSet = nullptr;
    catalogue::WeaponStats m_CurrentWeaponStats{};
    bool DesiredLoopingFire = false;
    bool PlayingLoopingFire = false;
    eng::Ref<eng::AudioSource> fireAudioSource;
    bool levelCompleted = false;
    bool smartBombing = false;
    bool watchingLevelCleared_ = false;
};

}  // namespace qs
