/*
 * Builds a running arena around the score manager and records what the manager announces, so tests
 * can compare plain strings and numbers. The constructor loads the scene files, looks up the
 * managers, steps once, subscribes to the score events and the gameplay bus, and only then raises
 * LevelStarted. Tests drive the arena through strikes, time and profile changes, then read the
 * journal, the bus records or the warnings in the log.
 */
#include "tests/goals/score_fixture.hpp"

#include <algorithm>
#include <any>

#include "combat/player_controller.hpp"
#include "core/event_distributor.hpp"
#include "engine/core/log.hpp"
#include "profile/upgrades.hpp"

#include <fmt/format.h>

namespace score_test {

namespace {

// The ladder is pasted unquoted into the component's fields, so it must itself be a valid JSON
// array.
controller_test::Files ScoreArenaFiles(const std::string& ladder, controller_test::Files extra) {
    controller_test::Files files{
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"},
             {"type":"goals.ScoreManager","fields":{"Multipliers":)" +
             ladder + R"(}},{"type":"levels.LevelManager"}]})"},
        {"scenes/Empty.json", R"({"roots":[{"name":"CustomisationPlayerState","components":[
             {"type":"profile.CustomisationPlayer"}]}]})"},
    };
    // An extra file with the same path replaces the default one, which lets a test swap the host
    // or the scene.
    for (auto& [path, text] : extra) files[path] = std::move(text);
    return files;
}

// The g format drops trailing zeros, so 2.0 is written as "2" and 1.5 as "1.5"; expected journal
// entries must use that form.
std::string ScoreFmt(float v) { return fmt::format("{:g}", v); }

}  // namespace

ScoreArena::ScoreArena(const std::string& ladder, controller_test::Files extra)
    : arena(ScoreArenaFiles(ladder, std::move(extra))) {
    scores = qs::ScoreManager::Instance();
    level = qs::LevelManager::InstanceIfExists();
    profile = qs::CustomisationPlayer::GetPersistentInstance();
    playerHealth = arena.player->get_or_add<qs::CombatHealth>();
    playerHealth->LoadHealth(100, 100);
    playerStrikes = arena.player->get_or_add<qs::CombatStrikeController>();
    victim = arena.sim->world().create_object("Victim");
    arena.Step();  // the player and the managers start
    // Without both managers the fixture stays silent: no handler is added and no level starts, so
    // tests should check the pointers first.
    if (!scores || !level) return;
    // The handlers are added after the first step, so nothing raised during start-up is in the
    // journal. They hold this, so the fixture must stay where it was built.
    scores->MultiplierIncreased.add([this](float m) { journal.push_back("MultiplierIncreased " + ScoreFmt(m)); });
    scores->MultiplierReset.add([this](float m) { journal.push_back("MultiplierReset " + ScoreFmt(m)); });
    scores->ScoreReset.add([this](float s) { journal.push_back("ScoreReset " + ScoreFmt(s)); });
    scores->ScoreAdded.add([this](float s) { journal.push_back("ScoreAdded " + ScoreFmt(s)); });
    scores->HitAdded.add([this](int n) { journal.push_back("HitAdded " + std::to_string(n)); });
    scores->HitsReset.add([this](int n) { journal.push_back("HitsReset " + std::to_string(n)); });
    if (qs::EventDistributor* bus = qs::EventDistributor::Instance())
        bus->RegisterDelegate([this](qs::GameplayEventPtr e) {
            // The cast needs a payload of exactly float; a double or int would throw.
            if (e->type == qs::GameplayEvent::Type::AddScore)
                busScores.push_back(std::any_cast<float>(e->additionalInfo));
            if (e->type == qs::GameplayEvent::Type::ComboReset) ++busComboResets;
            if (e->type == qs::GameplayEvent::Type::Collect) busCollects.push_back(e->secondarySuccesses);
        });
    // Raised last, so that events caused by the level's start are recorded too.
    level->LevelStarted.raise();
}

ScoreArena::~ScoreArena() = default;

// The space after the name makes it match as a whole word: "Score" does not pick up "ScoreReset
// 0". A name listed twice would keep its entries twice.
std::vector<std::string> ScoreArena::Only(std::initializer_list<const char*> names) const {
    std::vector<std::string> kept;
    for (const std::string& entry : journal)
        for (const char* name : names)
            if (entry.rfind(std::string(name) + " ", 0) == 0) kept.push_back(entry);
    return kept;
}

// Raises the impact event directly, so no attack has to be played out.
void ScoreArena::Strike(float damage) { playerStrikes->StrikeImpacted.raise(arena.Blow(victim, damage)); }

void ScoreArena::SetTimeScale(double scale) { arena.sim->engine().clock().set_time_scale(scale); }

void ScoreArena::GiveMultiplierModifier(int modifier) {
    auto upgrade = std::make_shared<qs::profile::ModifierUpgrade>();
    upgrade->toWhat = qs::profile::ModifierToWhat::Multiplier;
    upgrade->modifier = modifier;
    auto held = std::make_shared<qs::profile::TemporaryUpgrade>();
    held->upgrade = upgrade;
    held->numOfLimit = held->originalLimit = 1;
    // Replaces the whole loadout, so a second call overrides the first modifier and does not stack
    // with it.
    profile->temporaryUpgradeLoadout = {held};
}

// Counts over the whole log, so compare against an earlier count to judge a single action.
int ScoreArena::Warnings(const std::string& text) const {
    const auto& log = arena.sim->log();
    return int(std::count_if(log.begin(), log.end(), [&](const eng::LogRecord& r) {
        return r.level == eng::LogLevel::Warning && r.text.find(text) != std::string::npos;
    }));
}

}  // namespace score_test
