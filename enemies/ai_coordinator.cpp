/*
 * Decides which enemy may attack and when, and where the others stand meanwhile. Enemies enter
 * AllEnemies through RegisterEnemy and leave on death or destruction; UpdateCoordinator, on a
 * repeating timer, schedules a GiveAttackPermission step whenever none is pending. That step
 * tallies the turns held, asks FindEnemyForSide for a candidate, hands it a token and a run speed,
 * and moves the indices on. UpdateFormation walks the same list to place the enemies without a
 * token. The aiDisabled switch is read when a step is scheduled and again when it runs, so a
 * pending step gives nothing once it is set.
 */
#include "enemies/ai_coordinator.hpp"

#include <algorithm>

#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/debug_manager.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/tutorial_manager.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

using EnemyDiedHandler = eng::Event<CombatHealth*>::Handler;

// With no flow's timings the turns come 2 s apart; an empty list from a flow means 4 s.
constexpr float kDefaultAttackTime = 2;
constexpr float kEmptyTimingsAttackTime = 4;
// A lone enemy without a turn waits this long for one, whatever the timings.
constexpr float kLoneEnemyAttackTime = 1.5f;
// The first enemy into an empty list is offered its turn this soon.
constexpr float kFirstEnemyAttackTime = 0.1f;

// Adding and removing both build their handler here, so on_destroy hands remove the same object
// and method that on_start added.
eng::Event<>::Handler CoordinatorRemovePlayerHandler(AICoordinator* coordinator) {
    return eng::Event<>::Handler::bind(coordinator, &AICoordinator::RemovePlayer);
}

// A fresh check of the asset's kind when it is that kind; the distance kinds take its distance.
template <class Kind>
bool MakeCoordinatorCheckOfKind(const eng::Asset* asset, std::unique_ptr<TutorialEventCheck>& made) {
    // The cast gives null for a null asset as well as for another kind; both return false and
    // leave made untouched.
    const Kind* authored = dynamic_cast<const Kind*>(asset);
    if (!authored) return false;
    auto check = std::make_unique<Kind>();
    eng::AssetAccess::stamp(*check, &authored->type(), std::string());
    // Settled at compile time, so kinds outside the distance family need no maxDistance member.
    if constexpr (std::is_base_of_v<TutorialEventCheckDistanceKind, Kind>) check->maxDistance = authored->maxDistance;
    made = std::move(check);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Formation

void Formation_Single::Update(const std::vector<eng::Ref<EnemyController>>& enemies) {
    // Counted anew each run, since enemies come and go and tokens change hands between runs.
    // Expired refs are passed over in both loops and take up no zone.
    int waiting = 0;
    for (const eng::Ref<EnemyController>& ref : enemies)
        if (const EnemyController* e = ref.get(); e && !e->HasCombatToken()) ++waiting;
    if (CurrentEnemy >= waiting) CurrentEnemy = 0;

    // The position among the waiting enemies, not the list index. Each side has its own offset, so
    // a queue on the left does not push back the one on the right.
    int number = 0;
    float rightOffset = 0, leftOffset = 0;
    for (const eng::Ref<EnemyController>& ref : enemies) {
        EnemyController* enemy = ref.get();
        if (!enemy || enemy->HasCombatToken()) continue;
        const Facing facing = enemy->CharacterFacing();
        float* offset = facing == Facing::Right ? &rightOffset : facing == Facing::Left ? &leftOffset : nullptr;
        // Enemies ahead of the one being placed only reserve their room. With MinimumSafe 4,
        // ZoneSize 1, CurrentEnemy 2 and waiting enemies facing Right, Left, Right, the first adds
        // 1 to rightOffset, the second 1 to leftOffset, and the third gets the zone from 5 to 6.
        if (number != CurrentEnemy) {
            if (offset) *offset += ZoneSize;
            ++number;
            continue;
        }
        if (offset)
            if (MovementController* movement = enemy->MovementControl())
                movement->SetSafeZone(MinimumSafe + *offset, MinimumSafe + *offset + ZoneSize);
        // Moves on even when no zone was set, so an enemy with Unknown facing or no movement
        // controller cannot hold up the rotation.
        ++CurrentEnemy;
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void AICoordinator::on_start() {
    invoke_repeating("UpdateCoordinator", 0, updateRate);
    // The formation takes copies of both spacing values, so changing the fields afterwards does
    // not reach it.
    formation = std::make_unique<Formation_Single>(minSafeZoneFromOpponent, enemySpacingOffset);
    SetDefaultAttackSpeeds();
    if (DebugManager* debug = DebugManager::Instance())
        debug->AddDebugDisplay(DebugManager::DebugDisplayDelegate::bind(this, &AICoordinator::DrawDebugKill));
    // The host makes the level manager before this coordinator; an arena without one has no
    // level ending to hear, and making one here would bring the whole level director along.
    if (LevelManager* level = LevelManager::InstanceIfExists()) {
        level->LevelCleared.add(CoordinatorRemovePlayerHandler(this));
        level->LevelFail.add(CoordinatorRemovePlayerHandler(this));
        level->LevelQuit.add(CoordinatorRemovePlayerHandler(this));
        levelEventsJoined_ = true;
    }
}

void AICoordinator::on_destroy() {
    if (levelEventsJoined_)
        if (LevelManager* level = LevelManager::InstanceIfExists()) {
            level->LevelCleared.remove(CoordinatorRemovePlayerHandler(this));
            level->LevelFail.remove(CoordinatorRemovePlayerHandler(this));
            level->LevelQuit.remove(CoordinatorRemovePlayerHandler(this));
        }
    levelEventsJoined_ = false;
    // Asking for the instance here would make a debug manager during teardown.
    if (DebugManager* debug = ExistingInstance<DebugManager>())
        debug->RemoveDebugDisplay(DebugManager::DebugDisplayDelegate::bind(this, &AICoordinator::DrawDebugKill));
}

// ---------------------------------------------------------------------------------------------
// Enemies

void AICoordinator::RegisterEnemy(EnemyController* enemy) {
    if (!enemy) return;
    // Read before the push, to tell whether the list was empty on entry.
    const size_t registered = AllEnemies.size();
    const eng::Ref<EnemyController> ref(enemy);
    // A repeated registration keeps one list entry and one Died subscription.
    if (std::find(AllEnemies.begin(), AllEnemies.end(), ref) == AllEnemies.end()) {
        enemy->SetProneDuration(EnemyProneDuration);
        // The enemy's on_start reads this flag right after registering and deactivates its object
        // when it is set.
        enemy->SetDisabledByCoordinator(aiDisabled);
        AllEnemies.push_back(ref);
        if (CombatHealth* health = enemy->object().get<CombatHealth>())
            health->Died.add(EnemyDiedHandler::bind(this, &AICoordinator::OnEnemyDied));
    }
    if (registered == 0) {
        // A step left over from before the list emptied may be seconds away; it is replaced so
        // that the newcomer gets the short delay.
        cancel_invoke("GiveAttackPermission");
        invoke("GiveAttackPermission", kFirstEnemyAttackTime);
    }
}

void AICoordinator::UnregisterEnemy(EnemyController* enemy) {
    // Does nothing for an enemy no longer listed, which happens when one that died is later
    // destroyed. EnemyIndexToAttack is not adjusted; FindEnemyForSide resets an index past the
    // end.
    std::erase(AllEnemies, eng::Ref<EnemyController>(enemy));
}

void AICoordinator::OnEnemyDied(CombatHealth* health) {
    EnemyController* enemy = health ? health->object().get<EnemyController>() : nullptr;
    if (!enemy) return;
    UnregisterEnemy(enemy);
    health->Died.remove(EnemyDiedHandler::bind(this, &AICoordinator::OnEnemyDied));
}

int AICoordinator::CountAttackingEnemies(const EnemyList& enemies) {
    int attacking = 0;
    for (const eng::Ref<EnemyController>& ref : enemies)
        if (const EnemyController* e = ref.get(); e && e->HasCombatToken()) ++attacking;
    return attacking;
}

// ---------------------------------------------------------------------------------------------
// Pacing

void AICoordinator::SetAttackSpeeds(const std::vector<float>* speeds) { attackSpeeds_ = speeds; }

void AICoordinator::SetAttackTimings(const std::vector<float>* timings) {
    CurrentAttackTimeIndex = 0;
    if (timings && !timings->empty()) {
        attackTimings_ = timings;
        return;
    }
    // Until the first call this vector is empty and NextAttackTime gives 2; from here on it holds
    // 4.
    ownAttackTimings_.assign(1, kEmptyTimingsAttackTime);
    attackTimings_ = &ownAttackTimings_;
}

void AICoordinator::SetDefaultAttackSpeeds() {
    ownAttackSpeeds_.assign(1, 1.0f);
    attackSpeeds_ = &ownAttackSpeeds_;
}

float AICoordinator::NextAttackTime() {
    // Does not advance the index: GiveAttackPermission does that after giving a turn, so a step
    // that found nobody leaves the same entry in place.
    if (!attackTimings_ || attackTimings_->empty()) return kDefaultAttackTime;
    if (CurrentAttackTimeIndex < 0 || CurrentAttackTimeIndex >= int(attackTimings_->size())) CurrentAttackTimeIndex = 0;
    return (*attackTimings_)[size_t(CurrentAttackTimeIndex)];
}

float AICoordinator::NextRunSpeed() {
    if (!attackSpeeds_ || attackSpeeds_->empty()) return 1;
    const int count = int(attackSpeeds_->size());
    // The index outlives a change of list and may lie past the end of a shorter one: index 3 with
    // two entries starts again at 0.
    if (CurrentAttackSpeedIndex < 0 || CurrentAttackSpeedIndex >= count) CurrentAttackSpeedIndex = 0;
    const float speed = (*attackSpeeds_)[size_t(CurrentAttackSpeedIndex)];
    CurrentAttackSpeedIndex = CurrentAttackSpeedIndex + 1 >= count ? 0 : CurrentAttackSpeedIndex + 1;
    // A stored 0 is handed out as 1, so the list 1.5, 0 gives 1.5, 1, 1.5 and so on.
    return speed == 0 ? 1 : speed;
}

// ---------------------------------------------------------------------------------------------
// The tick and the turns

void AICoordinator::UpdateCoordinator() {
    // Looked up again only when the cached ref has expired or RemovePlayer has cleared it.
    if (!player_.alive())
        if (const PlayerController* local = PlayerController::LocalPlayer()) player_ = local->object().ref();

    if (!aiDisabled && !AllEnemies.empty()) {
        float delay = NextAttackTime();
        if (AllEnemies.size() == 1 && AllEnemies.front().alive() && !AllEnemies.front()->HasCombatToken())
            delay = kLoneEnemyAttackTime;
        // The delay is fixed at scheduling. Later ticks leave a pending step alone, so new timings
        // or another arrival do not alter a wait already running.
        if (!is_invoking("GiveAttackPermission")) invoke("GiveAttackPermission", delay);
    }

    // Checked on each tick, so the formation timer starts again if it was cancelled.
    if (!is_invoking("UpdateFormation"))
        invoke_repeating("UpdateFormation", UpdateFormationTimer, UpdateFormationTimer);
}

void AICoordinator::UpdateFormation() {
    if (formation) formation->Update(AllEnemies);
}

void AICoordinator::KickStartAttacking() {
    // Without the cancel the pending step would still follow this one. The next tick finds none
    // pending and schedules afresh.
    cancel_invoke("GiveAttackPermission");
    GiveAttackPermission();
}

void AICoordinator::OnEnemyResponded() {
    if (AllEnemies.size() > 1) KickStartAttacking();
}

void AICoordinator::GiveAttackPermission() {
    ++permissionSteps_;
    if (AllEnemies.empty()) return;

    // A ranged holder is counted apart and fills no side, so it does not keep a melee enemy from
    // attacking there.
    int ranged = 0, left = 0, right = 0;
    for (const eng::Ref<EnemyController>& ref : AllEnemies) {
        const EnemyController* e = ref.get();
        if (!e || !e->HasCombatToken()) continue;
        if (e->IsRangedBehaviour())
            ++ranged;
        else if (e->EnemyCombatToken() == CombatToken::CombatLeft)
            ++left;
        else if (e->EnemyCombatToken() == CombatToken::CombatRight)
            ++right;
    }
    // Two melee attackers end the step even when the ranged turn is free.
    if ((left > 0 && right > 0) || aiDisabled) return;

    // One melee attacker on the left gives left 1, right 0 and so CombatRight: the search then
    // wants an enemy on the other side. With both at 0, either side will do.
    const CombatToken side = left > 0    ? CombatToken::CombatRight
                             : right > 0 ? CombatToken::CombatLeft
                                         : CombatToken::Any;
    const int index = FindEnemyForSide(side, EnemyIndexToAttack, ranged == 0);
    if (index < 0) return;
    EnemyIndexToAttack = index;
    // Held across the calls: the enemy's behaviour may act on the list meanwhile.
    const eng::Ref<EnemyController> chosen = AllEnemies[size_t(index)];
    EnemyController* enemy = chosen.get();
    CombatToken token = side;
    // An open search must still end in a real side, because the next tally reads it. Facing Right
    // gives CombatLeft; Left or Unknown gives CombatRight.
    if (side == CombatToken::Any)
        token = enemy->CharacterFacing() != Facing::Right ? CombatToken::CombatRight : CombatToken::CombatLeft;

    enemy->GiveCombatToken(token);
    enemy->StartAttacking();
    ++TotalPermissionsGiven;
    // Drawn even if the enemy is gone by now, so the speeds advance one entry for each turn given.
    const float speed = NextRunSpeed();
    if (EnemyController* still = chosen.get()) still->SetRunSpeedMultiplier(speed);

    const int timings = attackTimings_ ? int(attackTimings_->size()) : 0;
    // Three timings run 0, 1, 2, 0; with an empty list the index stays at 0.
    CurrentAttackTimeIndex = CurrentAttackTimeIndex + 1 >= timings ? 0 : CurrentAttackTimeIndex + 1;
    // The next search begins behind this enemy, so turns go round the list instead of favouring
    // its front.
    ++EnemyIndexToAttack;
}

int AICoordinator::FindEnemyForSide(CombatToken side, int startIndex, bool allowRanged) const {
    const int count = int(AllEnemies.size());
    // A lone enemy is asked only whether it can attack: it may be given its turn again.
    if (count == 1) {
        const EnemyController* only = AllEnemies.front().get();
        return only && only->CanAttack() ? 0 : -1;
    }
    if (startIndex < 0 || startIndex >= count) startIndex = 0;
    for (int step = 0; step < count; ++step) {
        // With three enemies and a start of 2 the order is 2, 0, 1, each looked at once.
        const int index = (startIndex + step) % count;
        const EnemyController* enemy = AllEnemies[size_t(index)].get();
        if (!enemy || enemy->HasCombatToken() || !enemy->CanAttack()) continue;
        const bool ranged = enemy->IsRangedBehaviour();
        if (ranged && !allowRanged) continue;
        const Facing facing = enemy->CharacterFacing();
        // Sides are judged by facing, so Unknown passes for either. A ranged enemy that got this
        // far is accepted whatever the side.
        if (side == CombatToken::Any || ranged || (side == CombatToken::CombatRight && facing != Facing::Right) ||
            (side == CombatToken::CombatLeft && facing != Facing::Left))
            return index;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// All enemies

// By index, with the list's size read each time: an enemy's answer may change the list.
void AICoordinator::StopAllEnemiesAttacking() {
    // Set before the loop, so an enemy's answer that leads back to GiveAttackPermission cannot win
    // a new turn midway.
    aiDisabled = true;
    cancel_invoke("GiveAttackPermission");
    for (size_t i = 0; i < AllEnemies.size(); ++i)
        if (EnemyController* enemy = AllEnemies[i].get()) enemy->StopAttacking();
}

void AICoordinator::DisableAllEnemy() {
    // A pending step is not cancelled here; it finds the switch set and gives no turn.
    aiDisabled = true;
    for (size_t i = 0; i < AllEnemies.size(); ++i)
        if (EnemyController* enemy = AllEnemies[i].get()) {
            enemy->SetDisabledByCoordinator(true);
            enemy->object().set_active(false);
        }
}

void AICoordinator::EnableAllEnemy() {
    aiDisabled = false;
    for (size_t i = 0; i < AllEnemies.size(); ++i)
        if (EnemyController* enemy = AllEnemies[i].get()) {
            // Comes before activation, so the enemy's leftover prone and evaded state is settled
            // before its object is active again.
            enemy->SetDisabledByCoordinator(false);
            enemy->object().set_active(true);
        }
}

void AICoordinator::NewWaveStarting() {
    // Lifts the global switch only; an enemy's own disabled flag is left as it is.
    aiDisabled = false;
    TotalPermissionsGiven = 0;
}

void AICoordinator::KillAllEnemies() {
    for (EnemyController* enemy : world().find_all<EnemyController>()) enemy->DebugKill();
}

// ---------------------------------------------------------------------------------------------
// Tutorial checks

void AICoordinator::StartTutorialMonitor() {
    // Dropping the earlier timer first ends the checks when the new floor needs none, and avoids a
    // second timer when it does.
    cancel_invoke("UpdateTutorials");
    const TutorialManager* tutorial = TutorialManager::Instance();
    const EnemyIntroManager* intros = EnemyIntroManager::Instance();
    if ((tutorial && tutorial->IsTutorialLevel(world().active_scene())) || (intros && intros->IsEnemyIntroLevel()))
        invoke_repeating("UpdateTutorials", 0, tutorialUpdateRate);
}

void AICoordinator::UpdateTutorials() { tutorialMonitor_.Update(); }

void AICoordinator::AddTutorialEvent(const eng::Asset* checkAsset) {
    std::unique_ptr<TutorialEventCheck> check;
    // Stops at the first match. The cast also accepts derived kinds, so a kind deriving from
    // another in this chain has to be tried before it.
    if (!(MakeCoordinatorCheckOfKind<TutorialEventCheck_KickDistance>(checkAsset, check) ||
          MakeCoordinatorCheckOfKind<TutorialEventCheck_PunchDistance>(checkAsset, check) ||
          MakeCoordinatorCheckOfKind<TutorialEventCheck_KickDistanceLeft>(checkAsset, check) ||
          MakeCoordinatorCheckOfKind<TutorialEventCheck_PunchDistanceLeft>(checkAsset, check) ||
          MakeCoordinatorCheckOfKind<TutorialEventCheck_BarricadeAppeared>(checkAsset, check) ||
          MakeCoordinatorCheckOfKind<TutorialEventCheck_IntroDistance>(checkAsset, check) ||
          MakeCoordinatorCheckOfKind<TutorialEventCheck_Distance>(checkAsset, check) ||
          MakeCoordinatorCheckOfKind<TutorialEventCheck_DistanceLeft>(checkAsset, check)))
        return;
    const PlayerController* local = PlayerController::LocalPlayer();
    // The list is passed by address. AllEnemies is declared before tutorialMonitor_, so it is
    // destroyed after the monitor holding the checks.
    check->Init(&AllEnemies, local ? local->object().ref() : eng::Ref<eng::Object>());
    tutorialMonitor_.AddChecker(std::move(check));
}

void AICoordinator::RemovePlayer() {
    // The enemy list is untouched, and the next tick caches a local player again if there is one.
    player_ = {};
    tutorialMonitor_.RemoveAllCheckers();
}

// ---------------------------------------------------------------------------------------------

// The lists, indices and the formation are run-time state; the tuning figures are authored.
void AICoordinator::describe(eng::TypeBuilder<AICoordinator>& b) {
    // The method strings are the names the timer calls above use, so renaming one means changing
    // both places.
    b.field("EnemyProneDuration", &AICoordinator::EnemyProneDuration)
        .field("CombatRangeFromOpponent", &AICoordinator::CombatRangeFromOpponent)
        .field("minSafeZoneFromOpponent", &AICoordinator::minSafeZoneFromOpponent)
        .field("enemySpacingOffset", &AICoordinator::enemySpacingOffset)
        .field("EnemyCountToEngageInCombatASide", &AICoordinator::EnemyCountToEngageInCombatASide)
        .field("DelayAfterHittingPlayer", &AICoordinator::DelayAfterHittingPlayer)
        .field("DelayAfterEnemyInterrupted", &AICoordinator::DelayAfterEnemyInterrupted)
        .field("DelayAfterEnemyGrabbed", &AICoordinator::DelayAfterEnemyGrabbed)
        .field("UpdateFormationTimer", &AICoordinator::UpdateFormationTimer)
        .field("updateRate", &AICoordinator::updateRate)
        .field("tutorialUpdateRate", &AICoordinator::tutorialUpdateRate)
        .method("UpdateCoordinator", &AICoordinator::UpdateCoordinator)
        .method("UpdateFormation", &AICoordinator::UpdateFormation)
        .method("UpdateTutorials", &AICoordinator::UpdateTutorials)
        .method("GiveAttackPermission", &AICoordinator::GiveAttackPermission);
}

}  // namespace qs
