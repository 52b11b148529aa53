// The generic attribute kinds: identifiers, values written by their kind's rule, and texts
// worked out when they are asked for.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/attributes/attribute_kinds.hpp"
#include "core/locale_manager.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"

namespace {

using namespace qs;

// Exercises the reusable attribute kinds that concrete attributes are built from. A kind stores an
// identifier and a raw value, and turns that value into text when TextValue is called, so the
// culture in force at that moment decides the separators. The tests go through the interface
// pointer, derive from a kind to override its identifier, and check that construction leaves the
// locale undecided. The enum here exists to give the name-writing kind something to look up.
enum class KindsTestStance { Idle = 0, NormalE = 3 };

TEST(AttributeKinds, EachKindAnswersItsIdAndWritesItsValue) {
    // The texts of enum values come from this registration; an unregistered value would be written
    // as its number.
    eng::register_enum<KindsTestStance>("test.KindsTestStance", {{"Idle", 0}, {"NormalE", 3}});
    eng::Sim sim({.locale = "en_GB.UTF-8"});
    struct Row {
        std::unique_ptr<IAnalyticsEventAttribute> attribute;
        const char* id;
        std::optional<std::string> text;
    };
    // Halves go to the even neighbour: 13.5 s gives 14, and 12.25 s, being 122.5 tenths, gives
    // 12.2. A TimeSpan counts 100 ns ticks, so 3333333 of them are 0.3333333 s. An absent list is
    // still written as [].
    Row rows[] = {
        {std::make_unique<IntegerAttribute>("session_id", -12), "session_id", "-12"},
        {std::make_unique<TextAttribute>("inventory_item", "PRK_AMMO"), "inventory_item", "PRK_AMMO"},
        {std::make_unique<FlagAttribute>("timed_out", false), "timed_out", "False"},
        {std::make_unique<EnumNameAttribute<KindsTestStance>>("stance", KindsTestStance::NormalE), "stance", "NormalE"},
        {std::make_unique<TextListAttribute>("items_used", std::vector<std::string>{"a", "b"}), "items_used",
         R"(["a", "b"])"},
        {std::make_unique<TextListAttribute>("items_used", std::nullopt), "items_used", "[]"},
        {std::make_unique<WholeSecondsAttribute>("game_time", TimeSpanFromSeconds(13.5)), "game_time", "14"},
        {std::make_unique<TenthsOfSecondsAttribute>("time_taken", TimeSpanFromSeconds(12.25)), "time_taken", "12.2"},
        {std::make_unique<SecondsAttribute>("time", TimeSpan(3333333)), "time", "0.3333333"},
        {std::make_unique<InvariantDecimalAttribute<>>("local_cost", 4.99), "local_cost", "4.99"},
        {std::make_unique<InvariantDecimalAttribute<float>>("local_cost", 12345678.0f), "local_cost", "1.234568E+07"},
        {std::make_unique<LocalDecimalAttribute<>>("hours", 1.5), "hours", "1.5"},
        {std::make_unique<LocalDecimalAttribute<float>>("hours", 0.1f), "hours", "0.1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.attribute->Id(), r.id);
        EXPECT_EQ(r.attribute->TextValue(), r.text);
    }
}

// A single text is handed back without escaping, quotes included, unlike the entries of a list.
// Absence also differs from a list: it stays nullopt instead of turning into some text.
TEST(AttributeKinds, TextsComeBackUnchangedAndAbsentTextsStayAbsent) {
    EXPECT_EQ(TextAttribute("item", "a\"b").TextValue(), "a\"b");
    EXPECT_EQ(TextAttribute("item", "").TextValue(), "");
    EXPECT_EQ(TextAttribute("item", std::nullopt).TextValue(), std::nullopt);
}

TEST(AttributeKinds, AnIdMayBeComputedFromAField) {
    eng::Sim sim;
    struct EnemyHits : IntegerAttribute {
        // The identifier given to the base is never used, because Id is overridden to build one
        // from the field. The value's text still comes from the base.
        EnemyHits(std::string enemy, int32_t hits) : IntegerAttribute("", hits), enemy(std::move(enemy)) {}
        std::string Id() const override { return enemy + "_hits"; }
        std::string enemy;
    };
    const EnemyHits hits("ninja", 3);
    const IAnalyticsEventAttribute& attribute = hits;
    EXPECT_EQ(attribute.Id(), "ninja_hits");
    EXPECT_EQ(attribute.TextValue(), "3");
}

TEST(AttributeKinds, TheCultureIsReadWhenTheTextIsAskedFor) {
    eng::Sim sim({.locale = "de_DE"});
    // Checked before and after construction, since an attribute that fixed the culture early would
    // pin the locale as a side effect. Nothing above these lines may ask for a culture-dependent
    // text.
    ASSERT_FALSE(LocaleManager::IsDetermined());
    const LocalDecimalAttribute<> local("price", 1.5);
    const InvariantDecimalAttribute<> invariant("local_cost", 4.99);
    const TenthsOfSecondsAttribute tenths("time_taken", TimeSpanFromSeconds(12.345));
    ASSERT_FALSE(LocaleManager::IsDetermined()) << "building an attribute decides nothing";
    EXPECT_EQ(local.TextValue(), "1,5");
    EXPECT_EQ(invariant.TextValue(), "4.99");
    // 12.345 s is 123.45 tenths, rounded to 123 and written with the German comma.
    EXPECT_EQ(tenths.TextValue(), "12,3");
    EXPECT_EQ(AttributeText::Seconds(TimeSpanFromSeconds(12.345)), "12,345")
        << "the default culture is the current one";
}

}  // namespace
