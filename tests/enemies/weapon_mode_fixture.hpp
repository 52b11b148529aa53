#pragma once
// The gun's tagging mode in the controller arena: a slow-motion clock, a main camera at
// (0, 1, -10) looking along +z, the touch dispatcher, an audio listener, the audio manager (its
// music volume recorded), a level manager and a profile; the player carries the mode, its input
// and a smart bomb. Enemies get a skinned body two units tall, so taps and the on-screen count
// see them. "Barrel" is a Grunt whose analytics type lies past the five the tutorial reports.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/records.hpp"
#include "enemies/weapon_mode_input.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/audio/audio.hpp"
#include "engine/render/camera.hpp"
#include "levels/audio_manager.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace weapon_mode_test {

using Mode = qs::WeaponSelectionMode;
using End = Mode::WeaponModeExpireState;
using EnemyRefs = qs::WeaponModeInput::EnemyList;

struct ModeArena {
    ModeArena();

    // An enemy at x, in front of the camera; `bodySize` 0 gives its skin bounds of no size.
    qs::EnemyController* Enemy(float x, const std::string& templ = "Grunt", float z = 0, float bodySize = 1);
    // Where the camera sees the middle of the enemy's body.
    eng::Vec2 ScreenPoint(const qs::EnemyController* enemy) const;
    // Lets the enemies start and register, then holds the coordinator's turns.
    void Settle();
    void Step(int frames = 1) { arena.Step(frames); }
    // Frames until the condition holds or the real seconds pass; whether it held.
    bool StepUntil(const std::function<bool()>& done, double realSeconds);

    void Trigger(qs::catalogue::WeaponStats stats);
    // One tap's candidates, as the input hands them over.
    void Pick(std::vector<qs::EnemyController*> enemies);

    // One-shot and looping sources on the listener's object now playing this clip.
    int Playing(const eng::AudioClip* clip) const;
    float GameTime() const { return arena.sim->clock().time(); }
    float RealTime() const { return arena.sim->clock().real_time_since_startup(); }
    float TimeScale() const { return arena.sim->clock().time_scale(); }

    controller_test::Arena arena;
    eng::Camera* camera = nullptr;
    eng::Object* ears = nullptr;
    qs::AudioManager* audio = nullptr;
    qs::LevelManager* level = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
    qs::WeaponModeInput* input = nullptr;
    Mode* mode = nullptr;
    float music = 1;  // the last music volume the audio manager asked for
    eng::AudioClip* startClip = nullptr;
    eng::AudioClip* loopClip = nullptr;
    eng::AudioClip* stopClip = nullptr;
    eng::AudioClip* initialClip = nullptr;
    eng::AudioClip* subsequentClip = nullptr;
    eng::AudioClip* lethalClip = nullptr;
    eng::AudioClip* failedClip = nullptr;
};

// What a use's end reported, and in which order.
struct EndRecord {
    std::vector<std::string> order;
    int targets = -1, shots = -1, kills = -1, invalid = -1;
    float taken = -1;
    End state = End::Timeout;
    float endedAtGame = -1, endedAtReal = -1;
    bool activeInExpired = false;
    std::vector<qs::SmartBombController::TargetHitData> handedOver;

    void Listen(ModeArena& m);
};

}  // namespace weapon_mode_test
