#pragma once
// The bundle queue in a simulation: a singleton host to put the manager on, bundles written
// as text and served through the Sim's web fake, and counts of log lines.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/register_types.hpp"
#include "assets/asset_bundle_manager.hpp"
#include "engine/bundle/bundle.hpp"
#include "engine/testkit/sim.hpp"

namespace bundle_test {

// A bundle file: `assets` is the inside of its "assets" object.
inline std::string BundleText(std::string_view name, std::string_view assets = R"("Notes": {"text": "n"})") {
    return std::string(R"({"bundle": ")") + std::string(name) + R"(", "assets": {)" + std::string(assets) + "}}";
}

inline std::shared_ptr<eng::Bundle> ParseBundle(const std::string& text) {
    std::string error;
    std::shared_ptr<eng::Bundle> b =
        eng::Bundle::parse(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
    EXPECT_TRUE(b) << error;
    return b;
}

class QueueSim {
public:
    explicit QueueSim(std::map<std::string, std::string> files = {}) {
        register_game_types();
        files.try_emplace("project.json", R"({"first_scene": "S", "shaders": [
            {"name": "Quellstar/WeaponLit", "properties": ["_MainTex", "_Color"]}]})");
        files.try_emplace("scenes/S.json", R"({"roots": []})");
        files.try_emplace(
            "resources/SingletonBehaviourManager.json",
            R"({"name": "SingletonBehaviourManager", "components": [{"type": "core.SingletonBehaviourManager"}]})");
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.files = std::move(files)});
    }

    qs::AssetBundleManager& Manager() { return *qs::AssetBundleManager::Instance(); }

    void Serve(const std::string& url, const std::string& body, int delayFrames = 0, int status = 200) {
        sim->http().on("GET", url, eng::net::FakeResponse::text(status, body, delayFrames));
    }
    size_t Requests() const { return sim->http().requests().size(); }

    int Lines(std::string_view text) const {
        int n = 0;
        for (const eng::LogRecord& r : sim->log())
            if (r.text.find(text) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<eng::Sim> sim;
};

}  // namespace bundle_test
