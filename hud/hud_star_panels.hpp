#pragma once
// The floor's star panels. The intro panel freezes play on the floor's star thresholds and
// bests once the intro cinematic ends; the outro panel offers the floor's result and statistics
// after the floor is cleared. What they look like is the container's state machine's: the code
// sends it "FireIntroPanel", "FinishIntroPanel", "FireOutroPanel" and "RequestOutroPanel", and
// its content calls FinishIntroPanel and FinishOutroPanel back. Every query is a read-only
// property, for that content to read; the stat tracker offers the running statistics the same
// way.
#include <memory>
#include <optional>
#include <string>

#include "catalogue/records.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_report_card.hpp"
#include "hud/hud_service_locator.hpp"
#include "levels/level_progression_data.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class LevelAnalytics;
class LevelManager;

// "{0:n0}": the value floored, grouped by the current culture, no decimals.
std::string StarPanelScoreText(double value);
// "{0:00}:{1:00}": whole minutes and whole seconds, each at least two digits; a negative time
// counts as 0.
std::string StarPanelTimeText(double seconds);
// The map floor's rating for 0-based indices, or null without map data or such a floor.
std::shared_ptr<catalogue::FloorRatingData> StarPanelFloorRating(int district, int tower, int floor);

class HUDStarPanel : public eng::Behaviour {
public:
    int district = 0;
    int tower = 0;
    int floor = 0;  // the floor just played, from 0
    std::optional<LevelProgressionData::FloorCompletionData> completionData;
    std::shared_ptr<catalogue::FloorRatingData> floorData;

    // Before each firing: the floor just played, its rating when the map has it, and its record.
    void Init();
    virtual void Finish() {}

    int HighScoreThreshold() const;
    std::string HighScoreString() const;
    // The time that must still be left on the clock.
    float FastestTimeThreshold() const;
    std::string FastestTimeString() const;
    // The floor's best score and time so far; empty before the floor was ever completed.
    std::string BestScoreString() const;
    std::string BestTimeString() const;

    static void describe(eng::TypeBuilder<HUDStarPanel>& b);
};

class HUDIntroStarPanel : public HUDStarPanel {
public:
    bool IsActive = false;

    // Play freezes and touch input goes off until Finish.
    void Fire();
    void Finish() override;

    static void describe(eng::TypeBuilder<HUDIntroStarPanel>& b);
};

class HUDOutroStarPanel : public HUDStarPanel {
public:
    std::optional<FrontendReportCard> eolData;
    bool IsActive = false;

    void Fire(const FrontendReportCard& card);
    void Finish() override;
    // The level manager's collector, read live; null without a manager.
    const LevelAnalytics* analytics() const;

    bool GotScoreStar() const;
    std::string FinalScore() const;
    int NumScoreStars() const;
    bool GotTimeStar() const;
    int TimeLeftSeconds() const;
    std::string TimeElapsed() const;
    bool GotHitsStar() const;
    int NumCombos() const;
    int HighestHitCount() const;
    int NumGunKills() const;
    int NumPunches() const;
    int NumKicks() const;
    int NumEvades() const;

    static void describe(eng::TypeBuilder<HUDOutroStarPanel>& b);

private:
    eng::Ref<LevelManager> analyticsOwner_;
};

class HUDStarPanelContainer : public eng::Behaviour, public IPanelContainer {
public:
    eng::Ref<eng::fsm::Fsm> fsm;
    eng::Ref<HUDIntroStarPanel> introPanel;
    eng::Ref<HUDOutroStarPanel> outroPanel;
    bool IsWaitingToFireIntroPanel = false;
    bool FiredOutroPanel = false;

    bool IsIntroPanelActive() const override;
    bool IsOutroPanelActive() const override;
    bool HasFiredOutroPanel() const override { return FiredOutroPanel; }
    void FireIntroPanel() override;
    void FinishIntroPanel();
    void FireOutroPanel(const FrontendReportCard& card) override { FireOutroPanel(&card); }
    // None, no outro panel or a floor not yet cleared: ignored.
    void FireOutroPanel(const FrontendReportCard* card);
    void FinishOutroPanel();
    void RequestFireIntroPanel() { IsWaitingToFireIntroPanel = true; }
    void RequestFireOutroPanel() { FiredOutroPanel = true; }
    void StartedOutroCinematic();

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDStarPanelContainer>& b);

private:
    void Send(const char* event);
    eng::Ref<LevelManager> subscribed_;
};

// The floor's running statistics, for authored labels.
class HUDStatTracker : public eng::Behaviour {
public:
    const LevelAnalytics* analytics() const;

    int NumCombos() const;
    int HighestHitCount() const;
    int NumGunKills() const;
    int NumPunches() const;
    int NumKicks() const;
    int NumEvades() const;
    std::string EnemiesKilledString() const;
    std::string EnemiesKilledStringNoTotal() const;
    std::string CurrentScore() const;
    std::string TimeElapsedString() const;
    bool HasBeenHit() const;

    void on_create() override;

    static void describe(eng::TypeBuilder<HUDStatTracker>& b);

private:
    eng::Ref<LevelManager> analyticsOwner_;
};

}  // namespace qs
