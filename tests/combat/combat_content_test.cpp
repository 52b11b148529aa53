// The attack categories the game ships.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/input_category.hpp"
#include "tests/combat/combat_fixture.hpp"

namespace combat_test {
namespace {

// Reads the content folder on disk and not the fixture's in-memory files, so moving a tag between
// categories there can break this test.
TEST(ShippedCategories, PunchesKicksAndWeaponsAreToldApart) {
    // Types are registered before the Sim is built, since its content names them.
    register_game_types();
    register_test_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    const eng::Content* content = sim.content();
    ASSERT_NE(content, nullptr);
    auto* categories = eng::Resources::load<qs::InputCategory>("InputCategory");
    ASSERT_NE(categories, nullptr);
    using C = qs::InputCategory::TagCategory;
    using Kick = qs::AnalyticsAttributes::NumKicksExecuted::KickDirection;
    struct Case {
        const char* tag;
        C category;
        // All is the answer expected for an attack that is not a kick, here the punches and the
        // weapon.
        Kick direction;
    };
    for (const Case& c : {Case{"Jab", C::Punch, Kick::All}, Case{"Cross", C::Punch, Kick::All},
                          Case{"BackKick", C::Kick, Kick::NormalE}, Case{"SpinKick", C::Kick, Kick::AerialE},
                          Case{"WeaponSwing", C::Weapon, Kick::All}}) {
        SCOPED_TRACE(c.tag);
        auto* p = eng::make_asset<qs::AttackParameters>();
        p->TagsNew.push_back(content->asset<qs::AttackTag>(std::string("tags/attack/") + c.tag));
        ASSERT_TRUE(p->TagsNew.back());
        // Attacker and victim are empty references: the category has to follow from the tags
        // alone.
        qs::CombatAttack attack(p, {}, {});
        // Checks the other two categories as well, so a tag that landed in two would fail.
        for (C other : {C::Punch, C::Kick, C::Weapon})
            EXPECT_EQ(categories->IsTagCategory(other, attack), other == c.category);
        EXPECT_EQ(categories->GetKickDirection(attack), c.direction);
    }
}

}  // namespace
}  // namespace combat_test
