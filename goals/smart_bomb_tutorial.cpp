/*
 * Marks one enemy when the lesson wakes, then listens until the tagging mode ends. on_create
 * collects the enemies, picks the closest, spawns its marks and hooks the gesture counters; Init,
 * which needs the player found there, subscribes to the mode's events. From then on MarkEnemy can
 * remove the marks early, SendAnalyticsEvent reports the counts, and Cleanup destroys what is left
 * along with the lesson's object. on_destroy undoes both sets of subscriptions. The enemy, effect
 * and text lists share one index, so their lengths must stay equal.
 */
#include "goals/smart_bomb_tutorial.hpp"

#include <cmath>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/tutorial_smart_bomb_event.hpp"
#include "combat/combat_health.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/projectile_bridge.hpp"
#include "engine/content/content.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "goals/tutorial_manager.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_records.hpp"

namespace qs {

namespace {

// The layer the tutorial's prompts are drawn on, over the fight.
constexpr int kSmartBombMarkLayer = 9;

eng::Object* SmartBombMarkAt(eng::World& world, const eng::TemplateRef& prefab, eng::Vec3 at) {
    if (!prefab) return nullptr;
    eng::Object* mark = eng::instantiate(world, *prefab, at, eng::Quat::from_euler(prefab->root().euler));
    if (mark) mark->set_layer(kSmartBombMarkLayer);
    return mark;
}

// Empties the caller's reference as well, so a second call on the same slot does nothing. Cleanup
// relies on this to sweep slots that MarkEnemy has cleared or that never held a mark.
void DestroySmartBombMark(eng::World& world, eng::Ref<eng::Object>& mark) {
    if (eng::Object* o = mark.get(); o && !o->destroying()) world.destroy(o);
    mark = {};
}

}  // namespace

void SmartBombTutorial::on_create() {
    player = eng::Ref<eng::Object>(world().find_with_tag("Player"));
    allEnemies.clear();
    for (eng::Object* enemy : world().find_all_with_tag("Enemy")) allEnemies.emplace_back(enemy);
    fxObjects.assign(allEnemies.size(), {});
    fxTexts.assign(allEnemies.size(), {});

    // Chosen after the list is filled and before the loop, because IsMarkable compares against it.
    // It is not chosen again, so the lesson keeps to this enemy even if another comes nearer.
    closestEnemy = eng::Ref<eng::Object>(FindClosestEnemy());
    for (size_t i = 0; i < allEnemies.size(); ++i) {
        if (!IsMarkable(i)) continue;
        const EnemyController* controller = allEnemies[i]->get<EnemyController>();
        if (controller && controller->GetHealth() < 0) continue;
        const eng::Vec3 at = allEnemies[i]->position();
        // The enemy's own height is ignored: for one at (4, 0, 2) the effect goes to (4, 1, 1.7)
        // and the text to (4, 0.5, 1.7).
        if (eng::Object* fx = SmartBombMarkAt(world(), effectsPrefab, {at.x, 1, at.z - 0.3f})) {
            // The mark plays out in the slow motion of the tagging mode.
            if (eng::ParticleSystem* particles = fx->get<eng::ParticleSystem>()) particles->playback_speed *= 10;
            fxObjects[i] = fx->ref();
        }
        if (eng::Object* text = SmartBombMarkAt(world(), textPrefab, {at.x, 0.5f, at.z - 0.3f}))
            fxTexts[i] = text->ref();
    }
    eng::ui::play_sound(TutorialAudio.get());

    if (TutorialManager* tutorial = TutorialManager::InstanceIfExists()) {
        tutorial->weaponModeTutorialActive = true;
        tutorial->OnWeaponTutorialSwipe.add(
            eng::Delegate<void(SwipeType)>::bind(this, &SmartBombTutorial::TutorialSwipe));
        tutorial->OnWeaponTutorialTap.add(eng::Delegate<void(Facing)>::bind(this, &SmartBombTutorial::TutorialTap));
    }
    NumSwipes = 0;
    NumTaps = 0;
}

// Must run after on_create, which finds the player. The early exit leaves subscribedToMode_ false,
// so on_destroy then skips the mode's events.
void SmartBombTutorial::Init() {
    eng::Object* playerObject = player.get();
    WeaponSelectionMode* mode = playerObject ? playerObject->get<WeaponSelectionMode>() : nullptr;
    weaponMode = eng::Ref<WeaponSelectionMode>(mode);
    if (!mode) {
        // Nothing will end this use for the lesson, and nothing of it is reported.
        world().destroy(this);
        return;
    }
    // These events are reached through the class, not through the mode found above, so they can
    // outlast this object; each add here needs its matching remove in on_destroy.
    WeaponSelectionMode::Expired().add(eng::Delegate<void()>::bind(this, &SmartBombTutorial::Cleanup));
    WeaponSelectionMode::EnemyTagged().add(
        eng::Delegate<void(const WeaponSelectionMode::TaggedEnemy&)>::bind(this, &SmartBombTutorial::MarkEnemy));
    WeaponSelectionMode::OnWeaponModeExpire().add(
        eng::Delegate<void(int, int, int, int, float, WeaponSelectionMode::WeaponModeExpireState)>::bind(
            this, &SmartBombTutorial::SendAnalyticsEvent));
    subscribedToMode_ = true;
}

eng::Object* SmartBombTutorial::FindClosestEnemy() const {
    const eng::Object* playerObject = player.get();
    if (!playerObject) return nullptr;
    const float playerX = playerObject->local_position().x;
    eng::Object* closest = nullptr;
    float best = 0;
    for (const eng::Ref<eng::Object>& ref : allEnemies) {
        eng::Object* enemy = ref.get();
        if (!enemy || ProjectileExtensions::IsProjectile(enemy)) continue;
        // Health stops at 0, so a body still lying on the floor would pass the marking's health
        // test, and its mark could never be tagged away.
        if (const CombatHealth* health = enemy->get<CombatHealth>(); health && health->IsDead()) continue;
        const float distance = std::abs(enemy->local_position().x - playerX);
        // Only x counts: with the player at x 2, enemies at x -1 and x 4 are 3 and 2 away, so the
        // second wins. The null test lets the first candidate in, since best starts at 0 and no
        // distance is below that.
        if (!closest || distance < best) {
            closest = enemy;
            best = distance;
        }
    }
    return closest;
}

// A true result also means allEnemies[i] still resolves, which is why callers dereference it
// without another check. The index must be in range; an enemy destroyed since on_create gives
// false.
bool SmartBombTutorial::IsMarkable(size_t i) const {
    const eng::Object* enemy = allEnemies[i].get();
    return enemy && closestEnemy && allEnemies[i] == closestEnemy && !ProjectileExtensions::IsProjectile(enemy);
}

void SmartBombTutorial::MarkEnemy(const WeaponSelectionMode::TaggedEnemy& tagged) {
    for (size_t i = 0; i < allEnemies.size(); ++i) {
        if (!IsMarkable(i)) continue;
        const EnemyController* controller = allEnemies[i]->get<EnemyController>();
        if (!controller || controller->GetHealth() < 0) continue;
        // The tag may concern another enemy, so the controllers are compared first; a tag that is
        // not yet a potential kill leaves the marks up.
        if (!(eng::Ref<EnemyController>(controller) == tagged.EnemyRef()) || !tagged.PotentialKill()) continue;
        DestroySmartBombMark(world(), fxObjects[i]);
        DestroySmartBombMark(world(), fxTexts[i]);
        return;
    }
}

void SmartBombTutorial::Cleanup() {
    for (eng::Ref<eng::Object>& fx : fxObjects) DestroySmartBombMark(world(), fx);
    for (eng::Ref<eng::Object>& text : fxTexts) DestroySmartBombMark(world(), text);
    world().destroy(&object());
}

void SmartBombTutorial::TutorialSwipe(SwipeType) { ++NumSwipes; }

void SmartBombTutorial::TutorialTap(Facing) { ++NumTaps; }

void SmartBombTutorial::SendAnalyticsEvent(int targetCount, int shotCount, int killCount, int invalidTags,
                                           float timeTaken, WeaponSelectionMode::WeaponModeExpireState expireState) {
    namespace Attr = AnalyticsAttributes;
    // Stays at zeros and not endless when there is no level manager or no level just played.
    // Otherwise each index is raised by one, so 0, 2 and 4 are reported as 1, 3 and 5.
    Attr::FloorId floor(0, 0, 0, false);
    if (const LevelManager* levels = LevelManager::InstanceIfExists()) {
        const std::optional<CurrentLevelData> played = levels->justPlayedLevel();
        const std::optional<CurrentLevelData> completed = levels->LastCompletedLevel();
        if (played)
            floor = Attr::FloorId(played->DistrictIndex + 1, played->TowerIndex + 1, played->FloorIndex + 1,
                                  completed && completed->IsEndless);
    }
    // The taps counted here are added to the mode's invalid tags: 2 invalid tags and 3 taps are
    // reported as 5 incorrect taps.
    AnalyticsSubmitter::Submit(TutorialSmartBombActionAnalyticsEvent(
        Attr::SessionID::CurrentID(), Attr::TimeTaken(TimeSpanFromSeconds(timeTaken)), floor,
        Attr::NumIncorrectTaps(invalidTags + NumTaps, TutorialStage::TutorialTapFacing::Any),
        Attr::NumIncorrectSwipes(NumSwipes, TutorialStage::TutorialSwipeType::AnyLeft),
        Attr::NumTargetedEnemies(targetCount), Attr::NumTagsUsed(shotCount), Attr::NumEnemiesKilled(killCount),
        Attr::SmartBombExpireState(expireState)));
    if (AnalyticsSubmitter::StartTutorialActive()) AnalyticsSubmitter::CheckTutorialComplete();
}

void SmartBombTutorial::on_destroy() {
    if (subscribedToMode_) {
        WeaponSelectionMode::Expired().remove(eng::Delegate<void()>::bind(this, &SmartBombTutorial::Cleanup));
        WeaponSelectionMode::EnemyTagged().remove(
            eng::Delegate<void(const WeaponSelectionMode::TaggedEnemy&)>::bind(this, &SmartBombTutorial::MarkEnemy));
        WeaponSelectionMode::OnWeaponModeExpire().remove(
            eng::Delegate<void(int, int, int, int, float, WeaponSelectionMode::WeaponModeExpireState)>::bind(
                this, &SmartBombTutorial::SendAnalyticsEvent));
        subscribedToMode_ = false;
    }
    // Done even when Init never subscribed, since on_create set the flag and the gesture hooks.
    // The manager is looked up again because it may be gone by now.
    if (TutorialManager* tutorial = TutorialManager::InstanceIfExists()) {
        tutorial->weaponModeTutorialActive = false;
        tutorial->OnWeaponTutorialSwipe.remove(
            eng::Delegate<void(SwipeType)>::bind(this, &SmartBombTutorial::TutorialSwipe));
        tutorial->OnWeaponTutorialTap.remove(eng::Delegate<void(Facing)>::bind(this, &SmartBombTutorial::TutorialTap));
    }
}

void SmartBombTutorial::describe(eng::TypeBuilder<SmartBombTutorial>& b) {
    b.field("effectsPrefab", &SmartBombTutorial::effectsPrefab)
        .field("textPrefab", &SmartBombTutorial::textPrefab)
        .field("TutorialAudio", &SmartBombTutorial::TutorialAudio);
}

}  // namespace qs
