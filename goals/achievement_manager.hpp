#pragma once
// The player's long-term achievements: challenges built from the catalogue's achievement
// definitions, advanced by gameplay events from the bus (never ticked or started, so their time
// limits do not run), each step posted to the platform's achievement service as a percentage,
// and the successes left of every one kept in the preferences under "AchievementState".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/gameplay_event.hpp"
#include "core/singleton.hpp"
#include "engine/content/asset.hpp"
#include "goals/challenge.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ChallengeFactory;

class AchievementManager : public SingletonBehaviour<AchievementManager> {
public:
    std::vector<std::shared_ptr<Challenge>> allAchievements;  // in catalogue order
    std::vector<std::shared_ptr<Challenge>> activeAchievements;
    eng::AssetRef<ChallengeFactory> factory;
    std::string AchievementSaveDataKey = "AchievementState";

    // Builds the lists and loads, once the catalogue is there.
    void InitAchievementManager();
    bool IsInitialised() const { return initialised_; }
    void RecieveEvent(GameplayEventPtr event);
    // Posts the challenge's completion percentage under its reference.
    void ProgressAchievement(std::shared_ptr<Challenge> challenge);
    // The percentage posted for a challenge: 100 for a requirement of 0 or less, else the share
    // done, clamped to 0..100 and truncated.
    static int CompletionPercent(const Challenge& challenge);

    void Save();
    void Load();
    std::string SavedText() const;
    // Hard-resets every achievement and saves; those already out of the active list stay out.
    void Clear();
    std::shared_ptr<Challenge> FindChallengeByRef(std::string_view reference) const;
    std::shared_ptr<Challenge> LoadChallenge(std::string_view reference, int successesLeft, float timeTaken);
    // The platform's game centre is absent: a request is only counted.
    void InitGameCenter() { ++gameCenterInitRequests_; }
    int GameCenterInitRequests() const { return gameCenterInitRequests_; }

    void on_start() override;
    void on_update() override;
    void on_pause(bool paused) override;
    void on_quit() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<AchievementManager>& b);

private:
    bool initialised_ = false;
    int gameCenterInitRequests_ = 0;
    bool listening_ = false;
};

// The bridge to the platform's achievement service.
class GameCenterQuellstar : public eng::Behaviour {
public:
    // The service is told the achievement and the percentage; the build identifier names the
    // application, which the service already knows.
    static void PostAchievementWithCompletion(const std::string& buildIdentifier, const std::string& achievement,
                                              int percent);
    // A debug line of the current game time, ": " and the message.
    static void LogTime(std::string_view message);
};

}  // namespace qs
