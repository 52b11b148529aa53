/*
 * Builds the JSON text of a small game project and starts a simulation over it. The string helpers
 * nest: group texts go into tower, tower texts into the game parameters that files() writes, and
 * floor_scene gives the text of the floor scenes. Arguments are pasted in without escaping, so
 * each must already be valid JSON for its place. start() registers the game's types, hands the
 * finished map to the simulation and returns it started, owned by the caller.
 */
#include "tests/levels/level_fixture.hpp"

#include "app/register_types.hpp"

namespace level_test {

// The floor count is half the number of quote characters in the scene list: ["FloorA1", "FloorA2"]
// has four, so NumberOfFloors is 2. A scene name holding an escaped quote would upset the count.
std::string group(const std::string& size, const std::string& scenes) {
    int count = 0;
    for (char c : scenes) count += c == '"';
    return R"({"NumberOfFloors": )" + std::to_string(count / 2) + R"(, "FloorSize": ")" + size +
           R"(", "FloorParam": {"$type": "levels.FloorParameters"}, "GeneratedFloorScenes": )" + scenes + "}";
}

// Only the name is put in quotes here; groups and times go in as they are and must be complete
// JSON arrays.
std::string tower(const std::string& name, int index, const std::string& groups, const std::string& times) {
    return R"({"$type": "levels.TowerParameters", "fields": {"TowerName": ")" + name + R"(", "TowerIndex": )" +
           std::to_string(index) + R"(, "FloorData": )" + groups + R"(, "TimeToComplete": )" + times + "}}";
}

// levelParam is pasted unquoted, so "null" becomes a JSON null and an inline object stays an
// object.
std::string floor_scene(const std::string& levelParam) {
    return R"({"roots": [
        {"name": "Level", "components": [
            {"type": "levels.LevelParametersHolder", "fields": {"levelParam": )" +
           levelParam + R"(}},
            {"type": "levels.LevelObjectSpawner", "fields": {"playerPrefab": {"$template": "Player"},
                "CameraPrefab": {"$template": "LevelCamera"}}}]},
        {"name": "PlayerStart", "transform": {"pos": [2, 0, 0]}, "components": [{"type": "combat.PlayerStart"}]},
        {"name": "LeftStart", "transform": {"pos": [-6, 0, 0]}, "components": [{"type": "levels.PossiblePlayerStart"}]},
        {"name": "RightStart", "transform": {"pos": [6, 0, 0]}, "components": [{"type": "levels.PossiblePlayerStart"}]},
        {"name": "Light", "components": [{"type": "eng.Light", "fields": {"type": "Directional"}}]},
        {"name": "Scenery", "components": [{"type": "levels.EndlessBootstrapper"}]}]})";
}

std::map<std::string, std::string> files(const LevelSetup& setup) {
    std::map<std::string, std::string> f;
    f["project.json"] =
        R"({"first_scene": "MainMenu", "tags": ["MainCamera", "Player", "PersistentParent"], "layers": ["Default"]})";
    f["resources/SingletonBehaviourManager.json"] = R"({"name": "SingletonBehaviourManager", "components": [
        {"type": "core.SingletonBehaviourManager"}, {"type": "levels.LevelManager"},
        {"type": "core.RVChronomaticComponent"}]})";
    // Without this file there are no game parameters at all, while the scenes and templates stay.
    // TowerA gets three completion times for its 2 + 1 floors.
    if (setup.gameParams)
        f["resources/GameParams.json"] =
            R"({"type": "levels.GameParameters", "fields": {
        "Districts": [{"$type": "levels.DistrictParameters", "fields": {"DistrictName": "DistrictA", "Index": 0,
            "TowerWithinDistrict": [)" +
            tower("TowerA", 0,
                  "[" + group("Medium", R"(["FloorA1", "FloorA2"])") + "," + group("Small", R"(["FloorA3"])") + "]",
                  "[100, 120, 150]") +
            "," + tower("TowerB", 1, "[]") + R"(]}}],
        "EndlessDistrict": {"$type": "levels.DistrictParameters", "fields": {"DistrictName": "Endless", "Index": 0,
            "TowerWithinDistrict": [)" +
            tower("EndlessTower", 0, "[" + group("Large", R"(["EndlessFloor"])") + "]") + "]}}}}";
    f["templates/Player.json"] = R"({"name": "Player", "tag": "Player"})";
    f["templates/LevelCamera.json"] = R"({"name": "LevelCamera", "tag": "MainCamera"})";
    const std::string plain = R"({"roots": [{"name": "Nothing"}]})";
    for (const char* scene : {"MainMenu", "LoadingMap", "TowerA", "EndlessTower", "ArcadeMode"})
        f[std::string("scenes/") + scene + ".json"] = plain;
    for (const char* scene : {"FloorA1", "FloorA2", "FloorA3", "EndlessFloor"})
        f[std::string("scenes/") + scene + ".json"] = floor_scene();
    // Last, so that a setup's text replaces the default under the same path; a setup can add or
    // replace files this way but not remove one.
    for (const auto& [path, text] : setup.files) f[path] = text;
    return f;
}

// Types are registered before the simulation is made, because the files name their components by
// registered type name.
std::unique_ptr<eng::Sim> start(const LevelSetup& setup) {
    register_game_types();
    eng::SimOptions o;
    o.files = files(setup);
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    sim->start();
    return sim;
}

}  // namespace level_test
