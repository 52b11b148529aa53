/*
 * Builds a small game from files held in memory and hands tests its level manager, profile and two
 * cameras. The constructor registers the types, boots the simulation, looks up the singletons and
 * cameras, and then gives the current level a list of flows that merely state their enemy counts.
 * Those flows are never meant to run, so enemies come from SpawnEnemy, which adds them to the same
 * world and steps a frame. That order matters, since the lookups need a started simulation.
 */
#include "tests/hud/hud_widgets_fixture.hpp"

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/camera.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/level_flow.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_parameters.hpp"
#include "profile/customisation_player.hpp"

namespace hud_test {

namespace {

// A flow that only declares what it would spawn.
class DeclaredFlow : public qs::FlowParameters {
public:
    int enemies = 0;
    bool wave = false;
    // There is no running flow behind this, so these parameters may be asked for their totals but
    // not played.
    std::shared_ptr<qs::LevelFlow> CreateFlow(CompletedCallback) override { return nullptr; }
    int GetEnemyTotal() const override { return enemies; }
    bool IsWave() const override { return wave; }
    static void describe(eng::TypeBuilder<DeclaredFlow>& b) { b.base<qs::FlowParameters>(); }
};

std::map<std::string, std::string> HudWidgetsFiles(const HudWidgetsSetup& setup) {
    std::map<std::string, std::string> f;
    f["project.json"] = R"({"first_scene": "Start", "tags": ["MainCamera", "Player"], "layers": ["Default", "UI"]})";
    f["scenes/Start.json"] = R"({"roots": [
        {"name": "CustomisationPlayerState", "components": [{"type": "profile.CustomisationPlayer"}]},
        {"name": "MainCamera", "tag": "MainCamera", "components": [
            {"type": "eng.Camera", "fields": {"field_of_view": 90}}]},
        {"name": "Camera_HUD", "transform": {"pos": [1000, 0, 0]}, "components": [
            {"type": "eng.Camera", "fields": {"orthographic": true, "orthographic_size": 360, "depth": 1}}]}]})";
    f["resources/SingletonBehaviourManager.json"] = R"({"name": "SingletonBehaviourManager", "components": [
        {"type": "core.SingletonBehaviourManager"}, {"type": "core.Localization"}, {"type": "levels.LevelManager"},
        {"type": "enemies.EnemyIntroManager"}]})";
    f["resources/English.txt"] = "THUG_NAME = Thug\nTHUG_DESC = Hits hard, falls harder\n";
    // The caller's files go in last, so one with the path of a built-in file replaces it and any
    // other is added.
    for (const auto& [path, text] : setup.files) f[path] = text;
    return f;
}

}  // namespace

HudWidgets::HudWidgets(HudWidgetsSetup setup) {
    // The types come before the simulation, because the scene and the singleton host name their
    // components by these registered types.
    register_game_types();
    eng::register_type<DeclaredFlow>("test.HudDeclaredFlow");
    eng::SimOptions options;
    options.files = HudWidgetsFiles(setup);
    sim = std::make_unique<eng::Sim>(std::move(options));
    sim->start();
    level = qs::LevelManager::Instance();
    profile = qs::CustomisationPlayer::GetPersistentInstance();
    mainCamera = world().find("MainCamera")->get<eng::Camera>();
    hudCamera = world().find("Camera_HUD")->get<eng::Camera>();

    // The floor's flows: the waves share the enemies, then one step of the rest.
    auto* parameters = eng::make_asset<qs::LevelParameters>();
    // Ten enemies in three waves are shared by four flows: 10 / 4 is 2 for each wave, and the last
    // flow takes the 4 that are left. The rounding always ends up there, so the total stays exact;
    // with no waves the single flow takes everything.
    const int waves = setup.declaredWaves;
    int left = setup.declaredEnemies;
    for (int i = 0; i <= waves; ++i) {
        auto* flow = eng::make_asset<DeclaredFlow>();
        flow->wave = i < waves;
        flow->enemies = i < waves ? setup.declaredEnemies / (waves + 1) : left;
        left -= flow->enemies;
        parameters->Flows.emplace_back(flow);
    }
    qs::CurrentLevelDataContainer* current = level->CurrentContainer();
    current->currentTowerParams = eng::make_asset<qs::TowerParameters>();
    current->currentLevelParameters = parameters;
    // A frame runs with the level data in place before the test adds its widgets.
    Step();
}

eng::Object* HudWidgets::Find(const std::string& path) const { return sim->world().find(path); }

qs::EnemyController* HudWidgets::SpawnEnemy(eng::Vec3 at, bool withHealth) {
    eng::Object* o = world().create_object("Enemy");
    o->set_position(at);
    // Health is added and loaded before the controller, so the controller finds it when it starts.
    if (withHealth) o->add<qs::CombatHealth>()->LoadHealth(100);
    auto* enemy = o->add<qs::EnemyController>();
    Step();  // it starts, and tells the world so
    return enemy;
}

qs::CombatHealth* HudWidgets::HealthOf(qs::EnemyController* enemy) const {
    return enemy->object().get<qs::CombatHealth>();
}

}  // namespace hud_test
