#pragma once
// Fighters as shown and heard: the combat fixture's content plus effect templates (a pooled
// spark with particles, a trail), a camera tag and a pool manager that pre-caches the spark.
#include <map>
#include <memory>
#include <string>

#include "combat/combat_effects.hpp"
#include "levels/audio_cue.hpp"
#include "tests/combat/combat_fixture.hpp"

namespace presentation_test {

using combat_test::kFrame;

std::unique_ptr<eng::Sim> make_sim(std::map<std::string, std::string> extra = {});

const eng::Template* spark();  // a particle effect with a child system
const eng::Template* trail();  // leaves a trail
const eng::Template* plain();  // no particles, rotated 90 degrees about y

eng::AudioClip* make_audio_clip(float length, const std::string& name = "clip");
qs::AudioCue* make_cue(std::initializer_list<float> clip_lengths, float volume = 1);
eng::AnimationClip* make_anim(const std::string& name, float length);

// A fighter with sockets: "hand" at its child "Hand" (offset (0, 0.5, 0)), and a "missing"
// socket whose child does not exist.
struct Body {
    eng::Object* object = nullptr;
    eng::Object* hand = nullptr;
    qs::SocketType* hand_socket = nullptr;
    qs::SocketType* missing_socket = nullptr;
    qs::CombatEffects* effects = nullptr;
};
Body make_body(eng::World& world, const std::string& name, float x = 0);

// Sources of the object that are playing.
int playing_sources(const eng::Object& o);
int source_count(const eng::Object& o);

}  // namespace presentation_test
