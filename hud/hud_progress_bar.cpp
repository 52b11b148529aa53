/*
 * Computes a challenge's fill and label text and puts them on a sprite and a label. The arithmetic
 * sits in the static FillOf and LabelOf, which accept null, so the setters pass myChallenge
 * straight through. The derived bars differ in how they get their challenge: the objective bar is
 * handed one, while the challenge bar subscribes to ChallengeMgr in Init and replaces its own on a
 * swap. Init and Destroy must add and remove the same four handlers.
 */
#include "hud/hud_progress_bar.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "combat/singleton_lookup.hpp"
#include "engine/types/types.hpp"
#include "goals/challenge.hpp"
#include "goals/challenge_mgr.hpp"

namespace qs {

// ---- the base bar

void HUDProgressBar::describe(eng::TypeBuilder<HUDProgressBar>& b) {
    b.field("progressLabel", &HUDProgressBar::progressLabel)
        .field("progressBar", &HUDProgressBar::progressBar)
        .method("RefreshDisplay", &HUDProgressBar::RefreshDisplay);
}

// Null is accepted here and gives an empty bar with a blank label.
void HUDProgressBar::SetChallenge(std::shared_ptr<Challenge> challenge) {
    myChallenge = std::move(challenge);
    SetBarFillWidth();
    SetLabelText();
}

void HUDProgressBar::RefreshDisplay() {
    SetBarFillWidth();
    SetLabelText();
}

void HUDProgressBar::SetBarFillWidth() {
    if (eng::ui::Sprite* bar = progressBar.get()) bar->set_fill_amount(FillOf(myChallenge.get()));
}

void HUDProgressBar::SetLabelText() {
    if (eng::ui::Label* label = progressLabel.get()) label->set_text(LabelOf(myChallenge.get()));
}

float HUDProgressBar::FillOf(const Challenge* c) {
    if (!c) return 0;
    float fill = 0;
    if (c->type == ChallengeType::Survive) {
        if (c->TimeLimit == 0) return c->Completed ? 1.f : 0.f;
        // Survival fills with time: 45 of 60 gives 0.75.
        fill = c->TimeTaken / c->TimeLimit;
    } else {
        if (c->SuccessesRequired == 0) return c->Completed ? 1.f : 0.f;
        // Successes are stored as what is left, so 5 required with 2 left gives 3 / 5 = 0.6. The
        // casts are needed, as whole-number division would give 0.
        fill = float(c->SuccessesRequired - c->SuccessesLeft) / float(c->SuccessesRequired);
    }
    // Time running past the limit, or more successes than required, must not push the fill beyond
    // 1.
    return std::clamp(fill, 0.f, 1.f);
}

std::string HUDProgressBar::LabelOf(const Challenge* c) {
    if (!c) return {};
    // Seconds are rounded down, so 12.9 of 60 reads "12/60" and the limit appears only once it is
    // reached.
    if (c->type == ChallengeType::Survive) return fmt::format("{}/{}", int(std::floor(c->TimeTaken)), c->TimeLimit);
    const int made = c->SuccessesRequired - c->SuccessesLeft;
    // The count is capped at the goal: 5 required with -1 left makes 6, shown as "5/5".
    return fmt::format("{}/{}", std::min(c->SuccessesRequired, made), c->SuccessesRequired);
}

// ---- objective bar

void HUDObjectiveProgressBar::describe(eng::TypeBuilder<HUDObjectiveProgressBar>& b) { b.base<HUDProgressBar>(); }

void HUDObjectiveProgressBar::SetChallenge(std::shared_ptr<Challenge> challenge) {
    if (challenge) HUDProgressBar::SetChallenge(std::move(challenge));
}

void HUDObjectiveProgressBar::OnChallengeUpdate(std::shared_ptr<Challenge> challenge) {
    // Challenges are compared by pointer, so an update about another one costs no redraw.
    if (challenge && challenge == myChallenge) RefreshDisplay();
}

// ---- challenge bar

void HUDChallengeProgressBar::describe(eng::TypeBuilder<HUDChallengeProgressBar>& b) { b.base<HUDProgressBar>(); }

void HUDChallengeProgressBar::on_start() { Init(); }

void HUDChallengeProgressBar::on_destroy() { Destroy(); }

void HUDChallengeProgressBar::Init() {
    // The subscription test lets Init be called again without adding the handlers twice; the
    // redraw below happens either way.
    if (ChallengeMgr* manager = ChallengeMgr::Instance(); manager && !subscribedTo_.get()) {
        const auto update = Challenge::ChallengeEvent::Handler::bind(this, &HUDChallengeProgressBar::OnChallengeUpdate);
        manager->OnPartialComplete.add(update);
        manager->OnMiss.add(update);
        manager->OnComplete.add(update);
        manager->OnChallengeSwap.add(
            ChallengeMgr::OnChallengeSwapDel::bind(this, &HUDChallengeProgressBar::OnChallengeSwap));
        subscribedTo_ = eng::Ref<ChallengeMgr>(manager);
    }
    RefreshDisplay();
}

void HUDChallengeProgressBar::OnChallengeUpdate(std::shared_ptr<Challenge> challenge) {
    if (challenge && challenge == myChallenge) RefreshDisplay();
}

void HUDChallengeProgressBar::OnChallengeSwap(std::shared_ptr<Challenge> newChallenge, std::string oldReference) {
    // An empty bar takes whatever challenge comes in. Otherwise the bar changes only if the
    // challenge swapped out is its own, matched by Reference.
    if (!myChallenge || myChallenge->Reference == oldReference) myChallenge = std::move(newChallenge);
    RefreshDisplay();
}

void HUDChallengeProgressBar::Destroy() {
    ChallengeMgr* manager = subscribedTo_.get();
    // Cleared before the early return, so a second Destroy does nothing and a later Init can
    // subscribe afresh.
    subscribedTo_ = {};
    if (!manager) return;
    const auto update = Challenge::ChallengeEvent::Handler::bind(this, &HUDChallengeProgressBar::OnChallengeUpdate);
    manager->OnPartialComplete.remove(update);
    manager->OnMiss.remove(update);
    manager->OnComplete.remove(update);
    manager->OnChallengeSwap.remove(
        ChallengeMgr::OnChallengeSwapDel::bind(this, &HUDChallengeProgressBar::OnChallengeSwap));
}

}  // namespace qs
