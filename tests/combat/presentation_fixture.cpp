/*
 * Builds the in-memory project, assets and bodies that the presentation tests run on. make_sim
 * registers the types, describes the project as a map of JSON strings, loads the Arena scene and
 * steps once so that its pool manager has started. The template getters go through the content
 * bound to eng::Resources and give null when none is bound, so they belong after make_sim. The
 * remaining helpers make clips, cues and bodies directly in code and count the audio sources on an
 * object.
 */
#include "tests/combat/presentation_fixture.hpp"

#include "app/register_types.hpp"
#include "combat/character_body.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "goals/register.hpp"
#include "profile/register.hpp"

namespace presentation_test {

std::unique_ptr<eng::Sim> make_sim(std::map<std::string, std::string> extra) {
    combat_test::register_test_types();
    qs::register_profile_types();
    qs::register_goals_types();
    std::map<std::string, std::string> files{
        {"project.json", R"({"first_scene":"Empty","tags":["Enemy","Player","MainCamera"],"layers":["Default"]})"},
        {"templates/fx/Spark.json",
         R"({"name":"Spark","components":[{"type":"eng.ParticleSystem","fields":{"looping":false,"duration":1}}],
            "children":[{"name":"Embers","components":[{"type":"eng.ParticleSystem","fields":{"looping":false,"duration":1}}]}]})"},
        {"templates/fx/Trail.json", R"({"name":"Trail","components":[{"type":"eng.TrailRenderer"}]})"},
        {"templates/fx/Plain.json", R"({"name":"Plain","transform":{"euler":[0,90,0]}})"},
        {"scenes/Arena.json", R"({"roots":[{"name":"Pools","components":[{"type":"core.PoolManager","fields":{
            "PoolsSetup":[{"Prefab":{"$template":"fx/Spark"},"PreCacheCount":3}]}}]}]})"},
    };
    // Assigning by key lets a test replace a built-in file, such as its own scenes/Arena.json, as
    // well as add new ones; an insert would keep the built-in text.
    for (auto& [k, v] : extra) files[k] = v;
    auto sim = combat_test::make_sim(files);
    sim->load_scene_now("Arena");
    sim->step();  // the pools fill when they start
    return sim;
}

namespace {
const eng::Template* tmpl(const char* id) {
    const eng::Content* c = eng::Resources::bound();
    return c ? c->find_template(id) : nullptr;
}
}  // namespace

const eng::Template* spark() { return tmpl("fx/Spark"); }
const eng::Template* trail() { return tmpl("fx/Trail"); }
const eng::Template* plain() { return tmpl("fx/Plain"); }

eng::AudioClip* make_audio_clip(float length, const std::string& name) {
    auto* clip = eng::make_asset<eng::AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

qs::AudioCue* make_cue(std::initializer_list<float> clip_lengths, float volume) {
    auto* cue = eng::make_asset<qs::AudioCue>();
    int i = 0;
    // Names follow the list order from clip0, so with up to ten clips the last character alone
    // tells them apart, which the shuffle test relies on.
    for (float l : clip_lengths) cue->Clips.emplace_back(make_audio_clip(l, "clip" + std::to_string(i++)));
    cue->Volume = volume;
    return cue;
}

eng::AnimationClip* make_anim(const std::string& name, float length) {
    auto* clip = eng::make_asset<eng::AnimationClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

Body make_body(eng::World& world, const std::string& name, float x) {
    Body b;
    b.object = world.create_object(name);
    b.object->set_position({x, 0, 0});
    b.hand = world.create_object("Hand", b.object);
    // The position is relative to the body, so the hand sits one unit above the body's origin:
    // with x = 2 it is at (2, 1, 0).
    b.hand->set_local_position({0, 1, 0});
    b.hand_socket = eng::make_asset<qs::SocketType>();
    b.missing_socket = eng::make_asset<qs::SocketType>();
    auto* params = eng::make_asset<qs::CharacterSocketsParameters>();
    qs::SocketData hand;
    hand.socketType = b.hand_socket;
    hand.ChildName = "Hand";
    hand.LocationOffset = {0, 0.5f, 0};
    qs::SocketData missing;
    missing.socketType = b.missing_socket;
    // No child of this name is created here, so the socket type is known to the parameters but has
    // no node to resolve to.
    missing.ChildName = "Nowhere";
    params->Sockets = {hand, missing};
    // The sockets cache their nodes when created, so the parameters go in before the hooks run.
    b.object->set_active(false);
    b.object->add<qs::CharacterSockets>()->m_Parameters = params;
    b.effects = b.object->add<qs::CombatEffects>();
    b.object->set_active(true);
    return b;
}

int playing_sources(const eng::Object& o) {
    int n = 0;
    for (eng::Component* c : o.components())
        if (auto* s = dynamic_cast<eng::AudioSource*>(c); s && s->is_playing()) ++n;
    return n;
}

// Counts sources whether or not they play, but leaves out those already being destroyed, so a test
// can see a source go as soon as it is marked.
int source_count(const eng::Object& o) {
    int n = 0;
    for (eng::Component* c : o.components())
        if (dynamic_cast<eng::AudioSource*>(c) && !c->destroying()) ++n;
    return n;
}

}  // namespace presentation_test
