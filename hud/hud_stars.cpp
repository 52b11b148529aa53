/*
 * Drives the three in-play stars, which all draw through the shared SetFill and SetLabel. The
 * score and hits stars react to events they subscribe to in on_start and drop in on_destroy, while
 * the time star polls the level clock on a repeating timer. The score and time cut-offs are read
 * once, at start, so a floor rating that changes later does not reach a running star.
 */
#include "hud/hud_stars.hpp"

#include <memory>
#include <optional>

#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "engine/locale/locale.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_star_panels.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

using StatStarScoreHandler = eng::Event<float>::Handler;
using StatStarDamageHandler = eng::Event<CombatHealth*, float>::Handler;

// The latest level's floor rating, or null without map data or such a floor.
std::shared_ptr<catalogue::FloorRatingData> StatStarLatestFloorRating() {
    const LevelManager* level = LevelManager::Instance();
    // A missing manager and a manager with no latest level both end up as an empty optional, so
    // one test covers them.
    const std::optional<CurrentLevelData> latest = level ? level->LatestLevel() : std::nullopt;
    if (!latest) return nullptr;
    return StarPanelFloorRating(latest->DistrictIndex, latest->TowerIndex, latest->FloorIndex);
}

}  // namespace

// Does not clamp the value; a star with no sprite is skipped.
void HUDStatStar::SetFill(float fill) {
    eng::ui::Sprite* sprite = starSprite.get();
    if (!sprite) return;
    sprite->set_fill_amount(fill);
    sprite->mark_as_changed();
}

void HUDStatStar::SetLabel(std::string text) {
    eng::ui::Label* text_label = label.get();
    if (!text_label) return;
    text_label->set_text(std::move(text));
    text_label->mark_as_changed();
}

void HUDStatStar::describe(eng::TypeBuilder<HUDStatStar>& b) {
    b.field("starSprite", &HUDStatStar::starSprite).field("label", &HUDStatStar::label);
}

// ---- score -----------------------------------------------------------------------------------

void HUDScoreStar::on_start() {
    if (ScoreManager* score = ScoreManager::Instance()) {
        score->ScoreAdded.add(StatStarScoreHandler::bind(this, &HUDScoreStar::CalculateFill));
        // Remembers the manager actually subscribed to, so on_destroy removes the handler from
        // that one without asking for the instance again.
        subscribed_ = eng::Ref<ScoreManager>(score);
    }
    if (const auto rating = StatStarLatestFloorRating()) scoreThreshold = float(rating->greatScoreCutoff);
    // Must follow the rating lookup, or the label would show the authored threshold.
    SetLabel(eng::round_trip(scoreThreshold));
    SetFill(0);
}

void HUDScoreStar::CalculateFill(float newScore) {
    // A cut-off of 0 is met by any score; dividing by it would give a fill of NaN for a score of 0.
    currentFill = scoreThreshold > 0 ? newScore / scoreThreshold : 1.0f;
    // With a cut-off of 1000, a score of 250 gives 0.25 and 1500 gives 1.5, which is passed on as
    // it is.
    SetFill(currentFill);
}

void HUDScoreStar::on_destroy() {
    if (ScoreManager* score = subscribed_.get())
        score->ScoreAdded.remove(StatStarScoreHandler::bind(this, &HUDScoreStar::CalculateFill));
    subscribed_ = {};
}

void HUDScoreStar::describe(eng::TypeBuilder<HUDScoreStar>& b) {
    b.base<HUDStatStar>()
        .field("scoreThreshold", &HUDScoreStar::scoreThreshold)
        .property("currentFill", [](const HUDScoreStar& s) { return s.currentFill; });
}

// ---- time ------------------------------------------------------------------------------------

void HUDTimeStar::on_start() {
    if (const auto rating = StatStarLatestFloorRating()) timeThreshold = rating->greatTimeCutoff;
    SetLabel(StarPanelTimeText(timeThreshold));
    // The name must match the one registered in describe. The star can lag the clock by up to
    // about one interval.
    invoke_repeating("RecalculateFill", 0, 0.95f);
}

void HUDTimeStar::RecalculateFill() {
    LevelManager* level = LevelManager::Instance();
    const float elapsed = level ? level->LevelTime().ElapsedFloatTime() : 0;
    // All or nothing, and strict: with a threshold of 90 the star is full at 89.5 seconds and
    // empty at 90. Without a manager elapsed stays 0, so any positive threshold shows full.
    SetFill(timeThreshold > elapsed ? 1.0f : 0.0f);
}

void HUDTimeStar::describe(eng::TypeBuilder<HUDTimeStar>& b) {
    b.base<HUDStatStar>()
        .field("timeThreshold", &HUDTimeStar::timeThreshold)
        .method("RecalculateFill", &HUDTimeStar::RecalculateFill);
}

// ---- hits ------------------------------------------------------------------------------------

void HUDHitsStar::on_start() {
    // With no player yet there is nothing to hear: the star stays full.
    if (PlayerController* player = PlayerController::LocalPlayer())
        if (CombatHealth* health = player->object().get<CombatHealth>()) {
            health->DamageTaken.add(StatStarDamageHandler::bind(this, &HUDHitsStar::RecalculateFill));
            subscribed_ = eng::Ref<CombatHealth>(health);
        }
    SetFill(1);
}

// One damage event empties the star whatever its amount, and no later event fills it again.
void HUDHitsStar::RecalculateFill(CombatHealth*, float) { SetFill(0); }

void HUDHitsStar::on_destroy() {
    if (CombatHealth* health = subscribed_.get())
        health->DamageTaken.remove(StatStarDamageHandler::bind(this, &HUDHitsStar::RecalculateFill));
    subscribed_ = {};
}

void HUDHitsStar::describe(eng::TypeBuilder<HUDHitsStar>& b) { b.base<HUDStatStar>(); }

}  // namespace qs
