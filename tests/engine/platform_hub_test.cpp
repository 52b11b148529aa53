// The project settings reach the engine's platform: quality table and shader list, and the
// harness wires every phone service to a fake.
#include <gtest/gtest.h>

#include "engine/content/content.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/material.hpp"
#include "engine/testkit/sim.hpp"

namespace {

// The default is the middle level, so a loader that fell back to the first or last one would be
// noticed.
const char* kProject = R"({
  "first_scene": "S",
  "shaders": [{"name": "Unlit/Texture", "properties": ["_MainTex"]}],
  "quality": {"levels": ["Low", "Medium", "High"], "default": "Medium"}
})";

TEST(PlatformHub, ProjectSettingsReachTheEngine) {
    eng::Sim sim(
        {.files = {{"project.json", kProject}, {"scenes/S.json", R"({"roots": []})"}}, .locale = "de_AT.UTF-8"});
    eng::Platform& p = sim.platform();
    EXPECT_EQ(p.quality.count(), 3);
    // The level comes from the name "Medium" in the project text, which is index 1 of the three.
    EXPECT_EQ(p.quality.level_name(), "Medium");
    ASSERT_NE(eng::Shader::find("Unlit/Texture"), nullptr);
    EXPECT_TRUE(eng::Shader::find("Unlit/Texture")->has_property("_MainTex"));
    EXPECT_EQ(eng::Shader::find("Hidden/Nothing"), nullptr);
    // Both answers come from the locale option given to the harness: AT is the country part of
    // de_AT, and de maps to German.
    EXPECT_EQ(p.device.country(), "AT");
    EXPECT_EQ(p.device.system_language(), "German");
    // Comparing addresses proves that the platform uses the harness's own objects, not others of
    // the same type.
    EXPECT_EQ(p.movie, &sim.fakes().movie);
    EXPECT_EQ(p.bundles, &sim.bundles());
}

TEST(PlatformHub, ProjectTagsAndLayersReachTheWorld) {
    eng::Sim sim({.files = {{"project.json", R"({"first_scene": "S", "tags": ["Enemy"], "layers": ["Default", "UI"]})"},
                            {"scenes/S.json", R"({"roots": [{"name": "Grunt", "tag": "Enemy", "layer": "UI"}]})"}}});
    // The scene must be loaded before the lookup, since Grunt comes from its JSON.
    ASSERT_TRUE(sim.load_scene_now("S"));
    eng::Object* grunt = sim.world().find_with_tag("Enemy");
    ASSERT_NE(grunt, nullptr);
    EXPECT_EQ(grunt->name(), "Grunt");
    // The layer number is the position in the project's list, with Default at 0.
    EXPECT_EQ(sim.world().layer_of("UI"), 1);
    EXPECT_EQ(sim.world().find_with_tag("Player"), nullptr);  // undeclared: finds nothing
}

TEST(PlatformHub, SimQualityOptionOverridesTheDefault) {
    eng::Sim sim({.files = {{"project.json", kProject}, {"scenes/S.json", R"({"roots": []})"}}, .quality = 9});
    // Index 9 is past a table of three, so the last index, 2, is used.
    EXPECT_EQ(sim.platform().quality.level(), 2);  // clamped to the table
}

TEST(PlatformHub, BadSettingsAreContentErrorsWithPointers) {
    struct Case {
        const char* project;
        const char* pointer;
    };
    // An empty level list, shaders given as an object instead of an array, and a shader without a
    // name. The last one is reported at the shaders section, which is all the expected text asks
    // for.
    const Case cases[] = {
        {R"({"first_scene": "S", "quality": {"levels": []}})", "project.json:/quality"},
        {R"({"first_scene": "S", "shaders": {"name": "x"}})", "project.json:/shaders"},
        {R"({"first_scene": "S", "shaders": [{"properties": []}]})", "project.json:/shaders"},
    };
    for (const Case& c : cases) {
        std::vector<eng::ContentError> errors;
        auto content =
            eng::Content::from_files({{"project.json", c.project}, {"scenes/S.json", R"({"roots": []})"}}, errors);
        EXPECT_EQ(content, nullptr) << c.project;
        // This must stop the test when it fails, because errors[0] is read next.
        ASSERT_FALSE(errors.empty()) << c.project;
        EXPECT_NE(errors[0].text().find(c.pointer), std::string::npos) << errors[0].text();
    }
}

}  // namespace
