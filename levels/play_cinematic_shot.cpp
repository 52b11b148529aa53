/*
 * Runs an authored cinematic: on_create works out one life time from the tracks, and on_start
 * disables the enemies if asked, takes cinematic mode, sets timers for that life time and plays
 * each track. Shots and tag removal run as routines that wait out their times. The timers hand
 * back the enemies and the mode and raise Finished, while on_disable and on_destroy make the same
 * hand-backs early and take the tags off. The hand-backs can therefore run more than once and are
 * guarded for it.
 */
#include "levels/play_cinematic_shot.hpp"

#include <stdexcept>
#include <utility>

#include "combat/character_tag.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/action_controller.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/ai_coordinator.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/cinematic_mode.hpp"

namespace qs {

// Each string is the field's registered name, separate from the C++ one: renaming the member alone
// leaves it unchanged.
void CinematicShot::describe(eng::TypeBuilder<CinematicShot>& b) {
    b.field("startTime", &CinematicShot::startTime)
        .field("anim", &CinematicShot::anim)
        .field("animLayer", &CinematicShot::animLayer)
        .field("blendTime", &CinematicShot::blendTime);
}

void CinematicTrack::describe(eng::TypeBuilder<CinematicTrack>& b) {
    b.field("affectedObject", &CinematicTrack::affectedObject)
        .field("affectedObjectTag", &CinematicTrack::affectedObjectTag)
        .field("cinematicShots", &CinematicTrack::cinematicShots)
        .field("cameraDatas", &CinematicTrack::cameraDatas);
}

// ---------------------------------------------------------------------------------------------

eng::Routine CinematicTagToggler::RemoveCinematicTag(float time) {
    // The routine uses this toggler after the wait, so the toggler must outlive it;
    // PlayCinematicShot keeps it in allTagToggler.
    co_await eng::seconds(time);
    RemoveCinematicTag();
}

void CinematicTagToggler::RemoveCinematicTag() {
    // The reference is resolved at the moment of removal, as the object may have gone while the
    // routine waited.
    eng::Object* object = affectedObject.get();
    if (!object || !CinematicTag) return;
    if (CharacterTagsComponent* tags = object->get<CharacterTagsComponent>()) tags->RemoveTag(CinematicTag);
}

void CinematicTagToggler::AddCinematicTag() {
    eng::Object* object = affectedObject.get();
    if (!object || !CinematicTag) return;
    CharacterTagsComponent* tags = object->get<CharacterTagsComponent>();
    if (tags && !tags->HasTag(CinematicTag)) tags->AddTag(CinematicTag);
}

// ---------------------------------------------------------------------------------------------

float PlayCinematicShot::GetTrackEndTime(const CinematicTrack& track) {
    // Shots may overlap or stand out of order, so the latest end wins: a 2-second clip from 0 and
    // a 1-second clip from 1.5 give 2.5. A shot without a clip counts its start time only, and
    // blend times add nothing.
    float end = 0;
    for (const CinematicShot& shot : track.cinematicShots)
        end = std::max(end, shot.startTime + (shot.anim ? shot.anim->length : 0.0f));
    return end;
}

PlayCinematicShot* PlayCinematicShot::InstantiateCinematic(eng::World& world, const eng::TemplateRef& cinematicTemplate,
                                                           eng::Vec3 position, eng::Quat rotation,
                                                           std::function<void()> finished) {
    const eng::TypeInfo* cinematic = eng::type_of<PlayCinematicShot>();
    bool carriesCinematic = false;
    std::string name = "null";
    if (cinematicTemplate) {
        const eng::ObjectDesc& root = cinematicTemplate->root();
        name = root.name.empty() ? cinematicTemplate->name() : root.name;
        // Only the root's own components are searched, and a type derived from PlayCinematicShot
        // counts. Searching the description first lets a wrong template fail before anything is
        // created.
        for (const eng::ComponentDesc& component : root.components)
            if (cinematic && component.type && component.type->is_a(*cinematic)) carriesCinematic = true;
    }
    if (!carriesCinematic) throw std::runtime_error("Cinematic prefab " + name + " doesn't have a PlayCinematicShot");
    eng::Object* copy = eng::instantiate(world, *cinematicTemplate, position, rotation);
    PlayCinematicShot* shot = copy ? copy->get<PlayCinematicShot>() : nullptr;
    // The copy is checked as well, and one without the component is destroyed at once so that the
    // throw leaves nothing behind.
    if (!shot) {
        if (copy) world.destroy_now(copy);
        throw std::runtime_error("Cinematic prefab " + name + " doesn't have a PlayCinematicShot");
    }
    // on_start reads this flag to plan the destroy, so it has to be set before the copy starts.
    shot->destroyAfterSequenceFinish = true;
    // An empty callback is left out, since calling an empty std::function throws.
    if (finished) shot->Finished.add(std::move(finished));
    return shot;
}

void PlayCinematicShot::on_create() {
    lifeTime = 0;
    for (const CinematicTrack& track : cinematicTracks) {
        // The longest part decides: tracks ending at 2.5 and an enabled game camera lasting 4 give
        // 4. The number is fixed here, so changing a track later does not move the timers.
        lifeTime = std::max(lifeTime, GetTrackEndTime(track));
        for (const CameraData& data : track.cameraDatas) {
            if (data.CinematicCamera.Enabled()) lifeTime = std::max(lifeTime, data.CinematicCamera.LifeTime());
            if (data.GameCamera.Enabled()) lifeTime = std::max(lifeTime, data.GameCamera.LifeTime());
        }
    }
    actionController = object().get_or_add<ActionController>();
}

void PlayCinematicShot::on_start() {
    eng::Log::info(fmt::format("[QS-DIAG-CIN] PlayCinematicShot.Start on {} at t={}", object().name(),
                               world().engine().clock().time()),
                   &object());
    if (disableAllAI) {
        if (AICoordinator* coordinator = ExistingInstance<AICoordinator>()) coordinator->DisableAllEnemy();
        aiDisabled_ = true;
        invoke("EnableAI", lifeTime);
    }
    // These strings are the names describe() gives the methods and the ones cancel_invoke uses; a
    // rename has to reach all three places.
    invoke("UnPauseGameplay", lifeTime);
    invoke("CallFinishedDelegate", lifeTime);
    Singleton<CinematicMode>::Instance().SetCinematicMode(true, this);

    for (CinematicTrack& track : cinematicTracks) PlayTrack(track);

    // A destroy without delay marks the object at once, which would cancel the three timers
    // still due this frame: a cinematic of no length goes once Finished has fired instead.
    destroyWithFinish_ = destroyAfterSequenceFinish && lifeTime <= 0;
    if (destroyAfterSequenceFinish && !destroyWithFinish_) world().destroy(&object(), lifeTime);
    if (!Actions.empty())
        ScheduledGameObjectActionHelper::ScheduleGameObjectActions(actionController, &Actions, object().ref());
}

void PlayCinematicShot::PlayTrack(CinematicTrack& track) {
    // An object set directly wins over the tag. One found by tag is stored back in the track, so
    // the cameras, shots and toggler below share the same reference.
    if (!track.affectedObject && RVExtensions::IsTagValid(track.affectedObjectTag)) {
        if (eng::Object* found = world().find_with_tag(track.affectedObjectTag)) track.affectedObject = found->ref();
    }
    eng::Object* target = track.affectedObject.get();
    // A track without a target plays nothing, yet on_create has already counted it, so the
    // cinematic lasts as long as before.
    if (!target) return;

    if (!target->active_self()) target->set_active(true);
    target->set_position(object().position());
    target->set_rotation(object().rotation());

    for (const CameraData& data : track.cameraDatas) {
        if (data.CinematicCamera.Enabled()) start_routine(data.CinematicCamera.Trigger(track.affectedObject));
        if (data.GameCamera.Enabled()) start_routine(data.GameCamera.Trigger(track.affectedObject));
    }

    CharacterTagsComponent* tags = target->get_or_add<CharacterTagsComponent>();
    if (tags && CinematicTag && !tags->HasTag(CinematicTag.get())) tags->AddTag(CinematicTag.get());

    for (const CinematicShot& shot : track.cinematicShots)
        if (shot.anim) start_routine(PlayShot(track.affectedObject, shot));

    // Togglers are held by pointer because later tracks may grow the vector and move its elements
    // while a routine still uses its toggler. The tag goes at this track's end, not the
    // cinematic's: at 2.5 seconds, say, in a cinematic of 4.
    allTagToggler.push_back(std::make_unique<CinematicTagToggler>(track.affectedObject, CinematicTag.get()));
    start_routine(allTagToggler.back()->RemoveCinematicTag(GetTrackEndTime(track)));
}

// Both arguments are taken by value, since the routine outlives the call that starts it and a
// reference could dangle during the wait.
eng::Routine PlayCinematicShot::PlayShot(eng::Ref<eng::Object> target, CinematicShot shot) {
    co_await eng::seconds(shot.startTime);
    RVExtensions::PlayAnimation(target.get(), shot.anim.get(), int(shot.animLayer), shot.blendTime,
                                PlayMode::StopSameLayer, true);
}

eng::Routine PlayCinematicShot::SwitchToGameCamera(eng::Ref<eng::Object> target, float startTime, float blendTime) {
    co_await eng::seconds(startTime);
    eng::Object* object = target.get();
    if (!object) co_return;
    if (CinematicCamera* camera = object->get_in_children<CinematicCamera>()) camera->BlendAndSwitchToGame(blendTime);
}

void PlayCinematicShot::EnableAI() {
    // The flag is cleared on the first pass, so a second call, as when on_disable and on_destroy
    // both end the cinematic, wakes nobody again.
    if (disableAllAI && aiDisabled_) {
        aiDisabled_ = false;
        if (AICoordinator* coordinator = ExistingInstance<AICoordinator>()) coordinator->EnableAllEnemy();
    }
    cancel_invoke("EnableAI");
}

void PlayCinematicShot::UnPauseGameplay() {
    // Drops the timer that is still due when the cinematic is cut short.
    cancel_invoke("UnPauseGameplay");
    CinematicMode& mode = Singleton<CinematicMode>::Instance();
    if (mode.IsActive()) mode.SetCinematicMode(false, this);
}

void PlayCinematicShot::CallFinishedDelegate() {
    // Handlers run before the destroy below marks the object.
    Finished.raise();
    if (destroyWithFinish_) world().destroy(&object());
}

// Finished is not raised here; that is left to CallFinishedDelegate.
void PlayCinematicShot::EndEarly() {
    EnableAI();
    UnPauseGameplay();
    for (const std::unique_ptr<CinematicTagToggler>& toggler : allTagToggler) toggler->RemoveCinematicTag();
}

void PlayCinematicShot::on_disable() { EndEarly(); }

void PlayCinematicShot::on_destroy() { EndEarly(); }

void PlayCinematicShot::describe(eng::TypeBuilder<PlayCinematicShot>& b) {
    b.field("cinematicTracks", &PlayCinematicShot::cinematicTracks)
        .field("disableAllAI", &PlayCinematicShot::disableAllAI)
        .field("destroyAfterSequenceFinish", &PlayCinematicShot::destroyAfterSequenceFinish)
        .field("Actions", &PlayCinematicShot::Actions)
        .field("CinematicTag", &PlayCinematicShot::CinematicTag)
        .property("LifeTime", &PlayCinematicShot::LifeTime)
        .method("EnableAI", &PlayCinematicShot::EnableAI)
        .method("UnPauseGameplay", &PlayCinematicShot::UnPauseGameplay)
        .method("CallFinishedDelegate", &PlayCinematicShot::CallFinishedDelegate);
}

}  // namespace qs
