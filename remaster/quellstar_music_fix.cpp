/*
 * Keeps the music panel's audio sources flat and starts level music that has not begun by itself.
 * Every update makes the sources 2D; then, timed from the last change of scene name, it logs a
 * report, checks the music once and logs a second report, so the log shows the state on both sides
 * of the check. The panel and the audio manager are looked up afresh at each use, so no pointer
 * outlives a scene change.
 */
#include "remaster/quellstar_music_fix.hpp"

#include <cmath>

#include "combat/singleton_lookup.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_manager.hpp"

namespace qs {
namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The music kind's registered name, or its number when the table has none.
std::string MusicKindName(AudioManager::MusicClip kind) {
    if (const eng::TypeInfo* t = eng::type_of<AudioManager::MusicClip>())
        for (const auto& [name, value] : t->enum_values)
            if (value == int64_t(kind)) return name;
    return fmt::format("{}", int(kind));
}

// Visits the audio sources on the panel's own object, disabled ones included; sources on child
// objects are not reached.
template <class F>
void ForEachSource(MusicPanel& panel, F&& f) {
    for (eng::Component* c : panel.object().components())
        if (auto* s = dynamic_cast<eng::AudioSource*>(c); s && !s->destroying()) f(*s);
}

// Only listeners on active objects count, so the report shows when a scene has none or more than
// one.
int CountListeners(const eng::World& w) {
    const eng::TypeInfo* t = eng::type_of<eng::AudioListener>();
    if (!t) return 0;
    int n = 0;
    for (eng::Component* c : w.live_of(*t))
        if (!c->destroying() && c->object().active_in_hierarchy()) ++n;
    return n;
}

}  // namespace

// "Floor" may stand anywhere in the name, while the other words must begin it: "BossFloor" is a
// level, "OldTower" is not. Case matters.
bool QuellstarMusicFix::IsLevel(std::string_view s) {
    return s.find("Floor") != std::string_view::npos || s.starts_with("Tower") || s.starts_with("Street") ||
           s.starts_with("Endless");
}

// Gives null when there is no engine, no registered type or no panel that is staying, so callers
// test the result. A panel whose object is being destroyed is passed over, because a new scene's
// panel may be live beside it.
MusicPanel* QuellstarMusicFix::FirstPanel() {
    eng::Engine* e = eng::Engine::current_or_null();
    const eng::TypeInfo* t = eng::type_of<MusicPanel>();
    if (!e || !t) return nullptr;
    for (eng::Component* c : e->world().live_of(*t))
        if (!c->destroying() && !c->object().destroying()) return static_cast<MusicPanel*>(c);
    return nullptr;
}

void QuellstarMusicFix::Make2D() {
    MusicPanel* panel = FirstPanel();
    if (!panel) return;
    ForEachSource(*panel, [](eng::AudioSource& s) {
        // This runs on every update, so the test keeps the log to one line for each time a source
        // is found 3D.
        if (s.spatial_blend != 0) {
            eng::Log::info(fmt::format("[QS-AUDIO] music source was 3D (blend {}), made 2D", s.spatial_blend));
            s.spatial_blend = 0;
        }
        if (s.doppler_level != 0) s.doppler_level = 0;
    });
}

bool QuellstarMusicFix::MusicPlaying() {
    MusicPanel* panel = FirstPanel();
    if (!panel) return false;
    bool playing = false;
    ForEachSource(*panel, [&](eng::AudioSource& s) {
        // A source playing at volume 0.01 or less counts as silent, so music that has been faded
        // out does not stop Ensure from starting it.
        if (s.enabled() && s.is_playing() && s.clip.get() && s.volume > 0.01f) playing = true;
    });
    return playing;
}

// Starts the normal gameplay music only if nothing can be heard from the panel. Asking first
// matters: a level may already be playing another piece, which PlayMusic would be asked to
// replace.
void QuellstarMusicFix::Ensure() {
    AudioManager* manager = ExistingInstance<AudioManager>();
    if (!manager) {
        eng::Log::info("[QS-AUDIO] no AudioManager in this level");
        return;
    }
    if (MusicPlaying()) {
        eng::Log::info("[QS-AUDIO] level music already playing");
        return;
    }
    eng::Log::info("[QS-AUDIO] level music was NOT playing, starting it");
    manager->PlayMusic(AudioManager::MusicClip::GamePlayNormal);
}

// Logs from the general to the particular and stops at the first thing that is absent: without an
// AudioManager there are no pieces to list, and without a panel no sources.
void QuellstarMusicFix::Report(std::string_view tag) {
    eng::Engine& e = eng::Engine::current();
    const eng::Quality& quality = eng::platform().quality;
    std::string line =
        fmt::format("[QS-AUDIO] {} scene={} quality={}/{} listenerVol={} paused={} listeners={}", tag,
                    e.world().active_scene(), quality.level(), quality.count(), eng::AudioListener::volume(),
                    TrueFalse(eng::AudioListener::paused()), CountListeners(e.world()));
    AudioManager* manager = ExistingInstance<AudioManager>();
    if (!manager) {
        eng::Log::info(line + " AudioManager=NONE");
        return;
    }
    eng::Log::info(fmt::format("{} Music={} SFX={} playDel={}", line, TrueFalse(manager->Music),
                               TrueFalse(manager->SFX), TrueFalse(bool(manager->playDel))));
    for (const AudioManager::MusicPiece& piece : manager->musicPieces) {
        std::string out = fmt::format("[QS-AUDIO] piece {}: ", MusicKindName(piece.clipType));
        for (const std::string& clipName : piece.clipNames) {
            // Each clip is looked up by name, so a misspelt or absent one shows as NOT FOUND.
            // Lengths are rounded to whole seconds: 93.6 is logged as 94.
            const eng::AudioClip* clip = eng::Resources::load<eng::AudioClip>(clipName);
            if (clip)
                out += fmt::format("{}=ok({}s)  ", clipName, std::lround(clip->length));
            else
                out += clipName + "=NOT FOUND  ";
        }
        eng::Log::info(out);
    }
    MusicPanel* panel = FirstPanel();
    if (!panel) {
        eng::Log::info("[QS-AUDIO] MusicPanel=NONE");
        return;
    }
    ForEachSource(*panel, [](eng::AudioSource& s) {
        const eng::AudioClip* clip = s.clip.get();
        eng::Log::info(fmt::format("[QS-AUDIO] source enabled={} playing={} clip={} vol={} mute={} loop={}",
                                   TrueFalse(s.enabled()), TrueFalse(s.is_playing()), clip ? clip->name : "none",
                                   s.volume, TrueFalse(s.mute), TrueFalse(s.loop)));
    });
}

void QuellstarMusicFix::on_update() {
    eng::World& w = world();
    const float now = w.engine().clock().unscaled_time();
    // A new scene name restarts the clock and clears all three marks together, so each scene gets
    // its own reports and its own check.
    if (w.active_scene() != scene) {
        scene = w.active_scene();
        t0 = now;
        tried = logged1 = logged2 = false;
    }
    Make2D();
    const float elapsed = now - t0;
    // The three steps are separate tests rather than a chain, so after one long frame several can
    // run in the same update, still in this order.
    if (elapsed > FirstReportAfter && !logged1) {
        logged1 = true;
        Report("t3");
    }
    if (elapsed > EnsureAfter && !tried) {
        // Marked before the scene is tested, so a menu is also looked at once and not again on
        // every later frame.
        tried = true;
        if (IsLevel(scene)) Ensure();
    }
    if (elapsed > SecondReportAfter && !logged2) {
        logged2 = true;
        Report("t10");
    }
}

}  // namespace qs
