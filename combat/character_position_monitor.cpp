/*
 * Corrects positions late in each frame, first the player's and then those of enemies near it. The
 * level manager's start and exit events switch the local-player listeners on and off, and those
 * listeners set or clear the player reference that both passes depend on, so without a player
 * nothing moves. Each correction is a CriticallyDampedStep towards a limit, driven by the frame's
 * delta, and it runs only for a body already past that limit.
 */
#include "combat/character_position_monitor.hpp"

#include <algorithm>

#include "combat/player_controller.hpp"
#include "engine/types/types.hpp"
#include "hud/hud_service_locator.hpp"
#include "levels/level_manager.hpp"

namespace qs {

// The factor e approximates exp(-x) and lies between 0 and 1, so a long frame does not blow the
// step up. From rest, with a smoothing time of 0.01 and a dt of 1/60, x is 3.33 and e about 0.054,
// which leaves (1 + x) * e, about 0.24, of the gap. A dt of 0 returns the current position and
// keeps the velocity.
eng::Vec3 CriticallyDampedStep(eng::Vec3 current, eng::Vec3 target, eng::Vec3& velocity, float smooth_time, float dt) {
    const float t = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / t;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const eng::Vec3 k = current - target;
    const eng::Vec3 tmp = (velocity + k * omega) * dt;
    velocity = (velocity - tmp * omega) * e;
    eng::Vec3 result = target + (k + tmp) * e;
    // Never past the target, as seen from where the step began.
    if (eng::dot(target - current, result - target) > 0) {
        result = target;
        // The velocity goes too, or a caller that keeps it would carry on past the target in the
        // next step.
        velocity = {};
    }
    return result;
}

// Entries are not counted: after two adds, one RemoveIgnoreEnemy makes the enemy pushable again.
void CharacterPositionMonitor::AddIgnoreEnemy(eng::Object* enemy) {
    ignoreEnemies.push_back(eng::Ref<eng::Object>(enemy));
}

void CharacterPositionMonitor::RemoveIgnoreEnemy(const eng::Object* enemy) {
    const eng::Ref<eng::Object> r(enemy);
    std::erase(ignoreEnemies, r);
}

bool CharacterPositionMonitor::IsIgnored(const eng::Object* enemy) const {
    const eng::Ref<eng::Object> r(enemy);
    return std::find(ignoreEnemies.begin(), ignoreEnemies.end(), r) != ignoreEnemies.end();
}

PlayerController* CharacterPositionMonitor::Player() const { return player.get(); }

void CharacterPositionMonitor::KeepPlayerInside() {
    PlayerController* p = player.get();
    CharacterTagsComponent* tags = playerTags.get();
    if (!p) return;
    if (DisablePlayerMonitor.IsActive()) return;
    if (tags && tags->HasAnyTag(DisablePlayerFromSideMonitorTags)) return;

    LevelManager* lm = levelManager_.get();
    if (!lm) lm = LevelManager::InstanceIfExists();
    if (!lm || !lm->GetCurrentSectionSides(sides_)) return;
    const eng::Vec3 left = sides_[0], right = sides_[1];
    // Sides closer than 0.00001 units span no section; holding the player to both would pull it
    // two ways.
    if ((left - right).sqr_length() < 1e-10f) return;

    // Without the level's outer sides, every section side counts as an inner one.
    const bool have_outer = lm->GetLevelSides(levelSides_);
    if (HUDServiceLocator::GetStarPanelContainer().HasFiredOutroPanel()) return;

    const float dt = eng::Engine::current().clock().delta();
    eng::Object& body = p->object();

    // An exact match of x marks the section's side as the level's outer one, which has its own
    // margin. With the defaults and a left side at x 10, the limit is 11.8 at the level's end and
    // 10.8 elsewhere.
    const float dl =
        (have_outer && left.x == levelSides_[0].x) ? PlayerDistanceFromLevelSide : PlayerFromSideMinDistance;
    if (body.position().x < left.x + dl) {
        // Starts from rest each frame, so no speed carries over. The target takes y and z from the
        // side point as well, so the step can move the body on all three axes.
        eng::Vec3 v{};
        body.set_position(
            CriticallyDampedStep(body.position(), {left.x + dl, left.y, left.z}, v, PlayerFromSidePosDampTime, dt));
    }
    const float dr =
        (have_outer && right.x == levelSides_[1].x) ? PlayerDistanceFromLevelSide : PlayerFromSideMinDistance;
    // Reads the position again, so a correction on the left is already included.
    if (body.position().x > right.x - dr) {
        eng::Vec3 v{};
        body.set_position(
            CriticallyDampedStep(body.position(), {right.x - dr, right.y, right.z}, v, PlayerFromSidePosDampTime, dt));
    }
}

void CharacterPositionMonitor::PushEnemiesBack() {
    PlayerController* p = player.get();
    if (!p) return;
    CharacterTagsComponent* tags = playerTags.get();
    if (tags && tags->HasTag(DisableEnemyPlayerMonitorTag.get())) return;

    eng::World& world = eng::Engine::current().world();
    const float dt = eng::Engine::current().clock().delta();
    const eng::Vec3 centre = p->object().position();
    const float max_sq = EnemyPlayerMonitorDistance * EnemyPlayerMonitorDistance;
    const float min_sq = EnemyPlayerMinDistance * EnemyPlayerMinDistance;
    eng::Vec3 velocity{};  // shared along the pass: each push starts from the last one's velocity

    // The world's list of the enemy tag: the same objects targeting picks, whatever components
    // they carry, and the pass visits nothing else of the scene.
    for (eng::Object* e : world.tagged(PlayerController::TargetTag)) {
        if (!e || e->hidden() || !e->active_in_hierarchy()) continue;
        eng::Object& enemy = *e;
        if (&enemy == &p->object() || IsIgnored(&enemy)) continue;

        const eng::Vec3 pos = enemy.position();
        eng::Vec3 dir = pos - centre;
        // The mode narrows only the direction; the distance test below stays three-dimensional. In
        // the default mode, with the player at the origin and an enemy at (0.3, 0, 0.4), the
        // squared distance 0.25 is under 0.64 and the target is (0.8, 0, 0).
        if (EnemyPlayerMonitor2D == EnemyPlayerPositionMonitorMode::TwoDimension) dir.y = 0;
        if (EnemyPlayerMonitor2D == EnemyPlayerPositionMonitorMode::OneDimension) dir.y = dir.z = 0;
        dir = dir.length() > 0.00001f ? dir * (1.0f / dir.length()) : eng::Vec3{};
        const float s = (pos - centre).sqr_length();
        // With the defaults, 0.64 against 4, the minimum distance alone decides; the monitor
        // distance matters only when set below it.
        if (s <= max_sq && s < min_sq)
            enemy.set_position(
                CriticallyDampedStep(pos, centre + dir * EnemyPlayerMinDistance, velocity, EnemyPlayerPosDampTime, dt));
    }
}

void CharacterPositionMonitor::on_late_update() {
    if (!player.get()) return;
    // The player goes first, so enemies are pushed away from its corrected position.
    KeepPlayerInside();
    PushEnemiesBack();
}

// Without a level manager nothing is subscribed, so no player is set and both passes stay idle.
void CharacterPositionMonitor::on_create() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    levelManager_ = eng::Ref<LevelManager>(lm);
    lm->LevelStarted.add(eng::Delegate<void()>::bind(this, &CharacterPositionMonitor::OnLevelStarted));
    lm->LevelExit.add(eng::Delegate<void()>::bind(this, &CharacterPositionMonitor::OnLevelExit));
}

// The delegates are bound to this object, so both the level events and the player listeners must
// be dropped before it goes.
void CharacterPositionMonitor::on_destroy() {
    if (LevelManager* lm = levelManager_.get()) {
        lm->LevelStarted.remove(eng::Delegate<void()>::bind(this, &CharacterPositionMonitor::OnLevelStarted));
        lm->LevelExit.remove(eng::Delegate<void()>::bind(this, &CharacterPositionMonitor::OnLevelExit));
    }
    if (listening_) OnLevelExit();
}

void CharacterPositionMonitor::OnLevelStarted() {
    if (listening_) OnLevelExit();  // a second start without an exit: one registration only
    listening_ = true;
    PlayerController::AddLocalPlayerListener(
        PlayerController::PlayerHandler::bind(this, &CharacterPositionMonitor::OnPlayerSpawned),
        PlayerController::PlayerHandler::bind(this, &CharacterPositionMonitor::OnPlayerDestroyed));
}

// Also used on a repeated start and on destruction. Clearing the references here stops the passes
// between levels.
void CharacterPositionMonitor::OnLevelExit() {
    PlayerController::RemoveLocalPlayerListener(
        PlayerController::PlayerHandler::bind(this, &CharacterPositionMonitor::OnPlayerSpawned),
        PlayerController::PlayerHandler::bind(this, &CharacterPositionMonitor::OnPlayerDestroyed));
    listening_ = false;
    player = {};
    playerTags = {};
}

void CharacterPositionMonitor::OnPlayerSpawned(PlayerController* p) {
    if (!p) return;
    CharacterTagsComponent* tags = p->object().get_or_add<CharacterTagsComponent>();
    player = eng::Ref<PlayerController>(p);
    playerTags = eng::Ref<CharacterTagsComponent>(tags);
}

void CharacterPositionMonitor::OnPlayerDestroyed(PlayerController*) {
    player = {};
    playerTags = {};
}

void CharacterPositionMonitor::describe(eng::TypeBuilder<CharacterPositionMonitor>& b) {
    b.field("EnemyPlayerMonitorDistance", &CharacterPositionMonitor::EnemyPlayerMonitorDistance)
        .field("EnemyPlayerMinDistance", &CharacterPositionMonitor::EnemyPlayerMinDistance)
        .field("EnemyPlayerPosDampTime", &CharacterPositionMonitor::EnemyPlayerPosDampTime)
        .field("EnemyPlayerMonitor2D", &CharacterPositionMonitor::EnemyPlayerMonitor2D)
        .field("DisableEnemyPlayerMonitorTag", &CharacterPositionMonitor::DisableEnemyPlayerMonitorTag)
        .field("PlayerDistanceFromLevelSide", &CharacterPositionMonitor::PlayerDistanceFromLevelSide)
        .field("PlayerFromSideMinDistance", &CharacterPositionMonitor::PlayerFromSideMinDistance)
        .field("PlayerFromSidePosDampTime", &CharacterPositionMonitor::PlayerFromSidePosDampTime)
        .field("DisablePlayerFromSideMonitorTags", &CharacterPositionMonitor::DisablePlayerFromSideMonitorTags);
}

}  // namespace qs
