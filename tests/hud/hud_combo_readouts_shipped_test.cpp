// The shipped combo read-outs template: three slots with their labels and tweens, the clips and
// the two read-outs, announcing with the shipped texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/records.hpp"
#include "combat/combo.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_combo_notifier.hpp"

namespace {

TEST(ShippedComboReadouts, AnnouncesWithTheShippedTextsAndSoundsAndFliesOutToTheBottomSlot) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.world().create_object("Listener")->add<eng::AudioListener>();
    const eng::Template* source = sim.content()->find_template("hud/ComboReadouts");
    ASSERT_NE(source, nullptr);
    eng::Object* root = eng::instantiate(sim.world(), *source);
    sim.step();

    auto* n = root->find_child("ComboNotifier")->get<qs::HUDComboNotifier>();
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->notifiers.size(), 3u);
    for (const auto& slot : n->notifiers) {
        ASSERT_NE(slot.nameTransform.get(), nullptr);
        ASSERT_NE(slot.pointsTransform.get(), nullptr);
        ASSERT_NE(slot.notifier->get<eng::ui::PositionTween>(), nullptr);
        ASSERT_NE(slot.notifier->get<eng::ui::AlphaTween>(), nullptr);
    }
    auto d = std::make_shared<qs::catalogue::ComboDefinition>();
    d->fancyNameLocalisationKey = "COMBO_ONE_TWO";
    d->rewardAmount = 200;
    n->start_routine(n->PushDisplayCombo(std::make_shared<qs::Combo>(d, std::vector<qs::InputAttack>{}, nullptr)));
    sim.step();
    const eng::Object* name = n->notifiers[0].nameTransform.get();
    EXPECT_TRUE(name->active_self());
    EXPECT_EQ(name->get<eng::ui::Label>()->text(), "ONE TWO!");
    EXPECT_EQ(n->notifiers[0].pointsTransform->get<eng::ui::Label>()->text(), "200");
    std::vector<std::string> sounding;
    for (const eng::AudioClip* c : sim.world().find("Listener")->get<eng::AudioSource>()->one_shot_clips())
        sounding.push_back(c->name);
    EXPECT_EQ(sounding, std::vector<std::string>{"ComboFirst"});

    // Ten seconds on, it flies up out of the top slot, which ends at the bottom, hidden, and
    // the other two have moved up one place.
    const eng::Vec3 top = n->originalComboNotifierTransforms[0];
    sim.steps(10 * 64 + 2 * 64);
    EXPECT_TRUE(n->displayCombos.empty());
    EXPECT_FALSE(n->animating);
    EXPECT_FALSE(name->active_self());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const eng::Vec3 expected = n->originalComboNotifierTransforms[size_t((i + 2) % 3)];
        EXPECT_NEAR(n->comboNotifiers[size_t(i)]->local_position().y, expected.y, 1e-3);
    }
    EXPECT_EQ(n->comboNotifiers[1]->local_position(), top);

    // The read-outs start hidden: no hits and no multiplier yet.
    EXPECT_FALSE(root->find_child("HitCounter")->active_self());
    EXPECT_FALSE(root->find_child("Multiplier")->active_self());
}

}  // namespace
