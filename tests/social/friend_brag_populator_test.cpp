// The reward screen's brag panel: a friend's name, picture and taunt target, only with all four
// of its widgets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_social_buttons.hpp"
#include "social/friends/friend_brag_populator.hpp"
#include "social/friends/friend_progress_item.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace brag_test {

// The panel and its four widgets as the reward screen lays them out; the frame sprite's material
// carries the shader the picture is drawn with.
struct BragPanel {
    // Types are registered before the Sim is made, since the widgets are created in its world. The
    // populator is given references to objects, not to components, so it has to look up each
    // component itself; later tests rely on that difference.
    BragPanel() {
        profile_test::register_types();
        sim = profile_test::bare_sim();
        eng::World& w = sim->world();
        eng::Object* panel = w.create_object("Panel_Brag");
        populator = panel->add<qs::FriendBragPopulator>();
        name = w.create_object("Label_BragName", panel)->add<eng::ui::Label>();
        // A marker text: a test that still reads "authored" knows the populator never wrote to the
        // label.
        name->set_text("authored");
        icon = w.create_object("IMG_FRIEND", panel)->add<eng::ui::Image>();
        frame = w.create_object("Sprite_BragFrame", panel)->add<eng::ui::Sprite>();
        shader = eng::Shader::declare("BragTest/Sprite", {"_MainTex"});
        // The frame's material starts without a texture, so a picture written into it by mistake
        // would be seen.
        frame->set_material(eng::make_asset<eng::Material>(shader));
        share = w.create_object("Button_BragShare", panel)->add<qs::FrontendShareButton>();
        populator->nameLabel = eng::Ref<eng::Object>(&name->object());
        populator->profileIcon = eng::Ref<eng::Object>(&icon->object());
        populator->uiSprite = eng::Ref<eng::Object>(&frame->object());
        populator->shareButton = eng::Ref<eng::Object>(&share->object());
    }

    // Builds a friend with id "555" and a new 8 by 8 picture on each call. A test that compares
    // textures must therefore keep the one it displayed and not call this again.
    static qs::FriendProgressItem Rival() {
        qs::FriendProgressItem rival("555", "fb", "Rita Vance");
        rival.ProfileImage = eng::make_asset<eng::Texture2D>(8, 8);
        return rival;
    }

    // Owns the world the panel lives in. The component pointers below are borrowed from that world
    // and are good only as long as this is.
    std::unique_ptr<eng::Sim> sim;
    qs::FriendBragPopulator* populator = nullptr;
    eng::ui::Label* name = nullptr;
    eng::ui::Image* icon = nullptr;
    eng::ui::Sprite* frame = nullptr;
    eng::Shader* shader = nullptr;
    qs::FrontendShareButton* share = nullptr;
};

// Follows one call through all four widgets: the name goes to the label, the picture to the icon,
// the frame sprite lends its shader, and the share button receives the friend's id.
TEST(FriendBragPopulator, AFullPanelShowsTheFriendsNameAndPictureAndAimsTheShareButtonAtThem) {
    BragPanel p;
    const qs::FriendProgressItem rival = BragPanel::Rival();
    p.populator->DisplayBragFriend(rival);
    EXPECT_EQ(p.name->text(), "Rita Vance") << "the full name";
    EXPECT_EQ(p.icon->texture(), rival.ProfileImage.get());
    eng::Material* material = p.icon->material();
    ASSERT_NE(material, nullptr);
    // The icon needs a separate material because the picture is stored as its main texture.
    // Sharing the frame's material would draw the friend's face in the frame as well.
    EXPECT_NE(material, p.frame->material()) << "a material of its own, the frame's left alone";
    EXPECT_EQ(material->shader(), p.shader);
    EXPECT_EQ(material->main_texture(), rival.ProfileImage.get());
    EXPECT_EQ(p.frame->material()->main_texture(), nullptr);
    EXPECT_EQ(p.share->Target, "555");
    // The populator also remembers whom it showed. Before a successful display this is empty, as
    // the next test checks.
    ASSERT_TRUE(p.populator->BraggedFriend());
    EXPECT_EQ(p.populator->BraggedFriend()->playerID, "555");
}

// Clears one reference per row and expects the call to do nothing at all. The four references must
// therefore be checked together before the first write, or a panel could end up half filled.
TEST(FriendBragPopulator, APanelMissingAnyOfItsFourWidgetsStaysUnchanged) {
    using Field = eng::Ref<eng::Object> qs::FriendBragPopulator::*;
    // Each row names a field through a pointer to member, so one loop body can clear a different
    // reference each time.
    const struct {
        const char* missing;
        Field field;
    } rows[] = {{"name label", &qs::FriendBragPopulator::nameLabel},
                {"profile icon", &qs::FriendBragPopulator::profileIcon},
                {"sprite", &qs::FriendBragPopulator::uiSprite},
                {"share button", &qs::FriendBragPopulator::shareButton}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.missing);
        // A new panel per row, so that just one reference is missing at a time.
        BragPanel p;
        p.populator->*row.field = {};
        p.populator->DisplayBragFriend(BragPanel::Rival());
        // The label is still present in three of the four rows, yet it keeps its marker text in
        // those too.
        EXPECT_EQ(p.name->text(), "authored");
        EXPECT_EQ(p.icon->texture(), nullptr);
        EXPECT_EQ(p.icon->material(), nullptr);
        EXPECT_EQ(p.share->Target, "");
        EXPECT_FALSE(p.populator->BraggedFriend());
    }
}

// A different case from a missing reference: here all four are set, but one object lacks the
// component that is wanted. That passes the check for the whole panel and costs only that widget's
// part.
TEST(FriendBragPopulator, WidgetsWithoutTheirComponentsAreSkippedOneByOne) {
    BragPanel p;
    // The icon is no textured widget: the picture is skipped, the name and the target are not.
    eng::Object* plain = p.sim->world().create_object("PlainIcon");
    // Points the icon at a bare object. The panel's original image still exists but is no longer
    // referenced, so its material must stay null.
    p.populator->profileIcon = eng::Ref<eng::Object>(plain);
    p.populator->DisplayBragFriend(BragPanel::Rival());
    EXPECT_EQ(p.name->text(), "Rita Vance");
    EXPECT_EQ(p.icon->material(), nullptr);
    EXPECT_EQ(p.share->Target, "555");
}

// Runs the same display on the authored screen, which catches a reference left unset or a child
// renamed in the content, something the panel built in code cannot show.
TEST(FriendBragPopulator, TheShippedRewardScreensBragPanelFillsFromItsOwnWidgets) {
    // The game's own types have to be known before the content is loaded, as the template's
    // objects are built from them.
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    const eng::Template* screen = sim.content()->find_template("frontend/FloorCompletePanel");
    ASSERT_NE(screen, nullptr);
    eng::Object* root = eng::instantiate(sim.world(), *screen);
    ASSERT_NE(root, nullptr);
    // Only the panel is looked up from the root; the widgets are then found below it by the names
    // the content gives them.
    eng::Object* panel = root->find_child("Panel_Brag");
    ASSERT_NE(panel, nullptr);
    auto* populator = panel->get<qs::FriendBragPopulator>();
    ASSERT_NE(populator, nullptr);
    const qs::FriendProgressItem rival = BragPanel::Rival();
    populator->DisplayBragFriend(rival);
    ASSERT_TRUE(populator->BraggedFriend()) << "all four widgets are authored";
    EXPECT_EQ(panel->find_child("Label_BragName")->get<eng::ui::Label>()->text(), "Rita Vance");
    eng::ui::Image* picture = panel->find_child("IMG_FRIEND")->get<eng::ui::Image>();
    ASSERT_NE(picture->material(), nullptr);
    EXPECT_EQ(picture->material()->main_texture(), rival.ProfileImage.get());
    // The share button is compared last, so the whole path from the authored references to the
    // friend's id is covered.
    EXPECT_EQ(panel->find_child("Button_BragShare")->get<qs::FrontendShareButton>()->Target, "555");
}

}  // namespace brag_test
