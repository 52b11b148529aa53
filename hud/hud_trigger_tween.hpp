#pragma once
// The score screen's animation pieces: the links of a tween chain, each playing its own tween
// and starting the next when it ends, and the stars that fill one after another once their
// chain has run. Both count real time, so they move while play is frozen at time scale 0.
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class ParticleSystem;
namespace ui {
class Sprite;
class Tween;
}  // namespace ui
}  // namespace eng

namespace qs {

class HUDTriggerTween : public eng::Behaviour {
public:
    eng::Ref<HUDTriggerTween> nextTween;
    eng::Ref<eng::ui::Tween> myTween;  // the tween on its own object, taken when it wakes
    bool finished = false;

    // Enables its tween, which starts playing.
    void Trigger();
    void StartTween() { Trigger(); }
    // Every link from this one to the end of the chain is finished. A chain authored into a
    // loop ends at the first link met twice.
    bool IsFinished() const;
    // Marks this link and every following one finished; each jumps its tween to the end on the
    // next frame.
    void SkipToEnd();
    // The end of its tween: starts the next link.
    void Finish();

    void on_create() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<HUDTriggerTween>& b);

private:
    void TakeTween();
    bool listening_ = false;
};

class HUDObjectiveStar : public eng::Behaviour {
public:
    int starOrder = -1;
    float timeToFill = 1;  // real seconds
    std::vector<eng::Ref<eng::ParticleSystem>> effectsOnStart;
    eng::AssetRef<eng::AudioClip> fillSound;
    eng::Ref<eng::ui::Sprite> filledSprite;     // the first sprite among its children
    eng::Ref<eng::ui::Tween> completedTweener;  // the tween on its own object
    bool isWorking = false;
    bool isTweenerTriggered = false;
    bool isTweenerFinished = false;
    bool isEffectTriggered = false;
    bool isAudioTriggered = false;
    float timeFilledSoFar = 0;
    float lastTick = 0;

    // Asked every frame until it answers true: fills over timeToFill real seconds, then plays
    // its completion tween and answers true once that has ended. Skipping fills it at once.
    bool IsStarWorkDone(bool skipping);
    int GetStarNumber() const { return starOrder; }
    void OnTweenFinish() { isTweenerFinished = true; }

    void on_start() override;

    static void describe(eng::TypeBuilder<HUDObjectiveStar>& b);

private:
    void TakeParts();
    void SetFill(float fill);
};

}  // namespace qs
