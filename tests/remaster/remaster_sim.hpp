#pragma once
// A small project for the remaster's start-up: a first scene "TitleScreen", a second "Other",
// the declared shaders of the look, and a quality table the test chooses.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/world/world.hpp"

namespace remaster_test {

inline std::map<std::string, std::string> RemasterFiles(const std::string& qualityLevels = R"(["Low","Mid","High"])",
                                                        const std::string& extraShaders = "") {
    return {
        {"project.json", R"({"first_scene":"TitleScreen","tags":["MainCamera"],"layers":["Default","UI"],
            "quality":{"levels":)" +
                             qualityLevels + R"(,"default":0},
            "shaders":[{"name":"Hidden/QuellstarVignette","properties":["_Strength"]})" +
                             extraShaders + "]}"},
        {"scenes/TitleScreen.json", R"({"roots":[{"name":"TitleRoot"}]})"},
        {"scenes/Other.json", R"({"roots":[{"name":"OtherRoot"}]})"},
    };
}

inline std::unique_ptr<eng::Sim> RemasterSim(std::map<std::string, std::string> files = RemasterFiles(),
                                             int quality = -1) {
    register_game_types();
    eng::SimOptions options;
    options.files = std::move(files);
    options.quality = quality;
    return std::make_unique<eng::Sim>(options);
}

// How many log lines contain `text`.
inline size_t CountLines(const eng::Sim& sim, std::string_view text) {
    size_t n = 0;
    for (const eng::LogRecord& r : sim.log())
        if (r.text.find(text) != std::string::npos) ++n;
    return n;
}

// Log lines containing `tag`, in order.
inline std::vector<std::string> LinesWith(const eng::Sim& sim, const std::string& tag) {
    std::vector<std::string> out;
    for (const eng::LogRecord& r : sim.log())
        if (r.text.find(tag) != std::string::npos) out.push_back(r.text);
    return out;
}

}  // namespace remaster_test
