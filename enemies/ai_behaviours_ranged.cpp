/*
 * Runs a ranged enemy's turns through a projectile launcher. StartAttacking sets a countdown and a
 * number of throws, Update runs the countdown down and asks the launcher to fire, and the
 * launcher's reports then decide between another throw, giving back the combat token and finishing
 * the behaviour. An infinite m_TimeTillFire means that no throw is due. The launcher has to be
 * built before Start, which aims it at the player.
 */
#include <exception>

#include "combat/combat_controller.hpp"
#include "combat/player_controller.hpp"
#include "combat/singleton_lookup.hpp"
#include "enemies/ai_behaviours.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/projectile_launcher.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs {

AIBehaviourPtr AIBehaviour_RangedAttackParameters::ConstructBehaviour(eng::Object* owner) const {
    // The behaviour keeps a plain pointer to this factory, so the factory must outlive it.
    auto behaviour = std::make_shared<AIBehaviour_RangedAttack>(this, owner ? owner->get<EnemyController>() : nullptr);
    // Must come after make_shared: the launcher callbacks take a weak reference to the behaviour,
    // which would be empty inside the constructor.
    behaviour->BuildLauncher();
    return behaviour;
}

AIBehaviour_RangedAttack::AIBehaviour_RangedAttack(const AIBehaviour_RangedAttackParameters* parameters,
                                                   EnemyController* enemy)
    : m_Parameters(parameters), m_EnemyController(enemy) {
    // Adds a CombatController when the enemy has none, so that Reacting and CanAttack have one to
    // ask.
    if (enemy) m_CombatController = eng::Ref<CombatController>(enemy->object().get_or_add<CombatController>());
}

// Defined here because destroying the unique_ptr needs the full ProjectileLauncher type, which the
// header only declares.
AIBehaviour_RangedAttack::~AIBehaviour_RangedAttack() = default;

void AIBehaviour_RangedAttack::BuildLauncher() {
    const AIBehaviour_RangedAttackParameters& p = *m_Parameters;
    EnemyController* enemy = m_EnemyController.get();
    if (!p.Attacks.empty()) {
        eng::Object* thrower = enemy ? &enemy->object() : nullptr;
        try {
            // Loaded with the first attack's type, in step with m_CurrentAttackIndex starting at
            // 0.
            m_ProjectileLauncher = std::make_unique<ProjectileLauncher>(p.ProjectileLauncherParameters.get(), thrower,
                                                                        p.Attacks.front().Type.get(), p.TotalAmmo);
        } catch (const std::exception& e) {
            // The enemy still stands and takes turns; it just never throws.
            eng::Log::error(e.what(), thrower);
        }
    }
    if (ProjectileLauncher* launcher = m_ProjectileLauncher.get()) {
        using Self = AIBehaviour_RangedAttack;
        launcher->SetFinishedProjectileAttack(detail::WeakBehaviourCallback(this, &Self::ProjectileAttackFinished));
        launcher->SetFinishedReloading(detail::WeakBehaviourCallback(this, &Self::ReloadFinished));
        launcher->SetFinishedReloadFail(detail::WeakBehaviourCallback(this, &Self::ReloadFailed));
    }
    m_NextDelay = p.InitialDelay;
}

void AIBehaviour_RangedAttack::Start() {
    ProjectileLauncher* launcher = m_ProjectileLauncher.get();
    if (!launcher) return;
    launcher->Start();
    if (const PlayerController* player = PlayerController::LocalPlayer())
        launcher->SetTarget(std::make_shared<TransformProjectileTarget>(player->object().ref()));
}

void AIBehaviour_RangedAttack::OnStart() {
    if (ProjectileLauncher* launcher = m_ProjectileLauncher.get()) launcher->ResetState();
}

void AIBehaviour_RangedAttack::OnExit() {
    if (ProjectileLauncher* launcher = m_ProjectileLauncher.get()) launcher->NoneState();
}

void AIBehaviour_RangedAttack::OnEnemyDestroyed() {
    if (ProjectileLauncher* launcher = m_ProjectileLauncher.get()) launcher->DestroyProjectile();
}

// Makes the countdown finite again. With an InitialDelay of 0, the next Update already tries to
// throw.
void AIBehaviour_RangedAttack::StartAttacking() {
    m_TimeTillFire = m_Parameters->InitialDelay;
    m_ThrowsLeftThisAttack = m_Parameters->ThrowsPerAttack;
}

bool AIBehaviour_RangedAttack::Reacting() const {
    const CombatController* combat = m_CombatController.get();
    return combat && combat->IsReacting();
}

void AIBehaviour_RangedAttack::Update(float deltaTime, EnemyState*) {
    // Infinity minus a frame's time is still infinity, so an unarmed countdown never runs out.
    m_TimeTillFire -= deltaTime;
    // The countdown goes on during a reaction, but the throw and the launcher's own update wait
    // until it is over. If the launcher refuses to fire, the time stays at or below zero and the
    // next Update tries again.
    if (m_TimeTillFire <= 0 && !Reacting()) TryToFire();
    if (ProjectileLauncher* launcher = m_ProjectileLauncher.get(); launcher && !Reacting()) launcher->Update(deltaTime);
}

void AIBehaviour_RangedAttack::TryToFire() {
    ProjectileLauncher* launcher = m_ProjectileLauncher.get();
    if (!launcher || !launcher->TryToFire()) return;
    const std::vector<AIBehaviour_RangedAttackParameters::Attack>& attacks = m_Parameters->Attacks;
    // Read before the index moves on, since the delay belongs to the throw just made. With two
    // attacks delayed 1 and 3, the first throw stores 1 and moves to index 1; the second stores 3
    // and wraps to 0. The list cannot be empty here, because a launcher is only made when there
    // are attacks.
    m_NextDelay = attacks[size_t(m_CurrentAttackIndex)].DelayTillNext;
    m_CurrentAttackIndex = (m_CurrentAttackIndex + 1) % int(attacks.size());
    // Disarms the countdown, so nothing more is thrown until ReloadFinished sets it to
    // m_NextDelay.
    m_TimeTillFire = std::numeric_limits<float>::infinity();
    --m_ThrowsLeftThisAttack;
    launcher->SetNextLaunchType(attacks[size_t(m_CurrentAttackIndex)].Type.get());
    const AICoordinator* ai = ExistingInstance<AICoordinator>();
    // Reached only after a successful throw, so an enemy left alone still makes that one before
    // its ammunition is set to zero. Without a coordinator the ammunition is left as it is.
    if (m_Parameters->ConvertToMeleeWhenAlone && ai && ai->GetEnemyCount() == 1) launcher->SetAmmo(0);
}

// With ThrowsPerAttack at 2, the first reload finds one throw left and arms the countdown; the
// second finds none and gives back the token.
void AIBehaviour_RangedAttack::ReloadFinished() {
    if (m_ThrowsLeftThisAttack <= 0)
        StopTryingToAttack();
    else
        m_TimeTillFire = m_NextDelay;
}

// The token goes back first, because the finish callback may hand the enemy over to another
// behaviour.
void AIBehaviour_RangedAttack::ReloadFailed() {
    if (EnemyController* enemy = m_EnemyController.get()) enemy->RemoveCombatToken();
    if (m_Parameters->ExitWhenOutOfAmmo) FinishedBehaviour();
}

// With ExitWhenAttackComplete set, one finished attack ends the behaviour even if throws are left
// in the turn.
void AIBehaviour_RangedAttack::ProjectileAttackFinished() {
    if (m_Parameters->ExitWhenAttackComplete) {
        if (EnemyController* enemy = m_EnemyController.get()) enemy->RemoveCombatToken();
        FinishedBehaviour();
    } else if (m_ThrowsLeftThisAttack <= 0) {
        StopTryingToAttack();
    }
}

void AIBehaviour_RangedAttack::StopTryingToAttack() {
    if (EnemyController* enemy = m_EnemyController.get()) enemy->RemoveCombatToken();
}

// Looks only at the combat state, not at the ammunition or the throws left.
bool AIBehaviour_RangedAttack::CanAttack() {
    const CombatController* combat = m_CombatController.get();
    return !(combat && combat->IsInCombat());
}

// TryToFire wraps the index, so this is true whenever the attack list has entries, however many
// throws were made.
bool AIBehaviour_RangedAttack::HasAttacksRemaining() const {
    return m_CurrentAttackIndex >= 0 && size_t(m_CurrentAttackIndex) < m_Parameters->Attacks.size();
}

void AIBehaviour_RangedAttackParameters::Attack::describe(eng::TypeBuilder<Attack>& b) {
    b.field("Type", &Attack::Type).field("DelayTillNext", &Attack::DelayTillNext);
}

void AIBehaviour_RangedAttackParameters::describe(eng::TypeBuilder<AIBehaviour_RangedAttackParameters>& b) {
    using P = AIBehaviour_RangedAttackParameters;
    b.field("InitialDelay", &P::InitialDelay)
        .field("ProjectileLauncherParameters", &P::ProjectileLauncherParameters)
        .field("Attacks", &P::Attacks)
        .field("ConvertToMeleeWhenAlone", &P::ConvertToMeleeWhenAlone)
        .field("TotalAmmo", &P::TotalAmmo)
        .field("ThrowsPerAttack", &P::ThrowsPerAttack)
        .field("ExitWhenOutOfAmmo", &P::ExitWhenOutOfAmmo)
        .field("ExitWhenAttackComplete", &P::ExitWhenAttackComplete);
}

}  // namespace qs
