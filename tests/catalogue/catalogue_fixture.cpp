/*
 * Builds content folders as maps from relative path to file text and runs simulations on them. One
 * builder copies the shipped folder from disk, the other writes a minimal project around the
 * tables a test passes; both put the same catalogue scene in place, so a test can load it by the
 * same name from either. The map is then handed to a simulation, which is created only after the
 * types are registered. The remaining helpers work on live state, so they are called once a
 * simulation has a scene with a catalogue loaded.
 */
#include "tests/catalogue/catalogue_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "app/register_types.hpp"
#include "catalogue/register.hpp"
#include "core/register.hpp"
#include "engine/types/types.hpp"

namespace catalogue_test {
namespace {

// Both builders use this scene. It names only the template, so the catalogue it brings is the
// shipped one or the small one, depending on which template file the map holds.
constexpr const char* kScene = R"({"roots": [
  {"$template": "CustomisationCentralStandalone", "name": "CustomisationCentralStandalone"}
]})";

std::string read_file(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are on disk, without newline translation. A file that
    // can't be opened yields an empty string rather than an error.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The shipped content carries every subsystem's assets, so all the game's types are needed.
void register_types() {
    eng::register_engine_types();
    register_game_types();
}

std::map<std::string, std::string> shipped_files() {
    std::filesystem::path root = std::filesystem::path(QS_SOURCE_DIR) / "content";
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Keys are relative to the content folder and use forward slashes on every platform, to
        // match the literal keys written below.
        files[std::filesystem::relative(entry.path(), root).generic_string()] = read_file(entry.path());
    }
    // Set after the walk, so these two scenes replace any shipped file with the same path.
    files["scenes/CatalogueScene.json"] = kScene;
    files["scenes/Other.json"] = R"({"roots": [{"name": "Nothing"}]})";
    return files;
}

std::map<std::string, std::string> files_with_tables(const std::map<std::string, std::string>& tables) {
    std::map<std::string, std::string> files{
        {"project.json", R"({"first_scene": "CatalogueScene", "tags": [], "layers": ["Default"]})"},
        {"scenes/CatalogueScene.json", kScene},
        {"scenes/Other.json", R"({"roots": [{"name": "Nothing"}]})"},
        {"templates/CustomisationCentralStandalone.json", R"({"name": "CustomisationCentralStandalone",
          "components": [{"type": "catalogue.CustomisationMgr", "fields": {"source": {"$asset": "catalogue/t/source"}}}]})"},
        {"resources/SingletonBehaviourManager.json", R"({"name": "SingletonBehaviourManager",
          "components": [{"type": "core.SingletonBehaviourManager"}]})"},
    };
    std::string source = R"({"type": "catalogue.CatalogueSource", "fields": {)";
    bool first = true;
    for (const auto& [field, json] : tables) {
        files["assets/catalogue/t/" + field + ".json"] = json;
        // A table under "weapons" becomes the file assets/catalogue/t/weapons.json and the source
        // field "weapons": {"$asset": "catalogue/t/weapons"}. The asset reference leaves out both
        // the assets/ prefix and the extension.
        source += (first ? "" : ", ") + ("\"" + field + "\": {\"$asset\": \"catalogue/t/" + field + "\"}");
        first = false;
    }
    // Written after the tables, so a table keyed "source" would be replaced by this file.
    files["assets/catalogue/t/source.json"] = source + "}}";
    return files;
}

std::unique_ptr<eng::Sim> make_sim(std::map<std::string, std::string> files) {
    register_types();
    eng::SimOptions o;
    o.files = std::move(files);
    return std::make_unique<eng::Sim>(std::move(o));
}

qs::CustomisationMgr& catalogue() {
    qs::CustomisationMgr* mgr = qs::CustomisationMgr::GetFromCustomisationCentral();
    // The function returns a reference and so has no null to give back. The exception ends the
    // test, and the framework reports it as a failure.
    if (!mgr) throw std::runtime_error("no catalogue in the loaded scene");
    return *mgr;
}

void install_tuning(std::initializer_list<std::tuple<std::string, std::string, std::string>> values) {
    qs::AbTestContainer::ResourceValues table;
    // Values stay text, as in a tuning download. When a resource and attribute pair is repeated,
    // the last value wins.
    for (const auto& [resource, attribute, value] : values) table[resource][attribute] = value;
    qs::SwrveAnalyticsProvider::AbTestContainer()->GetABTestDifferences(table, {}, "");
}

}  // namespace catalogue_test
