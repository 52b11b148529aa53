#pragma once
// A list of clips played one after another on one source, with an optional looping last clip
// and a fade-out on request.
#include <vector>

#include "core/action_interfaces.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class SequentialAudio : public eng::Behaviour {
public:
    std::vector<eng::AssetRef<eng::AudioClip>> SequentialClips;
    bool LoopFinalClip = false;
    float FadeOutTime = 0;  // seconds
    eng::AnimationCurve FadeOutCurve = eng::AnimationCurve::linear(0, 1, 1, 0);
    int CurrentAudioIndex = 0;
    bool FadingAudio = false;
    float FadeStartTime = 0;  // real time

    // Puts the next clip on the source and plays it while sound effects are on. Without
    // LoopFinalClip the last clip stops the sequence before it can start, so it is not heard.
    void PlayNextClip();
    // Fades the source out over FadeOutTime (at once when that is not above 0).
    void FinishSequentialAudio();
    // Stops and disables the source.
    void KillSequentialAudio();

    eng::AudioSource* Source() const { return source_.get(); }

    void on_create() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<SequentialAudio>& b);

private:
    eng::Ref<eng::AudioSource> source_;
};

class ActionFinishSequentialAudio : public eng::Asset, public GameObjectActionInterface {
public:
    eng::Ref<SequentialAudio> AudioToFinish;

    // Ends at once.
    ActionRoutine Run(GameObjectContext object) override;

    static void describe(eng::TypeBuilder<ActionFinishSequentialAudio>& b);
};

}  // namespace qs
