#pragma once
// The full-screen intro movie: played on a click or when a named scene has loaded, once per
// component and, when asked, once per install. The player holds the game while the movie runs,
// so the finish step scheduled behind it runs once the movie has ended or been skipped.
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/time/wall_clock.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class PlayFullscreenMovie : public eng::Behaviour {
public:
    static constexpr std::string_view NoMovie = "None";
    static constexpr std::string_view MovieFolder = "Movies";
    // Views shorter than this count towards the opening tutorial's analytics.
    static constexpr double TutorialViewLimitSeconds = 60;

    std::string movieFileName = std::string(NoMovie);
    bool skippableWithTouch = false;
    float videoDelay = 0;
    bool playOnClick = false;
    bool playWhenLevelLoaded = false;
    std::string loadedLevelName;
    bool playOncePerPlay = true;
    bool playOncePerGame = true;
    std::vector<eng::Ref<eng::Object>> MovieFinishedCallbackObject;
    float finishVideoDelay = 0.1f;

    bool movieTriggered = false;
    eng::DateTime videoStartTime;

    bool HasMovie() const { return !movieFileName.empty() && movieFileName != NoMovie; }

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    void OnClick();
    void OnSceneLoaded(const std::string& scene);
    void PlayMovie();
    void MovieFinished();

    static void describe(eng::TypeBuilder<PlayFullscreenMovie>& b);

private:
    int scene_loaded_id_ = 0;
    bool holds_music_off_ = false;
};

}  // namespace qs
