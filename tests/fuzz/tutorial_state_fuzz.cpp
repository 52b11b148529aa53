// "TutorialState" comes from the device and may be anything. Reading it must never crash, hang or
// take more than linear time; afterwards every stage is Inactive or Done; and what the manager
// then writes reads back to the same stages and flags. The first byte picks which of the four
// stages start Done; the rest is the stored text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"

namespace {

constexpr size_t kFuzzStages = 4;

struct TutorialFuzzWorld {
    std::unique_ptr<eng::Engine> engine;
    eng::MemoryPrefs prefs;
    qs::TutorialManager* manager = nullptr;
    std::vector<qs::TutorialStage*> stages;

    TutorialFuzzWorld() {
        eng::Log::set_sink([](const eng::LogRecord&) {});
        eng::register_engine_types();
        register_game_types();
        engine = std::make_unique<eng::Engine>();
        engine->set_prefs(&prefs);
        eng::Object* o = engine->world().create_object("Tutorial");
        o->set_active(false);
        manager = o->add<qs::TutorialManager>();
        for (size_t i = 0; i < kFuzzStages; ++i) {
            auto* stage = eng::make_asset<qs::TutorialStage>();
            stage->successEvents = {eng::make_asset<qs::TutorialSuccessEvent>()};
            stages.push_back(stage);
            // One position left empty, as a list that lost a stage has.
            manager->tutorialStages.push_back(i == 2 ? nullptr : stage);
        }
        o->set_active(true);
    }

    void Start(uint8_t doneBits) {
        for (size_t i = 0; i < stages.size(); ++i) {
            if (doneBits & (1u << i))
                stages[i]->Complete();
            else
                stages[i]->Reset();
        }
        manager->tutorialEffectFired = doneBits & 0x10;
        manager->weaponButtonTutorialFired = doneBits & 0x20;
        manager->weaponModeTutorialFired = doneBits & 0x40;
    }
    std::vector<int> States() const {
        std::vector<int> out;
        for (const qs::TutorialStage* s : stages) out.push_back(int(s->State));
        out.push_back(manager->tutorialEffectFired);
        out.push_back(manager->weaponButtonTutorialFired);
        out.push_back(manager->weaponModeTutorialFired);
        return out;
    }
};

TutorialFuzzWorld& tutorial_world() {
    static TutorialFuzzWorld w;
    return w;
}

void tutorial_check(bool ok) {
    if (!ok) std::abort();
}

// The text without its timestamp, which the clock may move between two saves.
std::string WithoutTimestamp(const std::string& text) {
    const size_t at = text.find("|Timestamp|");
    if (at == std::string::npos) return text;
    const size_t end = text.find('|', at + 11);
    return text.substr(0, at) + (end == std::string::npos ? std::string() : text.substr(end));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    TutorialFuzzWorld& w = tutorial_world();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    w.prefs.clear();
    w.Start(data[0]);
    w.prefs.set_string(w.manager->tutorialSaveDataKey, text);
    w.manager->Load();
    for (const qs::TutorialStage* s : w.stages)
        tutorial_check(s->State == qs::TutorialStage::Phase::Inactive || s->State == qs::TutorialStage::Phase::Done);
    // The empty position is never touched, whatever index the text names.
    tutorial_check(w.stages[2]->State ==
                   ((data[0] & 4) ? qs::TutorialStage::Phase::Done : qs::TutorialStage::Phase::Inactive));

    // The writer's text reads back to the same state, and writes the same text again.
    const std::vector<int> read = w.States();
    w.manager->Save();
    const std::string written = w.prefs.get_string(w.manager->tutorialSaveDataKey);
    const std::string unreadable = w.manager->tutorialSaveDataKey + ".unreadable";
    w.prefs.remove(unreadable);
    w.Start(uint8_t(~data[0]));
    w.stages[2]->State = qs::TutorialStage::Phase(read[2]);
    w.manager->Load();
    tutorial_check(w.States() == read);
    tutorial_check(!w.prefs.has(unreadable));
    w.manager->Save();
    tutorial_check(WithoutTimestamp(w.prefs.get_string(w.manager->tutorialSaveDataKey)) == WithoutTimestamp(written));
    return 0;
}
