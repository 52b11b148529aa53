// The analytics attribute family against its hand-written golden table: every type present
// once, with its identifier, kind and the text of a sample value; and the enumerations the family
// writes by name, as registered.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/attributes/analytics_attributes.hpp"
#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"

namespace attribute_catalogue_test {

using namespace qs::AnalyticsAttributes;
using AttributePtr = std::unique_ptr<qs::IAnalyticsEventAttribute>;
using Fields = std::vector<std::string>;

// Strips spaces only, so tabs and carriage returns stay. For " a b " the first and last kept
// positions are 1 and 3, which gives "a b". A text of nothing but spaces has no such position and
// gives an empty string, where substr would throw.
std::string CatalogueTrim(const std::string& s) {
    const size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Inner empty parts are kept but a trailing separator adds none: "a||b" gives three parts, "a|"
// gives one and an empty text gives none. A last cell that is meant to be empty therefore needs a
// space after its separator.
std::vector<std::string> CatalogueSplit(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, by);) parts.push_back(CatalogueTrim(part));
    return parts;
}

// An enumeration value by its registered name; a failed lookup fails the row.
template <class E>
E CatalogueEnum(const std::string& name) {
    // The names come from the type registry, so register_game_types must have run; an unregistered
    // enumeration ends in the same failure as an unknown name.
    const eng::TypeInfo* info = eng::type_of<E>();
    if (info)
        for (const auto& [n, v] : info->enum_values)
            if (n == name) return E(v);
    ADD_FAILURE() << "no value " << name;
    // The failure is already recorded, so this value only lets the remaining checks go on.
    return E(-1);
}

// Throws when the text does not start with a number, which ends the test instead of failing just
// that row.
int32_t Int(const std::string& s) { return std::stoi(s); }
template <class T>
T Decimal(const std::string& s) {
    return T(std::stod(s));
}
// Only the exact spelling "True" counts; "true" or "1" reads as false.
bool Flag(const std::string& s) { return s == "True"; }
// The sample is in seconds and may have a fraction, whichever of the duration kinds it feeds.
qs::TimeSpan Duration(const std::string& s) { return qs::TimeSpanFromSeconds(std::stod(s)); }
// A lone "-" stands for the empty list. Sample fields are split at spaces before they get here, so
// list elements are written without spaces, as in "a,b", which gives two.
std::vector<std::optional<std::string>> List(const std::string& s) {
    std::vector<std::optional<std::string>> list;
    if (s != "-")
        for (const std::string& e : CatalogueSplit(s, ',')) list.emplace_back(e);
    return list;
}

// The factory reads its sample fields with at, so a row with too few of them throws instead of
// reading past the end; surplus fields are ignored.
struct Maker {
    std::string kind;
    std::function<AttributePtr(const Fields&)> make;
};

// The fixed-identifier types come from the family's lists; the hand-declared ones are built here.
std::map<std::string, Maker> CatalogueMakers() {
    std::map<std::string, Maker> m;
    using Swipe = qs::TutorialStage::TutorialSwipeType;
    using Tap = qs::TutorialStage::TutorialTapFacing;
    using Kick = NumKicksExecuted::KickDirection;
    using Enemy = EnemyTypeHit::EnemyType;
// Adds one map entry keyed by the type's spelling, with a factory that parses the first sample
// field. The identifier from the family's list is dropped on the way, so the test can compare the
// attribute's own Id with the golden table.
#define FIXED_AS(Type, kind, parse) \
    m[#Type] = {kind, [](const Fields& f) -> AttributePtr { return std::make_unique<Type>(parse(f.at(0))); }};
// Each list macro takes one macro for fixed-identifier types and one for hand-declared types. The
// second kind is skipped here because its constructors differ; each needs an OWN_AS line below,
// and a forgotten one shows up when the test compares the map with ListedTypes.
#define OWN_SKIP(Type)
#define FIXED_INTEGER(Type, id, Field) FIXED_AS(Type, "integer", Int)
#define FIXED_TEXT(Type, id, Field) FIXED_AS(Type, "text", std::string)
#define FIXED_FLAG(Type, id, Field) FIXED_AS(Type, "flag", Flag)
#define FIXED_ENUM(Type, id, Field, E) FIXED_AS(Type, "enumeration", CatalogueEnum<E>)
#define FIXED_LIST(Type, id, Field) FIXED_AS(Type, "list", List)
// The three duration kinds parse their samples alike and differ here only in label; any difference
// in rounding or format shows in the text compared with the table.
#define FIXED_WHOLE(Type, id, Field) FIXED_AS(Type, "whole seconds", Duration)
#define FIXED_TENTHS(Type, id, Field) FIXED_AS(Type, "tenths", Duration)
#define FIXED_SECONDS(Type, id, Field) FIXED_AS(Type, "seconds", Duration)
#define FIXED_INVARIANT(Type, id, Field, T) FIXED_AS(Type, "invariant decimal", Decimal<T>)
#define FIXED_LOCAL(Type, id, Field, T) FIXED_AS(Type, "local decimal", Decimal<T>)
    QS_ANALYTICS_INTEGER_ATTRIBUTES(FIXED_INTEGER, OWN_SKIP)
    QS_ANALYTICS_TEXT_ATTRIBUTES(FIXED_TEXT, OWN_SKIP)
    QS_ANALYTICS_FLAG_ATTRIBUTES(FIXED_FLAG, OWN_SKIP)
    QS_ANALYTICS_ENUMERATION_ATTRIBUTES(FIXED_ENUM, OWN_SKIP)
    QS_ANALYTICS_TEXT_LIST_ATTRIBUTES(FIXED_LIST, OWN_SKIP)
    QS_ANALYTICS_WHOLE_SECONDS_ATTRIBUTES(FIXED_WHOLE, OWN_SKIP)
    QS_ANALYTICS_TENTHS_OF_SECONDS_ATTRIBUTES(FIXED_TENTHS, OWN_SKIP)
    QS_ANALYTICS_SECONDS_ATTRIBUTES(FIXED_SECONDS, OWN_SKIP)
    QS_ANALYTICS_INVARIANT_DECIMAL_ATTRIBUTES(FIXED_INVARIANT, OWN_SKIP)
    QS_ANALYTICS_LOCAL_DECIMAL_ATTRIBUTES(FIXED_LOCAL, OWN_SKIP)
#define OWN_AS(Type, kind, ...) \
    m[#Type] = {kind, [](const Fields& f) -> AttributePtr { return std::make_unique<Type>(__VA_ARGS__); }};
    OWN_AS(EnemyActualDamageCaused, "integer", CatalogueEnum<Enemy>(f.at(0)), Int(f.at(1)))
    OWN_AS(EnemyActualRangedDamageCaused, "integer", CatalogueEnum<Enemy>(f.at(0)), Int(f.at(1)))
    OWN_AS(EnemyDamageCaused, "integer", CatalogueEnum<Enemy>(f.at(0)), Int(f.at(1)))
    OWN_AS(EnemyTypeHit, "integer", CatalogueEnum<Enemy>(f.at(0)), Int(f.at(1)))
    OWN_AS(EnemyTypeKilled, "integer", CatalogueEnum<Enemy>(f.at(0)), Int(f.at(1)))
    OWN_AS(KicksDamage, "integer", Int(f.at(0)), CatalogueEnum<Kick>(f.at(1)))
    OWN_AS(NumKicksContacted, "integer", Int(f.at(0)), CatalogueEnum<Kick>(f.at(1)))
    OWN_AS(NumKicksExecuted, "integer", Int(f.at(0)), CatalogueEnum<Kick>(f.at(1)))
    OWN_AS(NumIncorrectSwipes, "integer", Int(f.at(0)), CatalogueEnum<Swipe>(f.at(1)))
    OWN_AS(NumIncorrectTaps, "integer", Int(f.at(0)), CatalogueEnum<Tap>(f.at(1)))
    OWN_AS(NumInfoClicks, "integer", Int(f.at(0)), Int(f.at(1)))
    OWN_AS(PlayerLevel, "integer", Int(f.at(0)))
    OWN_AS(SessionID, "integer", Int(f.at(0)))
    OWN_AS(RealWorldCurrencyUsed, "text", f.at(0))
    OWN_AS(TattooPerkItem, "text", f.at(0), Int(f.at(1)))
    OWN_AS(PerkAppliesToGameMode, "flag", Flag(f.at(0)), Int(f.at(1)))
    OWN_AS(CurrencyUsed, "enumeration", CatalogueEnum<CurrencyUsed::CurrencyType>(f.at(0)))
    OWN_AS(FacebookGender, "enumeration", CatalogueEnum<FacebookGender::EFacebookGender>(f.at(0)))
    OWN_AS(GameMode, "enumeration", CatalogueEnum<GameMode::Mode>(f.at(0)))
    OWN_AS(PurchaseOriginType, "enumeration", CatalogueEnum<PurchaseOriginType::OriginType>(f.at(0)))
    OWN_AS(RecommendationItemType, "enumeration", CatalogueEnum<RecommendationItemType::RecommendationType>(f.at(0)))
    OWN_AS(CumulativeEndlessModeTime, "whole seconds", Duration(f.at(0)))
    OWN_AS(CumulativeGameTime, "whole seconds", Duration(f.at(0)))
    OWN_AS(CumulativeMissionTime, "whole seconds", Duration(f.at(0)))
    OWN_AS(TattooPerkTimeRemaining, "whole seconds", Duration(f.at(0)), Int(f.at(1)))
    OWN_AS(CampaignProgress, "composite", Int(f.at(0)), Int(f.at(1)), Int(f.at(2)))
    OWN_AS(Conversion, "composite", std::stof(f.at(0)))
    OWN_AS(FirstContactType, "composite", CatalogueEnum<FirstContactType::ActionType>(f.at(0)),
           CatalogueEnum<Kick>(f.at(1)))
    OWN_AS(FloorId, "composite", Int(f.at(0)), Int(f.at(1)), Int(f.at(2)), Flag(f.at(3)))
    OWN_AS(NewStyleGameMode, "composite", CatalogueEnum<qs::Mode>(f.at(0)))
    OWN_AS(NonPayerPlayTime, "composite", std::stof(f.at(0)), Flag(f.at(1)))
    OWN_AS(SlotWinCombination, "composite", Int(f.at(0)), Int(f.at(1)), Int(f.at(2)))
    OWN_AS(SocialNetworks, "composite", Flag(f.at(0)), Flag(f.at(1)))
    OWN_AS(TimeOfDay, "composite", Int(f.at(0)), Int(f.at(1)))
    OWN_AS(UserCampaignProgress, "composite", Int(f.at(0)), Int(f.at(1)))
    return m;
}

// Every type the family's lists name, fixed or hand-declared.
std::set<std::string> ListedTypes() {
    // Passes over the same lists as CatalogueMakers, but keeps both sorts of entry. The composite
    // list is read only here, so a composite type added to it without an OWN_AS line makes the two
    // sets differ.
    std::set<std::string> names;
// Variadic because entries carry an identifier and a field, and some also an enumeration or number
// type.
#define NAME3(Type, ...) names.insert(#Type);
#define NAME1(Type) names.insert(#Type);
    QS_ANALYTICS_INTEGER_ATTRIBUTES(NAME3, NAME1)
    QS_ANALYTICS_TEXT_ATTRIBUTES(NAME3, NAME1)
    QS_ANALYTICS_FLAG_ATTRIBUTES(NAME3, NAME1)
    QS_ANALYTICS_ENUMERATION_ATTRIBUTES(NAME3, NAME1)
    QS_ANALYTICS_TEXT_LIST_ATTRIBUTES(NAME3, NAME1)
    QS_ANALYTICS_WHOLE_SECONDS_ATTRIBUTES(NAME3, NAME1)
    QS_ANALYTICS_TENTHS_OF_SECONDS_ATTRIBUTES(NAME3, NAME1)
    QS_ANALYTICS_SECONDS_ATTRIBUTES(NAME3, NAME1)
    QS_ANALYTICS_INVARIANT_DECIMAL_ATTRIBUTES(NAME3, NAME1)
    QS_ANALYTICS_LOCAL_DECIMAL_ATTRIBUTES(NAME3, NAME1)
    QS_ANALYTICS_COMPOSITE_ATTRIBUTES(NAME3, NAME1)
    return names;
}

// One attribute line of the table. The sample holds the constructor arguments as text, in the
// order the type's maker reads them.
struct GoldenRow {
    std::string type, id, kind, text;
    Fields sample;
};
struct Golden {
    std::vector<GoldenRow> rows;
    std::map<std::string, std::string> enums;  // registered name -> "Name n, ..."
};

// Reads lines of two shapes, attribute rows of five cells and "enum" lines of two, and skips blank
// lines and those with # in the first column.
Golden ReadGolden() {
    Golden g;
    std::ifstream in(QS_SOURCE_DIR "/tests/analytics/attribute_catalogue_golden.txt");
    // Does not stop the reading; a missing file yields an empty table, and the size checks in both
    // tests then fail too.
    EXPECT_TRUE(in) << "golden table missing";
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> cells = CatalogueSplit(line, '|');
        // True only when the line begins with the five characters "enum ", which substr then cuts
        // off: "enum a.B | X 0, Y 1" is stored as "a.B" with the text "X 0, Y 1".
        if (line.rfind("enum ", 0) == 0) {
            g.enums[CatalogueTrim(cells.at(0).substr(5))] = cells.at(1);
            continue;
        }
        // ASSERT_EQ cannot be used in a function that returns a value, so the check records the
        // failure and the next line skips the row. A "|" inside a text would give a sixth cell and
        // end up here.
        EXPECT_EQ(cells.size(), 5u) << line;
        if (cells.size() != 5) continue;
        // The file puts the sample before the expected text, the struct after it, hence cells[4]
        // ahead of cells[3]. Splitting at spaces means that no single sample field can contain
        // one.
        g.rows.push_back({cells[0], cells[1], cells[2], cells[4], CatalogueSplit(cells[3], ' ')});
    }
    return g;
}

TEST(AttributeCatalogue, EveryTypeHasItsIdentifierKindAndText) {
    register_game_types();
    // A fixed locale keeps any text that depends on it the same on every machine.
    eng::Sim sim({.locale = "en_GB.UTF-8"});
    const Golden golden = ReadGolden();
    const std::map<std::string, Maker> makers = CatalogueMakers();

    std::set<std::string> goldenTypes;
    std::map<std::string, int> kinds;
    for (const GoldenRow& row : golden.rows) {
        SCOPED_TRACE(row.type);
        // The set alone would hide a repeated row, so the result of the insertion is checked.
        EXPECT_TRUE(goldenTypes.insert(row.type).second) << "listed twice";
        // Counted before the type is looked up, so a row of an unknown type still enters the
        // totals.
        ++kinds[row.kind];
        const auto maker = makers.find(row.type);
        if (maker == makers.end()) {
            ADD_FAILURE() << "no such type in the family";
            continue;
        }
        // Compares the table with the label given in CatalogueMakers; the attribute itself is not
        // asked for its kind.
        EXPECT_EQ(maker->second.kind, row.kind);
        const AttributePtr attribute = maker->second.make(row.sample);
        EXPECT_EQ(attribute->Id(), row.id);
        EXPECT_EQ(attribute->TextValue(), row.text);
    }
    // Missing, extra or misnamed types, both ways.
    EXPECT_EQ(goldenTypes, ListedTypes());
    // With the comparison above, this ties the table, the lists and the makers to one set of
    // names.
    std::set<std::string> made;
    for (const auto& [name, maker] : makers) made.insert(name);
    EXPECT_EQ(made, ListedTypes());
    // Catches a type removed from the table, the lists and the makers together, which the set
    // comparisons would let pass.
    EXPECT_EQ(golden.rows.size(), 166u);
    // The totals include hand-declared types and add up to the 166 rows: 77 + 23 + 13 + 10 + 8 +
    // 10 + 3 + 3 + 8 + 1 + 10. A new attribute changes its kind's number and the row count.
    const std::map<std::string, int> expectedKinds = {{"integer", 77},      {"text", 23},     {"flag", 13},
                                                      {"enumeration", 10},  {"list", 8},      {"whole seconds", 10},
                                                      {"tenths", 3},        {"seconds", 3},   {"invariant decimal", 8},
                                                      {"local decimal", 1}, {"composite", 10}};
    EXPECT_EQ(kinds, expectedKinds);
}

TEST(AttributeCatalogue, TheEnumerationsWrittenByNameAreRegisteredSo) {
    register_game_types();
    const Golden golden = ReadGolden();
    const eng::TypeInfo* registered[] = {
        eng::type_of<CurrencyUsed::CurrencyType>(),
        eng::type_of<EnemyTypeHit::EnemyType>(),
        eng::type_of<FacebookGender::EFacebookGender>(),
        eng::type_of<FirstContactType::ActionType>(),
        eng::type_of<GameMode::Mode>(),
        eng::type_of<NumKicksExecuted::KickDirection>(),
        eng::type_of<PurchaseOriginType::OriginType>(),
        eng::type_of<RecommendationItemType::RecommendationType>(),
        eng::type_of<qs::catalogue::ConsumedEffect>(),
        eng::type_of<qs::IAPCurrencyType>(),
        eng::type_of<qs::FrontendSendAnalyticsEvent::PauseEventType>(),
        eng::type_of<qs::WeaponSelectionMode::WeaponModeExpireState>(),
        eng::type_of<qs::TutorialStage::TutorialSwipeType>(),
        eng::type_of<qs::TutorialStage::TutorialTapFacing>(),
        eng::type_of<qs::Mode>(),
    };
    // The loop only finds enumerations without a golden line; equal counts also expose a golden
    // line with no enumeration here.
    EXPECT_EQ(golden.enums.size(), std::size(registered));
    for (const eng::TypeInfo* info : registered) {
        // Stops the test, because the following lines dereference the pointer.
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(info->qualified);
        std::string values;
        // Rebuilds the table's form from the registry: IAPCurrencyType becomes "Cash 0, Gold 1,
        // Ticket 2". Names, numbers and their order must all agree with the golden line.
        for (const auto& [n, v] : info->enum_values)
            values += (values.empty() ? "" : ", ") + n + " " + std::to_string(v);
        const auto row = golden.enums.find(info->qualified);
        ASSERT_NE(row, golden.enums.end()) << "registered under another name";
        EXPECT_EQ(values, row->second);
    }
}

}  // namespace attribute_catalogue_test
