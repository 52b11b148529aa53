// The invincibility button and the vest read-out on the arena's player: the countdown, the
// damage multiplier handed over, the effect at the socket with its flicker and its end; the
// vest bar's three steps with the clip and effect of each hit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/character_body.hpp"
#include "combat/combat_effects.hpp"
#include "combat/player_state.hpp"
#include "combat/player_strike_receiver.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_invincibility.hpp"
#include "hud/hud_shield.hpp"
#include "profile/upgrades.hpp"
#include "tests/enemies/weapon_mode_fixture.hpp"

namespace {

using weapon_mode_test::ModeArena;

// An effect of two particle systems, each beside its renderer, and a spark for the vest.
std::unique_ptr<eng::Content> ProtectionTemplates() {
    std::vector<eng::ContentError> errors;
    auto content = eng::Content::from_files(
        {{"project.json", R"({"first_scene":"None","tags":[],"layers":["Default"]})"},
         {"scenes/None.json", R"({"roots":[]})"},
         {"templates/Shield.json", R"({"name":"Shield","components":[{"type":"eng.ParticleSystem"},
            {"type":"eng.MeshRenderer"}],"children":[{"name":"Sparks","components":[{"type":"eng.ParticleSystem"},
            {"type":"eng.MeshRenderer"}]}]})"},
         {"templates/Spark.json", R"({"name":"Spark"})"}},
        errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().text());
    return content;
}

// A triggerable invincibility of this many seconds, halving the damage taken.
void GiveInvincibility(qs::CustomisationPlayer& profile, float seconds) {
    // Three layers: the multiplier is wrapped in a triggerable upgrade, which a temporary upgrade
    // holds in the profile's loadout. Nothing is active until the button is pressed.
    auto defence = std::make_shared<qs::profile::MultiplierUpgrade>();
    defence->toWhat = qs::profile::MultiplierToWhat::Defence;
    defence->multiplier = 0.5f;
    auto trigger = std::make_shared<qs::profile::TriggerableUpgrade>();
    trigger->upgradeToTrigger = defence;
    // The timeout is stored in minutes, so 5 seconds become 5/60.
    trigger->minuteTimeout = seconds / 60;
    auto holder = std::make_shared<qs::profile::TemporaryUpgrade>();
    holder->upgrade = trigger;
    profile.temporaryUpgradeLoadout.push_back(holder);
}

// A weapon-mode arena whose player has a socket on a child called Spine, and an invincibility
// button that attaches its effect there. The button's template comes from the separate content
// held in templates.
struct InvincibleArena {
    ModeArena m;
    std::unique_ptr<eng::Content> templates = ProtectionTemplates();
    eng::Object* spine = nullptr;
    qs::HUDInvincibilityButtonContainer* button = nullptr;

    explicit InvincibleArena(float millisFlashInterval = 10) {
        eng::World& w = m.arena.sim->world();
        m.level->SetPauseTimeinLevel(false);  // the countdown runs with the floor's time
        eng::Object* player = m.arena.player;
        spine = w.create_object("Spine", player);
        auto* socket = eng::make_asset<qs::SocketType>();
        auto* layout = eng::make_asset<qs::CharacterSocketsParameters>();
        layout->Sockets.push_back({.socketType = socket, .ChildName = "Spine"});
        auto* sockets =
            static_cast<qs::CharacterSockets*>(player->add_component_raw(*eng::type_of<qs::CharacterSockets>(), true));
        sockets->m_Parameters = layout;
        w.awaken(player);
        player->add<qs::CombatEffects>();
        button = w.create_object("Button_Invincibility")->add<qs::HUDInvincibilityButtonContainer>();
        button->invincibilityEffectPrefab = eng::TemplateRef(templates->find_template("Shield"));
        button->attachToSocket = socket;
        button->millisFlashInterval = millisFlashInterval;
        m.Step();
    }
    // Sends the message to the button's object, so a press takes the route of a message and not of
    // a direct call.
    void Click() { m.arena.sim->world().send_message(&button->object(), "OnClick"); }
    std::vector<eng::Renderer*> Renderers() const {
        eng::Object* effect = button->spawnedEffect.get();
        // Empty while no effect is attached, so callers need no null check.
        return effect ? effect->get_all_in_children<eng::Renderer>(true) : std::vector<eng::Renderer*>{};
    }
    // Both renderers shown (1), both hidden (0), or mixed (-1).
    int Shown() const {
        int on = 0, n = 0;
        for (const eng::Renderer* r : Renderers()) {
            on += r->enabled();
            ++n;
        }
        // Two of two gives 1, none of two gives 0 and one of two gives -1. With no effect at all
        // both counts are 0 and the result is 1, so the answer means something only while an
        // effect exists.
        return on == n ? 1 : on == 0 ? 0 : -1;
    }
};

TEST(HudInvincibility, APressStartsTheCountdownHandsOverTheMultiplierAndAttachesTheEffect) {
    InvincibleArena a;
    qs::CustomisationPlayer& profile = *a.m.profile;
    GiveInvincibility(profile, 5);
    EXPECT_TRUE(a.button->CanTriggerInvincibility());
    a.Click();
    EXPECT_TRUE(a.button->IsPlayerInvincible());
    // No step has run since the press, so the full five seconds are left and the comparison can be
    // exact.
    EXPECT_EQ(a.button->InvincibilityTimeLeft(), 5);
    qs::PlayerInitializationData expected;
    // The profile works out the expected multiplier after the press, so it includes the
    // invincibility that has just begun.
    profile.FillPlayerInitializationData(expected);
    auto* receiver = a.m.arena.player->get<qs::PlayerStrikeReceiver>();
    // Guards the next check: if the profile still gave 1, an untouched receiver would match it
    // too.
    EXPECT_NE(expected.DamageTakenMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(receiver->GetDamageTakenMultiplier(), expected.DamageTakenMultiplier);

    eng::Object* effect = a.button->spawnedEffect.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), a.spine);
    EXPECT_EQ(a.button->pSystems.size(), 2u);
    EXPECT_EQ(a.Renderers().size(), 2u);
    EXPECT_EQ(a.Shown(), 1);

    // A second press while the effect shows leaves one effect on the player.
    a.Click();
    EXPECT_EQ(a.spine->children().size(), 1u);
    EXPECT_EQ(a.button->spawnedEffect.get(), effect);

    // One second of the five, which leaves about four.
    a.m.Step(64);
    EXPECT_EQ(a.Shown(), 1) << "no flicker with more than two seconds left";
    // Taken while the effect exists, so that its end can be asked about after the button has
    // dropped its own reference.
    eng::Ref<eng::Object> held = effect->ref();
    ASSERT_TRUE(a.m.StepUntil([&] { return !profile.IsPlayerInvincible(); }, 10));
    // The profile's countdown has ended, and these two steps let the button see that and remove
    // the effect.
    a.m.Step(2);
    EXPECT_FALSE(held.alive());
    EXPECT_FALSE(a.button->spawnedEffect);
    EXPECT_TRUE(a.button->pSystems.empty());
}

// With an interval of 10 ms the effect is hidden for the first 5 ms and shown for the next 5. The
// test steps to the middle of each half to stay clear of the edges.
TEST(HudInvincibility, TheLastSecondsFlickerInHalvesOfTheIntervalUnlessItIsNone) {
    struct Row {
        float interval;
        std::vector<int> shown;  // at 2.5, 7.5 and 12.5 ms into an interval's run
    };
    // 2.5 ms falls in the hidden half, 7.5 in the shown half, and 12.5 is 2.5 ms into the next
    // interval, so hidden again. An interval of zero or less means no flicker, and the effect
    // stays visible.
    const std::vector<Row> rows = {{10, {0, 1, 0}}, {0, {1, 1, 1}}, {-5, {1, 1, 1}}};
    for (const Row& row : rows) {
        SCOPED_TRACE("interval " + std::to_string(row.interval));
        InvincibleArena a(row.interval);
        GiveInvincibility(*a.m.profile, 3);
        a.Click();
        ASSERT_TRUE(a.m.StepUntil([&] { return a.button->InvincibilityTimeLeft() <= 2; }, 3));
        // To the next game time 2.5 ms past a multiple of 10 ms.
        const double ms = double(a.m.GameTime()) * 1000;
        // At 1015.625 ms the remainder is 5.625; 2.5 - 5.625 + 20 is 16.875, which leaves 6.875,
        // and the clock lands on 1022.5. Adding 20 keeps the value positive, as fmod would
        // otherwise return a negative remainder.
        double ahead = std::fmod(2.5 - std::fmod(ms, 10) + 20, 10);
        // Avoids a step of nearly zero length by going on to the same place in the next interval.
        if (ahead < 1) ahead += 10;
        a.m.arena.sim->step(ahead / 1000);
        for (size_t i = 0; i < row.shown.size(); ++i) {
            SCOPED_TRACE(i);
            // Half an interval, from the middle of one half to the middle of the next.
            if (i) a.m.arena.sim->step(0.005);
            EXPECT_EQ(a.Shown(), row.shown[i]);
        }
    }
}

TEST(HudInvincibility, WithoutAPlayerOnlyTheProfilesCountdownStarts) {
    InvincibleArena a;
    // The player's object stays in the world but loses its tag, so the button does not find it as
    // the player. The receiver can then still be asked whether it was left alone.
    a.m.arena.player->set_tag("Untagged");
    GiveInvincibility(*a.m.profile, 5);
    a.Click();
    EXPECT_TRUE(a.m.profile->IsPlayerInvincible());
    EXPECT_FLOAT_EQ(a.m.arena.player->get<qs::PlayerStrikeReceiver>()->GetDamageTakenMultiplier(), 1.0f);
    EXPECT_FALSE(a.button->spawnedEffect);
    EXPECT_TRUE(a.spine->children().empty());
}

TEST(HudShield, TheVestBarShowsThreeStepsAndEachHitPlaysItsClipAndEffect) {
    ModeArena m;
    eng::World& w = m.arena.sim->world();
    std::unique_ptr<eng::Content> templates = ProtectionTemplates();
    auto* receiver = m.arena.player->get<qs::PlayerStrikeReceiver>();
    // Set before the bar exists, so that its first read at wake finds condition 3 and draws a full
    // bar.
    receiver->SetVestCondition(3, 5);

    std::vector<eng::AudioClip*> clips;
    std::vector<eng::Object*> anchors;
    eng::Object* o = w.create_object("Bar_Vest");
    auto* sprite = o->add<eng::ui::Sprite>();
    // A value that no condition below produces, so a full bar after waking proves that the sprite
    // was written.
    sprite->set_fill_amount(0.5f);
    // Added raw for the same reason as the sockets: clips, anchors and the effect are filled in
    // before awaken makes it read the vest.
    auto* vest =
        static_cast<qs::HUDShieldNotifier*>(o->add_component_raw(*eng::type_of<qs::HUDShieldNotifier>(), true));
    for (int i = 0; i < 3; ++i) {
        auto* clip = eng::make_asset<eng::AudioClip>();
        clip->length = 0.25f;
        clips.push_back(clip);
        vest->damageTakenClips.emplace_back(clip);
        eng::Object* anchor = w.create_object("Anchor" + std::to_string(i), o);
        anchor->set_position({float(i) * 10, 5, 0});
        anchors.push_back(anchor);
        vest->pfxAnchors.push_back(anchor->ref());
    }
    vest->pfxPrefab = eng::TemplateRef(templates->find_template("Spark"));
    w.awaken(o);
    // Counts the sources on the listener's object that are playing clip k right now. Other
    // components there are skipped by the cast.
    auto heard = [&](size_t k) {
        int n = 0;
        for (eng::Component* c : m.ears->components())
            if (auto* s = dynamic_cast<eng::AudioSource*>(c); s && s->clip.get() == clips[k] && s->is_playing()) ++n;
        return n;
    };

    EXPECT_FLOAT_EQ(sprite->fill_amount(), 1.0f) << "read at wake";
    for (size_t k = 0; k < clips.size(); ++k) EXPECT_EQ(heard(k), 0) << "the first read is silent";

    struct Row {
        int condition;
        float fill;
        int clip;    // -1: none
        int anchor;  // -1: no effect
    };
    // Conditions 2, 1 and 0 pick the clip and anchor of the same index. 3 and 5 both play the last
    // clip without an effect, but 3 fills the bar and 5 empties it. -1 empties it in silence.
    const std::vector<Row> rows = {{2, 0.64f, 2, 2}, {1, 0.32f, 1, 1}, {0, 0, 0, 0},
                                   {3, 1, 2, -1},    {5, 0, 2, -1},    {-1, 0, -1, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE("condition " + std::to_string(row.condition));
        std::vector<size_t> before;
        // Sparks from earlier rows may still hang on the anchors, so only the growth in each count
        // is checked.
        for (eng::Object* a : anchors) before.push_back(a->children().size());
        // The event is raised directly, which lets the rows pass conditions outside the three
        // steps.
        receiver->VestDamaged.raise(row.condition, 5);
        EXPECT_FLOAT_EQ(sprite->fill_amount(), row.fill);
        for (size_t k = 0; k < clips.size(); ++k) EXPECT_EQ(heard(k), int(k) == row.clip ? 1 : 0) << "clip " << k;
        for (size_t k = 0; k < anchors.size(); ++k) {
            const size_t added = anchors[k]->children().size() - before[k];
            EXPECT_EQ(added, int(k) == row.anchor ? 1u : 0u) << "anchor " << k;
            if (added) {
                const eng::Object* spark = anchors[k]->children().back();
                EXPECT_EQ(spark->position(), anchors[k]->position());
            }
        }
        // 20 steps are about 0.31 seconds against a clip of 0.25, so the next row does not count
        // this one's sound.
        m.Step(20);  // the clip has played out
    }

    // Destroyed, the read-out leaves the receiver; without a player there is nothing to read.
    w.destroy_now(o);
    // A read-out still listening here would be called after its destruction.
    receiver->VestDamaged.raise(1, 5);
    // The tag goes before the second read-out is made, so that one finds no player when it wakes.
    // It then watches no receiver and leaves the sprite at the 0.5 it had.
    m.arena.player->set_tag("Untagged");
    eng::Object* lone = w.create_object("Bar_Vest");
    auto* loneSprite = lone->add<eng::ui::Sprite>();
    loneSprite->set_fill_amount(0.5f);
    auto* loneVest = lone->add<qs::HUDShieldNotifier>();
    EXPECT_FALSE(loneVest->watchedStrikeReceiver);
    EXPECT_FLOAT_EQ(loneSprite->fill_amount(), 0.5f);
}

}  // namespace
