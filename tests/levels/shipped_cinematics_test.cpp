// The shipped cinematics, sequences and music as the floors and the audio manager name them:
// each cinematic can play (a PlayCinematicShot with something to track), each sequence a flow
// starts reaches its end, and each music name loads a clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/register_types.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/json/reader.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/audio_manager.hpp"
#include "levels/level_parameters.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "levels/structural_flow_parameters.hpp"

namespace {

namespace fs = std::filesystem;

// Every flow of a list, the nested lists of chains included.
void CollectShippedFlows(const std::vector<eng::AssetRef<qs::FlowParameters>>& flows,
                         std::vector<const qs::FlowParameters*>& out) {
    // Walks depth first and puts a chain in the list ahead of its own members, so [A, chain[B, C]]
    // comes out as A, chain, B, C. The pointers are borrowed from the assets that hold the flows,
    // and nothing is removed from `out`, so one vector can gather several lists.
    for (const auto& flow : flows) {
        // Empty references are dropped here, so callers can use every pointer in `out` without a
        // null check.
        if (!flow) continue;
        out.push_back(flow.get());
        if (auto* chain = dynamic_cast<const qs::FlowChainParameters*>(flow.get()))
            CollectShippedFlows(chain->Flows, out);
    }
}

// Looks at the root's own components, not at its children, and returns the first match or null.
// The exact type comparison is what makes the static_cast to PlayCinematicShot valid. The result
// points into the template's prototype and is not a live component.
const qs::PlayCinematicShot* ShippedCinematicOf(const eng::Template& t) {
    for (const eng::ComponentDesc& c : t.root().components)
        if (c.type == eng::type_of<qs::PlayCinematicShot>())
            return static_cast<const qs::PlayCinematicShot*>(c.prototype.get());
    return nullptr;
}

// Scene objects tagged as a floor's intro or outro, with the PlayCinematicShot entry they carry
// (null when none), from the scene files themselves.
void CollectTaggedCinematics(const nlohmann::json& object, const std::string& where,
                             std::vector<std::pair<std::string, const nlohmann::json*>>& out) {
    // The `value` calls below throw on JSON that is not an object, so such an entry ends the walk
    // here.
    if (!object.is_object()) return;
    const std::string tag = object.value("tag", "");
    if (tag == "IntroCinematic" || tag == "OutroCinematic") {
        // Stays null when the object has no such component, and the entry is still recorded so
        // that the test can report it. With several matches the last one wins. The pointer leads
        // into the caller's document, which has to outlive `out`.
        const nlohmann::json* shot = nullptr;
        if (object.contains("components"))
            for (const nlohmann::json& c : object["components"])
                if (c.value("type", "") == "levels.PlayCinematicShot") shot = &c;
        // The label is the scene plus the object's own name, without the parents between: a nested
        // Cinematic_Intro in Lighthouse_Floor3 is still "Lighthouse_Floor3/Cinematic_Intro".
        out.emplace_back(where + "/" + object.value("name", ""), shot);
    }
    // Children are searched whether or not the parent was tagged, and they get the same scene
    // label.
    if (object.contains("children"))
        for (const nlohmann::json& child : object["children"]) CollectTaggedCinematics(child, where, out);
}

// Gathers the cinematic and sequence templates from the loaded assets, then reads the scene files
// as JSON for the tagged objects, then runs each sequence in the live world and loads the music.
// The gathering loops only fill the sets; the checks on cinematics, scenes and sequences follow in
// separate loops.
TEST(ShippedCinematics, EveryNamedCinematicPlaysAndEverySequenceReachesItsEnd) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_NE(sim.content(), nullptr);
    sim.start();
    // Past the boot scenes, which would take the sequences' copies with them.
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"TitleScreen\" loaded"); }, 64 * 10));
    sim.step();

    // Keyed by template address, so a template that several floors share is checked once.
    std::set<const eng::Template*> cinematics, sequences;
    for (const std::string& id : sim.content()->asset_ids()) {
        std::vector<const qs::FlowParameters*> flows;
        // The ids cover assets of many types. A lookup that gives null for LevelParameters leaves
        // `flows` empty, and the loop over it does nothing.
        if (const auto* floor = sim.content()->asset<qs::LevelParameters>(id)) CollectShippedFlows(floor->Flows, flows);
        for (const qs::FlowParameters* flow : flows) {
            // Generic because a next-section flow and a transition cinematic set are handled
            // alike: both have these three template fields under the same names, and any of them
            // may be empty.
            auto addCinematics = [&](const auto& holder) {
                for (const eng::TemplateRef* t :
                     {&holder.OutroCinematicPreviousFlowBack, &holder.OutroCinematicPreviousFlowForward,
                      &holder.IntroCinematicNextFlow})
                    if (*t) cinematics.insert(t->get());
            };
            if (auto* next = dynamic_cast<const qs::FlowToNextSectionParameters*>(flow)) {
                addCinematics(*next);
                for (const auto& set : next->TransitionCinematics)
                    if (set) addCinematics(*set);
            }
            if (auto* run = dynamic_cast<const qs::FlowRunFSMParameters*>(flow)) {
                // A missing template is reported without ending the test, so the remaining floors
                // are still scanned. The guard on the next line keeps null out of `sequences`,
                // whose entries are dereferenced later.
                EXPECT_TRUE(run->fsmPrefab) << id << ": a sequence step without its template";
                if (run->fsmPrefab) sequences.insert(run->fsmPrefab.get());
            }
        }
        // Sets are also picked up as assets in their own right, which covers one that no scanned
        // flow refers to. One found both ways adds nothing new to `cinematics`.
        if (const auto* set = sim.content()->asset<qs::WaveTransitionCinematicSet>(id))
            for (const eng::TemplateRef* t : {&set->OutroCinematicPreviousFlowBack,
                                              &set->OutroCinematicPreviousFlowForward, &set->IntroCinematicNextFlow})
                if (*t) cinematics.insert(t->get());
    }
    // Without a lower bound, a scan that found nothing would let the loop below pass with no
    // checks made.
    EXPECT_GE(cinematics.size(), 3u);
    for (const eng::Template* t : cinematics) {
        SCOPED_TRACE(t->name());
        const qs::PlayCinematicShot* shot = ShippedCinematicOf(*t);
        ASSERT_NE(shot, nullptr) << "no PlayCinematicShot on the root";
        EXPECT_FALSE(shot->cinematicTracks.empty());
    }

    std::vector<std::pair<std::string, const nlohmann::json*>> tagged;
    // Keeps the parsed documents until the end of the test, because `tagged` holds pointers into
    // them.
    std::vector<nlohmann::json> scenes;
    // Room for 64 scenes is set aside first, so up to that count the vector does not reallocate
    // while `tagged` points into its documents.
    scenes.reserve(64);
    for (const auto& file : fs::directory_iterator(std::string(QS_SOURCE_DIR) + "/content/scenes")) {
        std::stringstream text;
        text << std::ifstream(file.path()).rdbuf();
        std::string error;
        std::optional<nlohmann::json> scene = eng::parse_json(text.str(), error, eng::kDesignerJsonLimits);
        ASSERT_TRUE(scene) << file.path() << ": " << error;
        scenes.push_back(std::move(*scene));
        for (const nlohmann::json& root : scenes.back()["roots"])
            CollectTaggedCinematics(root, file.path().stem().string(), tagged);
    }
    // The boss floor opens and closes on its cinematics; the plain fights have none.
    std::set<std::string> where;
    // Repeated labels collapse in the set, so a count of 1 below means the object is present, not
    // that it is the only one of that name.
    for (const auto& entry : tagged) where.insert(entry.first);
    EXPECT_EQ(where.count("Lighthouse_Floor3/Cinematic_Intro"), 1u);
    EXPECT_EQ(where.count("Lighthouse_Floor3/Cinematic_Outro"), 1u);
    // `rfind` with position 0 can match only at the start, which makes it a prefix test: a result
    // other than 0 means the label belongs to another scene.
    for (const std::string& name : where)
        EXPECT_TRUE(name.rfind("Lighthouse_Floor1/", 0) != 0 && name.rfind("Lighthouse_Floor4/", 0) != 0) << name;
    for (const auto& [where, shot] : tagged) {
        SCOPED_TRACE(where);
        ASSERT_NE(shot, nullptr) << "tagged as a cinematic without a PlayCinematicShot";
        // A component without an "enabled" entry counts as enabled, so the scene has to switch it
        // off explicitly to pass.
        EXPECT_FALSE(shot->value("enabled", true)) << "it would play as the scene loads";
        // The defaults turn missing fields or a missing track list into an empty array, which
        // fails the check below instead of throwing.
        const nlohmann::json fields = shot->value("fields", nlohmann::json::object());
        EXPECT_FALSE(fields.value("cinematicTracks", nlohmann::json::array()).empty());
    }

    // Each sequence runs as its flow step runs it: "StartFromFlow", then the step waits for the
    // state "Finished".
    EXPECT_FALSE(sequences.empty());
    // One copy lives at a time: each is destroyed before the next is made, so two sequences never
    // run side by side here.
    for (const eng::Template* t : sequences) {
        SCOPED_TRACE(t->name());
        eng::Object* copy = eng::instantiate(sim.world(), *t);
        ASSERT_NE(copy, nullptr);
        // Held as a Ref and not as a raw pointer, since the object may be destroyed during a step
        // and `alive` can still be asked afterwards.
        eng::Ref<eng::fsm::Fsm> machine(copy->get<eng::fsm::Fsm>());
        ASSERT_TRUE(machine.alive()) << "no state machine on the root";
        sim.step();
        ASSERT_TRUE(machine.alive());
        // Read after the step and right before the event, with no step before the comparison, so a
        // difference can only come from the event itself.
        const std::string before = machine->current_state();
        machine->send_event("StartFromFlow");
        EXPECT_NE(machine->current_state(), before) << "StartFromFlow is not answered";
        // Waits at most 64 * 30 steps, thirty seconds at 64 steps a second. The machine is asked
        // whether it is alive each time, before its state is read.
        EXPECT_TRUE(sim.step_until([&] { return machine.alive() && machine->current_state() == "Finished"; }, 64 * 30));
        sim.world().destroy(copy);
        sim.step();
    }

    qs::AudioManager* audio = qs::AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    std::set<qs::AudioManager::MusicClip> kinds;
    int names = 0;
    for (const qs::AudioManager::MusicPiece& piece : audio->musicPieces) {
        // A kind that appears in two pieces is stored once, which makes the set smaller than the
        // list and fails the size comparison after the loop.
        kinds.insert(piece.clipType);
        for (const std::string& name : piece.clipNames) {
            SCOPED_TRACE(name);
            ++names;
            const eng::AudioClip* clip = eng::Resources::load<eng::AudioClip>(name);
            ASSERT_NE(clip, nullptr);
            EXPECT_GT(clip->length, 0);
        }
    }
    EXPECT_EQ(kinds.size(), audio->musicPieces.size()) << "one piece per kind";
    EXPECT_EQ(kinds.size(), 6u);
    EXPECT_EQ(audio->GetAudioClip(qs::AudioManager::MusicClip::GamePlayNormal)->clipNames.size(), 3u);
    // Counts names over all pieces: three belong to GamePlayNormal, which leaves five for the
    // other five kinds.
    EXPECT_EQ(names, 8);
}

}  // namespace
