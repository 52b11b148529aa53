#pragma once
// The local player's character in a level: the one object other parts find through LocalPlayer
// and the spawned, destroyed and level-ended notifications. When created it assembles the
// player's combat body; each level the spawner hands it the profile's set-up (damage tokens,
// smart bomb, visible weapon, vest). It keeps the player's state (the attack selectors for each
// gesture and the reaction selector), turns gesture requests into attacks, loads and saves
// health through the save coordinator, revives the player, and reports the player's own hits to
// the level's analytics.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_health.hpp"
#include "combat/facing.hpp"
#include "combat/player_state.hpp"
#include "combat/swipe_type.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CharacterFacing;
class CombatAttackComponent;
class CombatController;
class OverridenPlayerStates;
class PlayerSaveData;
class PlayerStrikeReceiver;
class PlayerTargetSelectorMultitarget;

class PlayerController : public eng::Behaviour, public AttackListener {
public:
    using PlayerHandler = eng::Delegate<void(PlayerController*)>;

    static constexpr std::string_view TargetTag = "Enemy";  // the object tag of enemies
    static constexpr float SwitchTargetsDelay = 0.5f;       // after the last attack request

    // The live player, or null.
    static PlayerController* LocalPlayer();

    // Raised when a player starts and after a revive.
    static eng::Event<PlayerController*>& PlayerSpawned();
    // Raised when the player is destroyed and at the start of a revive.
    static eng::Event<PlayerController*>& PlayerDestroyed();
    // Raised when the player is destroyed.
    static eng::Event<PlayerController*>& PlayerLevelEnded();
    // Raised during a revive.
    eng::Event<PlayerController*> PlayerRevived;

    // Calls `spawned` at once when a player exists, then adds it to PlayerSpawned and, when
    // given, `destroyed` to PlayerDestroyed.
    static void AddLocalPlayerListener(PlayerHandler spawned, PlayerHandler destroyed = {});
    static void RemoveLocalPlayerListener(const PlayerHandler& spawned, const PlayerHandler& destroyed = {});
    static void AddLevelEndedListener(PlayerHandler handler);
    static void RemoveLevelEndedListener(const PlayerHandler& handler);

    // Debug display switches, shared by every player of the engine.
    struct DebugSettings {
        bool DebugCombat = false;
        bool DebugClosestOnly = true;
        float XPos = 500;
        float LineSeparation = 10;
    };
    static DebugSettings& Debug();

    // ---- Designer data and the assembled body ------------------------------------------------
    eng::AssetRef<qs::PlayerParameters> PlayerParameters;

    eng::Ref<CombatAttackComponent> attackComponent;
    eng::Ref<CombatController> m_CombatController;
    eng::Ref<CharacterFacing> m_CharacterFacing;
    eng::Ref<CombatHealth> m_CombatHealth;
    eng::Ref<PlayerStrikeReceiver> m_PlayerStrikeReceiver;
    float m_DamageTakenMultiplier = 1;
    std::shared_ptr<PlayerTargetSelectorMultitarget> TargetSelector;

    DamageTokenPtr damageToken;
    std::shared_ptr<ConditionalDamageToken> punchToken, kickToken;
    bool hasInitialisedOnce = false;

    // ---- Attack bookkeeping (what the attack component reports) ------------------------------
    Facing m_CurrentWindupFacing = Facing::Right;
    AttackParameters* m_PreviousAttackParameters = nullptr;
    eng::Ref<eng::Object> m_LastTarget;
    CombatAttackPtr m_CurrentWindupAttack;
    PlayerState* m_CurrentState = nullptr;
    OverridenPlayerStates* m_OverridenStates = nullptr;

    // ---- Per level ---------------------------------------------------------------------------
    // Called once per level by the spawner, after the profile filled the record.
    void Initialize(const PlayerInitializationData& data);
    void SetupPlayerDamageTokens(const PlayerInitializationData& data);
    void SetPlayerDamageTakenMultiplier(const PlayerInitializationData& data);
    void ResetPlayerDamageTakenMultiplier();
    // Listeners see the player go and come back; the saved health is reset to full.
    void Revive();

    // ---- States ------------------------------------------------------------------------------
    // Nothing for the state already held; otherwise its reaction selector goes to the receiver.
    void ChangeState(PlayerState* state);
    void ResetState();
    bool IsInState(const PlayerState* state) const { return state == m_CurrentState; }
    PlayerState* GetPlayerState() const { return m_CurrentState; }
    // The state whose attacks answer gestures: a weapon's override of the current one, if any.
    PlayerState* GetAttackState() const;
    void OverrideStates(OverridenPlayerStates* states) { m_OverridenStates = states; }
    void ClearOverridenStates() { m_OverridenStates = nullptr; }
    PlayerState* NormalState() const;
    PlayerState* DeadState() const;

    // ---- Health between floors ---------------------------------------------------------------
    // Current and maximum both become the saved maximum times the profile's health multiplier.
    void Load(const PlayerSaveData& saved);
    void Save(PlayerSaveData& saved) const;

    // ---- Gesture requests --------------------------------------------------------------------
    void RequestWindup(Facing facing);
    void RequestTapAttack(Facing facing);
    void RequestSwipeAttack(SwipeType type);
    void RequestCircleAttack() {}
    void RequestHoldAttack(Facing) {}
    void SwitchTargets();

    AttackParameters* FindFacingAttack(AttackSelectorInterface* selector, Facing facing, eng::Ref<eng::Object> target);
    AttackParameters* FindSwipeAttack(AttackSelectorInterface* selector, SwipeType type, eng::Ref<eng::Object> target);
    // A uniformly random candidate other than the previous attack; the previous one only when the
    // selector offers nothing else.
    AttackParameters* FindAttack(AttackSelectorInterface* selector, AttackHeight height, AttackDirection direction,
                                 eng::Ref<eng::Object> target);

    void AttackStartedByMe(const CombatAttackPtr& attack) override;
    void WindupStartedByMe(const CombatAttackPtr& attack) override;

    // ---- Debug -------------------------------------------------------------------------------
    // "Attack = <name>" while the object attacks, then "Reaction = <name>" while it reacts.
    static std::string GetCharacterMove(const eng::Object* object);
    // Registered with the debug manager, which never draws: fills DebugLines while DebugCombat.
    void DrawDebug();
    std::vector<std::string> DebugLines;

    // The player's own impacts waiting for the next frame.
    size_t DeferredContactCount() const { return DeferredContacts.size(); }

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<PlayerController>& b);

private:
    struct State {
        eng::Ref<PlayerController> local;
        eng::Event<PlayerController*> spawned, destroyed, level_ended;
        DebugSettings debug;
    };
    static State& state();

    struct Deferred {
        uint64_t frame;  // when it arrived; handled from the next frame on
        CombatContactPtr contact;
    };

    void OnStrikeImpacted(CombatContactPtr contact);
    void ReportContact(const CombatContactPtr& contact);
    Facing CurrentFacing() const;
    CombatAttackPtr MakeAttack(AttackParameters* params, eng::Ref<eng::Object> target, Facing direction) const;
    void RestartSwitchTargets();
    static bool HasAttacks(AttackSelectorInterface* selector) { return selector && selector->HasAttacks(); }

    std::deque<Deferred> DeferredContacts;
    std::vector<AttackParameters*> candidates_;  // scratch of FindAttack; keeps its capacity
    bool debugRegistered_ = false;
};

}  // namespace qs
