/*
 * Fills the map's carousel with one captioned entry per friend held by the hub. on_create caches
 * the hub; the no-argument PopulateList copies its records and hands each to the one-record
 * overload, which builds the entry through AddEntry and then sets picture and captions. Adding a
 * single record does not lay out, so a caller of that overload follows it with PositionList, as
 * DisplayFriend does.
 */
#include "social/friends/friend_progress_global_populator.hpp"

#include <string>

#include "core/localization.hpp"
#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/level_manager.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

namespace {
eng::ui::Label* GlobalEntryLabel(eng::Object& entry, const char* name) {
    eng::Object* child = entry.find_child(name);
    return child ? child->get<eng::ui::Label>() : nullptr;
}
}  // namespace

void FriendProgressGlobalPopulator::on_create() {
    // Later methods read the hub through this reference and skip their hub work when it is empty.
    friendList = eng::Ref<FriendTrackerProxy>(FriendTrackerProxy::Instance());
    FriendProgressCarousel::on_create();
}

void FriendProgressGlobalPopulator::on_destroy() {
    // Never added: entries come through PopulateList alone. Removing it is harmless either way.
    if (FriendTrackerProxy* hub = friendList.get())
        hub->OnFriendLoaded.remove(
            FriendTrackerProxy::RecordEvent::Handler::bind(this, &FriendProgressGlobalPopulator::DisplayFriend));
}

void FriendProgressGlobalPopulator::DisplayFriend(std::shared_ptr<FriendProgressItem> record) {
    eng::Log::warning("Global Populator being ignored", &object());
    PopulateList(record);
    PositionList();
}

void FriendProgressGlobalPopulator::PopulateList(const std::shared_ptr<FriendProgressItem>& record) {
    if (!record) return;
    if (eng::Object* entry = AddEntry(record))
        SetupButtonVisuals(*entry, record->ProfileImage.get(), record->maxDistrict, record->maxTower, record->maxFloor);
}

// Entries are appended to those already there, so filling twice without RemoveAll in between shows
// each friend twice.
void FriendProgressGlobalPopulator::PopulateList() {
    if (FriendTrackerProxy* hub = friendList.get()) {
        // A copy: an entry's hooks may reach the hub while the walk goes on.
        const FriendTrackerProxy::RecordList friends = hub->AllFriends();
        for (const std::shared_ptr<FriendProgressItem>& record : friends) PopulateList(record);
    }
    // Laid out once after the loop rather than per friend, and also when there is no hub.
    PositionList();
}

void FriendProgressGlobalPopulator::PositionList() {
    // The grid moves first so that the stored cell is measured on the new layout.
    if (eng::ui::Grid* grid = object().get<eng::ui::Grid>()) grid->reposition();
    StorePanelPosition();
}

void FriendProgressGlobalPopulator::SetupButtonVisuals(eng::Object& entry, eng::Texture2D* picture, int District,
                                                       int Tower, int Floor) {
    SetupPicture(entry, picture);
    const LevelManager* levels = LevelManager::Instance();
    if (eng::ui::Label* label = GlobalEntryLabel(entry, DistrictLabel))
        if (const DistrictParameters* district = levels ? levels->FindDistrictParameters(District) : nullptr)
            label->set_text(district->DisplayName());
    // Tower is a number within District, so the lookup needs both.
    if (eng::ui::Label* label = GlobalEntryLabel(entry, TowerLabel))
        if (const TowerParameters* tower = levels ? levels->FindTowerParameters(District, Tower) : nullptr)
            label->set_text(tower->TowerDisplayName());
    // Floors are stored from zero: floor 4 is shown as 5, after the localized word and a colon.
    if (eng::ui::Label* label = GlobalEntryLabel(entry, FloorLabel))
        label->set_text(Localization::Localize("Floor") + ":" + std::to_string(Floor + 1));
}

void FriendProgressGlobalPopulator::describe(eng::TypeBuilder<FriendProgressGlobalPopulator>& b) {
    DescribeCarousel(b);
    // PopulateList is overloaded, so a lambda picks the form without arguments.
    b.field("friendList", &FriendProgressGlobalPopulator::friendList)
        .method("PopulateList", [](FriendProgressGlobalPopulator& p) { p.PopulateList(); })
        .method("PositionList", &FriendProgressGlobalPopulator::PositionList);
}

}  // namespace qs
