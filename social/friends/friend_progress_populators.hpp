#pragma once
// The friends' lists of the front end, each one FilteredFriendList under its own object (which
// carries a grid sorting the entries by name): who reached a district, who reached a tower, the
// lifetime endless leaderboard and the weekly (or last week's) endless leaderboard. The
// leaderboards also write each entry's place, street and first name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "social/friends/filtered_friend_list.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace eng {
class Material;
class Shader;
template <class T>
class TypeBuilder;
namespace ui {
class Label;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace qs {

class FriendProgressButton;
class FriendTrackerProxy;

// The friends whose furthest district is districtID, the local player first.
class FriendProgressDistrictPopulator : public eng::Behaviour {
public:
    eng::Ref<FriendTrackerProxy> friendList;  // found when waking
    eng::TemplateRef uiPrefab;
    eng::Ref<eng::ui::Sprite> uiSprite;  // its material's shader draws the pictures
    int districtID = 0;
    std::unique_ptr<FilteredFriendList> districtFriends;  // built on first use

    void DisplayFriend(std::shared_ptr<FriendProgressItem> record);
    void PopulateList();
    void EmptyList();
    void ConstructFilteredList();

    void on_create() override;
    void on_enable() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FriendProgressDistrictPopulator>& b);
};

// The friends whose furthest tower is towerID of districtID, the local player first.
class FriendProgressTowerSummaryPopulator : public eng::Behaviour {
public:
    eng::Ref<FriendTrackerProxy> friendList;
    eng::TemplateRef uiPrefab;
    eng::Ref<eng::ui::Sprite> uiSprite;
    int districtID = 0;
    int towerID = 0;
    std::unique_ptr<FilteredFriendList> towerFriends;

    void DisplayFriend(std::shared_ptr<FriendProgressItem> record);
    void PopulateList();
    void EmptyList();
    void ConstructFilteredList();
    // Takes the hub and listens to it, once: a hub taken before is kept.
    void HookupFriendsProxy();

    void on_create() override;
    void on_enable() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FriendProgressTowerSummaryPopulator>& b);
};

// The lifetime endless leaderboard: friends with a street and the local player, best first, or
// only the local player with a neighbour above and below. Built by DoPopulate, which the screen's
// machine calls; each call adds to the entries already there.
class FriendProgressEndlessPopulator : public eng::Behaviour {
public:
    eng::Ref<FriendTrackerProxy> friendList;
    std::unique_ptr<FilteredFriendList> friends;
    eng::Shader* spriteShader = nullptr;
    int rankOffset = 0;  // the place before the first shown entry
    eng::TemplateRef uiPrefab;
    std::string uiShader;  // designer data, not read
    eng::AssetRef<eng::Material> shaderPrefabMaterial;
    int maxFriends = 20;
    bool focusOnLocalPlayer = false;
    // Relabel at the next frame. The lifetime board never clears it, so it relabels every frame.
    bool labelsUpdateRequired = false;

    virtual void DoPopulate();
    virtual void PopulateList();
    void ProcessFriend(std::shared_ptr<FriendProgressItem> record);
    void ProcessFromLocalPlayerOnly(const std::vector<std::shared_ptr<FriendProgressItem>>& ordered,
                                    const std::string& localPlayerID);
    // 1-based place of the first record of that player id; count + 1 when absent.
    static int DetermineLocalPlayerRank(const std::vector<std::shared_ptr<FriendProgressItem>>& ordered,
                                        const std::string& localPlayerID);
    virtual void UpdateLabels();
    static std::string StageToString(int stage);
    void SetNewAtlasMaterial(eng::Object& icon, const FriendProgressItem& record);
    void EmptyList();
    bool DoAllFriendsHaveAvatarImages() const;

    void on_update() override;
    void on_disable() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FriendProgressEndlessPopulator>& b);

protected:
    // The part of DoPopulate after the hub: the shader, a new filtered list, then PopulateList.
    void BuildList(std::string_view missingMaterialError, std::unique_ptr<FriendListFilter> filter);
    // What every population ends with: lay out, relabel next frame, pictures and first names.
    void FinishPopulation();
    void Reposition();
    void StopListening();

    // The entries as the relabel walks them, worst first, with their labels: rebuilt when the
    // list may have changed, so a steady relabel neither searches nor allocates.
    struct LabelledEntry {
        eng::Ref<eng::Object> entry;
        eng::Ref<FriendProgressButton> button;
        eng::Ref<eng::ui::Label> stage;
        eng::Ref<eng::ui::Label> position;
    };
    const std::vector<LabelledEntry>& EntriesWorstFirst();
    // Writes the stage's text into out, reusing its storage.
    static void FormatStage(int stage, std::string& out);
    void WriteLabels(const LabelledEntry& e, int stage, int place, bool dashWithoutStage);

    std::vector<LabelledEntry> labelled_;
    bool labelledDirty_ = true;
    size_t labelledChildCount_ = 0;
    std::string textBuffer_;
};

// This week's endless leaderboard, or last week's without its winner (the crown panel shows that
// one): friends and the local player by street, then kills, then perks; at most maxFriends.
class FriendProgressWeeklyEndlessPopulator : public FriendProgressEndlessPopulator {
public:
    bool lastWeeksData = false;

    void DoPopulate() override;
    void PopulateList() override;
    void UpdateLabels() override;
    std::string GetSortString(const FriendProgressItem& record) const;

    static void describe(eng::TypeBuilder<FriendProgressWeeklyEndlessPopulator>& b);
};

}  // namespace qs
