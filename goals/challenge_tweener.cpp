/*
 * Slides a challenge's banner in and out with one toggling tween, while onScreen records which way
 * it last went. SetChallenge fills the bar and the title, TryToggleIn and TryToggleOut start the
 * slides, and Trigger tidies up when one ends. Each of them stamps finishedTime except
 * SetChallenge.
 */
#include "goals/challenge_tweener.hpp"

#include "core/text_case.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge.hpp"
#include "hud/hud_progress_bar.hpp"

namespace qs {

void ChallengeTweener::describe(eng::TypeBuilder<ChallengeTweener>& b) {
    b.field("tweener", &ChallengeTweener::tweener)
        .field("WaitDelay", &ChallengeTweener::WaitDelay)
        .field("progressBar", &ChallengeTweener::progressBar)
        .field("titleLabel", &ChallengeTweener::titleLabel);
}

float ChallengeTweener::RealNow() { return eng::Engine::current().clock().real_time_since_startup(); }

void ChallengeTweener::TryToggleIn() {
    if (!onScreen) {
        if (eng::ui::Tween* tween = tweener.get()) {
            // Trigger leaves the object inactive after a slide out, so it is activated before the
            // tween is toggled.
            tween->object().set_active(true);
            tween->toggle();
        }
        onScreen = true;
    }
    finishedTime = RealNow();
    SetTitleText();
}

void ChallengeTweener::TryToggleOut() {
    if (eng::ui::Tween* tween = tweener.get()) tween->toggle();
    onScreen = false;
    finishedTime = RealNow();
}

void ChallengeTweener::Trigger() {
    finishedTime = RealNow();
    // Both slides end here; onScreen still set means the banner has just come in and must keep its
    // challenge.
    if (onScreen) return;
    if (eng::ui::Tween* tween = tweener.get()) tween->object().set_active(false);
    challenge = nullptr;
}

void ChallengeTweener::SetChallenge(std::shared_ptr<Challenge> c) {
    challenge = std::move(c);
    if (HUDProgressBar* bar = progressBar.get()) bar->SetChallenge(challenge);
    SetTitleText();
}

void ChallengeTweener::SetTitleText() {
    if (!challenge) return;
    if (eng::ui::Label* label = titleLabel.get()) label->set_text(ToUpperInCurrentLanguage(challenge->Description()));
}

}  // namespace qs
