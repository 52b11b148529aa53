/*
 * Shows friend records as objects made from a template under one owner. ProcessFriend drives it: a
 * record that the policy accepts while the player is logged in is added or refreshed, any other is
 * taken off, and the grid is laid out again. No separate list is kept; the owner's children whose
 * button holds a record are the list, matched by playerID. The methods that remove a friend do not
 * lay out the grid themselves, so a direct caller follows them with PositionList.
 */
#include "social/friends/filtered_friend_list.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "social/friends/friend_progress_button.hpp"
#include "social/network/facebook_proxy.hpp"

namespace qs {

namespace {
// The record an entry shows; none for other children and for entries already on their way out.
FriendProgressItem* FilteredListEntryRecord(const eng::Object* entry) {
    if (entry->destroying()) return nullptr;
    const FriendProgressButton* button = entry->get<FriendProgressButton>();
    return button ? button->item.get() : nullptr;
}
}  // namespace

void ShowFriendPicture(eng::ui::Image& image, eng::Shader* shader, eng::Texture2D* picture) {
    // A run-time material is never saved with the scene.
    auto* material = eng::make_asset<eng::Material>(shader);
    // The picture is set on the material, so each image needs its own; a shared one would make all
    // of them show the last picture set.
    material->set_main_texture(picture);
    image.set_texture(picture);
    image.set_material(material);
    image.mark_as_changed();
}

FilteredFriendList::FilteredFriendList(eng::Object* owner, eng::TemplateRef entryTemplate, eng::Shader* shader,
                                       std::unique_ptr<FriendListFilter> filter)
    : owningObject(owner), uiPrefab(entryTemplate), spriteShader(shader), policy(std::move(filter)) {}

// Returns a separate vector, so callers may destroy entries while going through it without
// disturbing a walk over the owner's children.
std::vector<eng::Object*> FilteredFriendList::EntriesOf(const std::string& playerID) const {
    std::vector<eng::Object*> entries;
    if (eng::Object* owner = owningObject.get())
        for (eng::Object* child : owner->children()) {
            const FriendProgressItem* shown = FilteredListEntryRecord(child);
            if (shown && shown->playerID == playerID) entries.push_back(child);
        }
    return entries;
}

std::string FilteredFriendList::EntryName(const FriendProgressItem& record) const {
    // The local player is recognised by id, not by pointer, so another record with the same id
    // gets the local description too. The policy must be set; ProcessFriend checks that before it
    // gets here.
    if (localUser && record.playerID == localUser->playerID) return policy->DescribeLocal(record);
    return policy->Describe(record);
}

void FilteredFriendList::SetLocalUser(std::shared_ptr<FriendProgressItem> record) {
    // Stored before processing, because EntryName compares against it. A null record clears the
    // local player, and ProcessFriend then returns without touching the entries.
    localUser = std::move(record);
    ProcessFriend(localUser);
}

void FilteredFriendList::ProcessFriend(const std::shared_ptr<FriendProgressItem>& record) {
    eng::Object* owner = owningObject.get();
    // While the owner is inactive nothing is queued, not even a removal; the record has to be
    // processed again once it is active.
    if (!record || !owner || !owner->active_in_hierarchy() || !policy) return;
    if (policy->FilterFriend(*record) && FacebookProxy::IsLoggedIn()) {
        // Renames entries already shown, since the description may follow the record's progress; a
        // new entry gets its name in AddFriendToDisplay.
        UpdateElementTransformName(*record);
        if (ContainsFriend(*record))
            UpdateProfilePicture(*record);
        else
            AddFriendToDisplay(record);
    } else {
        eng::Log::info("Friend is removed", owner);
        RemoveFriendFromDisplay(*record);
    }
    PositionList();
}

bool FilteredFriendList::ContainsFriend(const FriendProgressItem& record) const {
    return !EntriesOf(record.playerID).empty();
}

void FilteredFriendList::UpdateElementTransformName(const FriendProgressItem& record) {
    const std::string name = EntryName(record);
    for (eng::Object* entry : EntriesOf(record.playerID)) entry->set_name(name);
}

void FilteredFriendList::UpdateProfilePicture(const FriendProgressItem& record) {
    for (eng::Object* entry : EntriesOf(record.playerID)) SetupButtonVisuals(*entry, record.ProfileImage.get());
}

void FilteredFriendList::AddFriendToDisplay(const std::shared_ptr<FriendProgressItem>& record) {
    // Added once the avatar has arrived and the record comes by again.
    eng::Object* owner = owningObject.get();
    if (!record || !record->ProfileImage || !owner || !uiPrefab) return;
    eng::Object* entry = eng::instantiate(owner->world(), *uiPrefab, owner);
    if (!entry) return;
    entry->set_name(EntryName(*record));
    entry->set_local_scale(uiPrefab->root().scale);
    // From here on the child counts as an entry. It shares the record instead of copying it, so
    // RemoveLowestNonLocalPlayer compares the current progress.
    entry->get_or_add<FriendProgressButton>()->item = record;
    SetupButtonVisuals(*entry, record->ProfileImage.get());
}

void FilteredFriendList::RemoveFriendFromDisplay(const FriendProgressItem& record) {
    eng::Object* owner = owningObject.get();
    if (!owner) return;
    // The matches are collected before the first is destroyed, so the record is not read again
    // even if the entry going away was its last holder.
    for (eng::Object* entry : EntriesOf(record.playerID)) owner->world().destroy_now(entry);
}

void FilteredFriendList::PositionList() {
    eng::Object* owner = owningObject.get();
    if (eng::ui::Grid* grid = owner ? owner->get<eng::ui::Grid>() : nullptr) grid->reposition();
}

void FilteredFriendList::SetupButtonVisuals(eng::Object& entry, eng::Texture2D* picture) {
    if (!picture || !spriteShader) return;
    eng::Object* icon = entry.find_child("IMG_FRIEND");
    eng::ui::Image* image = icon ? icon->get<eng::ui::Image>() : nullptr;
    // An image already showing this picture is left alone, which avoids making a new material each
    // time the record comes by.
    if (!image || image->texture() == picture) return;
    ShowFriendPicture(*image, spriteShader, picture);
}

int FilteredFriendList::CountDisplayedFriends() const {
    int count = 0;
    if (eng::Object* owner = owningObject.get())
        for (eng::Object* child : owner->children()) count += FilteredListEntryRecord(child) != nullptr;
    return count;
}

void FilteredFriendList::RemoveRandomFriend() {
    eng::Object* owner = owningObject.get();
    if (!owner) return;
    // Takes the first entry in child order and returns at once, because destroying it changes the
    // list being walked.
    for (eng::Object* child : owner->children())
        if (FilteredListEntryRecord(child)) {
            owner->world().destroy_now(child);
            return;
        }
}

void FilteredFriendList::RemoveLowestNonLocalPlayer() {
    eng::Object* owner = owningObject.get();
    if (!owner || !localUser) return;
    FriendProgressItem lowest("x", "", "");
    lowest.maxTower = 100;
    lowest.maxFloor = 100;
    const FriendProgressItem* chosen = &lowest;
    for (eng::Object* child : owner->children()) {
        const FriendProgressItem* shown = FilteredListEntryRecord(child);
        if (!shown || shown->playerID == localUser->playerID) continue;
        // Tower decides first, then floor: tower 2 floor 3 goes before tower 2 floor 5, and a
        // tower of -1, no data, goes before both. On a full tie the id later in the alphabet goes,
        // ignoring case, so bob is removed before anna. The district is not compared.
        const bool lower = shown->maxTower < chosen->maxTower ||
                           (shown->maxTower == chosen->maxTower && shown->maxFloor < chosen->maxFloor) ||
                           (shown->maxTower == chosen->maxTower && shown->maxFloor == chosen->maxFloor &&
                            eng::ascii_lower(shown->playerID) > eng::ascii_lower(chosen->playerID));
        if (lower) chosen = shown;
    }
    if (chosen != &lowest) RemoveFriendFromDisplay(*chosen);
}

}  // namespace qs
