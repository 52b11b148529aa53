/*
 * Draws a slot reel by placing a few tiles around a fractional position on a strip of tile ids,
 * and turns a downward swipe on the handle into a spin request. The reel gathers its child tiles
 * into a pool, then redraws from that pool whenever its position changes. Each update moves a spin
 * through wind-up, run and bounce, with one phase clock shared by the first and the last. The
 * handle casts a ray for the pointer, measures the swipe, and runs a pull or a blocked animation
 * depending on whether the machine can be used.
 */
#include "frontend/frontend_slot_reel.hpp"

#include <algorithm>
#include <cmath>

#include "combat/rv_input.hpp"
#include "engine/anim/animation.hpp"
#include "engine/physics/physics.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_slot_machine.hpp"
#include "levels/audio_manager.hpp"

namespace qs {

namespace {

// Phase clocks run 17 units a second: the wind-up lasts 3 pi / 17 s and the bounce 3 pi / 68 s.
constexpr float kSlotPhaseRate = 17;
constexpr float kSlotBounceDuration = 2.3561945f;
constexpr float kSlotBounceScale = 0.25f;
constexpr float kSlotWindUpDuration = 9.424778f;
constexpr float kSlotWindUpScale = 1.25f;
// A frame of no length would give the run no speed, and the reel would never arrive.
constexpr float kSlotShortestStartFrame = 1.0f / 60.0f;

float SlotFrameSeconds() { return eng::Engine::current().clock().delta(); }

}  // namespace

// ---- FrontendSlotTile

void FrontendSlotTile::on_create() { SlotTransform = &object(); }

// Moves the tile and nothing more: its object stays active. Parking passes a distant height, while
// PositionTile passes a visible one through this same call.
void FrontendSlotTile::Deactivate(float distance) { object().set_local_position(eng::Vec3{0, distance, 0}); }

// The index exposed here is the id that GetTile compares with strip entries, so it must match the
// numbers used in the strips.
void FrontendSlotTile::describe(eng::TypeBuilder<FrontendSlotTile>& b) {
    b.field("realReelIndex", &FrontendSlotTile::realReelIndex);
}

// ---- FrontendSlotReel

void FrontendSlotReel::PopulateInactive() {
    // Rebuilds the pool with an explicit stack. An inactive object is skipped together with its
    // whole subtree, so tiles below it never join the pool. InitReel needs this to have run,
    // because it draws from the list built here.
    inactiveTiles.clear();
    activeTiles.clear();
    std::vector<eng::Object*> pending{&object()};
    while (!pending.empty()) {
        eng::Object* o = pending.back();
        pending.pop_back();
        if (!o->active_in_hierarchy()) continue;
        if (o != &object())
            if (FrontendSlotTile* tile = o->get<FrontendSlotTile>()) inactiveTiles.push_back(tile);
        const auto& children = o->children();
        // Pushed in reverse so that the first child is popped first, which keeps the tiles in
        // hierarchy order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
    totalInactive = int(inactiveTiles.size());
    // Every tile may be shown at once, so showing never grows the list.
    activeTiles.reserve(inactiveTiles.size());
}

void FrontendSlotReel::InitReel(std::vector<int> strip) {
    for (FrontendSlotTile* tile : inactiveTiles) tile->Deactivate(ParkedDistance);
    activeReelDefinition = std::move(strip);
    DisplayReelAtPosition(0, activeReelDefinition);
}

// Starts the wind-up around the place where the reel last rested; the run itself later begins at
// startPosition. The new strip is shown at once, so the wind-up already displays its tiles.
void FrontendSlotReel::StartSpinning(float startPosition, int endPosition, const std::vector<int>& strip) {
    spinning = false;
    settleAnimation = false;
    spinUpAnimation = true;
    finishedSpinning = false;
    offsetTime = 0;
    offsetDuration = kSlotBounceDuration;
    offsetScale = kSlotBounceScale;
    spinUpOffsetDuration = kSlotWindUpDuration;
    spinUpOffsetScale = kSlotWindUpScale;
    // Same length as before in play, so the copy reuses the buffer.
    activeReelDefinition.assign(strip.begin(), strip.end());
    // This is the number of strip entries added per update, fixed for the whole run. With a frame
    // of 1/60 s and a spinSpeedValue of 30 it is 0.5.
    spinSpeed = std::max(SlotFrameSeconds(), kSlotShortestStartFrame) * spinSpeedValue;
    // The old position must be saved before it is overwritten, since the wind-up is drawn relative
    // to it.
    lastReelPosition = reelPosition;
    reelPosition = startPosition;
    reelEndPosition = endPosition;
    for (FrontendSlotTile* tile : inactiveTiles) tile->Deactivate(ParkedDistance);
    DisplayReelAtPosition(lastReelPosition, activeReelDefinition);
    if (AudioManager::SFXEnabled()) PlayOn(spinLoopingClip.get(), true);
}

void FrontendSlotReel::PlayOn(eng::AudioClip* clip, bool loop) {
    eng::AudioSource* source = object().get<eng::AudioSource>();
    // A reel without its clips spins silently.
    if (!source || !clip) return;
    // The loop and the stop sound share one source, so assigning the stop clip here replaces the
    // spinning loop.
    source->clip = eng::AssetRef<eng::AudioClip>(clip);
    source->loop = loop;
    source->play();
}

eng::Routine FrontendSlotReel::WaitForSpinToEnd() {
    // Gives up one frame before the first test of the spin state, and line by line afterwards the
    // stop clip waits until that state clears.
    co_await eng::next_frame();
    while (IsSpinning()) co_await eng::next_frame();
    if (AudioManager::SFXEnabled()) PlayOn(spinStopClip.get(), false);
    co_await eng::next_frame();
}

// The three blocks are tested in order within one update, so a phase that ends hands over to the
// next in the same frame.
void FrontendSlotReel::on_update() {
    const float dt = SlotFrameSeconds();
    if (spinUpAnimation) {
        offsetTime += dt * kSlotPhaseRate;
        if (offsetTime >= spinUpOffsetDuration) {
            // The bounce reuses this clock and the run leaves it untouched, so clearing it here
            // makes the bounce start from phase zero.
            offsetTime = 0;
            spinning = true;
            spinUpAnimation = false;
        }
        DisplayReelAtPosition(
            lastReelPosition + spinUpCurve.evaluate(offsetTime / spinUpOffsetDuration) * spinUpOffsetScale,
            activeReelDefinition);
    }
    if (spinning) {
        reelPosition += spinSpeed;
        if (reelPosition >= float(reelEndPosition)) {
            // Clamping drops any overshoot, so the reel rests exactly on a whole entry. From 29.8
            // with a step of 0.5 and an end of 30, the sum 30.3 becomes 30. An end at or behind
            // the start is reached on the first step.
            reelPosition = float(reelEndPosition);
            spinning = false;
            settleAnimation = true;
        }
        DisplayReelAtPosition(reelPosition, activeReelDefinition);
    }
    if (settleAnimation) {
        float a = offsetTime + dt * kSlotPhaseRate;
        if (a >= offsetDuration) {
            // Capping the phase makes the remaining amplitude exactly zero, so the last bounce
            // frame is drawn at the stop position.
            a = offsetDuration;
            settleAnimation = false;
            finishedSpinning = true;
        }
        offsetTime = a;
        // The offset is zero at both ends and positive between them, so the reel slips past its
        // stop and returns. At phase 1 it is about 1.356 * 0.25 * 0.841, or 0.285 of an entry.
        DisplayReelAtPosition(reelPosition + (offsetDuration - a) * offsetScale * std::sin(a), activeReelDefinition);
    }
}

void FrontendSlotReel::DisplayReelAtPosition(float position, const std::vector<int>& strip) {
    // Every shown tile goes back to the pool before new ones are taken, so a tile visible in the
    // last frame can be picked again. An empty strip or a non-finite position therefore leaves the
    // reel blank.
    for (FrontendSlotTile* tile : activeTiles) {
        tile->Deactivate(ParkedDistance);
        inactiveTiles[size_t(totalInactive++)] = tile;
    }
    activeTiles.clear();
    if (strip.empty() || !std::isfinite(position)) return;
    const float length = float(strip.size());
    // Reduced onto the strip at once, where adding the length one turn at a time could run long.
    float f = std::fmod(position, length);
    if (f < 0) f += length;
    // Adding the length to a tiny negative remainder can round up to the length itself, which
    // would be one past the last entry.
    if (f >= length) f = 0;
    const int p = int(std::floor(f));
    const float r = f - float(p);
    // Position 7.25 on a strip of five reduces to 2.25, so p is 2 and r is 0.25. Slots -2 to 1
    // then show entries 4, 3, 2 and 1, from top to bottom when tileHeight is positive.
    for (int slot = -2; slot <= 1; ++slot) {
        FrontendSlotTile* tile = GetTile(GetTileIndexFromReelPosition(p - slot, strip));
        if (tile) PositionTile(tile, r, slot);
    }
}

// The first totalInactive elements of inactiveTiles are the free ones. A match is swapped to the
// end of that range and the count shrinks, so nothing is erased. Each visible repeat of an id
// needs its own tile; when none is free the result is null and the slot stays empty.
FrontendSlotTile* FrontendSlotReel::GetTile(int tileID) {
    for (int i = 0; i < totalInactive; ++i) {
        FrontendSlotTile* tile = inactiveTiles[size_t(i)];
        if (tile->realReelIndex != tileID) continue;
        inactiveTiles[size_t(i)] = inactiveTiles[size_t(totalInactive - 1)];
        inactiveTiles[size_t(totalInactive - 1)] = tile;
        --totalInactive;
        activeTiles.push_back(tile);
        return tile;
    }
    return nullptr;
}

// Returns one tile early. The tail of inactiveTiles may then be out of step with activeTiles, but
// the next redraw rewrites it from activeTiles, and the two counts still add up to the pool size.
void FrontendSlotReel::RecycleTile(FrontendSlotTile* tile) {
    auto it = std::find(activeTiles.begin(), activeTiles.end(), tile);
    if (it == activeTiles.end()) return;
    activeTiles.erase(it);
    tile->Deactivate(ParkedDistance);
    inactiveTiles[size_t(totalInactive++)] = tile;
}

void FrontendSlotReel::PositionTile(FrontendSlotTile* tile, float fraction, int displaySlot) {
    // A growing fraction lowers the tile, so advancing the reel scrolls it downwards. With a
    // fraction of 0.25, slot -2 sits 1.75 tile heights above spawnHeight.
    tile->Deactivate(spawnHeight - tileHeight * fraction - tileHeight * float(displaySlot));
}

int FrontendSlotReel::GetTileIndexFromReelPosition(int position, const std::vector<int>& strip) {
    if (strip.empty()) return 0;
    const int length = int(strip.size());
    int q = position % length;
    // The remainder of a negative number is negative in C++, so position -1 on a strip of five
    // gives -1 and is lifted to 4.
    if (q < 0) q += length;
    return strip[size_t(q)];
}

void FrontendSlotReel::describe(eng::TypeBuilder<FrontendSlotReel>& b) {
    b.field("tileHeight", &FrontendSlotReel::tileHeight)
        .field("spinLoopingClip", &FrontendSlotReel::spinLoopingClip)
        .field("spinStopClip", &FrontendSlotReel::spinStopClip)
        .field("spinSpeedValue", &FrontendSlotReel::spinSpeedValue)
        .field("spinUpCurve", &FrontendSlotReel::spinUpCurve)
        .field("heightThreshold", &FrontendSlotReel::heightThreshold)
        .field("spawnHeight", &FrontendSlotReel::spawnHeight);
}

// ---- FrontendSlotHandle

eng::Object* FrontendSlotHandle::guiCameraObject() const {
    eng::Camera* camera = guiCamera.get();
    return camera ? &camera->object() : nullptr;
}

void FrontendSlotHandle::set_guiCameraObject(eng::Object* o) {
    // A null object leaves the current camera in place.
    if (o) guiCamera = eng::Ref<eng::Camera>(o->get<eng::Camera>());
}

void FrontendSlotHandle::on_enable() { RVInput::Register(this); }
void FrontendSlotHandle::on_disable() { RVInput::Unregister(this); }

void FrontendSlotHandle::on_start() {
    // The menu's camera lives in another content file: unset, the handle takes the first camera
    // that sees its layer.
    if (!guiCamera.get()) {
        // The mask holds one bit per layer: for layer 5 the shift brings bit 5 down to be tested.
        for (eng::Camera* camera : eng::Camera::all_enabled())
            if ((uint32_t(camera->culling_mask) >> object().layer()) & 1u) {
                guiCamera = eng::Ref<eng::Camera>(camera);
                break;
            }
    }
    // Caches the clip's state; PlayClip looks it up again if this found none.
    if (eng::Animation* animation = object().get<eng::Animation>())
        if (animation->clip) handleAnimState = animation->state(animation->clip->display_name());
}

// Began and Moved report the touch as handled even when the ray misses the handle. Input is
// ignored while an animation has inputEnabled cleared.
bool FrontendSlotHandle::HandleTouch(const eng::Touch& touch) {
    if (!inputEnabled) return false;
    switch (touch.phase) {
        case eng::TouchPhase::Began:
        case eng::TouchPhase::Moved: HandleInput(touch.position); return true;
        case eng::TouchPhase::Ended: startedInput = false; return false;
        default: return false;
    }
}

bool FrontendSlotHandle::HandleMouse(const MouseInput& mouse) {
    if (!inputEnabled) return false;
    // A held button feeds the same swipe logic as a moving touch, and its release ends the swipe.
    if (mouse.GetMouseButton(0)) {
        HandleInput(mouse.mousePosition);
        return true;
    }
    if (mouse.GetMouseButtonUp(0)) startedInput = false;
    return false;
}

void FrontendSlotHandle::HandleInput(eng::Vec2 screenPoint) {
    const eng::Camera* camera = guiCamera.get();
    if (!camera) return;
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(camera->screen_point_to_ray(screenPoint), hit, INFINITY, uint32_t(camera->culling_mask)))
        return;
    const eng::Object* hitObject = hit.object();
    // A miss returns without clearing startedInput, so a swipe that leaves the handle and comes
    // back is still measured from its first point.
    if (!hitObject || !hitObject->compare_tag(HandleTag)) return;
    const eng::Vec3 viewport = camera->screen_to_viewport(eng::Vec3{screenPoint.x, screenPoint.y, 0});
    if (!startedInput) {
        startedInput = true;
        // The start is kept in viewport units, which makes SwipeThreshold a fraction of the view
        // and not a number of pixels.
        startInputPosition = viewport;
        return;
    }
    // Start minus current makes a downward move positive. From y 0.6 to 0.45 d.y is 0.15, which
    // passes a threshold of 0.1. Sideways travel adds to the length, but an upward or level swipe
    // never fires.
    const eng::Vec2 d{startInputPosition.x - viewport.x, startInputPosition.y - viewport.y};
    if (std::sqrt(d.x * d.x + d.y * d.y) <= SwipeThreshold || d.y <= 0) return;
    // Cleared before the animation starts, so the next pull needs a fresh starting point.
    startedInput = false;
    FrontendSlotMachine* machine = frontendSlotMachine.get();
    if (machine && machine->CanBeUsed())
        start_routine(PullAnimation());
    else
        start_routine(BlockedAnimation());
}

float FrontendSlotHandle::ClipLength() const {
    const eng::Animation* animation = object().get<eng::Animation>();
    return animation && animation->clip ? animation->clip->length : 0;
}

void FrontendSlotHandle::PlayOnce(eng::AudioClip* clip) {
    if (!clip || !AudioManager::SFXEnabled()) return;
    if (eng::AudioSource* source = object().get<eng::AudioSource>()) source->play_once(clip);
}

// A negative time means keep the current playhead. A state that is already enabled just takes the
// new speed and time, without another play call.
void FrontendSlotHandle::PlayClip(float speed, float time) {
    eng::Animation* animation = object().get<eng::Animation>();
    if (!animation || !animation->clip) return;
    if (!handleAnimState) handleAnimState = animation->state(animation->clip->display_name());
    if (!handleAnimState) return;
    handleAnimState->speed = speed;
    if (time >= 0) handleAnimState->set_time(time);
    if (!handleAnimState->enabled) animation->play();
}

// Tells the machine about the pull first and starts the spin once the handle is down. The machine
// is looked up again after the wait, as the reference may have emptied meanwhile.
eng::Routine FrontendSlotHandle::PullAnimation() {
    const float clipLength = ClipLength();
    if (FrontendSlotMachine* machine = frontendSlotMachine.get()) machine->HandlePulled();
    inputEnabled = false;
    PlayOnce(handlePulledSuccessClip.get());
    // animationDownLength scales the clip's duration: a 1 s clip with 0.5 plays at speed 2 and is
    // waited on for 0.5 s.
    PlayClip(1 / animationDownLength, -1);
    co_await eng::seconds(clipLength * animationDownLength);
    if (FrontendSlotMachine* machine = frontendSlotMachine.get()) machine->UseMachine();
    // Playing backwards has to begin at the clip's end, so the time is set explicitly.
    PlayClip(-1 / animationUpLength, clipLength);
    co_await eng::seconds(clipLength * animationUpLength);
    inputEnabled = true;
}

eng::Routine FrontendSlotHandle::BlockedAnimation() {
    const float clipLength = ClipLength();
    inputEnabled = false;
    PlayOnce(handlePulledFailedClip.get());
    if (FrontendSlotMachine* machine = frontendSlotMachine.get()) machine->OnHandleFailed();
    PlayClip(animationSpeedWhenBlocked / animationDownLength, -1);
    // The wait covers just the chosen share of the clip. With a share of 0.3, a 1 s clip, a down
    // length of 0.5 and a speed of 2, the clip runs at 4 for 0.075 s and reaches 0.3 s. The
    // blocked speed is a divisor and must not be zero.
    const float t = normalizedAnimationLengthWhenBlocked * clipLength * animationDownLength / animationSpeedWhenBlocked;
    co_await eng::seconds(t);
    // Speed zero holds the handle where it stopped during the delay.
    PlayClip(0, -1);
    co_await eng::seconds(delayInBlockedAnimation);
    PlayClip(-animationSpeedWhenBlocked / animationUpLength, clipLength * normalizedAnimationLengthWhenBlocked);
    co_await eng::seconds(t);
    inputEnabled = true;
}

// inputEnabled is registered with a getter alone, unlike the tunable fields, because the two
// animations control it.
void FrontendSlotHandle::describe(eng::TypeBuilder<FrontendSlotHandle>& b) {
    b.field("handle", &FrontendSlotHandle::handle)
        .field("bar", &FrontendSlotHandle::bar)
        .field("handlePulledSuccessClip", &FrontendSlotHandle::handlePulledSuccessClip)
        .field("handlePulledFailedClip", &FrontendSlotHandle::handlePulledFailedClip)
        .field("SwipeThreshold", &FrontendSlotHandle::SwipeThreshold)
        .field("frontendSlotMachine", &FrontendSlotHandle::frontendSlotMachine)
        .field("guiCamera", &FrontendSlotHandle::guiCamera)
        .field("animationDownLength", &FrontendSlotHandle::animationDownLength)
        .field("animationUpLength", &FrontendSlotHandle::animationUpLength)
        .field("normalizedAnimationLengthWhenBlocked", &FrontendSlotHandle::normalizedAnimationLengthWhenBlocked)
        .field("animationSpeedWhenBlocked", &FrontendSlotHandle::animationSpeedWhenBlocked)
        .field("delayInBlockedAnimation", &FrontendSlotHandle::delayInBlockedAnimation)
        .property("inputEnabled", [](const FrontendSlotHandle& h) { return h.inputEnabled; });
}

}  // namespace qs
