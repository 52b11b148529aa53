// The gun in play on the first floor of the Lighthouse (0, 0, 0), from a profile that owns the
// pistol and chose the story on the title screen: the gun button slows the game and lowers the
// music, a tap on an enemy tags it, and the smart bomb shoots it with the pistol in the right hand,
// striking the enemy beside it too; the AI then resumes and the gun, a round down, cools off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_factory.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_attachment.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/audio/audio.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/input.hpp"
#include "levels/audio_manager.hpp"
#include "levels/level_manager.hpp"
#include "levels/start_smart_bomb.hpp"
#include "profile/customisation_player.hpp"

namespace {

constexpr int kGunFloorFramesPerSecond = 64;

// Where the enemy's body shows on screen.
eng::Vec2 GunFloorScreenPoint(const qs::EnemyController& enemy) {
    const auto* skin = enemy.object().get_in_children<eng::SkinnedMeshRenderer>();
    const eng::Vec3 p = eng::Camera::main()->world_to_screen(skin->bounds().center);
    return {p.x, p.y};
}

// The first living enemy the coordinator knows whose body is on screen, or none.
qs::EnemyController* GunFloorEnemyOnScreen() {
    qs::AICoordinator* coordinator = qs::AICoordinator::Instance();
    if (!coordinator || qs::RVExtensions::GetOnScreenEnemyCount() == 0) return nullptr;
    const eng::Camera* camera = eng::Camera::main();
    for (const eng::Ref<qs::EnemyController>& ref : coordinator->AllEnemies) {
        qs::EnemyController* enemy = ref.get();
        if (!enemy || enemy->GetHealth() <= 0 || !camera) continue;
        const auto* skin = enemy->object().get_in_children<eng::SkinnedMeshRenderer>();
        if (!skin) continue;
        const eng::Vec3 p = camera->world_to_screen(skin->bounds().center);
        const eng::Rect px = camera->pixel_rect();
        if (p.z > 0 && p.x > px.x + 100 && p.x < px.x + px.w - 100 && p.y > px.y && p.y < px.y + px.h) return enemy;
    }
    return nullptr;
}

// The music panel's level, which weapon mode lowers.
float GunFloorMusic(eng::World& world) {
    const auto* panel = world.find_first<qs::MusicPanel>(true);
    return panel ? panel->maxMusicVolume : -1;
}

// The shipped game booted to its title screen, its profile given the pistol's first level with a
// full clip, equipped; its level manager.
qs::LevelManager* GunFloorTitle(eng::Sim& sim) {
    sim.start();
    if (!sim.step_until([&] { return sim.logged("scene \"TitleScreen\" loaded"); }, 10 * 64)) return nullptr;
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    if (!profile || !profile->AcceptWeaponLevel("PISTOL", 0, "PISTOL_STEEL", true)) return nullptr;
    return qs::LevelManager::Instance();
}

// The title's floor (0,0,0) loaded; the profile that plays it.
qs::CustomisationPlayer* GunFloorLoadFirstFloor(eng::Sim& sim, qs::LevelManager& level) {
    level.LoadLevel(0, 0, 0, false);
    if (!sim.step_until([&] { return sim.logged("scene \"Lighthouse_Floor1\" loaded"); }, 10 * 64)) return nullptr;
    return qs::CustomisationPlayer::GetPersistentInstance();
}

TEST(GunFloor, TheTitleScreensModeButtonsSwitchTheModeAndTheStoryKeepsTheOwnedPistol) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    eng::World& world = sim.world();
    qs::LevelManager* level = GunFloorTitle(sim);
    ASSERT_NE(level, nullptr);
    struct Press {
        const char* button;
        qs::Mode before, after;
    };
    for (const Press& p : {Press{"Button_Arcade", qs::Mode::Story, qs::Mode::Arcade},
                           Press{"Button_Story", qs::Mode::Arcade, qs::Mode::Story}}) {
        SCOPED_TRACE(p.button);
        level->SetCurrentGameMode(p.before);
        world.send_message(world.find(p.button), "OnClick");
        EXPECT_EQ(level->CurrentGameMode(), p.after);
    }

    qs::CustomisationPlayer* profile = GunFloorLoadFirstFloor(sim, *level);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetEquippedWeaponTag(), "PISTOL");
    EXPECT_EQ(profile->GetEquippedWeaponLevel(), 0);
    EXPECT_TRUE(sim.unclaimed_errors().empty()) << sim.unclaimed_errors().front();
}

// The story plays the profile's own pistol, and the player takes its stats on the floor from the
// catalogue the floor's scenes bring, else the clip is empty and the gun never ready.
TEST(GunFloor, TheStoryPistolShootsATappedEnemyAndTheOneBesideItThenCoolsOff) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    eng::World& world = sim.world();
    qs::LevelManager* level = GunFloorTitle(sim);
    ASSERT_NE(level, nullptr);

    // The title screen's story button chooses the mode; the floor's load keeps the profile's own
    // pistol.
    level->SetCurrentGameMode(qs::Mode::Arcade);
    world.send_message(world.find("Button_Story"), "OnClick");
    ASSERT_EQ(level->CurrentGameMode(), qs::Mode::Story);
    qs::CustomisationPlayer* profile = GunFloorLoadFirstFloor(sim, *level);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetEquippedWeaponTag(), "PISTOL");
    const int clip = profile->GetEquippedWeaponAmmo();
    ASSERT_GT(clip, 1);

    qs::EnemyController* first = nullptr;
    ASSERT_TRUE(sim.step_until([&] { return (first = GunFloorEnemyOnScreen()) != nullptr; }, 20 * 64));
    qs::PlayerController* player = qs::PlayerController::LocalPlayer();
    ASSERT_NE(player, nullptr);

    // A second thug beside the first.
    const eng::Template* thug = sim.content()->find_template("Thug");
    ASSERT_NE(thug, nullptr);
    qs::EnemyFactory factory(5);
    eng::Object* besideObject = factory.SpawnEnemy(*thug, 1, player->object());
    ASSERT_NE(besideObject, nullptr);
    const eng::Vec3 at = first->object().position();
    const float away = at.x > player->object().position().x ? 0.8f : -0.8f;
    besideObject->set_position({at.x + away, at.y, at.z});
    sim.step();
    auto* beside = besideObject->get<qs::EnemyController>();
    ASSERT_NE(beside, nullptr);

    const float firstHealth = first->GetHealth();
    const float besideHealth = beside->GetHealth();
    ASSERT_GT(firstHealth, 10);
    ASSERT_GT(besideHealth, 10);

    eng::Object* button = world.find("UI Root(Clone)/Panel_HUD_Widgets/WeaponOverlays/Button_Gun");
    ASSERT_NE(button, nullptr);
    const eng::AudioClip* notReady = button->get<qs::StartSmartBomb>()->notReadyAudioClip.get();
    ASSERT_NE(notReady, nullptr);
    const float triggeredAt = sim.clock().real_time_since_startup();
    world.send_message(button, "OnClick");
    sim.step();
    EXPECT_FLOAT_EQ(sim.clock().time_scale(), 0.1f);
    EXPECT_FLOAT_EQ(GunFloorMusic(world), 0.3f);
    auto* mode = player->object().get<qs::WeaponSelectionMode>();
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->Active());

    double requestedAt = -1, endedAt = -1;
    float besideDistanceAtRequest = -1;
    int permissionsBeforeEnd = -1, permissionsAtEnd = -1;
    qs::AICoordinator* coordinator = qs::AICoordinator::Instance();
    ASSERT_NE(coordinator, nullptr);
    const eng::Event<eng::Ref<eng::Object>>::Handler onRequested([&](eng::Ref<eng::Object>) {
        requestedAt = sim.clock().real_time_since_startup();
        besideDistanceAtRequest = std::abs(besideObject->position().x - first->object().position().x);
    });
    const eng::Event<>::Handler onEnded([&] {
        endedAt = sim.clock().time();
        permissionsAtEnd = coordinator->PermissionSteps();
    });
    qs::SmartBombController::SmartBombRequested().add(onRequested);
    qs::SmartBombController::SmartBombEnded().add(onEnded);

    const eng::Vec2 tap = GunFloorScreenPoint(*first);
    sim.touch_down(0, tap.x, tap.y);
    sim.step();
    sim.touch_up(0);
    sim.step();
    const double releasedAt = sim.clock().real_time_since_startup();
    ASSERT_EQ(mode->CurrentTagCount(), 1) << "the tap at " << tap.x << ", " << tap.y << " tagged nothing";

    ASSERT_TRUE(sim.step_until([&] { return requestedAt >= 0; }, 64));
    EXPECT_NEAR(requestedAt - releasedAt, 0.2, 1.5 / kGunFloorFramesPerSecond);
    EXPECT_LT(besideDistanceAtRequest, 1.5f);
    EXPECT_FLOAT_EQ(GunFloorMusic(world), 1);
    // The slow motion's request is cancelled at the end; the clock takes it up on its next update.
    sim.step();
    EXPECT_FLOAT_EQ(sim.clock().time_scale(), 1);

    // The pistol shows in the right hand while it fires.
    auto* weapons = player->object().get<qs::WeaponAttachment>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_EQ(weapons->assembledWeapons.size(), 1u);
    eng::Object* pistol = weapons->assembledWeapons[0].Weapon.get();
    ASSERT_NE(pistol, nullptr);
    ASSERT_TRUE(sim.step_until([&] { return pistol->active_in_hierarchy(); }, 2 * 64));
    ASSERT_NE(pistol->parent(), nullptr);
    EXPECT_EQ(pistol->parent()->name(), "hand_R");

    ASSERT_TRUE(sim.step_until(
        [&] {
            if (endedAt >= 0) return true;
            permissionsBeforeEnd = coordinator->PermissionSteps();
            return false;
        },
        10 * 64));
    EXPECT_FLOAT_EQ(first->GetHealth(), firstHealth - 10);
    EXPECT_FLOAT_EQ(beside->GetHealth(), besideHealth - 10);
    EXPECT_GT(permissionsAtEnd, permissionsBeforeEnd) << "the AI was not kick-started";
    EXPECT_EQ(profile->GetEquippedWeaponAmmo(), clip - 1);
    EXPECT_TRUE(profile->IsEquippedWeaponOnCooldown());
    // Counted from the trigger, a few seconds ago.
    const float sinceTrigger = sim.clock().real_time_since_startup() - triggeredAt;
    EXPECT_LE(profile->EquippedWeaponCooldownLeft(), 30);
    EXPECT_GE(profile->EquippedWeaponCooldownLeft(), 30 - sinceTrigger - 0.1f);

    // The second press finds the gun cooling off.
    // A one-shot keeps no clip on its source: the not-ready sound shows as the listener's source
    // sounding at the button's pitch, with no round spent.
    const int ammoBefore = profile->GetEquippedWeaponAmmo();
    world.send_message(button, "OnClick");
    eng::AudioSource* uiSound = nullptr;
    for (eng::AudioListener* listener : world.find_all<eng::AudioListener>())
        if (listener->is_active_and_enabled()) {
            uiSound = listener->object().get<eng::AudioSource>();
            break;
        }
    if (!uiSound)
        if (eng::Camera* camera = eng::Camera::main()) uiSound = camera->object().get<eng::AudioSource>();
    ASSERT_NE(uiSound, nullptr) << "ui sound volume " << eng::ui::sound_volume();
    EXPECT_TRUE(uiSound->is_playing());
    EXPECT_FLOAT_EQ(uiSound->pitch, button->get<qs::StartSmartBomb>()->pitch);
    EXPECT_EQ(profile->GetEquippedWeaponAmmo(), ammoBefore);
    EXPECT_FALSE(mode->Active());
    EXPECT_FLOAT_EQ(sim.clock().time_scale(), 1);

    qs::SmartBombController::SmartBombRequested().remove(onRequested);
    qs::SmartBombController::SmartBombEnded().remove(onEnded);
    EXPECT_TRUE(sim.unclaimed_errors().empty()) << sim.unclaimed_errors().front();
}

}  // namespace
