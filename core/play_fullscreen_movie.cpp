/*
 * Plays a movie file and restores the game's state behind it. A click or a matching scene load
 * schedules PlayMovie, which checks the once-only rules, switches the music off, schedules
 * MovieFinished and hands the file to the platform's player. MovieFinished notifies the listed
 * objects, reports short views during the tutorial, switches the music back on and records the
 * movie as played. holds_music_off_ links the two steps: while it is set, this component owes the
 * music being switched on again.
 */
#include "core/play_fullscreen_movie.hpp"

#include <exception>
#include <filesystem>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/tutorial_events.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_cue.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

namespace {

bool SavedIntroMoviePlayed() {
    // Without save data the movie counts as not played.
    SaveData* save = SaveData::Instance();
    return save && save->IntroMoviePlayed();
}

}  // namespace

void PlayFullscreenMovie::on_create() {
    // The callback holds a Ref and not this, so a call after the component's end finds null and
    // does nothing.
    eng::Ref<PlayFullscreenMovie> self(this);
    scene_loaded_id_ = world().engine().add_scene_loaded([self](const std::string& scene, eng::LoadMode) {
        if (PlayFullscreenMovie* p = self.get()) p->OnSceneLoaded(scene);
    });
}

void PlayFullscreenMovie::on_start() {
    if (HasMovie()) movieTriggered = false;
}

void PlayFullscreenMovie::on_destroy() {
    if (scene_loaded_id_) world().engine().remove_scene_loaded(scene_loaded_id_);
    scene_loaded_id_ = 0;
    // A movie cut short by the component's end must not leave the music switched off.
    if (holds_music_off_) {
        holds_music_off_ = false;
        if (AudioManager* audio = AudioManager::Instance()) audio->setMusicEnabled(true);
    }
}

void PlayFullscreenMovie::OnClick() {
    // Scheduled under the name that describe() registers; the once-only checks run when the delay
    // has passed, not at the click.
    if (playOnClick) invoke("PlayMovie", videoDelay);
}

void PlayFullscreenMovie::OnSceneLoaded(const std::string& scene) {
    if (playWhenLevelLoaded && !loadedLevelName.empty() && loadedLevelName == scene) invoke("PlayMovie", videoDelay);
}

void PlayFullscreenMovie::PlayMovie() {
    const bool played = SavedIntroMoviePlayed();
    eng::Log::info("[QS-MV] PlayMovie called file=" + movieFileName + " played=" + (played ? "True" : "False"));
    // movieTriggered is this component's own flag, while played comes from the save data.
    if (playOncePerPlay && movieTriggered) return;
    if (playOncePerGame && played) return;
    if (!HasMovie()) return;

    const std::string path =
        std::string(MovieFolder) + char(std::filesystem::path::preferred_separator) + movieFileName;

    // Taken before the player starts, because MovieFinished measures the viewing time from here.
    videoStartTime = world().engine().wall().utc_now();
    // A repeated PlayMovie finds the flag set and leaves the music alone. Without an AudioManager
    // the flag stays clear, so nothing is switched on later.
    if (!holds_music_off_) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->setMusicEnabled(false);
            holds_music_off_ = true;
        }
    }
    // Scheduled ahead of the try block, so a missing player or a refused movie still gets its
    // finish step, with callbacks, music and played marks.
    invoke("MovieFinished", finishVideoDelay);

    try {
        eng::MoviePlayer* player = eng::platform().movie;
        // Caught below, so a missing player is logged like a failing one.
        if (!player) throw std::runtime_error("no movie player");
        const bool accepted = player->play(path, skippableWithTouch);
        eng::Log::info("[QS-MV] PlayMovie " + path + " result=" + (accepted ? "True" : "False"));
    } catch (const std::exception& e) {
        eng::Log::info(std::string("[QS-MV] movie failed: ") + e.what());
    }
}

void PlayFullscreenMovie::MovieFinished() {
    for (const eng::Ref<eng::Object>& ref : MovieFinishedCallbackObject)
        if (eng::Object* target = ref.get()) world().send_message(target, "OnClick");

    // The finish delay counts as well: 20 s of movie and the default 0.1 s give about 20.1, which
    // is below 60 and is reported if the tutorial is active.
    const double viewed = world().engine().wall().utc_now().seconds_since(videoStartTime);
    if (viewed < TutorialViewLimitSeconds && AnalyticsSubmitter::StartTutorialActive()) {
        AnalyticsSubmitter::Submit(IntroMovieAnalyticsEvent(
            AnalyticsAttributes::SessionID::CurrentID(), AnalyticsAttributes::TimeViewed(TimeSpanFromSeconds(viewed))));
        AnalyticsSubmitter::CheckTutorialComplete();
    }

    if (holds_music_off_) {
        holds_music_off_ = false;
        if (AudioManager* audio = AudioManager::Instance()) audio->setMusicEnabled(true);
    }

    movieTriggered = true;
    // The save is marked just for playOncePerGame, whereas movieTriggered is set either way.
    if (playOncePerGame)
        if (SaveData* save = SaveData::Instance()) save->SaveIntroMoviePlayed();
}

void PlayFullscreenMovie::describe(eng::TypeBuilder<PlayFullscreenMovie>& b) {
    b.field("movieFileName", &PlayFullscreenMovie::movieFileName)
        .field("skippableWithTouch", &PlayFullscreenMovie::skippableWithTouch)
        .field("videoDelay", &PlayFullscreenMovie::videoDelay)
        .field("playOnClick", &PlayFullscreenMovie::playOnClick)
        .field("playWhenLevelLoaded", &PlayFullscreenMovie::playWhenLevelLoaded)
        .field("loadedLevelName", &PlayFullscreenMovie::loadedLevelName)
        .field("playOncePerPlay", &PlayFullscreenMovie::playOncePerPlay)
        .field("playOncePerGame", &PlayFullscreenMovie::playOncePerGame)
        .field("MovieFinishedCallbackObject", &PlayFullscreenMovie::MovieFinishedCallbackObject)
        .field("finishVideoDelay", &PlayFullscreenMovie::finishVideoDelay)
        .method("OnClick", &PlayFullscreenMovie::OnClick)
        .method("PlayMovie", &PlayFullscreenMovie::PlayMovie)
        .method("MovieFinished", &PlayFullscreenMovie::MovieFinished);
}

}  // namespace qs
