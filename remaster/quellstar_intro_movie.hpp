#pragma once
// The in-game intro movie, offered once per install on the first release over the title
// screen's story panel. Music is off while it plays and comes back when focus returns, after a
// minute of real time, or at once when the movie does not start.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Camera;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class QuellstarIntroMovie : public eng::Behaviour {
public:
    static constexpr std::string_view Key = "QS_IntroShown2";
    static constexpr std::string_view DefaultMovie = "QuellstarIngame_01.mp4";
    static constexpr std::string_view UiCameraName = "Camera_2D_UI";
    static constexpr std::string_view StoryPanelName = "Panel_1_StoryMode";

    eng::Ref<eng::Component> uiCam;
    float nextCam = 0;              // unscaled time of the next search for the UI camera
    bool waitingForReturn = false;  // from the movie's start until music is back
    float resumeAt = 0;             // real time since start-up

    // True when t or one of its ancestors is the story panel.
    static bool UnderStory(const eng::Object& t);

    void on_update() override;
    void on_focus(bool focused) override;

    void PlayIntro();
    void RestoreMusic(std::string_view reason);

private:
    eng::Camera* FindUiCamera();

    std::vector<eng::Camera*> cameras_;
    // Whether PlayIntro holds one of the audio manager's music-off requests, so only that one
    // is given back: an extra "on" would cancel another holder's (the title movie's).
    bool holdsMusicOff_ = false;
};

}  // namespace qs
