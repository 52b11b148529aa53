#pragma once
// Element managers in a simulation: the project's shaders, the singleton host for the bundle
// queue, converted packs served from memory, and a streaming folder of its own where bundle
// files are written for the managers' "file://" directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/register_types.hpp"
#include "assets/asset_bundle_manager.hpp"
#include "assets/custom_object_manager.hpp"
#include "assets/qs_conv.hpp"
#include "assets/qs_conv_writer.hpp"
#include "engine/platform/platform.hpp"
#include "engine/testkit/sim.hpp"
#include "tests/assets/qs_conv_fixture.hpp"

namespace element_test {

class ElementSim {
public:
    ElementSim() {
        register_game_types();
        std::map<std::string, std::string> files = {
            {"project.json", std::string(R"({"first_scene": "S", "shaders": )") + qsconv_test::kAllShaders + "}"},
            {"scenes/S.json", R"({"roots": []})"},
            {"resources/SingletonBehaviourManager.json",
             R"({"name": "SingletonBehaviourManager", "components": [{"type": "core.SingletonBehaviourManager"}]})"},
        };
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.files = std::move(files)});
        streaming = sim->data_dir() / "streaming";
        eng::platform().app = eng::App(eng::AppPaths{.data = sim->data_dir(), .streaming = streaming});
        auto source = served;
        qs::QSConv::SetSource([source](std::string_view id) -> const std::string* {
            auto it = source->find(id);
            return it == source->end() ? nullptr : &it->second;
        });
    }

    // A converted database of that name (without the "QSConv/" folder).
    void Database(const std::string& name, const std::string& text) { (*served)["QSConv/" + name] = text; }
    // The converted pack of a bundle name.
    void Pack(std::string_view bundleName, std::string bytes) {
        (*served)["QSConv/" + qs::QSConv::Key(bundleName)] = std::move(bytes);
    }
    // A bundle file in the folder of a manager ("Character", "StaticMesh").
    void BundleFile(const std::string& folder, const std::string& name, const std::string& text) {
        const std::filesystem::path dir = streaming / "AssetBundles" / folder;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string Directory(const std::string& folder) const {
        return "file://" + streaming.generic_string() + "/AssetBundles/" + folder + "/";
    }

    template <class M>
    M* AddManager(const std::string& name = "Managers") {
        return sim->world().create_object(name)->add<M>();
    }

    int Lines(std::string_view text, eng::LogLevel level = eng::LogLevel::Info) const {
        int n = 0;
        for (const eng::LogRecord& r : sim->log()) n += r.level == level && r.text.find(text) != std::string::npos;
        return n;
    }

    std::unique_ptr<eng::Sim> sim;
    std::filesystem::path streaming;
    std::shared_ptr<std::map<std::string, std::string, std::less<>>> served =
        std::make_shared<std::map<std::string, std::string, std::less<>>>();
};

// A bundle file: `assets` is the inside of its "assets" object.
inline std::string ElementBundleText(std::string_view name, std::string_view assets) {
    return std::string(R"({"bundle": ")") + std::string(name) + R"(", "assets": {)" + std::string(assets) + "}}";
}

}  // namespace element_test
