// The saved challenge and achievement states come from the device and may be anything. After
// any "ChallengeState" text the set has three slots (as many as the list has, when fewer), no
// challenge in two of them and the next challenge inside the list (or at its end); whatever
// either reader makes of a text, the text its writer then produces reads back to the same state.
// The first byte picks the reader; the rest is the stored text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/world/engine.hpp"
#include "goals/achievement_manager.hpp"
#include "goals/challenge_factory.hpp"
#include "goals/challenge_mgr.hpp"

namespace {

std::shared_ptr<qs::catalogue::ChallengeItem> GoalFuzzItem(const char* ref, bool used, int order, const char* category,
                                                           const char* accept, int required, int timeLimit = 0) {
    auto i = std::make_shared<qs::catalogue::ChallengeItem>();
    i->Name = i->Reference = ref;
    i->Used = used;
    i->Order = order;
    i->DescriptionLocalisationKey = "D";
    i->Category = category;
    i->definition.acceptTypes = accept;
    i->definition.successesRequired = required;
    i->definition.timeLimit = timeLimit;
    return i;
}

struct GoalFuzzWorld {
    std::unique_ptr<eng::Engine> engine;
    eng::MemoryPrefs prefs;
    qs::ChallengeMgr* challenges = nullptr;
    qs::AchievementManager* achievements = nullptr;

    GoalFuzzWorld() {
        eng::Log::set_sink([](const eng::LogRecord&) {});  // a catalogue without a source says so
        eng::register_engine_types();
        register_game_types();
        engine = std::make_unique<eng::Engine>();
        engine->set_prefs(&prefs);
        eng::World& w = engine->world();
        auto* catalogue = w.create_object(std::string(qs::CustomisationMgr::ObjectName))->add<qs::CustomisationMgr>();
        // Kills, a timed survival, purchases, coins, a requirement of 0, two of equal order and
        // one not used.
        catalogue->allChallengeItems = {
            GoalFuzzItem("A", true, 1, "Combat", "Kill", 5),   GoalFuzzItem("B", true, 2, "Combat", "No hits", 1, 30),
            GoalFuzzItem("C", true, 2, "Shop", "Purchase", 3), GoalFuzzItem("U", false, 0, "Combat", "Kill", 5),
            GoalFuzzItem("D", true, 4, "Combat", "Kill", 0),   GoalFuzzItem("E", true, 5, "Shop", "Collect", 100),
            GoalFuzzItem("F", true, 6, "Combat", "Attack", 2),
        };
        catalogue->allAchievementItems = {
            GoalFuzzItem("K", true, 1, "Combat", "Kill", 50),
            GoalFuzzItem("S", true, 2, "Combat", "No hits", 1, 60),
            GoalFuzzItem("Z", true, 3, "Shop", "Collect", 0),
        };
        auto* factory = eng::make_asset<qs::ChallengeFactory>();
        challenges = w.create_object("ChallengeMgr")->add<qs::ChallengeMgr>();
        challenges->factory = factory;
        challenges->InitChallengeMgr();
        achievements = w.create_object("AchievementManager")->add<qs::AchievementManager>();
        achievements->factory = factory;
        achievements->InitAchievementManager();
    }
};

GoalFuzzWorld& GoalFuzz() {
    static GoalFuzzWorld w;
    return w;
}

void GoalFuzzCheck(bool ok) {
    if (!ok) std::abort();
}

// A written text without its header: the clock may pass a second between two writes.
std::string GoalFuzzBody(const std::string& text) {
    size_t at = 0;
    for (int bars = 0; bars < 4; ++bars) {
        at = text.find('|', at);
        if (at == std::string::npos) return {};
        ++at;
    }
    return text.substr(at);
}

void GoalFuzzChallengeProperties(const qs::ChallengeMgr& m) {
    const auto& slots = m.CurrentChallenge->challenges;
    GoalFuzzCheck(slots.size() == std::min(size_t(qs::ChallengeMgr::ChallengesPerSet), m.challengeList.size()));
    for (size_t i = 0; i < slots.size(); ++i)
        for (size_t k = i + 1; k < slots.size(); ++k) GoalFuzzCheck(!slots[i] || slots[i] != slots[k]);
    const int next = qs::ChallengeMgr::NextChallenge();
    GoalFuzzCheck(next >= 0 && next <= int(m.challengeList.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GoalFuzzWorld& w = GoalFuzz();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        qs::ChallengeMgr& m = *w.challenges;
        const std::string& key = m.ChallengeSaveDataKey;
        m.Clear();
        w.prefs.set_string(key, text);
        m.Load();
        GoalFuzzChallengeProperties(m);

        const std::string written = m.SavedText();
        m.Clear();
        w.prefs.remove(key + ".unreadable");
        w.prefs.set_string(key, written);
        m.Load();
        GoalFuzzChallengeProperties(m);
        GoalFuzzCheck(GoalFuzzBody(m.SavedText()) == GoalFuzzBody(written));
        GoalFuzzCheck(!w.prefs.has(key + ".unreadable"));
    } else {
        qs::AchievementManager& a = *w.achievements;
        const std::string& key = a.AchievementSaveDataKey;
        a.Clear();
        w.prefs.set_string(key, text);
        a.Load();

        const std::string written = a.SavedText();
        a.Clear();
        w.prefs.remove(key + ".unreadable");
        w.prefs.set_string(key, written);
        a.Load();
        GoalFuzzCheck(GoalFuzzBody(a.SavedText()) == GoalFuzzBody(written));
        GoalFuzzCheck(!w.prefs.has(key + ".unreadable"));
    }
    return 0;
}
