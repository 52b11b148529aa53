#include "tests/catalogue/economy_fixture.hpp"

#include "tests/catalogue/catalogue_fixture.hpp"

namespace economy_test {

std::string table(const std::string& kind, const std::string& rows) {
    return R"({"type": "catalogue.)" + kind + R"(Table", "fields": {"rows": [)" + rows + "]}}";
}

std::map<std::string, std::string> files(const EconomySetup& setup) {
    std::map<std::string, std::string> f = catalogue_test::files_with_tables(setup.tables);
    f["project.json"] = R"({"first_scene": "EconomyScene", "tags": [], "layers": ["Default"]})";
    f["templates/CustomisationMapData.json"] =
        R"({"name": "CustomisationMapData", "components": [{"type": "catalogue.CustomisationMapData"}]})";
    f["resources/SingletonBehaviourManager.json"] =
        R"({"name": "SingletonBehaviourManager", "components": [{"type": "core.SingletonBehaviourManager"},
            {"type": "levels.LevelManager", "fields": {"Districts": )" +
        setup.districts + "}}]}";
    std::string roots;
    if (setup.catalogue)
        roots += R"({"$template": "CustomisationCentralStandalone", "name": "CustomisationCentralStandalone"},)";
    if (setup.profile)
        roots += R"({"name": "CustomisationPlayerState", "components": [{"type": "profile.CustomisationPlayer"}]},)";
    roots += R"({"$template": "CustomisationMapData", "name": "CustomisationMapData"})";
    f["scenes/EconomyScene.json"] = R"({"roots": [)" + roots + setup.extraRoots + "]}";
    f["scenes/MainMenu.json"] = R"({"roots": [{"name": "Menu"}]})";
    return f;
}

std::unique_ptr<eng::Sim> start(const EconomySetup& setup) {
    auto sim = catalogue_test::make_sim(files(setup));
    sim->start();
    sim->step();  // the map builds when it first starts
    return sim;
}

}  // namespace economy_test
