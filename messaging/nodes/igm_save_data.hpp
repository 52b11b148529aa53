#pragma once
// How often each message node of the graphs has been seen, kept across runs as a JSON object
// under "IGMState", with "IGMStateUpgraded" saying whether the legacy rules engine's fired
// messages have been folded in. Every IGMSaveData of an engine shares one node map: the first
// one created loads it (and upgrades once), and a visit through any of them is counted there and
// written at once, so no component's save can drop another's visits.
#include <map>
#include <string>
#include <string_view>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class IGMSaveData : public eng::Behaviour {
public:
    static constexpr std::string_view SaveDataKey = "IGMState";
    static constexpr std::string_view UpgradedSaveDataKey = "IGMStateUpgraded";
    // Where a stored node state about to be rewritten unread is kept.
    static constexpr std::string_view UnreadableSaveDataKey = "IGMState.unreadable";

    using NodeMap = std::map<std::string, int, std::less<>>;

    // A node already known counts one more whatever `numVisits` is; a new one starts at
    // `numVisits`. Then saves.
    void VisitIGMNode(std::string_view nodeId, int numVisits);
    bool HasIGMNodeBeenVisitedBefore(std::string_view nodeId) const;
    int GetNumberOfNodeVisits(std::string_view nodeId) const;
    // Whether the count is a whole multiple; a multiple of 0 only of a count of 0.
    bool IsNumberOfNodeVisitsAMultiple(std::string_view nodeId, int multiple) const;

    // Writes both keys; the store reaches the disk at its own next save.
    void Save();
    // Reads both keys, runs the legacy upgrade when it has not run, then saves.
    void Load();
    void UpgradeSavedData();
    // Forgets every visit and the upgrade and empties "IGMState"; the flag is written by the
    // next Save.
    void Clear();

    // The same on the engine's shared map, whether or not a component exists.
    static void ClearNodeState();

    const NodeMap& nodeFrequencies() const;
    bool hasUpgradedSaveData() const;

    void on_create() override;

    static void describe(eng::TypeBuilder<IGMSaveData>& b);
};

}  // namespace qs
