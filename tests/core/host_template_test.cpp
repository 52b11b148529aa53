// The shipped host template loads with the rest of the content and carries the host component.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "core/singleton.hpp"
#include "engine/content/content.hpp"

namespace {

TEST(HostTemplate, ShippedFileCarriesTheHostComponent) {
    register_game_types();
    std::vector<eng::ContentError> errors;
    auto content = eng::Content::open(std::string(QS_SOURCE_DIR) + "/content", errors);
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
