/*
 * Builds the simulated game that the profile tests run in. The project, catalogue and scenes are
 * JSON texts held in memory, and ProfileSim registers the game types, hands those texts to the
 * simulation, stores an optional saved profile and then starts it. The start scene creates the
 * catalogue manager and the profile, which the constructor fetches afterwards.
 */
#include "tests/profile/profile_fixture.hpp"

#include "app/register_types.hpp"
#include "levels/level_manager.hpp"

namespace profile_test {

namespace {
// Rows without modeTags, such as XP_2, leave their mode to the table's default.
const char* kConsumables = R"({"type": "catalogue.ConsumableTable", "fields": {"rows": [
  {"effect": "Multipler_XP", "analyticsId": "XP_15", "multiplierValue": 1.5, "hudIconName": "icon_xp",
   "modeTags": ["Tower", "Endless"]},
  {"effect": "Multipler_XP", "analyticsId": "XP_2", "multiplierValue": 2, "hudIconName": "icon_xp2"},
  {"effect": "Modifer_Cooldown", "analyticsId": "SU_WPN_COOLDOWN", "weaponName": "RPG", "modifierValue": 5,
   "hudIconName": "icon_cd", "modeTags": ["Tower"]},
  {"effect": "Modifer_Time", "analyticsId": "TIME_30", "modifierValue": 30, "modeTags": ["Endless"]},
  {"effect": "Multiplier_Defense_Triggered", "analyticsId": "DEF_TRIG", "multiplierValue": 0.5,
   "lifetimeMinutes": 2, "hudIconName": "icon_def"}
]}})";
}  // namespace

// Asset references leave out the "assets/" prefix and the extension. Shop repeats the roots of
// Start, so loading it brings a second profile object, while Other has none.
std::map<std::string, std::string> files() {
    return {
        {"project.json", R"({"first_scene":"Start","tags":[],"layers":["Default"]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"assets/cat/consumables.json", kConsumables},
        {"assets/cat/source.json",
         R"({"type":"catalogue.CatalogueSource","fields":{"consumables":{"$asset":"cat/consumables"}}})"},
        {"scenes/Start.json", R"({"roots":[
            {"name":"CustomisationCentralStandalone","components":[
              {"type":"catalogue.CustomisationMgr","fields":{"source":{"$asset":"cat/source"}}}]},
            {"name":"CustomisationPlayerState","components":[{"type":"profile.CustomisationPlayer"}]}]})"},
        {"scenes/Other.json", R"({"roots":[{"name":"Nothing"}]})"},
        {"scenes/Shop.json", R"({"roots":[
            {"name":"CustomisationCentralStandalone","components":[
              {"type":"catalogue.CustomisationMgr","fields":{"source":{"$asset":"cat/source"}}}]},
            {"name":"CustomisationPlayerState","components":[{"type":"profile.CustomisationPlayer"}]}]})"},
    };
}

void register_types() { register_game_types(); }

ProfileSim::ProfileSim(std::optional<std::string> stored, eng::DateTime utc) {
    register_types();
    eng::SimOptions o;
    o.files = files();
    o.utc = utc;
    sim_ = std::make_unique<eng::Sim>(std::move(o));
    // Stored before start(), because that is when the first scene and its profile come up. An
    // empty optional leaves the key unset, which differs from storing an empty string.
    if (stored) sim_->prefs().set_string("CustomisationState", *stored);
    sim_->start();
    profile_ = qs::CustomisationPlayer::GetPersistentInstance();
    // A constructor cannot use the fatal ASSERT macros, as they return from the function.
    if (!profile_) ADD_FAILURE() << "no profile after start-up";
    // Cooldowns and countdowns run only while the floor timer does: these tests play as on a
    // floor whose timer runs.
    if (qs::LevelManager* levels = qs::LevelManager::Instance()) levels->SetPauseTimeinLevel(false);
}

// Has no files and is not started; the caller does that.
std::unique_ptr<eng::Sim> bare_sim(eng::DateTime utc) {
    eng::SimOptions o;
    o.utc = utc;
    return std::make_unique<eng::Sim>(std::move(o));
}

}  // namespace profile_test
