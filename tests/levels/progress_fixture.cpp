/*
 * Builds a small campaign as in-memory content files and starts a simulation on it. Small helpers
 * write the JSON of towers, districts and floor groups, and the default districts are put together
 * from them. start() then merges the caller's table rows with the defaults, writes one table file
 * per field and a source that refers to them, and adds the scenes and the level manager. The
 * caller's own files are laid over the result, and the stored progress and preferences are set
 * before the simulation runs its first frame.
 */
#include "tests/levels/progress_fixture.hpp"

#include "app/register_types.hpp"
#include "engine/types/types.hpp"

namespace progress_test {

const char* const kExampleText =
    "|World|-1|City|0|District|0|Tower|0|Floor|0|Time|9223372036854775807|Score|0|BonusClaimed|False"
    "|PerfectRun|False|NumStars|0";

namespace {

// The extra text is pasted straight after the index, so it is either empty or starts with a comma
// and holds further fields.
std::string ProgressTower(const std::string& name, int index, const std::string& extra) {
    return R"({"$type": "levels.TowerParameters", "fields": {"TowerName": ")" + name + R"(", "TowerIndex": )" +
           std::to_string(index) + extra + "}}";
}

std::string ProgressDistrict(int index, const std::string& towers) {
    return R"({"$type": "levels.DistrictParameters", "fields": {"DistrictName": "D)" + std::to_string(index) +
           R"(", "Index": )" + std::to_string(index) + R"(, "TowerWithinDistrict": [)" + towers + "]}}";
}

std::string ProgressGroup(const char* size, int floors) {
    return std::string(R"({"NumberOfFloors": )") + std::to_string(floors) + R"(, "FloorSize": ")" + size + "\"}";
}

}  // namespace

std::string default_districts() {
    // Two Medium floors and one Small give Lighthouse three floors; the times follow the groups,
    // not the floors, so there are two of them.
    const std::string first = ProgressTower("Lighthouse", 0,
                                            R"(, "FloorData": [)" + ProgressGroup("Medium", 2) + "," +
                                                ProgressGroup("Small", 1) + R"(], "TimeToComplete": [180, 60])") +
                              "," +
                              ProgressTower("Warehouse", 1, R"(, "FloorData": [)" + ProgressGroup("Small", 1) + "]");
    const std::string second = ProgressTower("Dock", 0, "") + "," + ProgressTower("Crane", 1, "") + "," +
                               ProgressTower("Vault", 2, R"(, "IsHidden": true)");
    return "[" + ProgressDistrict(0, first) + "," + ProgressDistrict(1, second) + "," +
           ProgressDistrict(2, ProgressTower("Market", 0, "")) + "]";
}

std::unique_ptr<eng::Sim> start(const ProgressSetup& setup) {
    eng::register_engine_types();
    register_game_types();
    // The two percentages apply to the great score of 1000 and give the lower cut-offs of 600 and
    // 300.
    std::map<std::string, std::string> rows = {
        {"settings", R"({"mediumScoreThresholdPercent": 60, "lowScoreThresholdPercent": 30})"},
        {"floorRatings", R"({"district": 1, "tower": 1, "floor": 1, "greatScoreCutoff": 1000, "greatTimeCutoff": 90},
                            {"district": 1, "tower": 1, "floor": 2, "greatScoreCutoff": 1000, "greatTimeCutoff": 90},
                            {"district": 1, "tower": 1, "floor": 3, "greatScoreCutoff": 1000, "greatTimeCutoff": 90})"},
        {"recommendedGear", R"({"district": 1, "tower": 1, "floor": 1}, {"district": 1, "tower": 1, "floor": 2},
                               {"district": 1, "tower": 1, "floor": 3})"},
    };
    // A caller's rows replace the default body of their field and are not added to it; a field
    // without a default, such as starUnlocks, becomes a further table. Its name must be among the
    // kinds below, or at() throws.
    for (const auto& [field, body] : setup.rows) rows[field] = body;
    const std::map<std::string, std::string> kinds = {{"settings", "Settings"},
                                                      {"floorRatings", "FloorRating"},
                                                      {"recommendedGear", "RecommendedGear"},
                                                      {"starUnlocks", "StarUnlock"}};

    std::map<std::string, std::string> f;
    f["project.json"] = R"({"first_scene": "Campaign", "tags": [], "layers": ["Default"]})";
    std::string source = R"({"type": "catalogue.CatalogueSource", "fields": {)";
    bool first = true;
    for (const auto& [field, body] : rows) {
        f["assets/catalogue/t/" + field + ".json"] =
            R"({"type": "catalogue.)" + kinds.at(field) + R"(Table", "fields": {"rows": [)" + body + "]}}";
        source += (first ? "\"" : ", \"") + field + "\": {\"$asset\": \"catalogue/t/" + field + "\"}";
        first = false;
    }
    f["assets/catalogue/t/source.json"] = source + "}}";
    f["resources/SingletonBehaviourManager.json"] =
        R"({"name": "SingletonBehaviourManager", "components": [{"type": "core.SingletonBehaviourManager"},
            {"type": "levels.LevelManager"}]})";
    f["resources/GameParams.json"] = R"({"type": "levels.GameParameters", "fields": {"Districts": )" +
                                     (setup.districts.empty() ? default_districts() : setup.districts) + "}}";
    // A first root that is there in any case lets the optional ones below begin with a comma.
    std::string roots = R"({"name": "Nothing"})";
    if (setup.map)
        roots += R"(, {"name": "CustomisationCentralStandalone", "components": [{"type": "catalogue.CustomisationMgr",
                       "fields": {"source": {"$asset": "catalogue/t/source"}}}]},
                     {"name": "CustomisationMapData", "components": [{"type": "catalogue.CustomisationMapData"}]})";
    if (setup.profile)
        roots += R"(, {"name": "CustomisationPlayerState", "components": [{"type": "profile.CustomisationPlayer"}]})";
    f["scenes/Campaign.json"] = R"({"roots": [)" + roots + "]}";
    f["scenes/MainMenu.json"] = R"({"roots": [{"name": "Menu"}]})";
    f["scenes/LoadingMap.json"] = R"({"roots": [{"name": "Loading"}]})";

    // Written last, so a caller's file replaces a built one of the same path.
    for (const auto& [path, text] : setup.files) f[path] = text;
    eng::SimOptions o;
    o.files = std::move(f);
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    if (!setup.progress.empty()) sim->prefs().set_string("LevelProgressionData", setup.progress);
    // Applied after the progress, so an entry with the key LevelProgressionData wins. Both are
    // stored before start(), so code that runs from then on can read them.
    for (const auto& [key, value] : setup.prefs) sim->prefs().set_string(key, value);
    sim->start();
    sim->step();
    return sim;
}

}  // namespace progress_test
