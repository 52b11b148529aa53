/*
 * Shows level progress by polling the persistent profile, which both components look up once at
 * start. The bar moves from sourcePPP to targetPPP as currentTime runs: a changed fraction starts
 * an animation, a running one is interpolated, and a finished one may still have to empty the bar,
 * as goToZeroAtEnd or transitionThroughZero records. While either flag is set, targetPPP is 1 and
 * differs from the profile on purpose, which the change test has to recognise.
 */
#include "frontend/frontend_character_progress.hpp"

#include <algorithm>
#include <string>

#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

// ---- FrontendCharacterLevelValue

void FrontendCharacterLevelValue::on_start() {
    playerInstance = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

void FrontendCharacterLevelValue::on_update() {
    CustomisationPlayer* player = playerInstance.get();
    if (!player) return;
    const int level = player->GetCurrentLevel();
    if (level == currentPlayerLevel) return;
    // Stored before the label is looked up, so an object without a label is not searched again
    // each frame.
    currentPlayerLevel = level;
    if (auto* label = object().get<eng::ui::Label>()) label->set_text("LvL " + std::to_string(level));
}

void FrontendCharacterLevelValue::describe(eng::TypeBuilder<FrontendCharacterLevelValue>&) {}

// ---- FrontendCharacterProgressBar

void FrontendCharacterProgressBar::on_start() {
    playerInstance = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    if (world().find(FrontendRewardMediator::ObjectName)) {
        myMediator = eng::Ref<FrontendRewardMediator>(FrontendRewardMediator::GetFromCustomisationCentral());
        if (FrontendRewardMediator* mediator = myMediator.get()) mediator->RegisterCharacterProgressBar(this);
    }
    myFilledSprite = eng::Ref<eng::ui::Sprite>(object().get<eng::ui::Sprite>());
    CustomisationPlayer* player = playerInstance.get();
    targetPPP = player ? player->GetPropToNextLevel() : 0;
    SetFill(targetPPP);
    // Starts beyond the end of an animation, at 0.4 for a duration of 0.2, so the fill just set
    // stands still until the fraction changes.
    currentTime = 2 * timeToTransition;
}

void FrontendCharacterProgressBar::SetFill(float fill) {
    // The sprite marks itself changed when its fill moves.
    if (eng::ui::Sprite* sprite = myFilledSprite.get()) sprite->set_fill_amount(fill);
}

void FrontendCharacterProgressBar::NotifyFull() {
    OnFillFinish();
    for (const eng::Ref<eng::fsm::Fsm>& ref : fsmsToInform)
        if (eng::fsm::Fsm* machine = ref.get()) machine->send_event(FillFinishEvent);
}

void FrontendCharacterProgressBar::on_update() {
    CustomisationPlayer* player = playerInstance.get();
    if (!player) return;
    const float p = player->GetPropToNextLevel();
    // Each test recognises a value the bar is already heading for by way of full. Without them the
    // value would differ from the target of 1 on every frame and keep resetting currentTime to 0.
    const bool wrapPending = transitionThroughZero && p == realTargetPPP;
    const bool emptyPending = goToZeroAtEnd && p == 0;
    if (p != targetPPP && !wrapPending && !emptyPending) {
        const float oldTarget = targetPPP;
        sourcePPP = oldTarget;
        targetPPP = p;
        // A smaller fraction is taken as a level gained. From 0.8 to 0.3 the bar first runs to 1,
        // with 0.3 kept in realTargetPPP; from 0.8 to 0 it runs to 1 and then stays empty.
        if (p < oldTarget) {
            if (p != 0) {
                transitionThroughZero = true;
                realTargetPPP = p;
            } else {
                goToZeroAtEnd = true;
            }
            targetPPP = 1;
        }
        if (!transitionThroughZero && !goToZeroAtEnd) OnFillFinish();
        currentTime = 0;
        return;
    }
    if (currentTime < timeToTransition) {
        currentTime += eng::Engine::current().clock().delta();
        // The clamp catches the last step: 0.19 plus a frame of 0.03 is 1.1 times a duration of
        // 0.2, and is drawn as 1.
        const float t = timeToTransition > 0 ? std::clamp(currentTime / timeToTransition, 0.0f, 1.0f) : 1.0f;
        SetFill(sourcePPP + (targetPPP - sourcePPP) * t);
    } else if (goToZeroAtEnd) {
        goToZeroAtEnd = false;
        // The target now equals the profile's 0, so dropping the flag does not look like a new
        // change.
        targetPPP = sourcePPP = 0;
        SetFill(0);
        NotifyFull();
    } else if (transitionThroughZero) {
        // Begins the second leg, from 0 to the kept fraction. All state is set before the
        // listeners are told, so they see the bar already emptied.
        transitionThroughZero = false;
        currentTime = 0;
        sourcePPP = 0;
        targetPPP = realTargetPPP;
        SetFill(0);
        NotifyFull();
    }
}

void FrontendCharacterProgressBar::describe(eng::TypeBuilder<FrontendCharacterProgressBar>& b) {
    b.field("timeToTransition", &FrontendCharacterProgressBar::timeToTransition)
        .field("fsmsToInform", &FrontendCharacterProgressBar::fsmsToInform);
}

}  // namespace qs
