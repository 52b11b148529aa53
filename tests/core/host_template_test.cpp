// The shipped host template loads and carries the host component.
#include <gtest/gtest.h>

#include "core/singleton.hpp"
#include "engine/content/content.hpp"
#include "tests/core/core_fixture.hpp"

namespace {

TEST(HostTemplate, ShippedFileCarriesTheHostComponent) {
    qs::register_core_types();
    std::vector<eng::ContentError> errors;
    auto content = eng::Content::from_files(
        {{"project.json", R"({"first_scene":"S"})"},
         {"scenes/S.json", R"({"roots":[]})"},
         {"resources/SingletonBehaviourManager.json", core_test::host_template()}},
        errors);
    for (const auto& e : errors) ADD_FAILURE() << e.text();
    ASSERT_NE(content, nullptr);
    const eng::Template* t = content->resource_template("SingletonBehaviourManager");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->root().name, "SingletonBehaviourManager");
    bool has_host = false;
    for (const auto& c : t->root().components)
        if (c.type == eng::type_of<qs::SingletonBehaviourManager>()) has_host = true;
    EXPECT_TRUE(has_host);
}

}  // namespace
