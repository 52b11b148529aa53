// The player's health bar (bands, flashes, the low-health warning and the saved health it shows
// without a player) and a boss's bar in the HUD.
#include "hud/hud_health_bar.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/audio_manager.hpp"
#include "levels/level_manager.hpp"
#include "profile/player_save_data.hpp"

namespace {

// The four colours all differ, so a swapped band or a swapped front and back cannot pass
// unnoticed.
constexpr eng::Color kLowFront{1, 0, 0, 1}, kLowBack{0.5f, 0, 0, 1};
constexpr eng::Color kHighFront{0, 1, 0, 1}, kHighBack{0, 0.5f, 0, 1};

// A HUD panel, a player's bar with bands [0,30] and [30,100], threshold 25 and a 3 s warning whose
// volume falls from 1 to 0, and the listener the warning sounds on. The player comes when asked.
struct HealthBarArena {
    // Builds the arena from in-memory content: engine and scene first, then the listener, the
    // parameters and the bar. No step runs between adding the bar and filling its fields, so its
    // first frame finds them all set.
    HealthBarArena() {
        register_game_types();
        eng::SimOptions options;
        options.files = {
            {"project.json", R"({"first_scene":"Hud","tags":["Player"],"layers":["Default"]})"},
            {"resources/SingletonBehaviourManager.json",
             R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
            {"templates/Flash.json", R"({"name":"Flash"})"},
            {"templates/Bar.json", R"({"name":"Bar","transform":{"pos":[0,50,0],"scale":[2,2,2]},"children":[
                {"name":"Back","children":[{"name":"FilledSprite_FILL","components":[{"type":"ui.Sprite"}]}]},
                {"name":"FilledSprite_DELTA","components":[{"type":"ui.Sprite"}]}]})"},
            {"templates/BareBar.json", R"({"name":"BareBar","active":false})"},
            {"scenes/Hud.json", R"({"roots":[{"name":"UI Root","children":[
                {"name":"Panel_HUD_PlayerInformation","transform":{"scale":[0.5,0.5,0.5]}}]}]})"}};
        sim = std::make_unique<eng::Sim>(options);
        sim->start();
        EXPECT_TRUE(sim->load_scene_now("Hud"));
        eng::World& world = sim->world();
        ears = world.create_object("Ears");
        ears->add<eng::AudioListener>();

        clip = eng::make_asset<eng::AudioClip>();
        // Much shorter than the three-second warning, so the source has to loop to last that long.
        clip->length = 0.5f;
        parameters = eng::make_asset<qs::HUDHealthBarParameters>();
        parameters->Stages = {{kLowFront, kLowBack, 0, 30}, {kHighFront, kHighBack, 30, 100}};
        parameters->HealthValueToPlayAudio = 25;
        parameters->LowHealthAudio = clip;
        // The curve runs from volume 1 at time 0 to volume 0 at time 1. Its time is the fraction
        // of LowHealthFadeTime that has passed, so 1.5 of 3 seconds gives 0.5.
        parameters->LowHealthVolumeFade = eng::AnimationCurve::linear(0, 1, 1, 0);
        parameters->LowHealthFadeTime = 3;

        eng::Object* root = world.create_object("HealthBar");
        eng::Object* front = world.create_object("Front", root);
        eng::Object* back = world.create_object("Back", root);
        point = world.create_object("FlashPoint", root);
        // An offset and a tilt of its own let the tests tell a flash placed at this point from one
        // left at the origin.
        point->set_position({5, 6, 0});
        point->set_euler({0, 0, 30});
        bar = root->add<qs::HUDHealthBar>();
        bar->m_Parameters = parameters;
        bar->m_HealthForeground = eng::Ref<eng::ui::Sprite>(front->add<eng::ui::Sprite>());
        bar->m_HealthBackground = eng::Ref<eng::ui::Sprite>(back->add<eng::ui::Sprite>());
        bar->m_TakeDamageFlashPrefab = eng::TemplateRef(sim->content()->find_template("Flash"));
        bar->m_TakeDamageFlashAttachmentPoint = eng::Ref<eng::Object>(point);
    }

    // A stand-in player (no combat body) with 100 of 100 health, announced at its start.
    qs::CombatHealth* SpawnPlayer() {
        eng::Object* player = sim->world().create_object("Player");
        qs::CombatHealth* health = player->add<qs::CombatHealth>();
        // Health comes before the controller, so it is already full when the step below announces
        // the player.
        health->LoadHealth(100, 100);
        player->add<qs::PlayerController>();
        sim->step();
        return health;
    }
    eng::ui::Sprite& Front() const { return *bar->m_HealthForeground; }
    eng::ui::Sprite& Back() const { return *bar->m_HealthBackground; }
    // Null whenever no warning plays: before the first one, after it has stopped, and while sound
    // effects are off.
    eng::AudioSource* Warning() const { return bar->lowHealthLoopSource.get(); }
    float RealNow() const { return sim->clock().real_time_since_startup(); }

    // Owns the world in which ears, point and bar live, so those plain pointers are good only
    // while the simulation and their objects exist.
    std::unique_ptr<eng::Sim> sim;
    eng::Object* ears = nullptr;
    eng::Object* point = nullptr;
    eng::AudioClip* clip = nullptr;
    qs::HUDHealthBarParameters* parameters = nullptr;
    qs::HUDHealthBar* bar = nullptr;
};

// One player goes through all the rows, so each row starts from the health the row before left
// behind. A start needs a change from above 25 to 25 or less, with some health remaining.
TEST(HudHealthBar, TheWarningStartsOnlyWhenAHitCrossesTheThresholdFromAbove) {
    HealthBarArena a;
    qs::CombatHealth* health = a.SpawnPlayer();
    struct Row {
        float to;
        bool playing;
        bool fresh;  // a new warning started by this change
    };
    // 40 to 20 crosses the threshold and starts the warning, and 10 keeps it running. Rising to 25
    // stops it, and 25 to 20 stays silent because 25 is not above the threshold. 30 to 0 crosses
    // it but leaves no health, so nothing plays. After 100, the drop to 20 starts a new warning,
    // which 0 ends.
    const Row rows[] = {
        {40, false, false}, {20, true, true},  {10, true, false},   {25, false, false}, {20, false, false},
        {30, false, false}, {0, false, false}, {100, false, false}, {20, true, true},   {0, false, false},
    };
    float from = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(row.to));
        const eng::AudioSource* before = a.Warning();
        const float startedBefore = a.bar->LowHealthStartedTime;
        // Moves the real clock on between changes. Without it a wrongly restarted warning would
        // carry the same start time and the comparison below would miss it.
        a.sim->step();
        health->SetCurrentHealth(row.to);
        EXPECT_EQ(a.Warning() != nullptr, row.playing);
        if (row.fresh) {
            ASSERT_NE(a.Warning(), nullptr);
            EXPECT_NE(a.Warning(), before);
            EXPECT_EQ(&a.Warning()->object(), a.ears);
            EXPECT_TRUE(a.Warning()->loop);
            EXPECT_EQ(a.Warning()->clip.get(), a.clip);
            EXPECT_EQ(a.bar->LowHealthStartedTime, a.RealNow());
        } else if (row.playing) {
            EXPECT_EQ(a.Warning(), before) << "the warning restarted";
            EXPECT_EQ(a.bar->LowHealthStartedTime, startedBefore);
        }
        EXPECT_FLOAT_EQ(a.Front().fill_amount(), row.to / 100);
        from = row.to;
    }
    // The source is looked for one step later, which gives its removal time to take effect.
    a.sim->step();
    EXPECT_EQ(a.ears->get<eng::AudioSource>(), nullptr) << "a stopped warning leaves its source behind";
}

// The fade is computed afresh from the start time on each frame, so a volume set in between lasts
// only until the next step.
TEST(HudHealthBar, TheWarningFadesOverRealTimeAndDisablingMutesIt) {
    HealthBarArena a;
    qs::CombatHealth* health = a.SpawnPlayer();
    // Game time stands still from here on, so the fade can advance only if it reads the real
    // clock.
    a.sim->clock().set_time_scale(0);
    health->SetCurrentHealth(20);
    ASSERT_NE(a.Warning(), nullptr);
    a.sim->steps(96);  // 1.5 real seconds
    EXPECT_NEAR(a.Warning()->volume, 0.5f, 1e-4f);

    // Switching the bar off or on sets the volume at once, without a step: 0 when disabled, full
    // when enabled. The warning itself goes on, and its start time is kept.
    a.bar->set_enabled(false);
    EXPECT_EQ(a.Warning()->volume, 0);
    a.bar->set_enabled(true);
    EXPECT_EQ(a.Warning()->volume, 1);
    a.sim->step();
    // This is step 97. One step is 1/64 second, which is 1/192 of the three-second fade, so the
    // volume lies that much below the 0.5 measured at step 96.
    EXPECT_NEAR(a.Warning()->volume, 0.5f - 1.0f / 192, 1e-4f) << "the next frame's fade takes over";

    // 96, 1 and 95 steps make 192, exactly three seconds. The warning ends by time alone, although
    // health is still 20.
    a.sim->steps(95);  // 3 real seconds in, health still low
    EXPECT_EQ(a.Warning(), nullptr);
    // 20 to 15 stays below the threshold, so it is no new crossing and a warning that has run out
    // remains silent.
    health->SetCurrentHealth(15);
    EXPECT_EQ(a.Warning(), nullptr) << "restarted without rising above the threshold";

    // With sound effects off nothing sounds, but the start is still kept.
    ASSERT_NE(qs::AudioManager::Instance(), nullptr);
    qs::AudioManager::Instance()->SFX = false;
    // Going up to 50 makes the next drop a crossing again. The start time checked below then shows
    // that the crossing was noticed even though no source was made.
    health->SetCurrentHealth(50);
    a.sim->step();
    health->SetCurrentHealth(20);
    EXPECT_EQ(a.Warning(), nullptr);
    EXPECT_EQ(a.bar->LowHealthStartedTime, a.RealNow());
    a.sim->step();
    EXPECT_EQ(a.ears->get<eng::AudioSource>(), nullptr);
}

// Three things besides health and time end a warning: the level being cleared, the level being
// quit and the bar being destroyed.
TEST(HudHealthBar, TheEndOfTheLevelAndTheBarsDestructionStopTheWarning) {
    HealthBarArena a;
    qs::CombatHealth* health = a.SpawnPlayer();
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "cleared");
        // Health rises to full first because only a drop from above the threshold starts a
        // warning. In the second round it would otherwise stay at 20 and there would be nothing to
        // stop.
        health->SetCurrentHealth(100);
        health->SetCurrentHealth(20);
        ASSERT_NE(a.Warning(), nullptr);
        (quit ? level->LevelQuit : level->LevelCleared).raise();
        EXPECT_EQ(a.Warning(), nullptr);
    }
    health->SetCurrentHealth(100);
    health->SetCurrentHealth(20);
    // Kept in a local variable because the bar, through which the arena reads it, is about to be
    // destroyed.
    eng::AudioSource* warning = a.Warning();
    ASSERT_NE(warning, nullptr);
    // The source sits on the listener's object and not on the bar's, so it does not disappear with
    // the bar. The bar has to stop it as it goes. The check comes before any further step.
    a.sim->world().destroy_now(&a.bar->object());
    EXPECT_FALSE(warning->is_playing());
}

// The first half sets the bar directly, without a player. The second half goes through real
// damage, since that is what makes the flashes.
TEST(HudHealthBar, BandsColourTheBarAndEveryHitFlashesUnderTheAttachmentPoint) {
    HealthBarArena a;
    struct Row {
        float factor;
        eng::Color front, back;
    };
    // At exactly 30 % the first band wins; 150 % is in no band and keeps the colours it had.
    const Row rows[] = {{0.8f, kHighFront, kHighBack},
                        {0.3f, kLowFront, kLowBack},
                        {0.31f, kHighFront, kHighBack},
                        {1.5f, kHighFront, kHighBack},
                        {0.1f, kLowFront, kLowBack}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.factor);
        // The argument is a fraction while the bands are in percent: 0.31 is compared as 31 and
        // falls into the band from 30 to 100.
        a.bar->SetPlayerHealth(row.factor);
        EXPECT_EQ(a.Front().color(), row.front);
        EXPECT_EQ(a.Back().color(), row.back);
    }

    qs::CombatHealth* health = a.SpawnPlayer();
    EXPECT_FLOAT_EQ(a.Front().fill_amount(), 1) << "drawn when the player is announced";
    health->TakeDamage(10);
    health->TakeDamage(10);
    // Exactly two, one per hit. Neither the direct calls above nor the player's announcement may
    // leave a flash behind.
    ASSERT_EQ(a.point->children().size(), 2u);
    for (eng::Object* flash : a.point->children()) {
        EXPECT_EQ(flash->name(), "Flash(Clone)");
        // Position and rotation are compared in the world, so each flash must take on the point's
        // offset and its 30 degree tilt.
        EXPECT_NEAR(eng::distance(flash->position(), a.point->position()), 0, 1e-4f);
        EXPECT_NEAR(flash->euler().z, 30, 1e-3f);
    }
}

// The saved health drives the bar at once, with no step between the change and the check: 20 of 80
// draws 0.25, and 40 of 80 draws 0.5.
TEST(HudHealthBar, WithoutAPlayerTheBarFollowsTheSavedHealthAndIgnoresItOnceOneExists) {
    HealthBarArena a;
    qs::PlayerSaveData* saved = qs::SaveData::GetPlayerSaveData();
    ASSERT_NE(saved, nullptr);
    saved->MaxHealth = 80;
    saved->SetCurrentHealth(20);
    EXPECT_FLOAT_EQ(a.Front().fill_amount(), 0.25f);
    saved->AddHealth(20);
    EXPECT_FLOAT_EQ(a.Front().fill_amount(), 0.5f);

    qs::CombatHealth* health = a.SpawnPlayer();
    health->SetCurrentHealth(90);
    // 10 of 80 would draw 0.125 if the bar still followed the save. It has to stay at the living
    // player's 90 of 100.
    saved->SetCurrentHealth(10);
    EXPECT_FLOAT_EQ(a.Front().fill_amount(), 0.9f);
}

// ---- a boss's bar

struct BossSetup {
    const char* name;
    const char* bar;  // the template, or null
    // False removes the HUD panel before the boss is made, so the bar finds nothing to join.
    bool panel = true;
    // False leaves the boss without a health component, so nothing can ever lower its bar.
    bool health = true;
};

// Everything the setup asks for is in place before the one step in which the boss builds its bar.
// The panel has to go first and the template has to be set by then. The returned component's
// barObject, barFill, barDelta and myHealth may each be null, depending on the setup.
qs::HUDBossHealthBar* MakeBoss(HealthBarArena& a, const BossSetup& setup) {
    if (!setup.panel) a.sim->world().destroy_now(a.sim->world().find("Panel_HUD_PlayerInformation"));
    eng::Object* boss = a.sim->world().create_object(setup.name);
    if (setup.health) boss->add<qs::CombatHealth>()->LoadHealth(100, 100);
    auto* bar = boss->add<qs::HUDBossHealthBar>();
    if (setup.bar) bar->bossBar = eng::TemplateRef(a.sim->content()->find_template(setup.bar));
    a.sim->step();
    return bar;
}

// The fill moves within the hit itself. The delta waits about 0.4 seconds, and each new hit starts
// that wait again.
TEST(HudBossHealthBar, TheFillDropsAtEachHitAndTheDeltaOnceAfterTheLastAndDeathRemovesTheBar) {
    HealthBarArena a;
    qs::HUDBossHealthBar* boss = MakeBoss(a, {"Brute", "Bar"});
    eng::Object* bar = boss->barObject.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), a.sim->world().find("Panel_HUD_PlayerInformation"));
    // The template's own scale is 2 and the panel's is 0.5. A local scale of 1 is therefore set on
    // purpose and not carried over from either.
    EXPECT_EQ(bar->local_scale(), (eng::Vec3{1, 1, 1}));
    // The template's position is kept in world space. Taken as a local position under the panel's
    // scale of 0.5, a y of 50 would end up at 25.
    EXPECT_NEAR(bar->position().y, 50, 1e-4f) << "placed where the template stands";
    eng::ui::Sprite* fill = boss->barFill.get();
    eng::ui::Sprite* delta = boss->barDelta.get();
    ASSERT_NE(fill, nullptr) << "a fill nested below the bar's first child";
    ASSERT_NE(delta, nullptr);

    qs::CombatHealth* health = boss->myHealth.get();
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        // Clears the mark left by earlier changes, so that the check below sees only what this hit
        // did.
        fill->clear_changed();
        health->TakeDamage(10);
        EXPECT_FLOAT_EQ(fill->fill_amount(), 1 - 0.1f * float(hit)) << "the fill shows the hit it took";
        EXPECT_TRUE(fill->is_changed());
        // By the end of the second round the first hit is 26 steps old, which is long enough for
        // the delta to drop. That it still reads 1 shows that the second hit restarted the wait.
        a.sim->steps(13);  // about 0.2 s
        EXPECT_FLOAT_EQ(delta->fill_amount(), 1);
    }
    a.sim->steps(12);  // 0.39 s after the last hit
    EXPECT_FLOAT_EQ(delta->fill_amount(), 1);
    // The 26th step after the last hit, about 0.41 seconds. The delta goes from 1 to 0.7 in one
    // move and covers all three hits together.
    a.sim->step();
    EXPECT_FLOAT_EQ(delta->fill_amount(), 0.7f);

    health->Kill();
    EXPECT_EQ(boss->barObject.get(), nullptr) << "the bar outlived its boss's death";
}

// Each setup lacks one part: the panel, the sprites inside the bar, the boss's health or the
// template. Whatever remains must still work, and each run has an arena of its own because the
// panel may be destroyed.
TEST(HudBossHealthBar, MissingPartsSkipTheirStepsAndTheBarGoesWithItsBoss) {
    const BossSetup setups[] = {
        {"NoPanel", "Bar", false, true},
        {"NoParts", "BareBar", true, true},
        {"NoHealth", "Bar", true, false},
        {"NoTemplate", nullptr, true, true},
    };
    for (const BossSetup& setup : setups) {
        SCOPED_TRACE(setup.name);
        HealthBarArena arena;
        qs::HUDBossHealthBar* boss = MakeBoss(arena, setup);
        eng::Object* bar = boss->barObject.get();
        EXPECT_EQ(bar != nullptr, setup.bar != nullptr);
        if (bar) {
            EXPECT_TRUE(bar->active_in_hierarchy()) << "an inactive template is switched on";
            // Without the panel the bar is still made, but stands at the top of the world with no
            // parent.
            EXPECT_EQ(bar->parent() == nullptr, !setup.panel);
        }
        if (qs::CombatHealth* health = boss->myHealth.get()) health->TakeDamage(30);
        // 32 steps are half a second, past the delta's wait, so both sprites can be held to the
        // same value.
        arena.sim->steps(32);
        for (eng::ui::Sprite* part : {boss->barFill.get(), boss->barDelta.get()}) {
            // The bare bar and the boss without a template have neither sprite, so there is
            // nothing to compare for them.
            if (part) {
                EXPECT_FLOAT_EQ(part->fill_amount(), setup.health ? 0.7f : 1);
            }
        }

        // The reference is taken before the boss is destroyed, because afterwards its barObject
        // can no longer be read. It turns null once the bar itself is gone. Without a template it
        // is null from the start.
        eng::Ref<eng::Object> kept(bar);
        arena.sim->world().destroy_now(&boss->object());
        arena.sim->step();
        EXPECT_EQ(kept.get(), nullptr);
    }
}

}  // namespace
