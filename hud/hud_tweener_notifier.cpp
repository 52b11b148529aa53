/*
 * Turns challenge and objective events into pop-up banners. Each derived notifier filters its
 * manager's events and hands the challenge to ToggleFirstTweener, which plays a sound, picks a
 * banner, gives it the challenge and asks it to slide in. on_update later asks banners whose wait
 * is over to slide out, and the end of each position tween is reported to its banner's Trigger.
 * The derived on_start methods connect both the manager and the tweens, and the on_destroy methods
 * undo both.
 */
#include "hud/hud_tweener_notifier.hpp"

#include "combat/singleton_lookup.hpp"
#include "core/scene_helpers.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/objective_manager.hpp"
#include "levels/level_manager.hpp"

namespace qs {

// ---- the base

void TweenerNotifier::describe(eng::TypeBuilder<TweenerNotifier>& b) {
    b.field("tweeners", &TweenerNotifier::tweeners)
        .field("UpdateAudio", &TweenerNotifier::UpdateAudio)
        .field("CompleteAudio", &TweenerNotifier::CompleteAudio);
}

// A null argument would match a banner that holds no challenge, so ToggleFirstTweener returns on
// null before it asks.
bool TweenerNotifier::IsChallengeOnScreen(const Challenge* challenge) const {
    for (const ChallengeTweener& t : tweeners)
        if (t.challenge.get() == challenge) return true;
    return false;
}

void TweenerNotifier::ToggleFirstTweener(std::shared_ptr<Challenge> challenge) {
    if (!challenge) return;
    // Played before a banner is looked for, so the sound is heard even when none is available.
    PlayUISound(challenge->Completed ? CompleteAudio.get() : UpdateAudio.get());
    // Worked out ahead of the loop so that a free banner cannot win over a later one already
    // holding the challenge. With banner 0 free and banner 1 holding it, shown is true, banner 0
    // is passed over and banner 1 is updated.
    const bool shown = IsChallengeOnScreen(challenge.get());
    for (ChallengeTweener& t : tweeners) {
        if (t.challenge == challenge || (!shown && !t.challenge && !t.onScreen)) {
            // The pointer may be empty after this move, so the loop has to end here: compared with
            // an empty pointer, the remaining free banners would match too.
            t.SetChallenge(std::move(challenge));
            t.TryToggleIn();
            return;
        }
    }
}

// With finishedTime 10 and WaitDelay 3, the banner is asked to leave from second 13 on. The
// request repeats each frame until the banner's own state changes.
void TweenerNotifier::on_update() {
    const float now = world().engine().clock().real_time_since_startup();
    for (ChallengeTweener& t : tweeners)
        if (t.onScreen && now - t.finishedTime >= t.WaitDelay) t.TryToggleOut();
}

// The callback holds a reference to the banner and is keyed by its address, so the tweeners vector
// must not be resized or reordered between the call with true and the one with false.
void TweenerNotifier::ListenToTweenEnds(bool on) {
    for (ChallengeTweener& t : tweeners) {
        eng::ui::Tween* tween = t.tweener.get();
        if (!tween) continue;
        // Keyed by the banner, so the same callback made again finds the one added.
        auto end = eng::Delegate<void()>::bind(this, eng::DelegateKey(&t), [&t] { t.Trigger(); });
        if (on)
            tween->add_on_finished(std::move(end));
        else
            tween->remove_on_finished(end);
    }
}

// ---- challenges

void HUDChallengeNotifier::describe(eng::TypeBuilder<HUDChallengeNotifier>& b) { b.base<TweenerNotifier>(); }

void HUDChallengeNotifier::on_start() {
    if (ChallengeMgr* manager = ChallengeMgr::Instance()) {
        using Handler = Challenge::ChallengeEvent::Handler;
        manager->OnComplete.add(Handler::bind(this, &HUDChallengeNotifier::OnChallengeComplete));
        manager->OnPartialComplete.add(Handler::bind(this, &HUDChallengeNotifier::OnChallengePartialComplete));
        manager->OnFail.add(Handler::bind(this, &HUDChallengeNotifier::OnChallengeFail));
        manager->OnMiss.add(Handler::bind(this, &HUDChallengeNotifier::OnChallengeMiss));
        subscribedTo_ = eng::Ref<ChallengeMgr>(manager);
    }
    // Outside the manager test, so the banners' tweens are followed even when no manager was
    // found.
    ListenToTweenEnds(true);
}

void HUDChallengeNotifier::on_destroy() {
    ListenToTweenEnds(false);
    if (ChallengeMgr* manager = subscribedTo_.get()) {
        using Handler = Challenge::ChallengeEvent::Handler;
        manager->OnComplete.remove(Handler::bind(this, &HUDChallengeNotifier::OnChallengeComplete));
        manager->OnPartialComplete.remove(Handler::bind(this, &HUDChallengeNotifier::OnChallengePartialComplete));
        manager->OnFail.remove(Handler::bind(this, &HUDChallengeNotifier::OnChallengeFail));
        manager->OnMiss.remove(Handler::bind(this, &HUDChallengeNotifier::OnChallengeMiss));
    }
    subscribedTo_ = {};
}

void HUDChallengeNotifier::OnChallengeComplete(std::shared_ptr<Challenge> challenge) {
    if (!challenge) return;
    // The level is ended first, while the challenge is still held here; the last line gives the
    // pointer away.
    if (challenge->ForcesLevelEnd) {
        if (LevelManager* level = LevelManager::Instance()) level->LevelComplete();
    }
    ToggleFirstTweener(std::move(challenge));
}

void HUDChallengeNotifier::OnChallengePartialComplete(std::shared_ptr<Challenge> challenge) {
    // Survive challenges get no banner for partial progress; OnChallengeComplete still shows their
    // completion.
    if (!challenge || challenge->type == ChallengeType::Survive) return;
    ChallengeMgr* manager = subscribedTo_.get();
    // Progress of a challenge the manager does not count as active is ignored, as is any progress
    // when no manager was found at start.
    if (manager && manager->IsActiveChallenge(challenge.get())) ToggleFirstTweener(std::move(challenge));
}

// ---- objectives

void HUDObjectiveNotifier::describe(eng::TypeBuilder<HUDObjectiveNotifier>& b) { b.base<TweenerNotifier>(); }

void HUDObjectiveNotifier::on_start() {
    if (ObjectiveManager* manager = ObjectiveManager::Instance()) {
        manager->OnObjectiveProgress.add(
            eng::Event<std::shared_ptr<Challenge>>::Handler::bind(this, &HUDObjectiveNotifier::OnObjectiveUpdate));
        subscribedTo_ = eng::Ref<ObjectiveManager>(manager);
    }
    ListenToTweenEnds(true);
}

void HUDObjectiveNotifier::on_destroy() {
    ListenToTweenEnds(false);
    if (ObjectiveManager* manager = subscribedTo_.get())
        manager->OnObjectiveProgress.remove(
            eng::Event<std::shared_ptr<Challenge>>::Handler::bind(this, &HUDObjectiveNotifier::OnObjectiveUpdate));
    subscribedTo_ = {};
}

void HUDObjectiveNotifier::OnObjectiveUpdate(std::shared_ptr<Challenge> challenge) {
    // A single event brings both progress and completion here, so Completed has to be tested: an
    // unfinished Survive objective is skipped and a finished one shown, while other types pass
    // either way.
    if (challenge && (challenge->type != ChallengeType::Survive || challenge->Completed))
        ToggleFirstTweener(std::move(challenge));
}

}  // namespace qs
