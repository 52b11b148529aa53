// The shipped guns' smart bombs: every gun of the catalogue names data that loads, and every
// node of its graph of firing animations can be played, with the clip events the run and the
// weapon in the hands answer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/rows.hpp"
#include "combat/attack_parameters.hpp"
#include "enemies/smart_bomb_data.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/audio_cue.hpp"

namespace {

// Starts from the weapon rows in the shipped content, looks up each tag in the smart-bomb
// parameters, loads the data its entry names, and walks that data's graph of animation sets from
// the front and reverse entry nodes. The walk hands each node to the shot check, which runs the
// basic attack-and-clip check on the node and again on its holster. Nothing is simulated: clip
// events are read as plain data, so a failure points to content rather than to timing.
const std::string kSmartBombContentFolder = std::string(QS_SOURCE_DIR) + "/content";

// The times of the clip's events calling fn.
std::vector<float> SmartBombClipEventTimes(const eng::AnimationClip& clip, const std::string& fn) {
    // Keeps the clip's own event order and gives an empty list when no event matches, so callers
    // must check the size before they index.
    std::vector<float> times;
    for (const eng::AnimationEvent& e : clip.events)
        if (e.fn == fn) times.push_back(e.time);
    return times;
}

// A node's attack and clip, with the attack's one strike reaching any distance.
void CheckSmartBombNodePlayable(const qs::SmartbombPlayerAnimSet& node) {
    // A fatal assertion here leaves only this helper, not its caller, so a caller that goes on to
    // use the attack or clip has to test them again.
    ASSERT_TRUE(node.AttackParam) << "no attack";
    ASSERT_TRUE(node.AttackParam->AnimationToPlay) << "no clip";
    EXPECT_GT(node.AttackParam->AnimationToPlay->length, 0);
    ASSERT_EQ(node.AttackParam->Strikes.size(), 1u);
    EXPECT_TRUE(node.AttackParam->Strikes[0].UnlimitedReach());
}

void CheckSmartBombShotNode(const qs::SmartbombPlayerAnimSet& node) {
    CheckSmartBombNodePlayable(node);
    // The helper's fatal failures do not stop this function; without this test the next line would
    // dereference a missing attack or clip.
    if (!node.AttackParam || !node.AttackParam->AnimationToPlay) return;
    const eng::AnimationClip& clip = *node.AttackParam->AnimationToPlay;
    EXPECT_EQ(SmartBombClipEventTimes(clip, "AttachWeaponToRightHand").size(), 1u);
    const std::vector<float> start = SmartBombClipEventTimes(clip, "AnimEvent_StartSmartBombLoopingFire");
    const std::vector<float> stop = SmartBombClipEventTimes(clip, "AnimEvent_StopSmartBombLoopingFire");
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_LT(start[0], stop[0]) << "the loop must stop within the clip it started in";
    EXPECT_LE(stop[0], clip.length);
    // Both followers must exist because a run can go on from any shot to a target on either side.
    // Only their presence is checked here; their contents are checked when the walk reaches them.
    EXPECT_TRUE(node.SameDirectionAnimSet) << "no node for a next target in front";
    EXPECT_TRUE(node.ReverseDirectionAnimSet) << "no node for a next target behind";
    ASSERT_TRUE(node.HolsterAnimSet) << "no holster";
    SCOPED_TRACE("holster");
    CheckSmartBombNodePlayable(*node.HolsterAnimSet);
    if (!node.HolsterAnimSet->AttackParam || !node.HolsterAnimSet->AttackParam->AnimationToPlay) return;
    const eng::AnimationClip& holster = *node.HolsterAnimSet->AttackParam->AnimationToPlay;
    ASSERT_FALSE(holster.events.empty());
    // Finds the latest event without assuming the list is sorted. With >= a tie goes to the one
    // listed later: of events at 0.2, 0.5 and 0.5, the third is taken.
    const eng::AnimationEvent* last = &holster.events.front();
    for (const eng::AnimationEvent& e : holster.events)
        if (e.time >= last->time) last = &e;
    EXPECT_EQ(last->fn, "HideAllWeapon");
    EXPECT_LE(last->time, holster.length);
}

TEST(ShippedSmartBomb, EveryGunNamesDataWhoseWholeGraphCanBePlayed) {
    register_game_types();
    eng::Sim sim({.content = kSmartBombContentFolder});
    const eng::Content* content = sim.content();
    ASSERT_NE(content, nullptr);
    const auto* parameters = content->asset<qs::SmartBombParameters>("smartbomb/SmartBombParameters");
    ASSERT_NE(parameters, nullptr);

    std::vector<std::string> guns;
    for (const std::string& id : content->asset_ids())
        if (const auto* table = content->asset<qs::catalogue::WeaponTable>(id))
            for (const qs::catalogue::WeaponRow& row : table->rows) guns.push_back(row.tag);
    // With no guns the loop below would pass without checking anything.
    ASSERT_FALSE(guns.empty());

    for (const std::string& gun : guns) {
        SCOPED_TRACE(gun);
        const qs::SmartBombParameters::SmartBombDataWrapper* entry = parameters->Find(gun);
        ASSERT_NE(entry, nullptr) << "no smart-bomb entry";
        const auto* data = eng::Resources::load<qs::SmartBombData>(entry->SmartBombResourceName);
        ASSERT_NE(data, nullptr) << entry->SmartBombResourceName << " is no smart-bomb data";
        EXPECT_EQ(data->WeaponTag, gun);
        EXPECT_GT(data->AffectedRadius, 0);
        EXPECT_TRUE(data->CrosshairTargetPrefab);
        EXPECT_TRUE(data->loopingFireSound);
        ASSERT_TRUE(data->stopFiringSound);
        EXPECT_FALSE(data->stopFiringSound->Clips.empty());

        // Every node a run can reach, once each.
        std::vector<const qs::SmartbombPlayerAnimSet*> pending{data->FrontAnimSet.get(), data->ReverseAnimSet.get()};
        // Nodes may lead back to themselves or to each other, so visited ones are remembered by
        // address; without this the walk would not end on a cycle.
        std::set<const qs::SmartbombPlayerAnimSet*> seen;
        while (!pending.empty()) {
            const qs::SmartbombPlayerAnimSet* node = pending.back();
            pending.pop_back();
            // Followers are queued without a null test, so a missing one surfaces here and ends
            // the whole test.
            ASSERT_NE(node, nullptr) << "a missing node";
            if (!seen.insert(node).second) continue;
            SCOPED_TRACE(node->path());
            CheckSmartBombShotNode(*node);
            pending.push_back(node->SameDirectionAnimSet.get());
            pending.push_back(node->ReverseDirectionAnimSet.get());
        }
    }
}

}  // namespace
