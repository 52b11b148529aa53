// Combos built from any definitions (tag texts and facings of any length, odd follows texts,
// references the factory lacks) and then fed any sequence of landed and missed attacks, repeated
// strikes, level exits, scene reloads and clock steps. Progress never passes a combo's step
// count and no combo is listed twice as completed or active.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "combat/input_recognition_manager.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"

namespace {

// Builds a tag set, an attack factory, a category and a combo catalogue from the first bytes, runs
// two frames, then reads the rest as operations on the input recognition manager. Bytes is the one
// cursor for both phases, so changing an early count shifts the meaning of what follows. After
// each operation check inspects the manager's public lists and traps on a broken rule. The engine
// lives in an inner block, so it is destroyed before the earlier log sink is put back.
struct Bytes {
    const uint8_t* p;
    size_t n;
    uint8_t next() {
        // Spent input reads as zeros, so a short input still completes the setup, with counts of
        // 0.
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    bool empty() const { return n == 0; }
};

// Factory lists take their names from the first four texts only, while combo steps draw on all
// seven, so a step may name "", "zz" or "a\t", which no list is called.
const char* const kTexts[] = {"a", "b", "c", " a ", "", "zz", "a\t"};
const char* const kFacings[] = {"Right", "Left", "Up", "", "right"};
const char* const kRewards[] = {"Score", "Multiplier", "Points"};

// Takes a copy because sorting reorders it. The sort is by pointer, so this finds the same combo
// object listed twice, not two combos with equal ids.
bool unique(std::vector<qs::ComboPtr> list) {
    std::sort(list.begin(), list.end());
    return std::adjacent_find(list.begin(), list.end()) == list.end();
}

void check(const qs::InputRecognitionManager& m) {
    // Progress equal to the step count is allowed: a combo of 3 inputs may hold 0 to 3.
    for (const auto& c : m.allCombos)
        if (c->Progress < 0 || c->Progress > int(c->Inputs.size())) __builtin_trap();
    if (!unique(m.completedCombos) || !unique(m.activeCombos)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::register_engine_types();
    register_game_types();
    // Drops log output for the run and keeps the former sink for the end.
    eng::Log::Sink previous = eng::Log::set_sink([](const eng::LogRecord&) {});
    Bytes in{data, size};
    {
        eng::Engine engine;
        eng::World& w = engine.world();
        eng::Object* host = w.create_object("SingletonBehaviourManager");
        host->add<qs::SingletonBehaviourManager>();

        qs::AttackTag* tags[4];
        for (auto*& t : tags) t = eng::make_asset<qs::AttackTag>();
        auto* factory = eng::make_asset<qs::InputAttackFactory>();
        // Up to five lists share four possible names, so five lists repeat at least one name. A
        // list holds 0 to 2 tags, and the same tag may sit in several lists.
        for (int i = 0, lists = in.next() % 6; i < lists; ++i) {
            qs::InputAttackFactory::TagList l{kTexts[in.next() % 4], {}};
            for (int k = 0, count = in.next() % 3; k < count; ++k) l.tags.emplace_back(tags[in.next() % 4]);
            factory->allTags.push_back(l);
        }
        auto* category = eng::make_asset<qs::InputCategory>();
        // The second tag may be tags[0] again, which gives a category with a duplicate.
        category->tagCategories.push_back({qs::InputCategory::TagCategory::Punch, {tags[0], tags[in.next() % 4]}});

        auto* catalogue = w.create_object(std::string(qs::CustomisationMgr::ObjectName))->add<qs::CustomisationMgr>();
        for (int i = 0, count = in.next() % 6; i < count; ++i) {
            auto d = std::make_shared<qs::catalogue::ComboDefinition>();
            // Ids run from 0 to 3 for up to five definitions, so two definitions can share an id.
            d->id = in.next() % 4;
            for (int k = 0, steps = in.next() % 6; k < steps; ++k) d->attackTags.push_back(kTexts[in.next() % 7]);
            // Facings are counted apart from the tags, so a definition may have 5 steps and 2
            // facings, or the reverse.
            for (int k = 0, facings = in.next() % 6; k < facings; ++k)
                d->attackFacings.push_back(kFacings[in.next() % 5]);
            // Any byte value can become a follows character, and their count is also independent
            // of the steps.
            for (int k = 0, chars = in.next() % 6; k < chars; ++k) d->follows.push_back(char(in.next()));
            d->rewardType = kRewards[in.next() % 3];
            d->rewardAmount = in.next();
            d->hidden = in.next() & 1;
            catalogue->allComboDefinitions.push_back(d);
        }

        auto* m = host->add<qs::InputRecognitionManager>();
        // The factory is null when the low three bits are 0, and the category likewise two lines
        // on. Input that has run out reads 0 and so gives both as null.
        if (!(in.next() & 7)) factory = nullptr;
        m->inputFactory = factory;
        m->inputCategory = (in.next() & 7) ? category : nullptr;
        engine.frame(1.0 / 64);
        engine.frame(1.0 / 64);

        // Kept across operations so that a later one can strike again with the same attack.
        qs::CombatAttackPtr last;
        while (!in.empty()) {
            const uint8_t op = in.next();
            // The low three bits choose the operation and the higher ones are its options. For an
            // attack, 72 (64 + 8) means a new attack with unshared tags that lands and is sent as
            // a Kill.
            switch (op & 7) {
                case 0:
                case 1:
                case 2: {  // an attack lands or misses, or the last one strikes again
                    if (!last || (op & 8)) {
                        auto* p = eng::make_asset<qs::AttackParameters>();
                        // With bit 16 the tags come from the shared four; otherwise each is newly
                        // made and belongs to no factory list.
                        for (int k = 0, count = in.next() % 3; k < count; ++k)
                            p->TagsNew.emplace_back((op & 16) ? tags[in.next() % 4] : eng::make_asset<qs::AttackTag>());
                        last = std::make_shared<qs::CombatAttack>(p, eng::Ref<eng::Object>(), eng::Ref<eng::Object>());
                    }
                    // A repeated strike adds another contact to the same attack, and the event
                    // below carries the newest one.
                    last->AddContact({}, nullptr).Impacted = !(op & 32);
                    const auto type = (op & 64) ? qs::GameplayEvent::Type::Kill : qs::GameplayEvent::Type::Attack;
                    m->RecieveEvent(
                        std::make_shared<qs::GameplayEvent>(type, std::any(last->Share(last->Contacts.back())), 0));
                    break;
                }
                case 3:
                    if (qs::LevelManager* level = qs::LevelManager::Instance()) level->LevelExit.raise();
                    break;
                case 4: m->RestartAllCombos(); break;
                // The upper five bits give a type value from 0 to 31, sent without a payload.
                case 5: m->RecieveEvent(std::make_shared<qs::GameplayEvent>(qs::GameplayEvent::Type(op >> 3))); break;
                // Operations 6 and 7 step the clock by 0 to 255/64 seconds, just under 4.
                default: engine.frame(double(in.next()) / 64.0); break;
            }
            check(*m);
        }
    }
    eng::Log::set_sink(previous);
    return 0;
}
