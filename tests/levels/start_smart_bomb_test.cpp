// The gun button: what it asks of the player's gun and the tutorial, in order, and what it tells
// the gameplay event bus. A stand-in for the gun answers readiness and records the start of
// weapon mode, so that these cases do not depend on the gun's own workings.
#include "levels/start_smart_bomb.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "combat/player_controller.hpp"
#include "core/event_distributor.hpp"
#include "core/singleton.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"

namespace {

struct RecordingGun : qs::StartSmartBomb::GunControls {
    struct Start {
        qs::WeaponSelectionMode* mode;
        const qs::SmartBombData* levelData;
        const qs::catalogue::WeaponStats* weaponStats;
    };
    bool ready = true;
    mutable std::vector<const qs::SmartBombController*> asked;
    mutable std::vector<Start> started;

    bool IsSmartBombReady(const qs::SmartBombController& controller) const override {
        asked.push_back(&controller);
        return ready;
    }
    void Trigger(qs::WeaponSelectionMode& mode, const qs::SmartBombData* levelData,
                 const qs::catalogue::WeaponStats& weaponStats) const override {
        started.push_back({&mode, levelData, &weaponStats});
    }
};

enum class Stage { None, Other, Weapon };

struct ButtonCase {
    const char* name;
    bool player = true;
    bool ready = true;
    bool tutorialManager = false;
    Stage stage = Stage::None;
    bool weaponMode = true;
    // What follows.
    bool clip = false;
    bool tutorialFired = false;
    bool started = false;
    // A second press, with the tutorial already fired: it leaves the flag set and goes as far
    // as the first press did.
    bool secondPress = false;
};

TEST(StartSmartBomb, TheGunButtonGoesAsFarAsThePlayersStateAllows) {
    const std::vector<ButtonCase> cases = {
        {.name = "no player", .player = false},
        {.name = "not ready", .ready = false, .tutorialManager = true, .clip = true},
        {.name = "another tutorial stage", .tutorialManager = true, .stage = Stage::Other},
        {.name = "the weapon tutorial's stage",
         .tutorialManager = true,
         .stage = Stage::Weapon,
         .tutorialFired = true,
         .started = true},
        {.name = "no weapon mode", .tutorialManager = true, .weaponMode = false, .tutorialFired = true},
        {.name = "no tutorial manager", .started = true},
        {.name = "ready, first press and a second",
         .tutorialManager = true,
         .tutorialFired = true,
         .started = true,
         .secondPress = true},
    };
    register_game_types();
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sim sim;
        eng::World& w = sim.world();
        w.create_object("SingletonBehaviourManager")->add<qs::SingletonBehaviourManager>();
        w.create_object("Ears")->add<eng::AudioListener>();
        std::vector<qs::GameplayEventPtr> events;
        qs::EventDistributor::Instance()->RegisterDelegate(
            qs::EventDistributor::OnEventRecieveDel([&](qs::GameplayEventPtr e) { events.push_back(e); }));

        RecordingGun gun;
        gun.ready = c.ready;
        qs::StartSmartBomb::SetGunControls(&gun);

        eng::Object* player = nullptr;
        qs::WeaponSelectionMode* mode = nullptr;
        if (c.player) {
            player = w.create_object("Player");
            player->add<qs::PlayerController>();  // a stand-in: no fighter's body
            // The smart bomb made on the player gets itself a combat controller, which says once
            // that this bare world ships no input categories.
            sim.expect_error("resource \"InputCategory\" is missing");
            if (c.weaponMode) mode = player->add<qs::WeaponSelectionMode>();
        }
        qs::TutorialManager* tutorial = nullptr;
        if (c.tutorialManager) {
            tutorial = w.create_object("Tutorial")->add<qs::TutorialManager>();
            if (c.stage != Stage::None) {
                // A weapon lesson's first step is the gun mode starting.
                auto* step = eng::make_asset<qs::TutorialSuccessEvent>();
                step->eventType =
                    c.stage == Stage::Weapon ? qs::GameplayEvent::Type::GunModeStarted : qs::GameplayEvent::Type::Tap;
                auto* lesson = eng::make_asset<qs::TutorialStage>();
                lesson->successEvents = {step};
                lesson->StartTutorialStage();
                tutorial->activeTutorialStage = lesson;
            }
        }

        eng::Object* button = w.create_object("Button_Gun");
        auto* start = button->add<qs::StartSmartBomb>();
        auto* clip = eng::make_asset<eng::AudioClip>();
        clip->length = 0.5f;
        start->notReadyAudioClip = clip;
        start->volume = 0.5f;
        start->pitch = 1.25f;
        sim.step();

        w.send_message(button, "OnClick");
        sim.step();

        // The controller is made on the player when it has none; without a player nothing is asked.
        qs::SmartBombController* bomb = player ? player->get<qs::SmartBombController>() : nullptr;
        EXPECT_EQ(bomb != nullptr, c.player);
        EXPECT_EQ(gun.asked, c.player ? std::vector<const qs::SmartBombController*>{bomb}
                                      : std::vector<const qs::SmartBombController*>{});

        eng::AudioSource* played = w.find("Ears")->get<eng::AudioSource>();
        EXPECT_EQ(played != nullptr, c.clip);
        if (c.clip && played) {
            // A one-shot of the listener's source, at the button's pitch.
            EXPECT_TRUE(played->is_playing());
            EXPECT_FLOAT_EQ(played->pitch, 1.25f);
        }

        if (tutorial) {
            EXPECT_EQ(tutorial->weaponModeTutorialFired, c.tutorialFired);
        }

        ASSERT_EQ(gun.started.size(), c.started ? 1u : 0u);
        ASSERT_EQ(events.size(), c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(gun.started[0].mode, mode);
            EXPECT_EQ(gun.started[0].levelData, bomb->CurrentSmartbombData());
            EXPECT_EQ(gun.started[0].weaponStats, &bomb->CurrentWeaponStats());
            EXPECT_EQ(events[0]->type, qs::GameplayEvent::Type::GunModeStarted);
            EXPECT_FALSE(events[0]->additionalInfo.has_value());
            EXPECT_EQ(events[0]->secondarySuccesses, 0);
        }

        if (c.secondPress) {
            ASSERT_NE(tutorial, nullptr);
            w.send_message(button, "OnClick");
            sim.step();
            EXPECT_TRUE(tutorial->weaponModeTutorialFired);
            EXPECT_EQ(gun.asked, (std::vector<const qs::SmartBombController*>{bomb, bomb}));
            ASSERT_EQ(gun.started.size(), 2u);
            EXPECT_EQ(gun.started[1].mode, mode);
            ASSERT_EQ(events.size(), 2u);
            EXPECT_EQ(events[1]->type, qs::GameplayEvent::Type::GunModeStarted);
        }
    }
}

}  // namespace
