#pragma once
// An authored sequence played inside a level: the floor's intro and outro, the arrival of the
// next section. It holds cinematic mode while it plays, moves its tracked objects to its place
// and fires Finished once its life time has passed. Placed in a scene it is authored disabled
// and plays when first enabled.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scheduled_action.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "levels/cinematic_camera.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class TemplateRef;
}  // namespace eng

namespace qs {

class ActionController;
class CharacterTag;

enum class AnimationLayer {
    IdleMovement = 0,
    DefaultMovement = 1,
    Combat = 2,
    CinematicMovement = 3,
    CinematicCamera = 4
};

// One clip played on a tracked object, startTime seconds after the cinematic starts.
struct CinematicShot {
    float startTime = 0;
    eng::AssetRef<eng::AnimationClip> anim;
    AnimationLayer animLayer = AnimationLayer::CinematicMovement;
    float blendTime = 0.06f;

    static void describe(eng::TypeBuilder<CinematicShot>& b);
};

// One object the cinematic moves to its place, with its shots and camera switches. Without
// affectedObject the object is the one found by affectedObjectTag.
struct CinematicTrack {
    eng::Ref<eng::Object> affectedObject;
    std::string affectedObjectTag;
    std::vector<CinematicShot> cinematicShots;
    std::vector<CameraData> cameraDatas;

    static void describe(eng::TypeBuilder<CinematicTrack>& b);
};

// Takes the cinematic's tag off one object again once its shots are over.
class CinematicTagToggler {
public:
    CinematicTagToggler(eng::Ref<eng::Object> object, const CharacterTag* tag)
        : affectedObject(object), CinematicTag(tag) {}

    eng::Ref<eng::Object> affectedObject;
    const CharacterTag* CinematicTag = nullptr;

    // A routine: waits the time, then removes the tag.
    eng::Routine RemoveCinematicTag(float time);
    // Only when the object and its tags component still exist.
    void RemoveCinematicTag();
    // When the object has a tags component without the tag.
    void AddCinematicTag();
};

class PlayCinematicShot : public eng::Behaviour {
public:
    // Fired once, when the cinematic's life time has passed.
    eng::Event<> Finished;

    std::vector<CinematicTrack> cinematicTracks;
    bool disableAllAI = true;
    bool destroyAfterSequenceFinish = true;
    std::vector<ScheduledGameObjectAction> Actions;
    eng::AssetRef<CharacterTag> CinematicTag;

    // Set when the component wakes: the end of its longest track or camera hand-back.
    float lifeTime = 0;
    ActionController* actionController = nullptr;
    std::vector<std::unique_ptr<CinematicTagToggler>> allTagToggler;

    float LifeTime() const { return lifeTime; }
    // The latest startTime plus clip length among the track's shots; 0 without shots.
    static float GetTrackEndTime(const CinematicTrack& track);

    // A copy of the template placed at the position and rotation, destroyed once it has played,
    // with the callback joined to its Finished. A template without a cinematic throws
    // std::runtime_error, and nothing is created.
    static PlayCinematicShot* InstantiateCinematic(eng::World& world, const eng::TemplateRef& cinematicTemplate,
                                                   eng::Vec3 position, eng::Quat rotation,
                                                   std::function<void()> finished);

    // The three ends of a cinematic, run by named timers at its life time.
    void EnableAI();
    void UnPauseGameplay();
    void CallFinishedDelegate();

    // A routine: waits the start time, then blends the object's cinematic camera back to the
    // gameplay camera over the blend time.
    eng::Routine SwitchToGameCamera(eng::Ref<eng::Object> target, float startTime, float blendTime);

    void on_create() override;
    void on_start() override;
    void on_disable() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<PlayCinematicShot>& b);

private:
    eng::Routine PlayShot(eng::Ref<eng::Object> target, CinematicShot shot);
    void PlayTrack(CinematicTrack& track);
    // The switch-backs of a cinematic cut short: enemies, the mode and the tags at once.
    void EndEarly();

    // Set while the enemies stay hidden on this cinematic's account, so that a cinematic that
    // never played, or has already brought them back, does not wake enemies another one hid.
    bool aiDisabled_ = false;
    bool destroyWithFinish_ = false;
};

}  // namespace qs
