/*
 * Carries out one thrower's ranged attacks: a state machine built from authored parameters decides
 * when, and callbacks placed in a shared context make the projectile, let it go or destroy it.
 * SetNextLaunchType picks the launch whose fire event, projectile and socket the later calls read,
 * so the choice must still stand when the machine comes to spawn. The conditions defined here read
 * the same context, for the ammunition count and for the distance to the target. Because that
 * context can outlive the launcher, the destructor cuts its ways back.
 */
#include "enemies/projectile_launcher.hpp"

#include <cmath>

#include "combat/character_body.hpp"
#include "combat/combat_animation.hpp"
#include "core/action_controller.hpp"
#include "core/localization.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs {

// Accepts null, so an error message can be built from the very pointer that turned out to be
// missing.
std::string DescribeAsset(const eng::Asset* asset) {
    if (!asset) return "nothing";
    return std::string(Localization::AssetName(*asset)) + " (" + asset->type().name + ")";
}

// Compares pointers in list order, so of two entries with one type the earlier wins. The result
// points into Launches and holds only while that vector is left unchanged.
const ProjectileLauncherParameters::LaunchType* ProjectileLauncherParameters::Find(
    const ProjectileLaunchType* type) const {
    for (const LaunchType& launch : Launches)
        if (launch.Type.get() == type) return &launch;
    return nullptr;
}

// Reads the object on each call, so a moving target is followed. A lost object gives a default
// vector, not an error; ask AsGameObject where the difference matters.
eng::Vec3 TransformProjectileTarget::Position() const {
    const eng::Object* o = transform_.get();
    return o ? o->position() : eng::Vec3{};
}

// Both IsValid overloads end here. A context whose launcher has gone fails the test, as does a
// count of zero or below.
bool ProjectileAmmoLeft::Holds(const ProjectileLauncherContext* context) {
    return context && context->Launcher && context->Launcher->Ammo() > 0;
}

bool ProjectileAmmoLeft::IsValid(ProjectileLauncherContextPtr context) { return Holds(context.get()); }

bool ProjectileAmmoLeft::IsValid(const RVStateMachine::StateContextPtr& context,
                                 const RVStateMachine::StateEvent&) const {
    // The cast gives null for a context of another kind, which Holds answers with false.
    return Holds(dynamic_cast<const ProjectileLauncherContext*>(context.get()));
}

// Both bounds are inclusive. With MinDistance 2 and MaxDistance 6, a thrower at x 10 passes for a
// target at x 7 (distance 3) and fails for one at x 3 (distance 7).
bool ProjectileLauncherDistanceToTarget::Holds(const ProjectileLauncherContext* context) const {
    if (!context) return false;
    // With no bound at all no distance is needed, so neither is a target.
    if (MinDistance < 0 && MaxDistance < 0) return true;
    const eng::Object* thrower = context->Transform.get();
    const ProjectileTarget* target = context->Target.get();
    if (!thrower || !target) return false;
    const float d = std::fabs(thrower->position().x - target->Position().x);
    return (MinDistance < 0 || d >= MinDistance) && (MaxDistance < 0 || d <= MaxDistance);
}

bool ProjectileLauncherDistanceToTarget::IsValid(ProjectileLauncherContextPtr context) { return Holds(context.get()); }

bool ProjectileLauncherDistanceToTarget::IsValid(const RVStateMachine::StateContextPtr& context,
                                                 const RVStateMachine::StateEvent&) const {
    return Holds(dynamic_cast<const ProjectileLauncherContext*>(context.get()));
}

// ---------------------------------------------------------------------------------------------

ProjectileLauncher::ProjectileLauncher(const ProjectileLauncherParameters* parameters, eng::Object* thrower,
                                       const ProjectileLaunchType* firstLaunchType, int ammo)
    : m_StateFactory(std::make_shared<RVStateMachine::StateFactory>()),
      m_ProjectileLauncherContext(std::make_shared<ProjectileLauncherContext>()) {
    // Must precede SetNextLaunchType, which searches these parameters. Only the pointer is kept,
    // so the asset has to outlive the launcher.
    m_Parameters = parameters;
    m_AmmoLeft = ammo;
    // May throw, and then no destructor runs, so it comes before any callback holding this
    // launcher is set. Once past it, the parameters and the next launch are known not to be null,
    // which the code below and TryToFire rely on.
    SetNextLaunchType(firstLaunchType);
    ProjectileLauncherContext& context = *m_ProjectileLauncherContext;
    if (thrower) m_Sockets = eng::Ref<CharacterSockets>(thrower->get_or_add<CharacterSockets>());
    // Only reached through the context, whose slots this launcher's destructor resets.
    context.ReleaseProjectile = Callback([this] { ReleaseProjectile(); });
    context.SpawnProjectile = Callback([this] { SpawnProjectile(); });
    context.DestroyProjectile = Callback([this] { DestroyProjectile(); });
    if (thrower) {
        context.ActionController = eng::Ref<qs::ActionController>(thrower->get_or_add<qs::ActionController>());
        context.SetCombatAnimation(thrower->get_or_add<CombatAnimation>());
        context.MovementController = eng::Ref<qs::MovementController>(thrower->get_or_add<qs::MovementController>());
        context.Transform = thrower->ref();
    }
    // Set before the machine is built, since the ammunition condition reads the count through it.
    context.Launcher = this;
    m_ProcessFactory = std::make_shared<RVStateMachine::StateProcessFactory>(m_ProjectileLauncherContext);
    m_StateMachine = std::make_unique<RVStateMachine::StateMachine>(
        m_StateFactory, m_ProcessFactory, m_ProjectileLauncherContext, parameters->InitialState.get());
    // A thrower without an EnemyController or its parameters keeps the default type given in the
    // class.
    const EnemyController* enemy = thrower ? thrower->get<EnemyController>() : nullptr;
    if (enemy && enemy->EnemyParameters) m_ThrowerType = enemy->EnemyParameters->AnalyticsEnemyType;
}

ProjectileLauncher::~ProjectileLauncher() {
    ProjectileLauncherContext& context = *m_ProjectileLauncherContext;
    context.Launcher = nullptr;
    context.ReleaseProjectile = ProjectileLauncherContext::DoNothing();
    context.SpawnProjectile = ProjectileLauncherContext::DoNothing();
    context.DestroyProjectile = ProjectileLauncherContext::DoNothing();
}

void ProjectileLauncher::Start() { m_StateMachine->Start(); }

void ProjectileLauncher::Update(float deltaTime) { m_StateMachine->Update(deltaTime); }

// The target is kept twice: ReleaseProjectile reads the launcher's copy and the distance condition
// reads the context's, so both must change together. Null is allowed and means no target.
void ProjectileLauncher::SetTarget(std::shared_ptr<ProjectileTarget> target) {
    m_Target = target;
    m_ProjectileLauncherContext->Target = std::move(target);
}

void ProjectileLauncher::SetNextLaunchType(const ProjectileLaunchType* type) {
    const ProjectileLauncherParameters::LaunchType* launch = m_Parameters ? m_Parameters->Find(type) : nullptr;
    if (!launch)
        throw ProjectileLauncherError("Launch type " + DescribeAsset(type) + " not found in " +
                                      DescribeAsset(m_Parameters));
    // Assigned only after the check, so a failed call leaves the former launch selected.
    m_NextLaunchType = launch;
}

// A launch with no fire event gives false without troubling the machine.
bool ProjectileLauncher::TryToFire() {
    const StateEventParameters* fire = m_NextLaunchType->FireEvent.get();
    return fire && m_StateMachine->ProcessEvent(*fire);
}

bool ProjectileLauncher::CanAttack() const {
    const StateEventParameters* fire = m_NextLaunchType->FireEvent.get();
    return fire && m_StateMachine->CanProcessEvent(*fire);
}

void ProjectileLauncher::SpawnProjectile() {
    try {
        // At most one projectile is held, so one never released is destroyed before the next is
        // made.
        if (m_Projectile) m_ProjectileLauncherContext->DestroyProjectile();
        const CharacterSockets* sockets = m_Sockets.get();
        const ProjectileParameters* parameters = m_NextLaunchType->Projectile.get();
        eng::Object* socket = sockets ? sockets->GetSocketTransform(m_NextLaunchType->Socket.get()) : nullptr;
        if (!socket) throw ProjectileLauncherError("No socket " + DescribeAsset(m_NextLaunchType->Socket.get()));
        if (!parameters) throw ProjectileLauncherError("No projectile parameters for the launch");
        m_Projectile = m_ProjectileFactory.ConstructProjectile(*parameters, *socket, m_ThrowerType);
        // The socket was found through sockets, so sockets cannot be null here.
        if (eng::Object* held = m_Projectile->Transform())
            sockets->AttachToSocket(m_NextLaunchType->Socket.get(), held);
    } catch (const std::exception& e) {
        // A failure is logged and goes no further, so the state machine carries on; with nothing
        // held, the release that follows simply returns.
        const eng::Object* thrower = m_ProjectileLauncherContext->Transform.get();
        eng::Log::info(std::string("Anybody know why this: ") + e.what(), thrower);
    }
    // A lost shot is counted all the same.
    --m_AmmoLeft;
}

void ProjectileLauncher::ReleaseProjectile() {
    // This copy keeps the projectile alive until the launch is done, whatever happens to the
    // member meanwhile.
    const ProjectilePtr projectile = m_Projectile;
    eng::Object* held = projectile ? projectile->Transform() : nullptr;
    if (!held) return;
    // Detached before the launch, so the thrower's hand no longer carries it along.
    held->set_parent(nullptr);
    // With no target it is thrown at where it stands, so it flies nowhere and strikes nothing.
    std::shared_ptr<ProjectileTarget> target = m_Target;
    if (!target) target = std::make_shared<Vector3ProjectileTarget>(held->position());
    projectile->LaunchTowards(std::move(target));
    // From here the projectile is in flight, and neither DestroyProjectile nor the next spawn can
    // reach it.
    m_Projectile.reset();
}

void ProjectileLauncher::DestroyProjectile() {
    if (!m_Projectile) return;
    // Taken out of the member first, so a call back into the launcher during Destroy finds nothing
    // held and cannot destroy it twice.
    const ProjectilePtr projectile = std::move(m_Projectile);
    projectile->Destroy();
}

void ProjectileLauncher::NoneState() { m_StateMachine->SetNoneState(); }

// Only the machine goes back: ammunition, target, next launch and a held projectile stay as they
// are.
void ProjectileLauncher::ResetState() {
    m_StateMachine->ChangeState(m_StateFactory->ConstructState(m_Parameters->InitialState.get()), nullptr);
}

void ProjectileLauncher::SetFinishedProjectileAttack(Callback callback) {
    m_ProjectileLauncherContext->FinishedProjectileAttack = std::move(callback);
}

void ProjectileLauncher::SetFinishedReloading(Callback callback) {
    m_ProjectileLauncherContext->FinishedReloading = std::move(callback);
}

void ProjectileLauncher::SetFinishedReloadFail(Callback callback) {
    m_ProjectileLauncherContext->FinishedReloadFail = std::move(callback);
}

// ---------------------------------------------------------------------------------------------

void ProjectileLauncherParameters::LaunchType::describe(eng::TypeBuilder<LaunchType>& b) {
    b.field("Type", &LaunchType::Type)
        .field("FireEvent", &LaunchType::FireEvent)
        .field("Projectile", &LaunchType::Projectile)
        .field("Socket", &LaunchType::Socket);
}

void ProjectileLauncherDistanceToTarget::describe(eng::TypeBuilder<ProjectileLauncherDistanceToTarget>& b) {
    b.field("MinDistance", &ProjectileLauncherDistanceToTarget::MinDistance)
        .field("MaxDistance", &ProjectileLauncherDistanceToTarget::MaxDistance);
}

void ProjectileLauncherParameters::describe(eng::TypeBuilder<ProjectileLauncherParameters>& b) {
    b.field("InitialState", &ProjectileLauncherParameters::InitialState)
        .field("Launches", &ProjectileLauncherParameters::Launches);
}

}  // namespace qs
