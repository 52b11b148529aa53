/*
 * Plays a movie the first time the story panel is tapped and keeps the music off meanwhile. A
 * mouse release becomes a ray from the UI camera, and a hit under the panel sets a saved
 * preference that bars later runs, then calls PlayIntro. That turns the music off and starts a
 * wait with a deadline. RestoreMusic ends the wait when focus returns, the deadline passes or the
 * movie fails to start.
 */
#include "remaster/quellstar_intro_movie.hpp"

#include <exception>
#include <stdexcept>
#include <string>

#include "combat/singleton_lookup.hpp"
#include "core/play_fullscreen_movie.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_manager.hpp"
#include "remaster/quellstar_remaster.hpp"

namespace qs {

namespace {
constexpr float kUiCameraSearchInterval = 1;  // seconds, while the UI camera is missing
constexpr float kRayLength = 10000;
constexpr double kMusicTimeout = 60;  // real seconds
// Focus that comes back sooner than this after the start is the movie's own hand-over.
constexpr double kFocusGrace = 2;
}  // namespace

bool QuellstarIntroMovie::UnderStory(const eng::Object& t) { return QuellstarRemaster::IsUnder(t, StoryPanelName); }

eng::Camera* QuellstarIntroMovie::FindUiCamera() {
    if (auto* cam = static_cast<eng::Camera*>(uiCam.get()); cam && cam->is_active_and_enabled()) return cam;
    const float now = eng::Engine::current().clock().unscaled_time();
    // A tap within a second of a failed search gets no camera and is dropped. The preference is
    // not yet set then, so a later tap can still play the movie.
    if (now < nextCam) return nullptr;
    nextCam = now + kUiCameraSearchInterval;
    eng::Camera::all_enabled(cameras_);
    for (eng::Camera* cam : cameras_) {
        if (cam->object().name() != UiCameraName) continue;
        uiCam = cam->ref();
        return cam;
    }
    uiCam = {};
    return nullptr;
}

void QuellstarIntroMovie::on_update() {
    eng::Engine& engine = eng::Engine::current();
    // Stands before the input checks, since those return early on frames without a tap and the
    // deadline would go unseen.
    if (waitingForReturn && engine.clock().real_time_since_startup() > resumeAt) RestoreMusic("timeout");

    const eng::Input& input = engine.input();
    if (!input.mouse_button_up(0)) return;
    eng::Prefs& prefs = engine.prefs();
    if (prefs.get_int(Key, 0) == 1) return;
    eng::Camera* cam = FindUiCamera();
    if (!cam) return;
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(cam->screen_point_to_ray(input.mouse_position()), hit, kRayLength)) return;
    if (!hit.collider || !UnderStory(hit.collider->object())) return;
    // Stored before playback begins, so a movie that fails or is cut short is not started again by
    // a later tap.
    prefs.set_int(Key, 1);
    prefs.save();
    PlayIntro();
}

void QuellstarIntroMovie::PlayIntro() {
    std::string name(DefaultMovie);
    for (PlayFullscreenMovie* movie : eng::Engine::current().world().find_all<PlayFullscreenMovie>(true)) {
        if (!movie->HasMovie()) continue;
        name = movie->movieFileName;
        break;
    }
    const std::string path = std::string(PlayFullscreenMovie::MovieFolder) + "/" + name;

    if (AudioManager* audio = ExistingInstance<AudioManager>()) {
        audio->setMusicEnabled(false);
        // Remembers that the music was turned off here, so RestoreMusic does not switch on music
        // this class never stopped.
        holdsMusicOff_ = true;
    }
    // The wait is set up before play is called, because a failed start clears it through
    // RestoreMusic; set afterwards, it would stay on until the deadline.
    waitingForReturn = true;
    resumeAt = eng::Engine::current().clock().real_time_since_startup() + float(kMusicTimeout);

    bool started = false;
    try {
        eng::MoviePlayer* player = eng::platform().movie;
        // Thrown to the handler below, so a missing player restores the music the same way as one
        // that throws.
        if (!player) throw std::runtime_error("no movie player");
        started = player->play(path, true);
        // A player that turns the movie down shows nothing: music must not wait a minute for it.
        if (!started) RestoreMusic("not started");
    } catch (const std::exception& e) {
        eng::Log::info(std::string("[QS-MV] movie failed: ") + e.what());
        RestoreMusic("exception");
        started = false;
    }
    eng::Log::info("[QS-MV] story tapped, PlayFullScreenMovie(" + path + ") result=" + (started ? "True" : "False"));
}

void QuellstarIntroMovie::RestoreMusic(std::string_view reason) {
    // Cleared at once, so whichever trigger comes first ends the wait and the others find nothing
    // left to do.
    waitingForReturn = false;
    if (holdsMusicOff_) {
        holdsMusicOff_ = false;
        try {
            if (AudioManager* audio = ExistingInstance<AudioManager>()) audio->setMusicEnabled(true);
        } catch (const std::exception&) {
            // Music that cannot come back is no reason to stop the game.
        }
    }
    eng::Log::info("[QS-MV] music restored (" + std::string(reason) + ")");
}

void QuellstarIntroMovie::on_focus(bool focused) {
    if (!focused || !waitingForReturn) return;
    // The deadline is the start plus 60 s, so taking off 60 - 2 = 58 gives the start plus 2: for a
    // start at 100 s the deadline is 160 s, and focus counts only after 102 s.
    if (eng::Engine::current().clock().real_time_since_startup() > resumeAt - float(kMusicTimeout - kFocusGrace))
        RestoreMusic("focus back");
}

}  // namespace qs
