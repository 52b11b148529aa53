/*
 * Turns the running score into a fill fraction, a tracker position and three marker flags.
 * CalculateFill does that work on enable, on start and again whenever ScoreManager raises
 * ScoreAdded, while on_update only carries the flags over to the marker objects. FillLabels has to
 * run before it, because the fill is the score divided by the great cut-off. A bar that is static
 * at start does not subscribe and is simply set full.
 */
#include "hud/hud_objective_score_bar.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_star_panels.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

using ScoreBarScoreHandler = eng::Event<float>::Handler;

// Indexed by marker, so the order must match both filledStars and the thresholds array in
// CalculateFill: low, medium, great.
constexpr const char* kScoreBarMarkerEvents[] = {"LowStarReached", "MediumStarReached", "HighStarReached"};

}  // namespace

void HUDObjectiveScoreBar::Send(const char* event) {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(event);
}

void HUDObjectiveScoreBar::FillLabels() {
    const std::shared_ptr<catalogue::FloorRatingData> rating = StarPanelFloorRating(district, tower, floor);
    // Without rating data the three thresholds keep the values they already had.
    if (!rating) return;
    greatScoreThreshold = float(rating->greatScoreCutoff);
    averageScoreThreshold = float(rating->mediumScoreCutoff);
    lowScoreThreshold = float(rating->lowScoreCutoff);
}

void HUDObjectiveScoreBar::SetStaticFill() {
    fill_ = 1;
    if (eng::ui::Sprite* bar = progressBar.get()) {
        bar->set_fill_amount(1);
        bar->mark_as_changed();
    }
    // Only the flags are set here and no event is sent; on_update shows the markers. Assigning
    // also sizes the list, since on_update stops at the shorter of the two.
    wantFilledStars.assign(filledStars.size(), true);
}

void HUDObjectiveScoreBar::CalculateFill() {
    const ScoreManager* scores = ScoreManager::Instance();
    // Only whole points count: 999.7 is treated as 999 for the fill and the markers alike.
    const float s = std::floor(scores ? scores->CurrentScore() : 0.0f);
    const float before = fill_;
    // A great cut-off of 0 is met by any score above 0; dividing by it would fill with NaN.
    const float ratio = greatScoreThreshold > 0 ? s / greatScoreThreshold : (s > 0 ? 1.0f : 0.0f);
    fill_ = std::clamp(ratio, 0.0f, 1.0f);
    if (eng::ui::Sprite* bar = progressBar.get()) {
        bar->set_fill_amount(fill_);
        bar->mark_as_changed();
    }
    // Sent on the crossing only, by comparing with the fill before this call. Further score on a
    // full bar sends nothing more.
    if (before < 1 && fill_ >= 1) Send("ScoreBarFilled");

    if (eng::Object* tracker = trackerObject.get()) {
        const eng::Object* guide = widthGuide.get();
        // Without a guide the length is 0 and the tracker stays at its home x.
        const float length = guide ? guide->local_scale().x : 0.0f;
        trackerCurrentPosition = tracker->local_position();
        // Only x follows the fill; y and z stay as the tracker has them. With home x -200, a guide
        // scale of 400 and a fill of 0.5, x becomes 0.
        trackerCurrentPosition.x = trackerHomePosition.x + fill_ * length;
        tracker->set_local_position(trackerCurrentPosition);
    }

    if (filledStars.empty()) return;
    // A call can come before on_start has sized the list. Resizing keeps the flags already set, so
    // their events are not repeated.
    if (wantFilledStars.size() != filledStars.size()) wantFilledStars.resize(filledStars.size(), false);
    const float thresholds[] = {lowScoreThreshold, averageScoreThreshold, greatScoreThreshold};
    for (size_t i = 0; i < 3 && i < wantFilledStars.size(); ++i) {
        // The test is strict: with a great cut-off of 1000, a score of 1000 fills the bar but the
        // great marker waits for 1001.
        const bool wanted = s > thresholds[i];
        if (wanted && !wantFilledStars[i]) Send(kScoreBarMarkerEvents[i]);
        wantFilledStars[i] = wanted;
    }
}

void HUDObjectiveScoreBar::on_enable() {
    FillLabels();
    if (isStatic)
        SetStaticFill();
    else
        CalculateFill();
}

void HUDObjectiveScoreBar::on_start() {
    const LevelManager* level = LevelManager::Instance();
    // The level being played replaces the authored floor indices, and must do so before FillLabels
    // looks up the cut-offs.
    if (const std::optional<CurrentLevelData> latest = level ? level->LatestLevel() : std::nullopt)
        SetFloorInfo(latest->DistrictIndex, latest->TowerIndex, latest->FloorIndex);
    wantFilledStars.assign(filledStars.size(), false);
    if (!isStatic) {
        if (ScoreManager* scores = ScoreManager::Instance()) {
            scores->ScoreAdded.add(ScoreBarScoreHandler::bind(this, &HUDObjectiveScoreBar::DoFill));
            // Remembered so that on_destroy removes the handler from the very manager it was added
            // to.
            subscribed_ = eng::Ref<ScoreManager>(scores);
        }
    }
    trackerCurrentPosition = trackerHomePosition;
    FillLabels();
    if (isStatic)
        SetStaticFill();
    else
        CalculateFill();
}

void HUDObjectiveScoreBar::on_update() {
    for (size_t i = 0; i < filledStars.size() && i < wantFilledStars.size(); ++i) {
        eng::ui::Sprite* marker = filledStars[i].get();
        // The state is compared first, so a marker object is touched only when its flag has
        // changed.
        if (marker && marker->object().active_self() != wantFilledStars[i])
            marker->object().set_active(wantFilledStars[i]);
    }
}

void HUDObjectiveScoreBar::on_destroy() {
    if (ScoreManager* scores = subscribed_.get())
        scores->ScoreAdded.remove(ScoreBarScoreHandler::bind(this, &HUDObjectiveScoreBar::DoFill));
    subscribed_ = {};
}

void HUDObjectiveScoreBar::describe(eng::TypeBuilder<HUDObjectiveScoreBar>& b) {
    b.field("progressBar", &HUDObjectiveScoreBar::progressBar)
        .field("filledStars", &HUDObjectiveScoreBar::filledStars)
        .field("trackerObject", &HUDObjectiveScoreBar::trackerObject)
        .field("widthGuide", &HUDObjectiveScoreBar::widthGuide)
        .field("trackerHomePosition", &HUDObjectiveScoreBar::trackerHomePosition)
        .field("isStatic", &HUDObjectiveScoreBar::isStatic)
        .field("district", &HUDObjectiveScoreBar::district)
        .field("tower", &HUDObjectiveScoreBar::tower)
        .field("floor", &HUDObjectiveScoreBar::floor)
        .field("greatScoreThreshold", &HUDObjectiveScoreBar::greatScoreThreshold)
        .field("averageScoreThreshold", &HUDObjectiveScoreBar::averageScoreThreshold)
        .field("lowScoreThreshold", &HUDObjectiveScoreBar::lowScoreThreshold)
        .field("fsm", &HUDObjectiveScoreBar::fsm)
        .property("Fill", &HUDObjectiveScoreBar::Fill);
}

}  // namespace qs
