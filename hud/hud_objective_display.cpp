/*
 * Presents a floor's results: objective rows, score before and after rewards, stars and a new
 * record. FirePanel stores the results, writes the texts and starts the tween chain at firstTween.
 * While the panel is active, on_update watches that chain and releases the record tween and the
 * stars when their parent tweens finish, and rewrites the rows if an objective changes. Skip
 * rushes the chain to its end, and DeactivatePanel closes the screen, tells listeners and reports
 * the viewing time.
 */
#include "hud/hud_objective_display.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/skip_screen_event.hpp"
#include "core/text_case.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge.hpp"
#include "goals/objective_manager.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_intro_objective_display.hpp"
#include "hud/hud_trigger_tween.hpp"

namespace qs {

namespace {

// Unscaled, so the viewing time is right even while the game clock is slowed or stopped.
float ScoreScreenRealNow() { return eng::Engine::current().clock().unscaled_time(); }

void ScoreScreenShow(eng::Object* o, bool shown) {
    if (o && o->active_self() != shown) o->set_active(shown);
}

template <class T>
T* ScoreScreenAt(const std::vector<eng::Ref<T>>& parts, int i) {
    // A negative index becomes huge in the cast and so fails the same bounds test as one past the
    // end.
    return size_t(i) < parts.size() ? parts[size_t(i)].get() : nullptr;
}

template <class T>
void ScoreScreenShowAt(const std::vector<eng::Ref<T>>& parts, int i, bool shown) {
    if (T* part = ScoreScreenAt(parts, i)) ScoreScreenShow(&part->object(), shown);
}

void ScoreScreenSetText(eng::ui::Label* label, std::string text) {
    if (!label) return;
    label->set_text(std::move(text));
    label->mark_as_changed();
    ScoreScreenShow(&label->object(), true);
}

// The "Label_SCORE" label under a score object; a missing child leaves the object untouched.
void ScoreScreenSetScore(eng::Object* holder, long long score) {
    if (!holder) return;
    eng::Object* child = holder->find_child("Label_SCORE");
    eng::ui::Label* label = child ? child->get<eng::ui::Label>() : nullptr;
    if (!label) return;
    label->set_text(std::to_string(score));
    label->mark_as_changed();
    // The holder is shown only after its label has been written, so an old score does not appear.
    ScoreScreenShow(holder, true);
}

}  // namespace

std::string HUDObjectiveDisplay::FormatReward(int amount) { return ObjectiveRewardText(amount); }

void HUDObjectiveDisplay::FirePanel(const ObjectiveList* list, int district, int tower, int floor,
                                    const FrontendReportCard& card) {
    eng::Object* panel = objectiveDisplayPanel.get();
    // Without a panel nothing is stored or started, and the previous results stay in place.
    if (!panel) return;
    DisplayStartedTime = ScoreScreenRealNow();
    // The copy shares the challenge objects with the caller, which is how on_update can see an
    // objective completed or its reward changed after the screen opened.
    if (list)
        mySubobjectives = *list;
    else
        mySubobjectives.reset();
    eolData = card;
    firedDistrict = district;
    firedTower = tower;
    firedFloor = floor;
    ScoreScreenShow(panel, true);
    ScoreScreenShow(objectiveCollider.get(), true);
    RefreshSubobjectives(mySubobjectives ? &*mySubobjectives : nullptr);

    const ScoreManager* scores = ScoreManager::Instance();
    // The fraction is dropped before the rewards are added: a score of 1234.7 shows as 1234, and
    // with rewards of 500 the final label reads 1734. Without a score manager the score is 0.
    const auto score = static_cast<long long>(std::floor(scores ? double(scores->CurrentScore()) : 0.0));
    const ObjectiveManager* objectives = ObjectiveManager::Instance();
    ScoreScreenSetScore(InitialScoreObject.get(), score);
    ScoreScreenSetScore(FinalScoreObject.get(), score + (objectives ? objectives->GetThisLevelsRewards() : 0));

    numStarsToTrigger = card.starCount;
    for (const eng::Ref<eng::ParticleSystem>& ref : titleEffects) {
        eng::ParticleSystem* effect = ref.get();
        if (!effect) continue;
        // Activated before the playing check; an effect that is already running by then is not
        // started again.
        ScoreScreenShow(&effect->object(), true);
        if (!effect->is_playing()) effect->play();
    }
    isNewRecord = card.isNewHighScore;
    // Rearms the one-time record animation for this showing.
    recordPlayed_ = false;
    // Started last, once the rows, scores, star count and record flag that the animation relies on
    // are in place.
    if (HUDTriggerTween* head = firstTween.get()) head->Trigger();
}

void HUDObjectiveDisplay::RefreshSubobjectives(const ObjectiveList* list) {
    if (!list) return;
    // Clamped because a negative count would become a huge size. The list gets one entry per row,
    // so the index used below is in range; rows without a challenge keep {false, 0}.
    shownRows_.assign(size_t(std::max(NumSubobjectives, 0)), {false, 0});
    for (int i = 0; i < NumSubobjectives; ++i) {
        const Challenge* challenge = size_t(i) < list->size() ? (*list)[size_t(i)].get() : nullptr;
        if (!challenge) {
            ScoreScreenShowAt(SubObjectiveNameLabel, i, false);
            ScoreScreenShowAt(SubObjectiveCompletedLabel, i, false);
            ScoreScreenShowAt(SubObjectiveTicks, i, false);
            continue;
        }
        const bool completed = challenge->Completed;
        const int reward = challenge->reward.rewardValue;
        // Remembers what the row is about to show, which RowsChanged compares against later.
        // Without this the rows would be rewritten every frame.
        shownRows_[size_t(i)] = {completed, reward};
        ScoreScreenSetText(ScoreScreenAt(SubObjectiveNameLabel, i), ToUpperInCurrentLanguage(challenge->Description()));
        // A completed objective worth 250 shows "+ 250" and its tick; an open one shows "0" and no
        // tick.
        ScoreScreenSetText(ScoreScreenAt(SubObjectiveCompletedLabel, i), completed ? FormatReward(reward) : "0");
        ScoreScreenShowAt(SubObjectiveTicks, i, completed);
    }
}

bool HUDObjectiveDisplay::RowsChanged() const {
    // The caller must have checked that a list is present, since this dereferences it directly.
    const ObjectiveList& list = *mySubobjectives;
    for (size_t i = 0; i < shownRows_.size() && i < list.size(); ++i) {
        const Challenge* challenge = list[i].get();
        // Only completion and reward are compared, so a new description alone does not cause a
        // rewrite. Holes in the list are skipped.
        if (challenge && shownRows_[i] != std::pair(challenge->Completed, challenge->reward.rewardValue)) return true;
    }
    return false;
}

void HUDObjectiveDisplay::on_update() {
    if (!IsPanelActive()) return;
    const HUDTriggerTween* record = recordParentTween.get();
    // The flag lets the record tween be enabled once per showing, although its parent stays
    // finished on later frames.
    if (!recordPlayed_ && isNewRecord && record && record->IsFinished()) {
        recordPlayed_ = true;
        if (eng::ui::Tween* tween = recordTween.get()) tween->set_enabled(true);
    }
    const HUDTriggerTween* stars = starParentTween.get();
    if (stars && stars->IsFinished()) {
        // A floor earns up to five stars; a screen may author fewer.
        const int count = std::min(numStarsToTrigger, int(pointStars.size()));
        // With 5 stars earned and 3 authored, count is 3. The loop starts from the first star
        // again each frame, so finished stars are asked again and must keep answering true.
        for (int i = 0; i < count; ++i) {
            HUDObjectiveStar* star = pointStars[size_t(i)].get();
            // Stopping at the first unfinished star makes them play one after another; an empty
            // slot does not hold up those behind it.
            if (star && !star->IsStarWorkDone(IsSkipping)) break;
        }
    }
    // The rows follow their objectives; written again only when one changed, since building a
    // row's text allocates.
    if (mySubobjectives && RowsChanged()) RefreshSubobjectives(&*mySubobjectives);
}

void HUDObjectiveDisplay::DeactivatePanel() {
    ScoreScreenShow(objectiveDisplayPanel.get(), false);
    ScoreScreenShow(objectiveCollider.get(), false);
    // Leaves no stars to play if the panel object is activated again without FirePanel.
    numStarsToTrigger = 0;
    // Listeners run before the analytics below, with the panel already hidden.
    OnPanelDeactivate.raise();
    if (AnalyticsSubmitter::StartTutorialActive()) {
        namespace Attr = AnalyticsAttributes;
        // A screen opened at 10 s and closed at 14.5 s of real time reports 4.5 seconds viewed,
        // along with whether Skip was used.
        AnalyticsSubmitter::Submit(SkipScreenAnalyticsEvent(
            SkipScreenAnalyticsEvent::ScoreScreen, Attr::SessionID::CurrentID(), Attr::WasSkipped(IsSkipping),
            Attr::TimeViewed(TimeSpanFromSeconds(double(ScoreScreenRealNow() - DisplayStartedTime)))));
        AnalyticsSubmitter::CheckTutorialComplete();
    }
}

bool HUDObjectiveDisplay::IsPanelActive() const {
    const eng::Object* panel = objectiveDisplayPanel.get();
    return panel && panel->active_self();
}

bool HUDObjectiveDisplay::AreTweenersFinished() const {
    const HUDTriggerTween* head = firstTween.get();
    // Asks only the head of the chain, so the head's IsFinished has to speak for the tweens that
    // follow it. No head means nothing to wait for.
    return !head || head->IsFinished();
}

void HUDObjectiveDisplay::Skip() {
    if (HUDTriggerTween* head = firstTween.get()) head->SkipToEnd();
    // Read by on_update to hurry the stars, by the cancel button to let the next tap close the
    // screen, and by the skip report.
    IsSkipping = true;
}

void HUDObjectiveDisplay::on_create() {
    // Registers on waking, so the manager can reach the screen before it starts; without a
    // manager, no registration takes place.
    if (ObjectiveManager* objectives = ObjectiveManager::Instance()) objectives->RegisterOutroDisplay(this);
}

void HUDObjectiveDisplay::describe(eng::TypeBuilder<HUDObjectiveDisplay>& b) {
    // IsSkipping is a plain field, so a small lambda exposes it as a property beside the ones
    // backed by methods. The stored results and row snapshot are not registered.
    b.field("objectiveDisplayPanel", &HUDObjectiveDisplay::objectiveDisplayPanel)
        .field("objectiveCollider", &HUDObjectiveDisplay::objectiveCollider)
        .field("titleEffects", &HUDObjectiveDisplay::titleEffects)
        .field("SubObjectiveNameLabel", &HUDObjectiveDisplay::SubObjectiveNameLabel)
        .field("SubObjectiveCompletedLabel", &HUDObjectiveDisplay::SubObjectiveCompletedLabel)
        .field("SubObjectiveTicks", &HUDObjectiveDisplay::SubObjectiveTicks)
        .field("starParentTween", &HUDObjectiveDisplay::starParentTween)
        .field("pointStars", &HUDObjectiveDisplay::pointStars)
        .field("InitialScoreObject", &HUDObjectiveDisplay::InitialScoreObject)
        .field("FinalScoreObject", &HUDObjectiveDisplay::FinalScoreObject)
        .field("recordParentTween", &HUDObjectiveDisplay::recordParentTween)
        .field("recordTween", &HUDObjectiveDisplay::recordTween)
        .field("NumSubobjectives", &HUDObjectiveDisplay::NumSubobjectives)
        .field("firstTween", &HUDObjectiveDisplay::firstTween)
        .method("DeactivatePanel", &HUDObjectiveDisplay::DeactivatePanel)
        .method("Skip", &HUDObjectiveDisplay::Skip)
        .property("IsPanelActive", &HUDObjectiveDisplay::IsPanelActive)
        .property("IsSkipping", [](const HUDObjectiveDisplay& d) { return d.IsSkipping; })
        .property("AreTweenersFinished", &HUDObjectiveDisplay::AreTweenersFinished);
}

}  // namespace qs
