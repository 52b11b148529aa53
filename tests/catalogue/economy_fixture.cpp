/*
 * Extends the minimal catalogue project into one that can also run the map economy. The JSON
 * helpers produce table and district text, which a test puts into the setup; the file builder lays
 * that over the catalogue fixture's files, replacing the project and the singleton host. Starting
 * a setup builds those files, creates the simulation, starts it and steps once. A test that must
 * prepare stored preferences first takes the files alone and starts the simulation itself.
 */
#include "tests/catalogue/economy_fixture.hpp"

#include "tests/catalogue/catalogue_fixture.hpp"

namespace economy_test {

// The rows are pasted in unchecked: JSON objects separated by commas, without the outer brackets.
// An empty string gives a table with no rows.
std::string table(const std::string& kind, const std::string& rows) {
    return R"({"type": "catalogue.)" + kind + R"(Table", "fields": {"rows": [)" + rows + "]}}";
}

// Indices count from 0, while the catalogue tables number districts and towers from 1. For example
// {{"A", "B"}, {}} gives district 0 with towers 0 and 1, and district 1 with an empty tower list.
std::string districts(const std::vector<std::vector<std::string>>& towerNames) {
    std::string out = "[";
    for (size_t d = 0; d < towerNames.size(); ++d) {
        if (d) out += ",";
        out += R"({"$type": "levels.DistrictParameters", "fields": {"Index": )" + std::to_string(d) +
               R"(, "TowerWithinDistrict": [)";
        for (size_t t = 0; t < towerNames[d].size(); ++t) {
            if (t) out += ",";
            out += R"({"$type": "levels.TowerParameters", "fields": {"TowerName": ")" + towerNames[d][t] +
                   R"(", "TowerIndex": )" + std::to_string(t) + "}}";
        }
        out += "]}}";
    }
    return out + "]";
}

std::map<std::string, std::string> files(const EconomySetup& setup) {
    std::map<std::string, std::string> f = catalogue_test::files_with_tables(setup.tables);
    f["project.json"] = R"({"first_scene": "EconomyScene", "tags": [], "layers": ["Default"]})";
    f["templates/CustomisationMapData.json"] =
        R"({"name": "CustomisationMapData", "components": [{"type": "catalogue.CustomisationMapData"}]})";
    // Replaces the host from the catalogue fixture, adding the level manager, which the map needs
    // for its tower parameters.
    f["resources/SingletonBehaviourManager.json"] =
        R"({"name": "SingletonBehaviourManager", "components": [{"type": "core.SingletonBehaviourManager"},
            {"type": "levels.LevelManager"}]})";
    f["resources/GameParams.json"] =
        R"({"type": "levels.GameParameters", "fields": {"Districts": )" + setup.districts + "}}";
    std::string roots;
    // Each optional root ends with a comma because the map root below is present in every setup
    // and closes the list. Extra roots come after it and so must start with a comma.
    if (setup.catalogue)
        roots += R"({"$template": "CustomisationCentralStandalone", "name": "CustomisationCentralStandalone"},)";
    if (setup.profile)
        roots += R"({"name": "CustomisationPlayerState", "components": [{"type": "profile.CustomisationPlayer"}]},)";
    roots += R"({"$template": "CustomisationMapData", "name": "CustomisationMapData"})";
    f["scenes/EconomyScene.json"] = R"({"roots": [)" + roots + setup.extraRoots + "]}";
    f["scenes/MainMenu.json"] = R"({"roots": [{"name": "Menu"}]})";
    f["scenes/LoadingMap.json"] = R"({"roots": [{"name": "Loading"}]})";
    return f;
}

std::unique_ptr<eng::Sim> start(const EconomySetup& setup) {
    auto sim = catalogue_test::make_sim(files(setup));
    sim->start();
    sim->step();  // the map builds when it first starts
    return sim;
}

}  // namespace economy_test
