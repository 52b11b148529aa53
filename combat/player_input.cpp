/*
 * Turns touch gestures into requests to the PlayerController on the same object. The component
 * registers itself with the gesture sources when created, and derives its camera and dead zone on
 * start. Each touch position is reduced to a Facing relative to the player on screen, then
 * mirrored if controlsReversed is set. Taps and swipes must also pass the tutorial, if one exists,
 * before the attack is requested and a gameplay event is sent; a touch going down only asks for a
 * windup.
 */
#include "combat/player_input.hpp"

#include <any>
#include <cmath>
#include <memory>

#include "combat/character_body.hpp"
#include "combat/hold_detector.hpp"
#include "combat/input_facade.hpp"
#include "combat/player_controller.hpp"
#include "combat/swipe_detector.hpp"
#include "combat/tap_detector.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "engine/render/camera.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/tutorial_manager.hpp"

namespace qs {

// Registers with four sources, one for each listener interface the class implements; on_destroy
// has to undo the same four. The challenge delegates are bound only if a ChallengeMgr exists at
// this moment.
void PlayerInput::on_create() {
    m_PlayerController = eng::Ref<PlayerController>(object().get<PlayerController>());
    SwipeDetector::RegisterListener(this);
    HoldDetector::RegisterListener(this);
    TapDetector::RegisterListener(this);
    InputFacade::RegisterListener(this);
    registered_ = true;
    if (ChallengeMgr* challenges = ChallengeMgr::Instance()) {
        challenges->RegisterChallengeSetupDel(
            SpecialRulesType::ControlsReversed,
            Challenge::OnChallengeModeSetupDel::bind(this, &PlayerInput::ReverseControls));
        challenges->RegisterChallengeExitDel(
            SpecialRulesType::ControlsReversed,
            Challenge::OnChallengeModeExitDel::bind(this, &PlayerInput::CorrectControls));
    }
}

void PlayerInput::on_start() {
    m_MainCamera = eng::Ref<eng::Camera>(eng::Camera::main());
    m_CharacterFacing = eng::Ref<CharacterFacing>(object().get<CharacterFacing>());
    // Half the screen width times the fraction: on a screen 1000 wide, 0.1 gives 50 pixels to each
    // side of the player. It is worked out once, so a later change to FacingInputDeadZone or to
    // the screen width has no effect on it.
    DeadZonePixels = FacingInputDeadZone * float(eng::Engine::current().input().screen_width()) * 0.5f;
}

void PlayerInput::on_destroy() {
    // Covers a component destroyed without on_create having run, and a second call.
    if (!registered_) return;
    SwipeDetector::UnRegisterListener(this);
    HoldDetector::UnRegisterListener(this);
    TapDetector::UnRegisterListener(this);
    InputFacade::UnRegisterListener(this);
    registered_ = false;
}

PlayerController* PlayerInput::Controller() {
    // The controller may come after this component on the object.
    if (!m_PlayerController) m_PlayerController = eng::Ref<PlayerController>(object().get<PlayerController>());
    return m_PlayerController.get();
}

// Compares screen x values, so the player's world position is projected first. Without a camera
// the player is taken to stand at the middle of the screen.
Facing PlayerInput::SelectFacing(eng::Vec2 position) const {
    const eng::Camera* camera = m_MainCamera.get();
    const float p = camera ? camera->world_to_screen(object().position()).x
                           : float(eng::Engine::current().input().screen_width()) * 0.5f;
    // With a dead zone of 50 and the player at x 500, a touch at 540 keeps the current facing,
    // while 560 gives Right and 440 gives Left.
    if (std::fabs(position.x - p) < DeadZonePixels) {
        const CharacterFacing* facing = m_CharacterFacing.get();
        return facing ? facing->CurrentFacing : Facing::Unknown;
    }
    return position.x < p ? Facing::Left : Facing::Right;
}

// Facings other than Left and Right have no mirror image, so Unknown comes back as Unknown.
Facing PlayerInput::ReverseFacing(Facing facing) {
    if (facing == Facing::Right) return Facing::Left;
    if (facing == Facing::Left) return Facing::Right;
    return facing;
}

// Swaps the sideways part and keeps the height, so applying it twice gives back the original type.
// A type not listed here passes through as it is.
SwipeType PlayerInput::ReverseSwipe(SwipeType type) {
    switch (type) {
        case SwipeType::Right: return SwipeType::Left;
        case SwipeType::Left: return SwipeType::Right;
        case SwipeType::DownRight: return SwipeType::DownLeft;
        case SwipeType::DownLeft: return SwipeType::DownRight;
        case SwipeType::UpRight: return SwipeType::UpLeft;
        case SwipeType::UpLeft: return SwipeType::UpRight;
        default: return type;
    }
}

void PlayerInput::OnTouchBegan(eng::Vec2 position) {
    Facing facing = SelectFacing(position);
    if (controlsReversed) facing = ReverseFacing(facing);
    // The windup is requested without asking the tutorial, so it can start for a touch whose tap
    // is refused later.
    if (PlayerController* player = Controller()) player->RequestWindup(facing);
}

void PlayerInput::OnTapDetected(eng::Vec2 position) {
    Facing facing = SelectFacing(position);
    // Mirrored before the tutorial check, so the tutorial judges the side that will really be
    // attacked.
    if (controlsReversed) facing = ReverseFacing(facing);
    if (TutorialManager* tutorial = TutorialManager::InstanceIfExists()) {
        // A tap the tutorial does not expect is reported to it and goes no further: no attack is
        // requested and no event is sent.
        if (!tutorial->MatchesTapTutorial(facing)) {
            tutorial->RecieveBadTutorialTap(facing);
            return;
        }
        if (tutorial->weaponModeTutorialActive) tutorial->OnWeaponTutorialTap.raise(facing);
    }
    if (PlayerController* player = Controller()) player->RequestTapAttack(facing);
    // Sent even if no controller was found. The payload is the Facing after mirroring, held in a
    // std::any, so a reader has to cast it to exactly that type.
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::Tap, std::any(facing), 0));
}

// Acts as soon as the swipe begins; the end of a swipe does nothing. The order matches
// OnTapDetected: mirror, ask the tutorial, request the attack, then announce the SwipeType as the
// event's payload.
void PlayerInput::OnSwipeBegin(SwipeType type) {
    if (controlsReversed) type = ReverseSwipe(type);
    if (TutorialManager* tutorial = TutorialManager::InstanceIfExists()) {
        if (!tutorial->MatchesSwipeTutorial(type)) {
            tutorial->RecieveBadTutorialSwipe(type);
            return;
        }
        if (tutorial->weaponModeTutorialActive) tutorial->OnWeaponTutorialSwipe.raise(type);
    }
    if (PlayerController* player = Controller()) player->RequestSwipeAttack(type);
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::Swipe, std::any(type), 0));
}

void PlayerInput::describe(eng::TypeBuilder<PlayerInput>& b) {
    // DeadZonePixels is derived in on_start, so it is described through a getter rather than as a
    // field.
    b.field("FacingInputDeadZone", &PlayerInput::FacingInputDeadZone)
        .property("DeadZonePixels", [](const PlayerInput& p) { return p.DeadZonePixels; })
        .method("ReverseControls", &PlayerInput::ReverseControls)
        .method("CorrectControls", &PlayerInput::CorrectControls);
}

}  // namespace qs
