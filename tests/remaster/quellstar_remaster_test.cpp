/*
 * Checks the static helpers the remaster's fixes share: reading a component's member by name,
 * turning the value into text, and finding where an object stands in the tree. Get and Text form a
 * chain: Get returns an eng::Value, empty when nothing can be read, and Text writes that value the
 * same way in every culture. PathOf and IsUnder both work upward from an object through its
 * parents. Each test builds its objects in a Sim of its own, after the fixture has registered the
 * game's types and the test's.
 */
#include "remaster/quellstar_remaster.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "combat/player_strike_receiver.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/material.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "tests/remaster/remaster_test_types.hpp"

namespace {

using qs::QuellstarRemaster;

class RemasterHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_game_types();
        remaster_test::RegisterRemasterTestTypes();
    }
};

TEST_F(RemasterHelpersTest, GetReadsTheToolkitsAndTheGamesMembersByName) {
    eng::Sim sim;
    eng::Object* holder = sim.world().create_object("Holder");
    auto* sprite = holder->add<eng::ui::Sprite>();
    sprite->set_sprite_name("btn_play");
    sprite->set_color({1, 0.5f, 0, 1});
    sprite->set_depth(7);
    EXPECT_EQ(QuellstarRemaster::Get(sprite, "spriteName").as_string(), "btn_play");
    const eng::Value color = QuellstarRemaster::Get(sprite, "color");
    ASSERT_TRUE(color.is<eng::Color>());
    EXPECT_EQ(color.get_if<eng::Color>()->g, 0.5f);
    EXPECT_EQ(QuellstarRemaster::Get(sprite, "depth").as_int(-1), 7);
    // A member that exists but holds no asset reads as nothing; once a material is set, the same
    // name gives that very asset.
    EXPECT_TRUE(QuellstarRemaster::Get(sprite, "material").is_none()) << "no material, nothing";
    auto* material = eng::make_asset<eng::Material>();
    sprite->set_material(material);
    EXPECT_EQ(QuellstarRemaster::Get(sprite, "material").as_asset(), material);

    auto* panel = sim.world().create_object("Panel")->add<eng::ui::Panel>();
    panel->clipping = eng::ui::Clipping::SoftClip;
    panel->depth_pass = true;
    // An enum comes through as its number, so the text is "1" and not the enumerator's name.
    EXPECT_EQ(QuellstarRemaster::Text(QuellstarRemaster::Get(panel, "clipping")), "1");
    // The name asked for is the registered one, "depthPass", not the C++ spelling depth_pass.
    const eng::Value depthPass = QuellstarRemaster::Get(panel, "depthPass");
    ASSERT_TRUE(depthPass.is<bool>());
    EXPECT_TRUE(*depthPass.get_if<bool>());

    auto* receiver = sim.world().create_object("Player")->add<qs::PlayerStrikeReceiver>();
    EXPECT_EQ(QuellstarRemaster::Get(receiver, "m_DamageTakenMultiplier").as_float(-1), 1.0);
}

TEST_F(RemasterHelpersTest, GetPrefersThePropertyAndGivesNothingForWhatCannotBeRead) {
    eng::Sim sim;
    eng::Object* holder = sim.world().create_object("Holder");
    auto* probe = holder->add<remaster_test::MemberProbe>();
    // The probe has a property and a field under this one name; 101 is what the property gives.
    EXPECT_EQ(QuellstarRemaster::Get(probe, "value").as_int(), 101) << "the property, not the field";
    const size_t before = sim.log().size();
    // An unknown name, an empty one, a member whose reading fails, and a name that differs in its
    // capital alone: all four give nothing, and the log must not grow, since callers may try names
    // that are not there.
    for (const char* name : {"nope", "", "broken", "Value"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QuellstarRemaster::Get(probe, name).is_none());
    }
    EXPECT_EQ(sim.log().size(), before) << "no line for any of them";
    EXPECT_TRUE(QuellstarRemaster::Get(nullptr, "value").is_none());
    // Destroyed but not yet removed, unlike with destroy_now: the pointer can still be passed in,
    // and Get must notice the state by itself.
    sim.world().destroy(probe);
    EXPECT_TRUE(QuellstarRemaster::Get(probe, "value").is_none()) << "a component on its way out";
}

TEST_F(RemasterHelpersTest, PathOfJoinsTheNamesFromTheRootWithoutALeadingSeparator) {
    eng::Sim sim;
    eng::Object* root = sim.world().create_object("UI Root");
    eng::Object* story = sim.world().create_object("Panel_1_StoryMode", root);
    eng::Object* button = sim.world().create_object("SPRITE_BUTTON", story);
    EXPECT_EQ(QuellstarRemaster::PathOf(*button), "UI Root/Panel_1_StoryMode/SPRITE_BUTTON");
    // A root has no parent, so its path is its bare name.
    EXPECT_EQ(QuellstarRemaster::PathOf(*root), "UI Root");
}

// The fixes find their screens by a panel's name on the object or above it, never below or beside.
TEST_F(RemasterHelpersTest, IsUnderLooksAtTheObjectAndItsAncestorsOnly) {
    eng::Sim sim;
    eng::Object* root = sim.world().create_object("UI Root");
    eng::Object* story = sim.world().create_object("Panel_1_StoryMode", root);
    eng::Object* button = sim.world().create_object("SPRITE_BUTTON", story);
    eng::Object* arcade = sim.world().create_object("Panel_2_ArcadeMode", root);
    struct Row {
        const eng::Object* object;
        const char* name;
        bool under;
    };
    // The button matches its own name and both names above it. The story panel does not match its
    // child, nor the arcade panel its sibling. "Panel_1" is just the start of a name, and whole
    // names are compared. An empty name matches nothing.
    for (const Row& row :
         {Row{button, "Panel_1_StoryMode", true}, Row{button, "UI Root", true}, Row{button, "SPRITE_BUTTON", true},
          Row{story, "SPRITE_BUTTON", false}, Row{arcade, "Panel_1_StoryMode", false}, Row{button, "Panel_1", false},
          Row{root, "", false}}) {
        SCOPED_TRACE(QuellstarRemaster::PathOf(*row.object) + " under " + row.name);
        EXPECT_EQ(QuellstarRemaster::IsUnder(*row.object, row.name), row.under);
    }
}

// Sets the program's C and C++ locales for a scope, when the system has them.
class RemasterScopedLocale {
public:
    // Passing null to setlocale asks for the current C locale without changing it. The answer is
    // copied into a string because later setlocale calls may overwrite the buffer it points to.
    explicit RemasterScopedLocale(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) {
        try {
            // Setting a named global C++ locale sets the C locale as well, so both ways of
            // formatting numbers are covered. The constructor of std::locale throws when the
            // system lacks the name.
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            // Not installed: the device's locale in the Sim is still the one named.
        }
    }
    ~RemasterScopedLocale() {
        // The order matters: making the classic locale global also sets the C locale to "C", so
        // the saved C locale has to be put back afterwards.
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, before_.c_str());
    }

private:
    std::string before_;
};

TEST_F(RemasterHelpersTest, TextIsTheSameInEveryCulture) {
    // German writes a decimal comma. Text that followed the culture would turn 0.5 into "0,5", and
    // a vector's numbers would run into the commas between them.
    for (const char* culture : {"en_GB.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(culture);
        RemasterScopedLocale scoped(culture);
        eng::Sim sim({.locale = culture});
        eng::Object* holder = sim.world().create_object("Holder");
        auto* sprite = holder->add<eng::ui::Sprite>();
        eng::Object* gone = sim.world().create_object("Gone");
        auto* goneSprite = gone->add<eng::ui::Sprite>();
        // The references are taken while the objects live; after destroy_now they point to
        // nothing, and Text must give an empty string for them.
        const eng::Ref<eng::Object> goneRef = gone->ref();
        const eng::Ref<eng::Component> goneSpriteRef = goneSprite->ref();
        sim.world().destroy_now(gone);
        auto* material = eng::make_asset<eng::Material>();
        // An asset's text is the last part of its path, here "Glow". For the inline asset below,
        // everything from the # on is dropped first, so "scenes/Floor#/roots/0" gives "Floor".
        eng::AssetAccess::stamp(*material, &material->type(), "ui/materials/Glow");
        auto* inlineMaterial = eng::make_asset<eng::Material>();
        eng::AssetAccess::stamp(*inlineMaterial, &inlineMaterial->type(), "scenes/Floor#/roots/0");

        struct Case {
            const char* what;
            eng::Value value;
            std::string text;
        };
        // The long integer is 2 to the power 53 plus 1, which a double cannot hold, so a detour
        // through one would end in 2. Large numbers get neither an exponent nor group separators.
        // Colours have three fixed decimals, so 0.0004 becomes 0.000 and 0.9996 becomes 1.000,
        // while vectors drop trailing zeros.
        const std::vector<Case> cases = {
            {"none", eng::Value(), ""},
            {"true", eng::Value(true), "True"},
            {"false", eng::Value(false), "False"},
            {"integer", eng::Value(-1234567), "-1234567"},
            {"long integer", eng::Value(int64_t(9007199254740993)), "9007199254740993"},
            {"half", eng::Value(0.5f), "0.5"},
            {"small negative float", eng::Value(-0.009f), "-0.009"},
            {"whole float", eng::Value(1.0f), "1"},
            {"large float", eng::Value(1234567.0f), "1234567"},
            {"a double that is no float", eng::Value(0.1), "0.1"},
            {"string", eng::Value(std::string("a, b")), "a, b"},
            {"Vec2", eng::Value(eng::Vec2{0.5f, -1}), "(0.5, -1)"},
            {"Vec3", eng::Value(eng::Vec3{1, 2.25f, -0.009f}), "(1, 2.25, -0.009)"},
            {"Vec4", eng::Value(eng::Vec4{1, 2, 3, 4}), "(1, 2, 3, 4)"},
            {"Quat", eng::Value(eng::Quat::identity()), "(0, 0, 0, 1)"},
            {"colour", eng::Value(eng::Color{1, 0.5f, 0, 1}), "RGBA(1.000, 0.500, 0.000, 1.000)"},
            {"colour rounded", eng::Value(eng::Color{0.0004f, 0.3333f, 0.9996f, 0.25f}),
             "RGBA(0.000, 0.333, 1.000, 0.250)"},
            {"object", eng::Value(holder->ref()), "Holder"},
            {"component", eng::Value(sprite->ref()), "Holder (Sprite)"},
            {"asset", eng::Value(eng::AssetHandle{material}), "Glow"},
            {"inline asset", eng::Value(eng::AssetHandle{inlineMaterial}), "Floor"},
            {"no asset", eng::Value(eng::AssetHandle{}), ""},
            {"destroyed object", eng::Value(goneRef), ""},
            {"destroyed component", eng::Value(goneSpriteRef), ""},
        };
        for (const Case& c : cases) EXPECT_EQ(QuellstarRemaster::Text(c.value), c.text) << c.what;
        // A rectangle is passed directly and not wrapped in an eng::Value; its numbers follow the
        // same rules as a vector's.
        EXPECT_EQ(QuellstarRemaster::Text(eng::Rect{0, 0, 1280, 720}), "(0, 0, 1280, 720)");
        EXPECT_EQ(QuellstarRemaster::Text(eng::Rect{0.5f, -0.25f, 10.75f, 1}), "(0.5, -0.25, 10.75, 1)");
    }
}

}  // namespace
