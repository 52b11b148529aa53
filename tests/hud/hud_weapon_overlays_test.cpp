// The gun's side of the HUD in the weapon-mode arena: the gun button's visibility and press
// feedback, the ammunition bar, the cooldown count-down, and while the gun aims the stars, the
// crosshairs, the screen overlay and the screen texture.
#include "hud/hud_weapon_overlays.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "enemies/smart_bomb_data.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/ui/button_feedback.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "hud/screen_overlay.hpp"
#include "levels/barricade_flow_events.hpp"
#include "tests/enemies/weapon_mode_fixture.hpp"

namespace {

using weapon_mode_test::ModeArena;
using Mode = qs::WeaponSelectionMode;

// Templates the HUD makes copies of, in a content of their own: a crosshair whose sprite and
// count label sit below its root.
std::unique_ptr<eng::Content> GunHudTemplates() {
    // The reading errors are collected here and checked below with the first one's text, so a slip
    // in the JSON shows up here and not later as a crosshair that never appears.
    std::vector<eng::ContentError> errors;
    auto content = eng::Content::from_files(
        {{"project.json", R"({"first_scene":"None","tags":[],"layers":["Default"]})"},
         {"scenes/None.json", R"({"roots":[]})"},
         {"templates/Crosshair.json", R"({"name":"Crosshair","transform":{"scale":[2,2,1]},"children":[
            {"name":"Ring","components":[{"type":"ui.Sprite"}]},
            {"name":"Count","components":[{"type":"ui.Label"}]}]})"}},
        errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().text());
    return content;
}

// The assertion sits in a void helper, so a refused weapon fails the test but returns only from
// here; the caller runs on.
void ArmGun(ModeArena& m, int ammo) { ASSERT_TRUE(m.profile->AcceptWeaponLevel("Pistol", 0, "", ammo, true)); }

// A clip the listener now hears, as a one-shot of its source or a source of its own.
int GunHudSounding(const eng::Object* ears, const eng::AudioClip* clip) {
    // The result is a count and not a yes or no: a source holding the clip adds one while it
    // plays, and each one-shot of it adds another. A sound started twice therefore reads 2 and
    // fails a check for 1.
    int n = 0;
    for (eng::Component* c : ears->components())
        if (auto* source = dynamic_cast<eng::AudioSource*>(c)) {
            if (source->clip.get() == clip && source->is_playing()) ++n;
            for (const eng::AudioClip* one : source->one_shot_clips()) n += one == clip;
        }
    return n;
}

// A quarter of a second is 16 frames of 1/64 s, so a clip started at one cooldown read is over
// well before the next read, 64 frames later.
eng::AudioClip* GunHudClip(const char* name) {
    auto* clip = eng::make_asset<eng::AudioClip>();
    clip->name = name;
    clip->length = 0.25f;
    return clip;
}

// The HUD camera: orthographic, one unit per pixel, far from the fight, so that a HUD point is
// (1000 + x − 640, y − 360, −10) for the screen point (x, y).
eng::Camera* GunHudCamera(eng::World& w) {
    // The orthographic size is half the view's height: 360 units up and down for a screen 720
    // pixels high is what makes a unit equal a pixel.
    eng::Object* o = w.create_object("Camera_HUD");
    o->set_position({1000, 0, -10});
    auto* camera = o->add<eng::Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 360;
    return camera;
}

// The expected place is worked out by hand, apart from the widget's own path. The screen's middle
// (640, 360) lands on the HUD camera's own x and y, and screen (740, 400) gives (1100, 40, −10).
// The depth of the screen point is dropped.
eng::Vec3 HudPointOf(const eng::Camera& eye, eng::Vec3 world) {
    const eng::Vec3 s = eye.world_to_screen(world);
    return {1000 + s.x - 640, s.y - 360, -10};
}

// The tolerance is a hundredth of a HUD pixel, enough for float rounding at coordinates around
// 1000.
void ExpectNearHudPoint(eng::Vec3 a, eng::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-2f);
    EXPECT_NEAR(a.y, b.y, 1e-2f);
    EXPECT_NEAR(a.z, b.z, 1e-2f);
}

// The gun button as the HUD authors it: feedback components beside the visibility.
struct GunButton {
    eng::Object* object = nullptr;
    qs::HUDWeaponVisibility* visibility = nullptr;
    eng::ui::ButtonScale* scale = nullptr;
    eng::ui::ButtonSound* sound = nullptr;

    explicit GunButton(eng::World& w) {
        object = w.create_object("Button_Gun");
        scale = object->add<eng::ui::ButtonScale>();
        sound = object->add<eng::ui::ButtonSound>();
        visibility = object->add<qs::HUDWeaponVisibility>();
    }
    // True while both components are enabled; either one being off already reads as no feedback.
    bool Feedback() const { return scale->enabled() && sound->enabled(); }
};

// Builds a started lesson that waits for one kind of event. The gun button tells a weapon lesson
// from another by that event, so the caller picks the lesson's kind through `first`.
qs::TutorialStage* TutorialLesson(qs::GameplayEvent::Type first) {
    auto* step = eng::make_asset<qs::TutorialSuccessEvent>();
    step->eventType = first;
    auto* lesson = eng::make_asset<qs::TutorialStage>();
    lesson->successEvents = {step};
    lesson->Timeout = 0;  // it waits for ever
    lesson->StartTutorialStage();
    return lesson;
}

// Two answers are kept apart here: the button is visible whenever a gun is equipped, while the
// feedback and the reported usability also need ammunition, no cooldown and no lesson about
// something else.
TEST(HudGunButton, ShowsWithAGunAndGivesFeedbackOnlyWhileTheGunCanFire) {
    enum class Lesson { None, Other, Weapon };
    // The defaults describe a usable gun outside any tutorial, so a row names just what differs
    // from that, plus its two expected results.
    struct Row {
        const char* state;
        bool gun = true;
        int ammo = 4;
        float cooldown = 0;
        Lesson lesson = Lesson::None;
        bool active;
        bool feedback;
    };
    const std::vector<Row> rows = {
        {.state = "no gun equipped", .gun = false, .active = false, .feedback = false},
        {.state = "gun, usable", .active = true, .feedback = true},
        {.state = "on cooldown", .cooldown = 5, .active = true, .feedback = false},
        {.state = "no ammunition", .ammo = 0, .active = true, .feedback = false},
        {.state = "a non-weapon tutorial stage", .lesson = Lesson::Other, .active = true, .feedback = false},
        {.state = "the weapon tutorial", .lesson = Lesson::Weapon, .active = true, .feedback = true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // A new arena for each row keeps the weapon, the cooldown and the lesson of one row out of
        // the next.
        ModeArena m;
        if (row.gun) {
            ArmGun(m, row.ammo);
            // The count is written straight into the weapon level, so the row does not depend on
            // what accepting a weapon with no uses makes of the zero.
            if (row.ammo == 0) m.profile->FindWeaponLevel("Pistol", 0)->usesLeft = 0;
            // The cooldown belongs to the equipped weapon, hence its place inside the gun branch.
            // Five seconds far outlast the two frames stepped below.
            m.profile->EquippedWeaponCooldown()->cooldownRemaining = row.cooldown;
        }
        if (row.lesson != Lesson::None) {
            qs::TutorialManager* tutorial = qs::TutorialManager::InstanceIfExists();
            // An existing manager is used when there is one, so that the lesson lands on the
            // instance which the singleton lookup returns.
            if (!tutorial) tutorial = m.arena.sim->world().create_object("Tutorial")->add<qs::TutorialManager>();
            tutorial->activeTutorialStage = TutorialLesson(
                row.lesson == Lesson::Weapon ? qs::GameplayEvent::Type::GunModeStarted : qs::GameplayEvent::Type::Tap);
        }
        // The button is made after the weapon and the lesson are in place, so its first frames
        // already see the row's state.
        GunButton button(m.arena.sim->world());
        m.Step(2);
        EXPECT_EQ(button.object->active_self(), row.active);
        // A hidden button's feedback is left unchecked, because the rows promise nothing about
        // components on an inactive object.
        if (row.active) {
            EXPECT_EQ(button.Feedback(), row.feedback);
            EXPECT_EQ(button.visibility->reference_CanWeaponBeUsed(), row.feedback);
            // The same value is read by its name as well, so that the named property and the
            // method cannot drift apart unnoticed.
            EXPECT_EQ(button.visibility->get_property("reference_CanWeaponBeUsed").as_bool(), row.feedback);
        }
    }
}

// The two directions differ in time: a start hides the button at the end of the frame, while a
// stop shows it inside the raise itself.
TEST(HudGunButton, HidesAtTheEndOfTheFrameABarricadeStartsAndReturnsAtOnceWhenItStops) {
    ModeArena m;
    ArmGun(m, 4);
    GunButton button(m.arena.sim->world());
    m.Step();
    ASSERT_TRUE(button.object->active_self());

    qs::BarricadeFlow::BarricadeFlowStarted().raise();
    EXPECT_TRUE(button.object->active_self()) << "not before the frame's end";
    m.Step();
    EXPECT_FALSE(button.object->active_self());
    // The gun is still equipped and would normally keep the button visible; ten more frames show
    // that the barricade's hiding is not undone by that.
    m.Step(10);
    EXPECT_FALSE(button.object->active_self());

    qs::BarricadeFlow::BarricadeFlowStopped().raise();
    EXPECT_TRUE(button.object->active_self());
    // Visibility came back inside the raise, but the feedback is checked after a frame has run.
    m.Step();
    EXPECT_TRUE(button.Feedback());

    // Without a gun the end of a barricade keeps the button hidden; a destroyed button hears
    // no more.
    m.profile->equippedWeapon().weaponTag.clear();
    // No start precedes this stop: the button was visible, and the stop itself looks at the weapon
    // again and hides it because the tag is empty.
    qs::BarricadeFlow::BarricadeFlowStopped().raise();
    EXPECT_FALSE(button.object->active_self());
    // No expectation follows. A handler still registered would run on the destroyed component
    // during these two raises, so getting through them is the check.
    m.arena.sim->world().destroy_now(button.object);
    qs::BarricadeFlow::BarricadeFlowStarted().raise();
    qs::BarricadeFlow::BarricadeFlowStopped().raise();
    m.Step();
}

// The fill is the ammunition over the full clip, held to at most 1: 7 of 10 gives 0.7, and 15 of
// 10 gives 1.5 and so 1. A full clip of zero or less cannot be divided by; then the rows expect 1
// with ammunition and 0 without.
TEST(HudGunAmmoBar, FillsByTheShareOfAFullClipOnceAGameSecond) {
    struct Row {
        const char* name;
        int ammo;  // -1: unlimited; -2: no gun
        int whenFull;
        float fill;
    };
    const std::vector<Row> rows = {
        {"7 of 10", 7, 10, 0.7f},         {"15 of 10", 15, 10, 1},
        {"unlimited", -1, 10, 1},         {"no gun", -2, 10, 0},
        {"no full clip, armed", 3, 0, 1}, {"no full clip, empty", 0, 0, 0},
        {"negative full clip", 3, -5, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModeArena m;
        // The value -2 is this table's own mark and never reaches the profile; -1 does, as the
        // stored count for unlimited ammunition.
        if (row.ammo != -2) {
            ArmGun(m, 4);
            m.profile->FindWeaponLevel("Pistol", 0)->usesLeft = row.ammo;
        }
        eng::Object* o = m.arena.sim->world().create_object("AmmoBar");
        auto* sprite = o->add<eng::ui::Sprite>();
        // One half is no row's expected fill, so a bar that never wrote to its sprite would fail
        // in all of them.
        sprite->set_fill_amount(0.5f);
        auto* bar = o->add<qs::HUDWeaponAmmoBar>();
        // Set before the first frame, because the bar fills on that frame and would not look again
        // for a game second.
        bar->AmmoWhenFull = row.whenFull;
        m.Step();
        EXPECT_NEAR(sprite->fill_amount(), row.fill, 1e-6f);
    }

    // A shot taken shows at the next game second, which slow motion stretches.
    ModeArena m;
    // This bar keeps its default AmmoWhenFull. Ten shots reading 1 and six reading 0.6 fit a full
    // clip of 10.
    ArmGun(m, 10);
    eng::Object* o = m.arena.sim->world().create_object("AmmoBar");
    auto* sprite = o->add<eng::ui::Sprite>();
    o->add<qs::HUDWeaponAmmoBar>();
    m.Step();
    ASSERT_FLOAT_EQ(sprite->fill_amount(), 1);
    m.profile->FindWeaponLevel("Pistol", 0)->usesLeft = 6;
    // At half speed a game second takes 128 frames of 1/64 s. After 127 of them, 0.992 of a
    // second, the old fill must still stand; two more make 1.008 and the new one shows.
    m.arena.sim->clock().set_time_scale(0.5);
    m.Step(127);
    EXPECT_FLOAT_EQ(sprite->fill_amount(), 1);
    m.Step(2);
    EXPECT_FLOAT_EQ(sprite->fill_amount(), 0.6f);
}

// The label rounds the seconds left up, so 2.2 reads "3", 1.2 reads "2" and 0.2 reads "1". The
// clips are matched from the end: with three of them, 3 seconds play the first and 1 second the
// last, while 4 seconds are still too early for a tick.
TEST(HudGunCooldown, CountsTheSecondsLeftWithTicksFromTheLastClipsAndAnEndSound) {
    struct Read {
        const char* text;  // empty: the label is hidden
        int tick;          // the clip played, -1 none
        bool ended;
    };
    struct Row {
        const char* name;
        float leftAtFirstRead;
        std::vector<Read> reads;
    };
    const std::vector<Row> rows = {
        {"2.2 s", 2.2f, {{"3", 0, false}, {"2", 1, false}, {"1", 2, false}, {"", -1, true}, {"", -1, false}}},
        {"four seconds left", 4.0f, {{"4", -1, false}, {"3", 0, false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModeArena m;
        m.level->SetPauseTimeinLevel(false);  // the profile's cooldowns run with the floor's time
        ArmGun(m, 4);
        eng::Object* o = m.arena.sim->world().create_object("Cooldown");
        auto* label = o->add<eng::ui::Label>();
        auto* cooldown = o->add<qs::HUDWeaponCooldownLeft>();
        std::vector<eng::AudioClip*> ticks = {GunHudClip("tick0"), GunHudClip("tick1"), GunHudClip("tick2")};
        for (eng::AudioClip* c : ticks) cooldown->weaponCountdownSounds.emplace_back(c);
        eng::AudioClip* end = GunHudClip("end");
        cooldown->weaponCooldownEndedSound = end;
        // This frame starts the widget while the gun is ready, which is why the label is expected
        // hidden.
        m.Step();
        EXPECT_FALSE(label->enabled());
        // The first read comes a real second after the start: the gun cools by as much.
        m.profile->EquippedWeaponCooldown()->cooldownRemaining = row.leftAtFirstRead + 1;
        for (size_t i = 0; i < row.reads.size(); ++i) {
            SCOPED_TRACE("read " + std::to_string(i + 1));
            const Read& read = row.reads[i];
            // The reads are a second apart, so the 64th frame brings the next one. After 63 frames
            // the former tick has ended and no new one may have begun.
            m.Step(63);
            for (size_t k = 0; k < ticks.size(); ++k)
                EXPECT_EQ(GunHudSounding(m.ears, ticks[k]), 0) << "before the read";
            m.Step();
            EXPECT_EQ(label->enabled(), *read.text != '\0');
            // With the label hidden, whatever text it still holds does not matter and is not
            // checked.
            if (*read.text) {
                EXPECT_EQ(label->text(), read.text);
            }
            // The comparison on the right turns into 1 for the expected clip and 0 for the others,
            // so both a missing tick and a doubled one fail.
            for (size_t k = 0; k < ticks.size(); ++k) EXPECT_EQ(GunHudSounding(m.ears, ticks[k]), int(k) == read.tick);
            EXPECT_EQ(GunHudSounding(m.ears, end), read.ended ? 1 : 0);
        }
    }
}

// The aiming arena: the HUD's weapon-mode widgets under one root beside the HUD camera.
struct AimingHud {
    ModeArena m;
    // The fixture owns this content because the crosshair reference given to `data` is made from a
    // template inside it.
    std::unique_ptr<eng::Content> templates = GunHudTemplates();
    qs::SmartBombData* data = eng::make_asset<qs::SmartBombData>();
    eng::Camera* hudCamera = nullptr;
    eng::Object* root = nullptr;
    qs::HUDWeaponTagAvailable* tags = nullptr;
    eng::ui::Label* tagLabel = nullptr;
    qs::HUDWeaponEnemyTagging* tagging = nullptr;
    qs::HUDWeaponModeOverlay* overlay = nullptr;
    qs::HUDWeaponModeScreenTexture* texture = nullptr;
    eng::MeshRenderer* screen = nullptr;
    eng::fsm::Fsm* screenFsm = nullptr;

    AimingHud() {
        eng::World& w = m.arena.sim->world();
        // The crosshair template travels with the weapon's data: Trigger hands `data` to the mode,
        // and no widget here is given the template directly.
        data->CrosshairTargetPrefab = eng::TemplateRef(templates->find_template("Crosshair"));
        root = w.create_object("UI Root(Clone)");
        hudCamera = GunHudCamera(w);
        // The camera and the widgets share one root, which is how the screen overlay can find its
        // camera without being told.
        hudCamera->object().set_parent(root);
        eng::Object* widgets = w.create_object("WeaponOverlays", root);
        eng::Object* label = w.create_object("Label_Tags", widgets);
        tagLabel = label->add<eng::ui::Label>();
        // The text is neither empty nor made of stars, so a later empty label proves that the
        // widget cleared it.
        tagLabel->set_text("authored");
        tags = label->add<qs::HUDWeaponTagAvailable>();
        tags->TagLabel = eng::Ref<eng::ui::Label>(tagLabel);
        tagging = w.create_object("Crosshairs", widgets)->add<qs::HUDWeaponEnemyTagging>();
        overlay = widgets->add<qs::HUDWeaponModeOverlay>();
        eng::Object* screenObject = w.create_object("ScreenTexture", widgets);
        screen = screenObject->add<eng::MeshRenderer>();
        // Off to begin with, so that the renderer being on later is the texture widget's doing.
        screen->set_enabled(false);
        screenFsm = screenObject->add<eng::fsm::Fsm>();
        screenFsm->add_state("Idle");
        screenFsm->add_state("Aiming");
        // Global transitions name no source state, so both events work whichever state the machine
        // is in.
        screenFsm->add_global("OnWeaponModeStarted", "Aiming");
        screenFsm->add_global("OnWeaponModeExpired", "Idle");
        texture = widgets->add<qs::HUDWeaponModeScreenTexture>();
        texture->meshRender = eng::Ref<eng::MeshRenderer>(screen);
        texture->fsm = eng::Ref<eng::fsm::Fsm>(screenFsm);
        // One frame starts the widgets before a test raises an event or looks at what they have
        // found.
        m.Step();
    }

    // The value initialisation leaves the other stats at zero. `tagCount` is how many tags the
    // player may place and `firePower` is the damage one tag stands for.
    void Trigger(int tagCount, int firePower) {
        qs::catalogue::WeaponStats stats{};
        stats.tagCount = tagCount;
        stats.firePower = firePower;
        m.mode->Trigger(data, stats);
    }
    // An index past the end gives null, so a test can assert on a missing crosshair before using
    // it.
    eng::Object* Crosshair(size_t i) const {
        return i < tagging->crosshairs.size() ? tagging->crosshairs[i].get() : nullptr;
    }
};

TEST(HudGunAiming, StarsForTheTagsLeftWhileTheModeRuns) {
    {
        AimingHud hud;
        qs::EnemyController* enemy = hud.m.Enemy(1.5f);
        hud.m.Enemy(-1.5f);
        hud.m.Settle();
        EXPECT_EQ(hud.tagLabel->text(), "") << "idle";
        hud.Trigger(3, 10);
        hud.m.Step();
        EXPECT_EQ(hud.tagLabel->text(), "***");
        // One pick spends one of the three tags, so two stars remain.
        hud.m.Pick({enemy});
        hud.m.Step();
        EXPECT_EQ(hud.tagLabel->text(), "**");
        hud.m.mode->WeaponModeExpired();
        hud.m.Step();
        EXPECT_EQ(hud.tagLabel->text(), "");
    }

    // Without a weapon mode in the scene the label keeps what it was authored with.
    ModeArena bare;
    eng::World& w = bare.arena.sim->world();
    // The mode goes before the label's widget exists, so the widget never sees one from its first
    // frame on.
    w.destroy_now(bare.mode);
    auto* label = w.create_object("Label_Tags")->add<eng::ui::Label>();
    label->set_text("authored");
    auto* tags = label->object().add<qs::HUDWeaponTagAvailable>();
    tags->TagLabel = eng::Ref<eng::ui::Label>(label);
    bare.Step(3);
    EXPECT_EQ(label->text(), "authored");
}

// Follows the list of crosshairs through its whole life: one for each tagged enemy in the order of
// first tagging, repeated tags counted on the same one, removal from the middle, and clearing when
// the mode ends.
TEST(HudGunAiming, CrosshairsFollowTaggedEnemiesCountTheirTagsAndTurnRedForAKill) {
    AimingHud hud;
    eng::World& w = hud.m.arena.sim->world();
    qs::EnemyController* a = hud.m.Enemy(-2);
    qs::EnemyController* b = hud.m.Enemy(1);
    qs::EnemyController* c = hud.m.Enemy(2.5f);
    // Only this enemy gets a head. Its crosshair is expected on the head, those of the others on
    // the enemy's own position, so both ways of aiming are covered.
    eng::Object* head = w.create_object("head", w.create_object("Spine", &a->object()));
    head->set_local_position({0, 1.8f, 0});
    hud.m.Settle();
    // Health 200 and 70 a tag: the third tag makes a kill.
    hud.Trigger(6, 70);
    hud.m.Pick({a});
    hud.m.Pick({b});
    hud.m.Pick({c});
    // A second pick of the same enemy raises its count and adds no crosshair: four picks, three
    // crosshairs.
    hud.m.Pick({a});
    hud.m.Step();
    ASSERT_EQ(hud.tagging->crosshairs.size(), 3u);
    eng::Object* onA = hud.Crosshair(0);
    ASSERT_NE(onA, nullptr);
    EXPECT_EQ(onA->parent(), &hud.tagging->object());
    EXPECT_EQ(onA->local_scale(), (eng::Vec3{2, 2, 1})) << "the template's own scale";
    ExpectNearHudPoint(onA->position(), HudPointOf(*hud.m.camera, head->position()));
    ExpectNearHudPoint(hud.Crosshair(1)->position(), HudPointOf(*hud.m.camera, b->object().position()));

    const auto* ringA = onA->find_child("Ring")->get<eng::ui::Sprite>();
    const auto* countA = onA->find_child("Count")->get<eng::ui::Label>();
    // Two tags of 70 make 140, short of the 200 health, so the ring and the count stay grey. The
    // third makes 210 and turns the ring red.
    const eng::Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(countA->text(), "2");
    EXPECT_EQ(ringA->color(), grey);
    EXPECT_EQ(countA->color(), grey);
    EXPECT_EQ(hud.Crosshair(1)->find_child("Count")->get<eng::ui::Label>()->text(), "") << "one tag shows no count";

    hud.m.Pick({a});
    hud.m.Step();
    EXPECT_EQ(countA->text(), "3");
    EXPECT_EQ(ringA->color(), (eng::Color{1, 0, 0, 1}));

    // The middle enemy goes: its crosshair with it, the others still on their own enemies.
    eng::Ref<eng::Object> onB = hud.Crosshair(1)->ref();
    w.destroy(&b->object());
    hud.m.Step(2);
    EXPECT_FALSE(onB.alive());
    ASSERT_EQ(hud.tagging->crosshairs.size(), 2u);
    EXPECT_EQ(hud.tagging->taggedEnemies.size(), 2u);
    // The first entry is still the same object, so the survivors are kept and not built anew.
    EXPECT_EQ(hud.Crosshair(0), onA);
    // Moving the third enemy shows that the entry now at index 1 follows it and not the place of
    // the enemy that left.
    c->object().set_position({3, 0, 0});
    hud.m.Step();
    ExpectNearHudPoint(hud.Crosshair(1)->position(), HudPointOf(*hud.m.camera, c->object().position()));
    ExpectNearHudPoint(onA->position(), HudPointOf(*hud.m.camera, head->position()));

    eng::Ref<eng::Object> left = onA->ref();
    hud.m.mode->WeaponModeExpired();
    hud.m.Step();
    EXPECT_FALSE(left.alive());
    EXPECT_TRUE(hud.tagging->crosshairs.empty());
    EXPECT_TRUE(hud.tagging->taggedEnemies.empty());
    // The template reference is dropped with the crosshairs, so nothing of this weapon is carried
    // into the next aiming.
    EXPECT_FALSE(hud.tagging->crosshairPrefab);
}

// The slow scale tells the clocks apart: at 0.05 the seven frames of the fade are about 0.005 s of
// game time, far too little to finish it.
TEST(HudGunAiming, TheOverlayFadesInOnRealTimeAndGoesWithTheTextureAtTheEnd) {
    for (double scale : {1.0, 0.05}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        AimingHud hud;
        EXPECT_EQ(hud.overlay->UICamera.get(), hud.hudCamera) << "found beside the widgets";
        hud.m.arena.sim->clock().set_time_scale(scale);
        // The event is raised directly, without running the mode. The effect, the renderer and the
        // state machine are checked before any frame, so they must react inside the raise.
        Mode::Triggered().raise(hud.data);
        auto* effect = hud.hudCamera->object().get<qs::ScreenOverlay>();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(hud.overlay->overlay.get(), effect);
        EXPECT_EQ(effect->blendMode, qs::OverlayBlendMode::Overlay);
        EXPECT_FLOAT_EQ(effect->intensity, 0.55f);
        EXPECT_TRUE(hud.screen->enabled());
        EXPECT_EQ(hud.screenFsm->current_state(), "Aiming");

        hud.m.Step(3);  // 3/64 of a real second
        // The intensity climbs by 1 in 0.1 s from 0.55: 3/64 s is 0.469 of the way and gives about
        // 1.019.
        EXPECT_NEAR(effect->intensity, 0.55f + (3.0f / 64) / 0.1f, 1e-4f);
        // Seven frames are 0.109 s, so the fade has ended and must stop exactly at 1.55; the four
        // frames after it check that it stays there.
        hud.m.Step(4);  // past 0.1 s
        EXPECT_EQ(effect->intensity, 1.55f);
        hud.m.Step(4);
        EXPECT_EQ(effect->intensity, 1.55f);

        // Nothing is drawn: the HUD camera's frame passes through unchanged.
        bool copied = false;
        // A blit without a material is a plain copy, and one such record is enough.
        for (const eng::BlitRecord& r : eng::render::blits()) copied |= r.material == nullptr;
        EXPECT_TRUE(copied);

        // Taken before the end is raised, because the plain pointer must not be used once the
        // effect has been removed.
        eng::Ref<qs::ScreenOverlay> gone(effect);
        Mode::Expired().raise();
        hud.m.Step();
        EXPECT_FALSE(gone.alive());
        EXPECT_FALSE(hud.overlay->overlay);
        EXPECT_FALSE(hud.screen->enabled());
        EXPECT_EQ(hud.screenFsm->current_state(), "Idle");
    }

    // Without a HUD camera there is nothing to add, and the end has nothing to remove.
    ModeArena m;
    auto* lone = m.arena.sim->world().create_object("Overlay")->add<qs::HUDWeaponModeOverlay>();
    m.Step();
    // The null data does no harm here, as the widget has no camera to put an effect on.
    Mode::Triggered().raise(nullptr);
    EXPECT_FALSE(lone->overlay);
    Mode::Expired().raise();
    m.Step();
}

// All the gun's widgets run together in this one, so that the measured frame covers their work
// side by side.
TEST(HudGunAiming, AFrameOfAimingWithFourCrosshairsAllocatesNothing) {
    AimingHud hud;
    eng::World& w = hud.m.arena.sim->world();
    ArmGun(hud.m, 4);
    GunButton button(w);
    eng::Object* bar = w.create_object("AmmoBar", hud.root);
    bar->add<eng::ui::Sprite>();
    bar->add<qs::HUDWeaponAmmoBar>();
    eng::Object* cooldown = w.create_object("Cooldown", hud.root);
    cooldown->add<eng::ui::Label>();
    cooldown->add<qs::HUDWeaponCooldownLeft>();
    std::vector<qs::EnemyController*> enemies;
    for (float x : {-3.0f, -1.5f, 1.5f, 3.0f}) {
        enemies.push_back(hud.m.Enemy(x));
        // The arena's stand-in behaviour writes a journal line a frame, which is not the HUD's.
        enemies.back()->object().get<controller_test::TestBehaviourComponent>()->behaviour->journal = false;
    }
    hud.m.Settle();
    // Five of the eight tags are spent below, so the mode is still running when the frame is
    // measured.
    hud.Trigger(8, 10);
    for (qs::EnemyController* e : enemies) hud.m.Pick({e});
    // The second tag on the first enemy makes its crosshair show a count, which brings the label's
    // text into the measurement.
    hud.m.Pick({enemies[0]});
    // Eight frames are 0.125 s, past the overlay's fade, and they let buffers that grow on first
    // use do so before the counting.
    hud.m.Step(8);
    // Without these two checks an empty or finished HUD could pass by having nothing to do.
    ASSERT_EQ(hud.tagging->crosshairs.size(), 4u);
    ASSERT_TRUE(hud.m.mode->Active());

    size_t allocations = 0;
    {
        eng::AllocationCounter count;
        hud.m.Step();
        // The count is copied out inside the scope, and the expectation stands outside it so that
        // its own work is not counted.
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
