/*
 * Turns a floor's rating, its saved record and the run just played into the values that the intro
 * panel, the outro panel and the stat tracker expose through their describe tables. The container
 * drives the panels: firing one loads its floor data with Init, then sets its state with Fire,
 * then sends an event to the state machine. The outro fires only once FiredOutroPanel is true.
 * Panel and tracker counts come from the level manager's analytics through a reference that reads
 * null when the manager is gone, which makes them 0.
 */
#include "hud/hud_star_panels.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "analytics/collectors/level_analytics.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "combat/input_facade.hpp"
#include "core/locale_manager.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/score_manager.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

// A record holding this as its FastestTime has no completion behind it, so neither its time nor
// its score is shown.
constexpr int64_t kStarPanelNeverCompleted = std::numeric_limits<int64_t>::max();

void StarPanelSetTimeScale(float scale) { eng::Engine::current().clock().set_time_scale(scale); }

void StarPanelSetInputDisabled(bool disabled) {
    if (InputFacade* input = InputFacade::Instance()) input->SetInputDisabled(disabled);
}

// The six counts the outro panel and the stat tracker share, 0 without a collector.
int StarPanelCombos(const LevelAnalytics* a) { return a ? a->PlayerCombosComplete : 0; }
int StarPanelHighestCombo(const LevelAnalytics* a) { return a ? a->HighestCombo : 0; }
int StarPanelGunKills(const LevelAnalytics* a) { return a ? a->EnemiesKilledByGun : 0; }
int StarPanelPunches(const LevelAnalytics* a) { return a ? a->PlayerPunchesHit : 0; }
int StarPanelKicks(const LevelAnalytics* a) { return a ? a->PlayerKicksHitTotal() : 0; }
int StarPanelEvades(const LevelAnalytics* a) { return a ? a->PlayerEvades : 0; }

}  // namespace

// Flooring first keeps 1234.9 at 1234, where formatting to no decimals could round it up to a
// score not yet reached.
std::string StarPanelScoreText(double value) {
    return LocaleManager::FormattingCulture().format(std::floor(value), "N0");
}

std::string StarPanelTimeText(double seconds) {
    // Also catches NaN, which a comparison with 0 would let through.
    if (!(seconds > 0)) seconds = 0;
    // The cap keeps the cast within int64_t even for an infinite time. Fractions are dropped and
    // minutes are not split into hours: 125.9 gives 02:05 and 3725 gives 62:05.
    const auto whole = static_cast<int64_t>(std::min(seconds, 1e15));
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

// The indices here start at 0 while GetFloorData takes numbers one higher, so district 0, tower 0,
// floor 4 is looked up as 1, 1, 5. Null means there is no map data, no such floor or no rating on
// it.
std::shared_ptr<catalogue::FloorRatingData> StarPanelFloorRating(int district, int tower, int floor) {
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!map) return nullptr;
    const std::shared_ptr<CustomisationMapData::MapFloor> found = map->GetFloorData(district + 1, tower + 1, floor + 1);
    return found ? found->floorData : nullptr;
}

// ---- the panels ------------------------------------------------------------------------------

void HUDStarPanel::Init() {
    const LevelManager* level = LevelManager::Instance();
    // Without a level just played, the indices keep the values they had and the lookups below use
    // those.
    if (const std::optional<CurrentLevelData> played = level ? level->justPlayedLevel() : std::nullopt) {
        district = played->DistrictIndex;
        tower = played->TowerIndex;
        floor = played->FloorIndex;
    }
    // A failed lookup leaves the earlier floorData in place, whereas completionData below is
    // always replaced and becomes empty when there is no record.
    if (std::shared_ptr<catalogue::FloorRatingData> rating = StarPanelFloorRating(district, tower, floor))
        floorData = std::move(rating);
    const LevelProgressionData::FloorCompletionData* record =
        LevelProgressionData::GetFloorCompletionData(0, district, tower, floor);
    // Copied by value, so the panel goes on showing the record as it stood at Init, whatever
    // happens to the stored one afterwards.
    completionData = record ? std::optional(*record) : std::nullopt;
}

int HUDStarPanel::HighScoreThreshold() const { return floorData ? floorData->greatScoreCutoff : 0; }

std::string HUDStarPanel::HighScoreString() const {
    return floorData ? StarPanelScoreText(floorData->greatScoreCutoff) : std::string();
}

// Expresses the cutoff as time left on the clock instead of time used: a floor of 300 seconds with
// a cutoff of 120 gives 180. FastestTimeString shows the same cutoff as time used, here 02:00.
float HUDStarPanel::FastestTimeThreshold() const {
    if (!floorData) return 0;
    const LevelManager* level = LevelManager::Instance();
    const int total = level ? level->GetCurrentFloorTimeTotal() : 0;
    return float(total) - floorData->greatTimeCutoff;
}

std::string HUDStarPanel::FastestTimeString() const {
    return floorData ? StarPanelTimeText(floorData->greatTimeCutoff) : std::string();
}

std::string HUDStarPanel::BestScoreString() const {
    // The score is judged by FastestTime as well, since that field carries the mark of a floor
    // never completed.
    if (!completionData || completionData->FastestTime == kStarPanelNeverCompleted) return {};
    return StarPanelScoreText(completionData->HighScore);
}

std::string HUDStarPanel::BestTimeString() const {
    if (!completionData || completionData->FastestTime == kStarPanelNeverCompleted) return {};
    // The record is in milliseconds: 95500 becomes 95.5 seconds and shows as 01:35.
    return StarPanelTimeText(double(completionData->FastestTime) / 1000.0);
}

void HUDStarPanel::describe(eng::TypeBuilder<HUDStarPanel>& b) {
    b.property("HighScoreThreshold", &HUDStarPanel::HighScoreThreshold)
        .property("HighScoreString", &HUDStarPanel::HighScoreString)
        .property("FastestTimeThreshold", &HUDStarPanel::FastestTimeThreshold)
        .property("FastestTimeString", &HUDStarPanel::FastestTimeString)
        .property("BestScoreString", &HUDStarPanel::BestScoreString)
        .property("BestTimeString", &HUDStarPanel::BestTimeString);
}

// Stops game time and input until Finish is called, so whatever ends the intro must not wait on
// scaled time or on input through the facade.
void HUDIntroStarPanel::Fire() {
    StarPanelSetTimeScale(0);
    StarPanelSetInputDisabled(true);
    IsActive = true;
}

void HUDIntroStarPanel::Finish() {
    // The scale goes back to 1, not to the value it had before Fire.
    StarPanelSetTimeScale(1);
    StarPanelSetInputDisabled(false);
    IsActive = false;
}

void HUDIntroStarPanel::describe(eng::TypeBuilder<HUDIntroStarPanel>& b) {
    b.base<HUDStarPanel>().property("IsActive", [](const HUDIntroStarPanel& p) { return p.IsActive; });
}

// Takes a copy of the report, so the caller's card need not outlive the call. Unlike the intro,
// this leaves time and input as they are.
void HUDOutroStarPanel::Fire(const FrontendReportCard& card) {
    eolData = card;
    // Taken here, so the run counts read 0 until the panel has first been fired.
    analyticsOwner_ = eng::Ref<LevelManager>(LevelManager::Instance());
    IsActive = true;
}

// The report and the manager reference stay, so the results can still be read while the panel
// closes.
void HUDOutroStarPanel::Finish() { IsActive = false; }

const LevelAnalytics* HUDOutroStarPanel::analytics() const {
    const LevelManager* level = analyticsOwner_.get();
    return level ? &level->Analytics() : nullptr;
}

bool HUDOutroStarPanel::GotScoreStar() const {
    // Reaching the cutoff exactly earns the star; without a report or a rating there is none.
    return eolData && floorData && eolData->score >= floorData->greatScoreCutoff;
}

std::string HUDOutroStarPanel::FinalScore() const {
    return eolData ? StarPanelScoreText(eolData->score) : std::string();
}

int HUDOutroStarPanel::NumScoreStars() const { return eolData ? eolData->scoreStarCount : 0; }

bool HUDOutroStarPanel::GotTimeStar() const {
    if (!eolData || !floorData) return false;
    const double seconds = double(eolData->levelTime.count()) / 1000.0;
    // Compares the unrounded time, so with a cutoff of 120 a run of 120.0 seconds earns the star
    // and one of 120.5 does not, though both show as 02:00.
    return seconds <= floorData->greatTimeCutoff;
}

// Read from the live level clock on every call, not from the report, so it follows the level
// manager present at that moment.
int HUDOutroStarPanel::TimeLeftSeconds() const {
    LevelManager* level = LevelManager::Instance();
    return level ? level->LevelTime().TimeRemaining() : 0;
}

std::string HUDOutroStarPanel::TimeElapsed() const {
    return eolData ? StarPanelTimeText(double(eolData->levelTime.count()) / 1000.0) : std::string();
}

bool HUDOutroStarPanel::GotHitsStar() const {
    const LevelManager* level = LevelManager::Instance();
    // No level manager means no star, rather than a star for a run that cannot be checked.
    return level && !level->WasPlayerHitThisLevel();
}

int HUDOutroStarPanel::NumCombos() const { return StarPanelCombos(analytics()); }
int HUDOutroStarPanel::HighestHitCount() const { return StarPanelHighestCombo(analytics()); }
int HUDOutroStarPanel::NumGunKills() const { return StarPanelGunKills(analytics()); }
int HUDOutroStarPanel::NumPunches() const { return StarPanelPunches(analytics()); }
int HUDOutroStarPanel::NumKicks() const { return StarPanelKicks(analytics()); }
int HUDOutroStarPanel::NumEvades() const { return StarPanelEvades(analytics()); }

void HUDOutroStarPanel::describe(eng::TypeBuilder<HUDOutroStarPanel>& b) {
    b.base<HUDStarPanel>()
        .property("IsActive", [](const HUDOutroStarPanel& p) { return p.IsActive; })
        .property("GotScoreStar", &HUDOutroStarPanel::GotScoreStar)
        .property("FinalScore", &HUDOutroStarPanel::FinalScore)
        .property("NumScoreStars", &HUDOutroStarPanel::NumScoreStars)
        .property("GotTimeStar", &HUDOutroStarPanel::GotTimeStar)
        .property("TimeLeftSeconds", &HUDOutroStarPanel::TimeLeftSeconds)
        .property("TimeElapsed", &HUDOutroStarPanel::TimeElapsed)
        .property("GotHitsStar", &HUDOutroStarPanel::GotHitsStar)
        .property("NumCombos", &HUDOutroStarPanel::NumCombos)
        .property("HighestHitCount", &HUDOutroStarPanel::HighestHitCount)
        .property("NumGunKills", &HUDOutroStarPanel::NumGunKills)
        .property("NumPunches", &HUDOutroStarPanel::NumPunches)
        .property("NumKicks", &HUDOutroStarPanel::NumKicks)
        .property("NumEvades", &HUDOutroStarPanel::NumEvades);
}

// ---- the container ---------------------------------------------------------------------------

bool HUDStarPanelContainer::IsIntroPanelActive() const {
    const HUDIntroStarPanel* intro = introPanel.get();
    // The wait counts as active, which leaves no gap between the start of the floor and the moment
    // the panel fires.
    return (intro && intro->IsActive) || IsWaitingToFireIntroPanel;
}

bool HUDStarPanelContainer::IsOutroPanelActive() const {
    const HUDOutroStarPanel* outro = outroPanel.get();
    return outro && outro->IsActive;
}

void HUDStarPanelContainer::FireIntroPanel() {
    HUDIntroStarPanel* intro = introPanel.get();
    if (!intro) return;
    // The order matters: the floor data and IsActive are in place before the event, so a state
    // entered by it reads this floor's values. The wait flag stays up until the finish.
    intro->Init();
    intro->Fire();
    Send("FireIntroPanel");
}

void HUDStarPanelContainer::FinishIntroPanel() {
    HUDIntroStarPanel* intro = introPanel.get();
    if (!intro) return;
    intro->Finish();
    // Cleared together with IsActive and before the event, so a state that reacts to it already
    // sees the intro as over.
    IsWaitingToFireIntroPanel = false;
    Send("FinishIntroPanel");
}

void HUDStarPanelContainer::FireOutroPanel(const FrontendReportCard* card) {
    HUDOutroStarPanel* outro = outroPanel.get();
    // FiredOutroPanel is a condition for firing, not a result of it. A call that comes before it
    // is set is dropped, not kept for later, so the caller has to call again.
    if (!card || !outro || !FiredOutroPanel) return;
    outro->Init();
    outro->Fire(*card);
    Send("FireOutroPanel");
}

void HUDStarPanelContainer::FinishOutroPanel() {
    // Only lowers the panel's flag; unlike the intro's finish, it sends no event to the machine.
    if (HUDOutroStarPanel* outro = outroPanel.get()) outro->Finish();
}

// Only tells the state machine that the panel is wanted. The panel itself becomes active in
// FireOutroPanel, which needs the report.
void HUDStarPanelContainer::StartedOutroCinematic() { Send("RequestOutroPanel"); }

void HUDStarPanelContainer::Send(const char* event) {
    // Without a machine the event is lost, but the panels' own flags have still changed, so the
    // active queries stay right.
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(event);
}

void HUDStarPanelContainer::on_start() {
    fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>());
    // Only a panel that can be fired and finished may hold the HUD back: with none, nothing
    // would ever clear the wait and the HUD would stay hidden for the whole floor.
    IsWaitingToFireIntroPanel = introPanel.get() != nullptr;
    if (LevelManager* level = LevelManager::Instance()) {
        level->LevelCleared.add(eng::Event<>::Handler::bind(this, &HUDStarPanelContainer::RequestFireOutroPanel));
        level->OutroCinematicStarted.add(
            eng::Event<>::Handler::bind(this, &HUDStarPanelContainer::StartedOutroCinematic));
        // Remembers which manager holds the handlers, so on_destroy unsubscribes from that one and
        // not from whichever is current by then.
        subscribed_ = eng::Ref<LevelManager>(level);
    }
}

void HUDStarPanelContainer::on_destroy() {
    if (LevelManager* level = subscribed_.get()) {
        // The handlers are bound afresh from the same object and method as in on_start, so each
        // pair has to be kept in step with the one added there.
        level->LevelCleared.remove(eng::Event<>::Handler::bind(this, &HUDStarPanelContainer::RequestFireOutroPanel));
        level->OutroCinematicStarted.remove(
            eng::Event<>::Handler::bind(this, &HUDStarPanelContainer::StartedOutroCinematic));
    }
    subscribed_ = {};
}

void HUDStarPanelContainer::describe(eng::TypeBuilder<HUDStarPanelContainer>& b) {
    b.field("introPanel", &HUDStarPanelContainer::introPanel)
        .field("outroPanel", &HUDStarPanelContainer::outroPanel)
        .property("IsWaitingToFireIntroPanel",
                  [](const HUDStarPanelContainer& c) { return c.IsWaitingToFireIntroPanel; })
        .property("FiredOutroPanel", [](const HUDStarPanelContainer& c) { return c.FiredOutroPanel; })
        .method("FireIntroPanel", [](HUDStarPanelContainer& c) { c.FireIntroPanel(); })
        .method("FinishIntroPanel", &HUDStarPanelContainer::FinishIntroPanel)
        .method("FinishOutroPanel", &HUDStarPanelContainer::FinishOutroPanel)
        .method("RequestFireIntroPanel", &HUDStarPanelContainer::RequestFireIntroPanel);
}

// ---- the stat tracker ------------------------------------------------------------------------

void HUDStatTracker::on_create() { analyticsOwner_ = eng::Ref<LevelManager>(LevelManager::Instance()); }

// The owner is looked up once, in on_create, not on each call. When it is gone the six counts read
// 0 and the kill strings are empty.
const LevelAnalytics* HUDStatTracker::analytics() const {
    const LevelManager* level = analyticsOwner_.get();
    return level ? &level->Analytics() : nullptr;
}

int HUDStatTracker::NumCombos() const { return StarPanelCombos(analytics()); }
int HUDStatTracker::HighestHitCount() const { return StarPanelHighestCombo(analytics()); }
int HUDStatTracker::NumGunKills() const { return StarPanelGunKills(analytics()); }
int HUDStatTracker::NumPunches() const { return StarPanelPunches(analytics()); }
int HUDStatTracker::NumKicks() const { return StarPanelKicks(analytics()); }
int HUDStatTracker::NumEvades() const { return StarPanelEvades(analytics()); }

std::string HUDStatTracker::EnemiesKilledString() const {
    // A non-null result proves that the owner is alive, which is why it is used below without a
    // second test. With 12 of 40 enemies killed the text is 12/40.
    const LevelAnalytics* a = analytics();
    if (!a) return {};
    return std::to_string(a->EnemiesKilled) + "/" +
           std::to_string(analyticsOwner_.get()->CalculateTotalEnemiesInLevel());
}

std::string HUDStatTracker::EnemiesKilledStringNoTotal() const {
    const LevelAnalytics* a = analytics();
    return a ? std::to_string(a->EnemiesKilled) : std::string();
}

std::string HUDStatTracker::CurrentScore() const {
    const ScoreManager* score = ScoreManager::Instance();
    // Truncation comes before the floor in StarPanelScoreText, so a negative score moves towards
    // zero: -2.7 shows as -2, not -3. Without a score manager the text is that of 0.
    return StarPanelScoreText(score ? std::trunc(score->CurrentScore()) : 0.0);
}

std::string HUDStatTracker::TimeElapsedString() const {
    LevelManager* level = LevelManager::Instance();
    return StarPanelTimeText(level ? level->LevelTime().ElapsedTime() : 0);
}

bool HUDStatTracker::HasBeenHit() const {
    const LevelManager* level = LevelManager::Instance();
    // With no level manager this is false, and so is the outro's GotHitsStar, so the two are
    // opposites only while a manager exists.
    return level && level->WasPlayerHitThisLevel();
}

void HUDStatTracker::describe(eng::TypeBuilder<HUDStatTracker>& b) {
    // These getters work out their values on each read, so the tracker holds no totals that could
    // go stale during the level.
    b.property("NumCombos", &HUDStatTracker::NumCombos)
        .property("HighestHitCount", &HUDStatTracker::HighestHitCount)
        .property("NumGunKills", &HUDStatTracker::NumGunKills)
        .property("NumPunches", &HUDStatTracker::NumPunches)
        .property("NumKicks", &HUDStatTracker::NumKicks)
        .property("NumEvades", &HUDStatTracker::NumEvades)
        .property("EnemiesKilledString", &HUDStatTracker::EnemiesKilledString)
        .property("EnemiesKilledStringNoTotal", &HUDStatTracker::EnemiesKilledStringNoTotal)
        .property("CurrentScore", &HUDStatTracker::CurrentScore)
        .property("TimeElapsedString", &HUDStatTracker::TimeElapsedString)
        .property("HasBeenHit", &HUDStatTracker::HasBeenHit);
}

}  // namespace qs
