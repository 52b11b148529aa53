/*
 * Fills the front end's friend lists from the records held by the tracker hub. The district and
 * tower lists share a set of templates: they keep one filtered list, pass it the local user first
 * and then the hub's friends, and hear the hub from creation to destruction. The two leaderboards
 * sort the records themselves, send them one by one through ProcessFriend and end with
 * FinishPopulation. Their places and streets are written later, in on_update, from a cached walk
 * over the entries in name order. In all four the hub must be in friendList before the filtered
 * list is built, because the list gets its local user from there.
 */
#include "social/friends/friend_progress_populators.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/localization.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "social/friends/friend_list_filter.hpp"
#include "social/friends/friend_progress_button.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

namespace {

using RecordList = std::vector<std::shared_ptr<FriendProgressItem>>;

// The record an entry under a list's object shows; none for other children and for entries on
// their way out.
FriendProgressButton* PopulatorEntryButton(eng::Object* child) {
    // An entry already being destroyed can still be among the children, so it is turned away here
    // and is neither relabelled nor destroyed twice.
    if (!child || child->destroying()) return nullptr;
    FriendProgressButton* button = child->get<FriendProgressButton>();
    return button && button->item ? button : nullptr;
}

void RepositionGridOf(eng::Object& owner) {
    if (eng::ui::Grid* grid = owner.get<eng::ui::Grid>()) grid->reposition();
}

// The pictures take the shader of the sprite widget's material: its own, else its atlas's.
eng::Shader* ShaderOfSprite(const eng::ui::Sprite* sprite) {
    // Null means that no material was found on the sprite or on its atlas; the list is then built
    // with a null shader.
    if (!sprite) return nullptr;
    const eng::Material* material = sprite->material();
    if (!material && sprite->atlas()) material = sprite->atlas()->material.get();
    return material ? material->shader() : nullptr;
}

// Takes over the filter and hands it to the new list. Without a hub the list is still built, but
// with no local user set.
std::unique_ptr<FilteredFriendList> MakeCampaignList(eng::Behaviour& self, const eng::TemplateRef& uiPrefab,
                                                     const eng::Ref<eng::ui::Sprite>& uiSprite,
                                                     std::unique_ptr<FriendListFilter> filter,
                                                     FriendTrackerProxy* hub) {
    auto list = std::make_unique<FilteredFriendList>(&self.object(), uiPrefab, ShaderOfSprite(uiSprite.get()),
                                                     std::move(filter));
    if (hub) list->SetLocalUser(hub->GetLocalUser());
    return list;
}

// A district or tower list hears the hub's loads and pictures through DisplayFriend.
template <class List>
void StartCampaignListListening(FriendTrackerProxy& hub, List* self) {
    // StopCampaignListListening binds the same object and the same method to find these handlers
    // again, so a change to one function has to be made in the other as well.
    hub.OnFriendLoaded.add(FriendTrackerProxy::RecordEvent::Handler::bind(self, &List::DisplayFriend));
    hub.OnAvatarUpdated.add(FriendTrackerProxy::RecordEvent::Handler::bind(self, &List::DisplayFriend));
}

template <class List>
void StopCampaignListListening(FriendTrackerProxy& hub, List* self) {
    hub.OnFriendLoaded.remove(FriendTrackerProxy::RecordEvent::Handler::bind(self, &List::DisplayFriend));
    hub.OnAvatarUpdated.remove(FriendTrackerProxy::RecordEvent::Handler::bind(self, &List::DisplayFriend));
}

template <class List>
void PopulateCampaignList(List& self) {
    // The local user goes in before the friends, who follow in the hub's own order; neither is
    // sorted here. Without a hub the list stays as it is.
    FriendTrackerProxy* hub = self.friendList.get();
    if (!hub) return;
    self.DisplayFriend(hub->GetLocalUser());
    // A copy: displaying a friend may reach code that changes the hub's list.
    const RecordList friends = hub->AllFriends();
    for (const std::shared_ptr<FriendProgressItem>& record : friends) self.DisplayFriend(record);
}

void DisplayCampaignFriend(eng::Object& owner, FilteredFriendList* list,
                           const std::shared_ptr<FriendProgressItem>& record) {
    // A record that arrives while the owner is inactive is dropped, not queued. The district and
    // tower lists make up for it in on_enable, which walks all the hub's records again.
    if (!owner.active_in_hierarchy() || !list) return;
    list->ProcessFriend(record);
    RepositionGridOf(owner);
}

// Destroys just the children that show a record. Other children of the same object, such as fixed
// decoration, stay.
void DestroyEntriesUnder(eng::Object& owner) {
    // destroy_now takes the entry out of the children at once: walk a copy.
    const std::vector<eng::Object*> children = owner.children();
    for (eng::Object* child : children)
        if (PopulatorEntryButton(child)) owner.world().destroy_now(child);
}

// Text before the first space.
std::string FirstName(const std::string& name) { return name.substr(0, name.find(' ')); }

}  // namespace

// ---- District list --------------------------------------------------------------------------------

void FriendProgressDistrictPopulator::on_create() {
    FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    // Must come before ConstructFilteredList, which reads friendList for the local user.
    friendList = eng::Ref<FriendTrackerProxy>(hub);
    if (hub) StartCampaignListListening(*hub, this);
    if (!districtFriends) ConstructFilteredList();
    PopulateList();
}

void FriendProgressDistrictPopulator::on_enable() {
    // Creation and enabling both test for a list, so whichever runs first builds it and the other
    // one reuses it.
    if (!districtFriends) ConstructFilteredList();
    PopulateList();
}

void FriendProgressDistrictPopulator::on_destroy() {
    // The handlers stay on while the list is disabled; calls that come then end at the activity
    // test in DisplayCampaignFriend. If the hub is already gone there is nothing to unhook.
    if (FriendTrackerProxy* hub = friendList.get()) StopCampaignListListening(*hub, this);
}

// A further call replaces the list object. Creation and enabling call it only while there is none,
// so after a change of districtID they do not build a new filter.
void FriendProgressDistrictPopulator::ConstructFilteredList() {
    districtFriends = MakeCampaignList(*this, uiPrefab, uiSprite,
                                       std::make_unique<FriendListFilter_District>(districtID), friendList.get());
}

void FriendProgressDistrictPopulator::PopulateList() { PopulateCampaignList(*this); }

// Both PopulateList and the hub's two events end here, so the activity test and the new layout
// apply to either route.
void FriendProgressDistrictPopulator::DisplayFriend(std::shared_ptr<FriendProgressItem> record) {
    DisplayCampaignFriend(object(), districtFriends.get(), record);
}

void FriendProgressDistrictPopulator::EmptyList() { DestroyEntriesUnder(object()); }

// friendList and districtFriends are left out because they are filled in at run time, not set by a
// designer.
void FriendProgressDistrictPopulator::describe(eng::TypeBuilder<FriendProgressDistrictPopulator>& b) {
    b.field("uiPrefab", &FriendProgressDistrictPopulator::uiPrefab)
        .field("uiSprite", &FriendProgressDistrictPopulator::uiSprite)
        .field("districtID", &FriendProgressDistrictPopulator::districtID)
        .method("PopulateList", &FriendProgressDistrictPopulator::PopulateList)
        .method("EmptyList", &FriendProgressDistrictPopulator::EmptyList);
}

// ---- Tower-summary list ---------------------------------------------------------------------------

void FriendProgressTowerSummaryPopulator::HookupFriendsProxy() {
    // Creation and enabling both come through here. Without this test the second pass would add
    // the same handlers again, and each event would display its record twice. A hub that was
    // missing at creation is looked for again at the next enabling.
    if (friendList) return;
    FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    friendList = eng::Ref<FriendTrackerProxy>(hub);
    if (hub) StartCampaignListListening(*hub, this);
}

void FriendProgressTowerSummaryPopulator::on_create() {
    // The hub goes first here as well, since ConstructFilteredList passes friendList on to the new
    // list.
    HookupFriendsProxy();
    if (!towerFriends) ConstructFilteredList();
    PopulateList();
}

void FriendProgressTowerSummaryPopulator::on_enable() {
    HookupFriendsProxy();
    if (!towerFriends) ConstructFilteredList();
    PopulateList();
}

void FriendProgressTowerSummaryPopulator::on_destroy() {
    if (FriendTrackerProxy* hub = friendList.get()) StopCampaignListListening(*hub, this);
}

// The filter needs both numbers, the tower being given together with its district.
void FriendProgressTowerSummaryPopulator::ConstructFilteredList() {
    towerFriends =
        MakeCampaignList(*this, uiPrefab, uiSprite,
                         std::make_unique<FriendListFilter_TowerSummary>(districtID, towerID), friendList.get());
}

void FriendProgressTowerSummaryPopulator::PopulateList() { PopulateCampaignList(*this); }

void FriendProgressTowerSummaryPopulator::DisplayFriend(std::shared_ptr<FriendProgressItem> record) {
    DisplayCampaignFriend(object(), towerFriends.get(), record);
}

void FriendProgressTowerSummaryPopulator::EmptyList() { DestroyEntriesUnder(object()); }

void FriendProgressTowerSummaryPopulator::describe(eng::TypeBuilder<FriendProgressTowerSummaryPopulator>& b) {
    b.field("uiPrefab", &FriendProgressTowerSummaryPopulator::uiPrefab)
        .field("uiSprite", &FriendProgressTowerSummaryPopulator::uiSprite)
        .field("districtID", &FriendProgressTowerSummaryPopulator::districtID)
        .field("towerID", &FriendProgressTowerSummaryPopulator::towerID)
        .method("PopulateList", &FriendProgressTowerSummaryPopulator::PopulateList)
        .method("EmptyList", &FriendProgressTowerSummaryPopulator::EmptyList);
}

// ---- Lifetime endless leaderboard -----------------------------------------------------------------

void FriendProgressEndlessPopulator::DoPopulate() {
    FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    friendList = eng::Ref<FriendTrackerProxy>(hub);
    if (!hub) return;
    // on_disable takes this handler off and enabling does not put it back, so the board listens
    // again only after the next DoPopulate. It does not hear OnFriendLoaded: a friend loaded later
    // comes in with the next population.
    hub->OnAvatarUpdated.add(
        FriendTrackerProxy::RecordEvent::Handler::bind(this, &FriendProgressEndlessPopulator::ProcessFriend));
    BuildList("No sprite shader in endless populator. Endless rank may display without profile pictures.",
              std::make_unique<FriendListFilter_Endless>());
}

// The shared half of both boards' DoPopulate. The shader is settled first because the list takes
// it on construction, and the local user and the limit are set before the first record goes in.
// PopulateList is virtual, so the weekly board gets its own version from this call.
void FriendProgressEndlessPopulator::BuildList(std::string_view missingMaterialError,
                                               std::unique_ptr<FriendListFilter> filter) {
    // Without the material the previous shader stays (none at first): entries without pictures.
    if (const eng::Material* material = shaderPrefabMaterial.get())
        spriteShader = material->shader();
    else
        eng::Log::error(missingMaterialError, &object());
    friends = std::make_unique<FilteredFriendList>(&object(), uiPrefab, spriteShader, std::move(filter));
    // The new list may change the entries, so the cached walk for the labels is not to be trusted
    // after this.
    labelledDirty_ = true;
    if (FriendTrackerProxy* hub = friendList.get()) friends->SetLocalUser(hub->GetLocalUser());
    friends->SetMaxFriends(maxFriends);
    PopulateList();
}

void FriendProgressEndlessPopulator::PopulateList() {
    FriendTrackerProxy* hub = friendList.get();
    if (!hub || !friends) return;
    const std::shared_ptr<FriendProgressItem> local = hub->GetLocalUser();
    RecordList ordered = hub->FriendsWithEndless();
    // The local record goes in last and the sort is stable, so a friend with an equal score stays
    // ahead of the local player: friends at 8 and 15 with the local player at 8 give 15, the
    // friend's 8, then the local 8. The comparison reads both records, so neither the local user
    // nor a friend may be null.
    ordered.push_back(local);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->maxEndless > b->maxEndless; });
    if (focusOnLocalPlayer)
        ProcessFromLocalPlayerOnly(ordered, local->playerID);
    else
        for (const std::shared_ptr<FriendProgressItem>& record : ordered) ProcessFriend(record);
    FinishPopulation();
}

// Runs once the records are in, because it works on the entries that now exist. The loop changes
// widgets but neither adds nor removes children, so it can walk the live list. An entry without
// one of the named children just misses that part.
void FriendProgressEndlessPopulator::FinishPopulation() {
    Reposition();
    labelsUpdateRequired = true;
    labelledDirty_ = true;
    for (eng::Object* child : object().children()) {
        FriendProgressButton* button = PopulatorEntryButton(child);
        if (!button) continue;
        if (eng::Object* icon = child->find_child("IMG_FRIEND")) SetNewAtlasMaterial(*icon, *button->item);
        eng::Object* nameObject = child->find_child("Label_Name");
        eng::ui::Label* name = nameObject ? nameObject->get<eng::ui::Label>() : nullptr;
        // An empty name leaves the label's present text alone. "Ann Lee" is shown as "Ann", and a
        // name without a space is shown whole.
        if (name && !button->item->Name.empty()) name->set_text(FirstName(button->item->Name));
    }
}

void FriendProgressEndlessPopulator::ProcessFriend(std::shared_ptr<FriendProgressItem> record) {
    if (!object().active_in_hierarchy() || !friends) return;
    friends->ProcessFriend(record);
    // Set even if the number of children stays the same, since the list may have changed or
    // replaced an entry and the child count alone would not show it.
    labelledDirty_ = true;
    Reposition();
}

void FriendProgressEndlessPopulator::ProcessFromLocalPlayerOnly(const RecordList& ordered,
                                                                const std::string& localPlayerID) {
    const int rank = DetermineLocalPlayerRank(ordered, localPlayerID);
    // The rank counts from 1 and the index from 0, so rank - 2 is the index of the neighbour
    // above. Rank 5 of 10 gives offset 3 and indices 3 to 5, places 4 to 6. Rank 1 is held at
    // offset 0 and shows places 1 to 3; rank 10 of 10 shows only places 9 and 10. WriteLabels adds
    // the offset back to get the true places.
    rankOffset = std::max(rank - 2, 0);
    const int end = std::min(rankOffset + 3, static_cast<int>(ordered.size()));
    for (int i = rankOffset; i < end; ++i) ProcessFriend(ordered[static_cast<size_t>(i)]);
}

int FriendProgressEndlessPopulator::DetermineLocalPlayerRank(const RecordList& ordered,
                                                             const std::string& localPlayerID) {
    // A null record is passed over but still takes up a place. The count + 1 for an absent player
    // makes the caller show just the last record: with 10 records, rank 11 gives offset 9.
    for (size_t i = 0; i < ordered.size(); ++i)
        if (ordered[i] && ordered[i]->playerID == localPlayerID) return static_cast<int>(i) + 1;
    return static_cast<int>(ordered.size()) + 1;
}

// Wraps the picture in an atlas of its own, so that an ordinary sprite widget can draw it.
void FriendProgressEndlessPopulator::SetNewAtlasMaterial(eng::Object& icon, const FriendProgressItem& record) {
    eng::ui::Sprite* sprite = icon.get<eng::ui::Sprite>();
    eng::Texture2D* picture = record.ProfileImage.get();
    // Without a shader or a picture there is nothing to draw it with.
    if (!sprite || !sprite->atlas() || !spriteShader || !picture) return;
    // Run-time assets: never saved with the scene.
    auto* material = eng::make_asset<eng::Material>(spriteShader);
    // The texture belongs to the material, so each picture needs its own: with a shared one every
    // entry would show the picture set last.
    material->set_main_texture(picture);
    auto* atlas = eng::make_asset<eng::ui::Atlas>();
    atlas->name = "ProfilePic";
    // One sprite that covers the whole picture: 64 by 64 pixels gives the rectangle 0, 0, 64, 64.
    // Its name has to match the one passed to set_sprite_name below.
    atlas->sprites = {eng::ui::AtlasSprite{"ProfilePic", 0, 0, picture->width(), picture->height(), {}}};
    atlas->material = material;
    sprite->set_atlas(atlas);
    sprite->set_sprite_name("ProfilePic");
    sprite->mark_as_changed();
}

void FriendProgressEndlessPopulator::EmptyList() {
    DestroyEntriesUnder(object());
    // The cached walk still refers to the entries just destroyed and has to be rebuilt before the
    // next relabel.
    labelledDirty_ = true;
}

bool FriendProgressEndlessPopulator::DoAllFriendsHaveAvatarImages() const {
    const FriendTrackerProxy* hub = friendList.get();
    // Without a hub the answer is no, so a caller that waits for the pictures goes on waiting.
    return hub && hub->DoAllFriendsHaveAvatarImages();
}

void FriendProgressEndlessPopulator::Reposition() { RepositionGridOf(object()); }

const std::vector<FriendProgressEndlessPopulator::LabelledEntry>& FriendProgressEndlessPopulator::EntriesWorstFirst() {
    // Three tests, each for another kind of change: the flag for changes made through this class,
    // the count for children added or removed elsewhere, and the loop for entries that are going
    // away or have lost their record. An entry renamed from outside passes all three and keeps its
    // old position in the walk.
    bool stale = labelledDirty_ || labelledChildCount_ != object().children().size();
    for (const LabelledEntry& e : labelled_)
        if (!e.entry || e.entry->destroying() || !e.button || !e.button->item) stale = true;
    if (!stale) return labelled_;
    labelled_.clear();
    for (eng::Object* child : object().children()) {
        FriendProgressButton* button = PopulatorEntryButton(child);
        if (!button) continue;
        // A label that is not there is stored as an empty reference, which WriteLabels skips, so
        // the entry still counts as a place.
        auto label = [child](const char* name) {
            eng::Object* o = child->find_child(name);
            return eng::Ref<eng::ui::Label>(o ? o->get<eng::ui::Label>() : nullptr);
        };
        labelled_.push_back(
            {child->ref(), eng::Ref<FriendProgressButton>(button), label("Label_Stage"), label("Label_Position")});
    }
    // The grid shows the names in rising order, so falling order starts with the worst entry.
    // Names are compared as text, where "10" comes before "9"; numbers in them only sort properly
    // if they are padded to the same width.
    std::stable_sort(labelled_.begin(), labelled_.end(),
                     [](const LabelledEntry& a, const LabelledEntry& b) { return a.entry->name() > b.entry->name(); });
    // Counts all children, including those that show no record, to match the test at the top. With
    // the size of labelled_ instead, one extra child would force a rebuild on every call.
    labelledChildCount_ = object().children().size();
    labelledDirty_ = false;
    return labelled_;
}

void FriendProgressEndlessPopulator::FormatStage(int stage, std::string& out) {
    out.clear();
    if (stage <= 0) {
        out += Localization::Localize("NoProgress");
        return;
    }
    // The stage is above zero here and a 32-bit int has at most 10 digits, so the conversion
    // cannot run out of room and its error code is not looked at.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, stage);
    out.append(digits, written.ptr);
    // 11, 12 and 13 take "th" in every hundred, so the last two digits are tested before the last
    // one: 112 leaves 12 and gives "112th", while 103 leaves 3 and gives "103rd", and 21 gives
    // "21st".
    const int lastTwo = stage % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (stage % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    out += suffix;
    out += " Street";
}

// Makes a new string on each call; the relabel uses FormatStage with textBuffer_ to avoid that.
std::string FriendProgressEndlessPopulator::StageToString(int stage) {
    std::string text;
    FormatStage(stage, text);
    return text;
}

// The button is used without a test, so the entry has to come fresh from EntriesWorstFirst, which
// returns only entries with a live button and a record.
void FriendProgressEndlessPopulator::WriteLabels(const LabelledEntry& e, int stage, int place, bool dashWithoutStage) {
    // The place counts within the shown entries and the offset turns it into the place on the
    // whole board: with offset 3, places 1 to 3 become 4 to 6.
    const int shown = place + rankOffset;
    if (eng::ui::Label* label = e.stage.get()) {
        FormatStage(stage, textBuffer_);
        if (label->text() != textBuffer_) label->set_text(textBuffer_);
        label->mark_as_changed();
    }
    if (eng::ui::Label* label = e.position.get()) {
        char digits[16];
        const char* end = digits;
        // Only the text turns into a dash; endlessRank below still gets the number.
        if (dashWithoutStage && stage <= 0) {
            digits[0] = '-';
            end = digits + 1;
        } else {
            end = std::to_chars(digits, digits + sizeof digits, shown).ptr;
        }
        // A view on the local digits, so the comparison allocates nothing; a string is made only
        // when the text differs.
        const std::string_view text(digits, static_cast<size_t>(end - digits));
        if (label->text() != text) label->set_text(std::string(text));
        label->mark_as_changed();
    }
    e.button->endlessRank = shown;
}

void FriendProgressEndlessPopulator::UpdateLabels() {
    const std::vector<LabelledEntry>& entries = EntriesWorstFirst();
    // The walk starts with the worst entry, so the first place is the number of entries and the
    // count runs down to 1: four entries get 4, 3, 2, 1.
    int place = static_cast<int>(entries.size());
    for (const LabelledEntry& e : entries) WriteLabels(e, e.button->item->maxEndless, place--, false);
}

void FriendProgressEndlessPopulator::on_update() {
    // UpdateLabels is virtual and decides for itself whether to lower the flag.
    if (labelsUpdateRequired) UpdateLabels();
}

// Runs on disabling and again on destruction, so the second call may find the handler already
// gone. It has to bind the same method as both versions of DoPopulate.
void FriendProgressEndlessPopulator::StopListening() {
    if (FriendTrackerProxy* hub = friendList.get())
        hub->OnAvatarUpdated.remove(
            FriendTrackerProxy::RecordEvent::Handler::bind(this, &FriendProgressEndlessPopulator::ProcessFriend));
}

void FriendProgressEndlessPopulator::on_disable() { StopListening(); }

void FriendProgressEndlessPopulator::on_destroy() { StopListening(); }

// The virtual methods are registered through the base class, yet a call on a weekly board still
// reaches the weekly version, as a pointer to a virtual member picks the override.
void FriendProgressEndlessPopulator::describe(eng::TypeBuilder<FriendProgressEndlessPopulator>& b) {
    b.field("rankOffset", &FriendProgressEndlessPopulator::rankOffset)
        .field("uiPrefab", &FriendProgressEndlessPopulator::uiPrefab)
        .field("uiShader", &FriendProgressEndlessPopulator::uiShader)
        .field("shaderPrefabMaterial", &FriendProgressEndlessPopulator::shaderPrefabMaterial)
        .field("maxFriends", &FriendProgressEndlessPopulator::maxFriends)
        .field("focusOnLocalPlayer", &FriendProgressEndlessPopulator::focusOnLocalPlayer)
        .field("labelsUpdateRequired", &FriendProgressEndlessPopulator::labelsUpdateRequired)
        .property("DoAllFriendsHaveAvatarImages", &FriendProgressEndlessPopulator::DoAllFriendsHaveAvatarImages)
        .method("DoPopulate", &FriendProgressEndlessPopulator::DoPopulate)
        .method("PopulateList", &FriendProgressEndlessPopulator::PopulateList)
        .method("UpdateLabels", &FriendProgressEndlessPopulator::UpdateLabels)
        .method("EmptyList", &FriendProgressEndlessPopulator::EmptyList);
}

// ---- Weekly endless leaderboard -------------------------------------------------------------------

void FriendProgressWeeklyEndlessPopulator::DoPopulate() {
    FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    friendList = eng::Ref<FriendTrackerProxy>(hub);
    if (!hub) return;
    // A friend gifted on an earlier day can be gifted again from this list.
    hub->SanityCheckGiftList();
    // Binds the base class's method, because the inherited StopListening removes exactly that one.
    hub->OnAvatarUpdated.add(
        FriendTrackerProxy::RecordEvent::Handler::bind(this, &FriendProgressEndlessPopulator::ProcessFriend));
    std::unique_ptr<FriendListFilter> filter;
    // lastWeeksData is read in three more places that must agree with this choice: the sort key,
    // the skipped winner and the score in UpdateLabels.
    if (lastWeeksData)
        filter = std::make_unique<FriendListFilter_LastWeeksEndless>();
    else
        filter = std::make_unique<FriendListFilter_WeeklyEndless>();
    BuildList("No sprite shader in weekly endless populator. Endless rank may display without profile pictures.",
              std::move(filter));
}

std::string FriendProgressWeeklyEndlessPopulator::GetSortString(const FriendProgressItem& record) const {
    // The keys sort upwards, the smallest being the best record, whereas the lifetime board sorts
    // its scores downwards.
    return lastWeeksData ? record.GetLastWeeksEndlessSortString() : record.GetWeeklyEndlessSortString();
}

void FriendProgressWeeklyEndlessPopulator::PopulateList() {
    FriendTrackerProxy* hub = friendList.get();
    if (!hub || !friends) return;
    // Each population starts from nothing here, while the lifetime board adds to the entries it
    // has.
    EmptyList();
    const std::shared_ptr<FriendProgressItem> local = hub->GetLocalUser();
    RecordList ordered = hub->AllFriends();
    ordered.push_back(local);
    // Each key once, not once per comparison.
    std::vector<std::pair<std::string, std::shared_ptr<FriendProgressItem>>> keyed;
    keyed.reserve(ordered.size());
    // Null records drop out at this point, so the loops below can use each one without a test.
    for (const std::shared_ptr<FriendProgressItem>& record : ordered)
        if (record) keyed.emplace_back(GetSortString(*record), record);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ordered.clear();
    // Only the order is needed from here on: the records move back and the keys are thrown away.
    for (auto& [key, record] : keyed) ordered.push_back(std::move(record));

    if (focusOnLocalPlayer) {
        ProcessFromLocalPlayerOnly(ordered, local->playerID);
    } else {
        // Records are compared by pointer, so this finds the very record added above. With
        // maxFriends 3 and five records for this week, a local player at index 4 is never seen:
        // indices 0 to 2 are displayed, then index 2 is taken off again and two remain.
        bool localSeen = false;
        for (size_t i = 0; i < ordered.size(); ++i) {
            const std::shared_ptr<FriendProgressItem>& record = ordered[i];
            if (i == 0 && lastWeeksData) {
                // Last week's winner: the crown panel shows them.
                localSeen = localSeen || record == local;
            } else if (static_cast<int>(i) < maxFriends) {
                ProcessFriend(record);
                localSeen = localSeen || record == local;
            }
        }
        // Room kept for a local player further down, who is not shown all the same.
        if (!localSeen && maxFriends > 0 && static_cast<int>(ordered.size()) >= maxFriends)
            friends->RemoveFriendFromDisplay(*ordered[static_cast<size_t>(maxFriends - 1)]);
    }
    // Has to follow the removal, which goes straight to the filtered list and does not mark the
    // cached walk as out of date; this call does, and also lays out the entries that are left.
    FinishPopulation();
}

void FriendProgressWeeklyEndlessPopulator::UpdateLabels() {
    const std::vector<LabelledEntry>& entries = EntriesWorstFirst();
    // Last week's first place is not among the entries, so the count ends at 2: three entries get
    // 4, 3, 2.
    int place = static_cast<int>(entries.size()) + (lastWeeksData ? 1 : 0);
    for (const LabelledEntry& e : entries) {
        const FriendProgressItem& record = *e.button->item;
        WriteLabels(e, lastWeeksData ? record.lastWeeklyEndless : record.weeklyEndless, place--, true);
    }
    // One relabel for each population is enough here; FinishPopulation raises the flag again.
    labelsUpdateRequired = false;
}

void FriendProgressWeeklyEndlessPopulator::describe(eng::TypeBuilder<FriendProgressWeeklyEndlessPopulator>& b) {
    // The base entry brings in the lifetime board's fields and methods, so just the added field is
    // named.
    b.base<FriendProgressEndlessPopulator>().field("lastWeeksData",
                                                   &FriendProgressWeeklyEndlessPopulator::lastWeeksData);
}

}  // namespace qs
