// Any touch and mouse stream during uses of the gun's tagging mode, with three enemies on screen,
// two of them one behind the other: fingers begin, move, lift and cancel in any order and
// anywhere (often right on an enemy), the mouse presses and releases, frames pass. The mode never
// places more tags than its allowance, and each tap it is handed changes its counts exactly as
// the tagging rule says: one tag on the first candidate not yet doomed, one refusal for each
// doomed candidate passed over, or a single refusal once the tags are spent.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "combat/rv_input.hpp"
#include "core/rv_chronomatic.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_mode_input.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/content/content.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using Mode = qs::WeaponSelectionMode;
using EnemyRefs = qs::WeaponModeInput::EnemyList;

const std::map<std::string, std::string>& TagFuzzFiles() {
    static const std::map<std::string, std::string> files = {
        {"project.json", R"({"first_scene":"Empty","tags":["Enemy","Player","MainCamera"],"layers":["Default"]})"},
        {"scenes/Empty.json", R"({"roots":[]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"assets/fuzz/Thug.json", R"({"type":"enemies.EnemyParameters","fields":{"MaxHealth":50}})"},
        {"templates/Thug.json", R"({"name":"Thug","tag":"Enemy","components":[
            {"type":"enemies.EnemyController","fields":{"EnemyParameters":{"$asset":"fuzz/Thug"}}},
            {"type":"combat.CombatHealth"}]})"},
    };
    return files;
}

[[noreturn]] void TagFuzzFail() { __builtin_trap(); }

// The mode's counts as a tap reaches it, checked against the rule once the mode has handled it.
struct TapModel {
    Mode* mode = nullptr;
    bool active = false;
    int tags = 0, invalid = 0, allowance = 0;
    std::vector<const Mode::TaggedEnemy*> doomed;  // records doomed before the tap

    bool WasDoomed(const qs::EnemyController* enemy) const {
        for (const Mode::TaggedEnemy* t : doomed)
            if (t->Enemy() == enemy) return true;
        return false;
    }

    void Before(const EnemyRefs&) {
        active = mode->Active();
        tags = mode->CurrentTagCount();
        invalid = mode->InvalidTags();
        allowance = mode->CurrentWeaponStats().tagCount;
        doomed.clear();
        for (const auto& t : mode->UniqueTaggedEnemies())
            if (t->PotentialKill()) doomed.push_back(t.get());
    }

    void After(const EnemyRefs& candidates) {
        if (mode->CurrentTagCount() > mode->CurrentWeaponStats().tagCount) TagFuzzFail();
        if (!active) return;  // no use listens between uses
        int wantTags = tags, wantInvalid = invalid;
        for (const auto& ref : candidates) {
            if (wantTags >= allowance) {
                ++wantInvalid;
                break;
            }
            const qs::EnemyController* enemy = ref.get();
            if (!enemy) continue;
            if (WasDoomed(enemy)) {
                ++wantInvalid;
                continue;
            }
            ++wantTags;
            break;
        }
        if (mode->CurrentTagCount() != wantTags || mode->InvalidTags() != wantInvalid) TagFuzzFail();
    }
};

struct TagFuzzArena {
    std::unique_ptr<eng::Sim> sim;
    Mode* mode = nullptr;
    qs::WeaponModeInput* input = nullptr;
    std::vector<eng::Vec2> targets;  // screen points of the enemies' bodies
    TapModel model;

    TagFuzzArena() {
        register_game_types();
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.files = TagFuzzFiles()});
        sim->start();
        eng::World& w = sim->world();
        w.create_object("Chrono")->add<qs::RVChronomaticComponent>();
        w.create_object("Input")->add<qs::RVInput>();
        eng::Object* eye = w.create_object("Camera");
        eye->set_tag("MainCamera");
        eye->set_position({0, 1, -10});
        auto* camera = eye->add<eng::Camera>();
        // The third stands behind the second, so a tap on either finds both.
        const eng::Vec3 places[] = {{-2, 0, 0}, {0.5f, 0, 0}, {0.9f, 0, 4}};
        for (const eng::Vec3& at : places) {
            eng::Object* enemy = eng::instantiate(w, *sim->content()->find_template("Thug"));
            enemy->set_position(at);
            eng::Object* body = w.create_object("Body", enemy);
            body->set_position(at);
            body->add<eng::SkinnedMeshRenderer>()->set_local_bounds(eng::Bounds({0, 1, 0}, {1, 2, 1}));
            const eng::Vec3 s = camera->world_to_screen(at + eng::Vec3{0, 1, 0});
            targets.push_back({s.x, s.y});
        }
        eng::Object* player = w.create_object("Player");
        player->set_tag("Player");
        input = player->add<qs::WeaponModeInput>();
        player->add<qs::SmartBombController>();
        mode = player->add<Mode>();
        model.mode = mode;
        sim->step();
        // Heard around the mode's own handler: it subscribes at each trigger, between these two.
        input->RegisterEnemyPicked(qs::WeaponModeInput::EnemyPickedHandler(
            eng::DelegateKey(uint64_t(1)), [this](const EnemyRefs& c) { model.Before(c); }));
    }

    void Trigger(int firePower, int tagCount) {
        auto after = qs::WeaponModeInput::EnemyPickedHandler(eng::DelegateKey(uint64_t(2)),
                                                             [this](const EnemyRefs& c) { model.After(c); });
        input->UnregisterEnemyPicked(after);
        mode->Trigger(nullptr, qs::catalogue::WeaponStats(firePower, tagCount, 0, 1));
        input->RegisterEnemyPicked(after);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TagFuzzArena a;
    size_t i = 0;
    auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
    // Fire power 0-63 against 50 health: from never dooming to dooming at once.
    a.Trigger(next() % 64, next() % 6);
    auto point = [&]() -> eng::Vec2 {
        const uint8_t how = next();
        if (how & 0x80) {
            // On an enemy, give or take a few pixels.
            const eng::Vec2 t = a.targets[size_t(how % 3)];
            return {t.x + float(int8_t(next())) / 8.0f, t.y + float(int8_t(next())) / 8.0f};
        }
        // Anywhere, off the screen included.
        return {float(next() * 6) - 100.0f, float(next() * 4) - 100.0f};
    };
    eng::Input& in = a.sim->input();
    for (int ops = 0; i < size && ops < 256; ++ops) {
        const uint8_t op = next();
        const int finger = op >> 5;
        switch (op % 8) {
            case 0: {
                const eng::Vec2 p = point();
                in.inject_touch_down(finger, p.x, p.y);
                break;
            }
            case 1: {
                const eng::Vec2 p = point();
                in.inject_touch_move(finger, p.x, p.y);
                break;
            }
            case 2: in.inject_touch_up(finger); break;
            case 3: in.inject_touch_cancel(finger); break;
            case 4: {
                const eng::Vec2 p = point();
                in.inject_mouse_move(p.x, p.y);
                in.inject_mouse_button(0, (op & 0x10) != 0);
                break;
            }
            default: {
                // The dispatcher offers touches only; the mouse is handed over as a frame saw it.
                a.sim->steps(1 + next() % 16);
                a.input->HandleMouse(qs::RVInput::mouse());
                if (!a.mode->Active()) a.Trigger(next() % 64, next() % 6);
                break;
            }
        }
    }
    a.sim->step();
    a.input->HandleMouse(qs::RVInput::mouse());
    if (a.mode->CurrentTagCount() > a.mode->CurrentWeaponStats().tagCount) TagFuzzFail();
    return 0;
}
