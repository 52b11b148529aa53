// The weapons shop's customiser: which pattern or attachment is chosen, their statuses and
// prices, equipping them, and the 3D models the shop builds through the weapon element manager
// (the preview on the pedestal and the grid entries' models).
#include <algorithm>

#include "assets/custom_object_manager.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_weapons_customiser.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"

namespace qs {

namespace {
// Attachments are filed under the prefix of their own prefab name, so this category stays the
// skin's as long as no attachment prefab begins with "BaseMesh_".
constexpr std::string_view kCustomiserSkinCategory = "BaseMesh";
// Must match the scene object's name letter for letter, odd spelling included, or AssembleWeapon
// finds no pedestal and builds nothing.
constexpr std::string_view kCustomiserPedestalName = "weaponPedastal";
constexpr std::string_view kCustomiserPadlockName = "PADLOCK";
constexpr float kCustomiserModelYaw = 90.f;

using CustomiserShopItem = FrontendWeaponsMediator::ActiveShopItem;

// Tests an index before the item getters see it, since those warn on a bad one. With two upgrades,
// 0, 1 and 2 pass and 3 passes only when it is the bundle; -1, the value before any selection,
// fails.
bool CustomiserIsItemIndex(const CustomiserShopItem& item, int index) {
    return item.GetWeaponType() && index >= 0 && (index <= item.UpgradeCount() || item.IsBundle(index));
}

// The skin and one element per attachment category, a later attachment of a category taking
// the place of an earlier one.
void CustomiserConfigure(CustomWeaponManager& manager, const std::string& model, const catalogue::WeaponPattern* skin,
                         const std::vector<const catalogue::WeaponAttachment*>& attachments) {
    // A null skin is allowed: the skin category is left unconfigured and the attachments still go
    // on.
    if (skin) manager.ConfigureElementFor(model, kCustomiserSkinCategory, skin->skinNameFrontend);
    // The entries are dereferenced unchecked, so callers must pass no nulls. Order matters: with
    // "Scope_A" followed by "Scope_B", both fall in category "Scope" and the second is the one
    // shown.
    for (const catalogue::WeaponAttachment* attachment : attachments)
        manager.ConfigureElementFor(model, FrontendWeaponsMediator::GetWeaponCategory(attachment->attachmentPrefab),
                                    attachment->attachmentPrefab);
}

// The panel registers itself with the mediator and may be absent, in which case there is nothing
// to refresh.
void CustomiserForceInformationRefresh(FrontendWeaponsMediator& mediator) {
    if (FrontendWeaponsCustomisationInformationPanel* info = mediator.customisationInfo.get())
        info->forceRefresh = true;
}

// Detached first, so that nothing walking the parent's children this frame meets it again.
void CustomiserDestroy(eng::World& world, eng::Object* object) {
    // Null is an ordinary case here: the first preview has no predecessor to remove.
    if (!object) return;
    object->set_parent(nullptr);
    world.destroy(object);
}
}  // namespace

// Leaves the attachments flag and the preview alone. Dropping the index on closing makes the next
// SetSelectedWeaponPattern count as a change, even for the same pattern, so it builds the preview
// again.
void FrontendWeaponsMediator::SetOptionPatternsActive(bool isActive) {
    isOptionPatternsActive = isActive;
    if (!isActive) selectedPatternIndex = -1;
}

void FrontendWeaponsMediator::SetOptionAttachmentsActive(bool isActive) {
    isOptionAttachmentsActive = isActive;
    if (!isActive) {
        selectedAttachmentIndex = -1;
        CustomiserForceInformationRefresh(*this);
    }
    // Runs on opening and on closing alike, and after the index is reset, so that closing rebuilds
    // from the cleared selection.
    OnDisplayWeaponAttachmentChange();
}

// The two flags are set independently. With both up the answer is None, as with neither, and
// OnEquipCurrentCustomisation then equips nothing.
FrontendWeaponsMediator::OptionsActive FrontendWeaponsMediator::GetOptionsActiveStatus() const {
    if (isOptionPatternsActive && !isOptionAttachmentsActive) return OptionsActive::Patterns;
    if (isOptionAttachmentsActive && !isOptionPatternsActive) return OptionsActive::Attachments;
    return OptionsActive::None;
}

// Looked up afresh on each call, so the list follows currentSelectedItemIndex. A pattern index
// kept from one item means nothing for another.
const catalogue::List<catalogue::WeaponPattern>& FrontendWeaponsMediator::GetCurrentSelectedPatterns() const {
    return activeItem.GetWeaponPatterns(currentSelectedItemIndex);
}

const catalogue::List<catalogue::WeaponAttachment>& FrontendWeaponsMediator::GetCurrentSelectedAttachments() const {
    return activeItem.GetWeaponAttachments(currentSelectedItemIndex);
}

void FrontendWeaponsMediator::SetSelectedWeaponPattern(std::string_view patternUniqueTag) {
    const auto& patterns = GetCurrentSelectedPatterns();
    // Null entries are stepped over but keep their place: in a list of A, null, B the tag of B
    // gives position 2, which indexes the catalogue list directly.
    const auto found = std::find_if(patterns.begin(), patterns.end(),
                                    [&](const auto& p) { return p && p->uniqueTag == patternUniqueTag; });
    // A miss forgets the selection but leaves the standing preview as it is; the next tag that
    // matches rebuilds it.
    if (found == patterns.end()) {
        selectedPatternIndex = -1;
        return;
    }
    const int position = int(found - patterns.begin());
    // Without this return the per-frame call from the patterns panel would clear, configure and
    // load the model again every frame.
    if (position == selectedPatternIndex) return;
    selectedPatternIndex = position;
    OnDisplayWeaponSkinChange();
}

void FrontendWeaponsMediator::SetSelectedWeaponAttachment(std::string_view attachmentUniqueTag) {
    const auto& attachments = GetCurrentSelectedAttachments();
    const auto found = std::find_if(attachments.begin(), attachments.end(),
                                    [&](const auto& a) { return a && a->uniqueTag == attachmentUniqueTag; });
    // Unlike the pattern setter, a miss also refreshes the information panel, because that panel
    // shows the selected attachment's stats as modifiers.
    if (found == attachments.end()) {
        selectedAttachmentIndex = -1;
        CustomiserForceInformationRefresh(*this);
        return;
    }
    const int position = int(found - attachments.begin());
    if (position == selectedAttachmentIndex) return;
    // Stored before the two calls below, since the rebuild reads the selection back through
    // SelectedAttachment.
    selectedAttachmentIndex = position;
    CustomiserForceInformationRefresh(*this);
    OnDisplayWeaponAttachmentChange();
}

// This and the three tests after it pass the item index to the profile as the weapon level.
// Without a player or a shown type they answer false, which the status methods read as not
// equipped and not owned.
bool FrontendWeaponsMediator::IsWeaponPatternEquipped(std::string_view tag) {
    CustomisationPlayer* player = GetPlayer();
    return player && activeItem.IsSet() &&
           player->IsWeaponPatternEquipped(activeItem.weaponName, currentSelectedItemIndex, tag);
}

bool FrontendWeaponsMediator::IsWeaponPatternOwned(std::string_view tag) {
    CustomisationPlayer* player = GetPlayer();
    return player && activeItem.IsSet() &&
           player->IsWeaponPatternOwned(activeItem.weaponName, currentSelectedItemIndex, tag);
}

bool FrontendWeaponsMediator::IsWeaponAttachmentEquipped(std::string_view tag) {
    CustomisationPlayer* player = GetPlayer();
    return player && activeItem.IsSet() &&
           player->IsWeaponAttachmentEquipped(activeItem.weaponName, currentSelectedItemIndex, tag);
}

bool FrontendWeaponsMediator::IsWeaponAttachmentOwned(std::string_view tag) {
    CustomisationPlayer* player = GetPlayer();
    return player && activeItem.IsSet() &&
           player->IsWeaponAttachmentOwned(activeItem.weaponName, currentSelectedItemIndex, tag);
}

FrontendWeaponsMediator::InteractionStatus FrontendWeaponsMediator::GetCurrentPatternStatus(int& coinPrice,
                                                                                            int& goldPrice) {
    // Zeroed first, so that every status other than Buyable reports prices of 0.
    coinPrice = 0;
    goldPrice = 0;
    const catalogue::WeaponPattern* pattern = SelectedPattern();
    if (!pattern) return InteractionStatus::Inactive;
    // Equipped is tested before owned: the other way round, a pattern that is both would show as
    // Equippable.
    if (IsWeaponPatternEquipped(pattern->uniqueTag)) return InteractionStatus::Equipped;
    if (IsWeaponPatternOwned(pattern->uniqueTag)) return InteractionStatus::Equippable;
    // Pattern prices go out just as catalogued; attachment prices pass through GetAttachmentPrice
    // instead.
    coinPrice = pattern->coinPrice;
    goldPrice = pattern->goldPrice;
    return InteractionStatus::Buyable;
}

FrontendWeaponsMediator::InteractionStatus FrontendWeaponsMediator::GetCurrentAttachmentStatus(int& coinPrice,
                                                                                               int& goldPrice) {
    coinPrice = 0;
    goldPrice = 0;
    const catalogue::WeaponAttachment* attachment = SelectedAttachment();
    if (!attachment) return InteractionStatus::Inactive;
    if (IsWeaponAttachmentEquipped(attachment->uniqueTag)) return InteractionStatus::Equipped;
    if (IsWeaponAttachmentOwned(attachment->uniqueTag)) return InteractionStatus::Equippable;
    // The flag picks the currency: true asks for coins, false for gold.
    coinPrice = GetAttachmentPrice(true, *attachment);
    goldPrice = GetAttachmentPrice(false, *attachment);
    return InteractionStatus::Buyable;
}

bool FrontendWeaponsMediator::IsCurrentSelectedItemCustomisable() {
    if (!CustomiserIsItemIndex(activeItem, currentSelectedItemIndex)) return false;
    // The prices are required outputs of the status call and are thrown away; only the status
    // counts here.
    int coins = 0, gold = 0, stars = 0;
    const InteractionStatus status = GetInteractionStatus(currentSelectedItemIndex, coins, gold, stars);
    return status == InteractionStatus::Equipped || status == InteractionStatus::Equippable;
}

catalogue::WeaponStats FrontendWeaponsMediator::GetCurrentSelectedWeaponStats() {
    CustomisationPlayer* player = GetPlayer();
    if (!player || !activeItem.IsSet()) return {};
    return player->GetWeaponStats(activeItem.weaponName, currentSelectedItemIndex);
}

// The test is for equipped, not owned, so an attachment that is owned but not fitted still reports
// its stats. The output is cleared first so that a false leaves no figures from an earlier
// attachment.
bool FrontendWeaponsMediator::DoesWeaponAttachmentModifyBaseStats(catalogue::WeaponStats& stats) {
    stats = {};
    const catalogue::WeaponAttachment* attachment = SelectedAttachment();
    if (!attachment || IsWeaponAttachmentEquipped(attachment->uniqueTag)) return false;
    stats = attachment->stats;
    return true;
}

void FrontendWeaponsMediator::OnEquipCurrentCustomisation() {
    CustomisationPlayer* player = GetPlayer();
    if (!player || !activeItem.IsSet()) return;
    switch (GetOptionsActiveStatus()) {
        case OptionsActive::Patterns:
            // The panel is told only when the profile accepts the change, so a refused equip
            // leaves its display untouched.
            if (const catalogue::WeaponPattern* pattern = SelectedPattern();
                pattern &&
                player->EquipWeaponPattern(activeItem.weaponName, currentSelectedItemIndex, pattern->uniqueTag))
                if (FrontendWeaponsPatternsPopulator* panel = patternPopulator.get()) panel->OnEquippedStatusChange();
            break;
        case OptionsActive::Attachments:
            // The result is not consulted and no panel is told, in contrast to the pattern case.
            if (const catalogue::WeaponAttachment* attachment = SelectedAttachment())
                player->EquipWeaponAttachment(activeItem.weaponName, currentSelectedItemIndex, attachment->uniqueTag);
            break;
        case OptionsActive::None: break;
    }
}

bool FrontendWeaponsMediator::IsAttachmentDiscounted(int& coinPercent, int& goldPercent) const {
    coinPercent = 0;
    goldPercent = 0;
    const catalogue::WeaponAttachment* attachment = SelectedAttachment();
    if (!attachment) return false;
    // The first record with the attachment's tag decides; later ones for the same tag are not
    // added to it. A coin fraction of 0.125 becomes 12.5 and is cut to 12.
    for (const AttachmentDiscount& d : attachmentDiscounts) {
        if (d.attachmentID != attachment->uniqueTag) continue;
        coinPercent = int(d.coinDiscount * 100.f);
        goldPercent = int(d.goldDiscount * 100.f);
        return true;
    }
    return false;
}

const catalogue::WeaponPattern* FrontendWeaponsMediator::GetEquippedWeaponPatternResource(int itemIndex) {
    const auto& patterns = activeItem.GetWeaponPatterns(itemIndex);
    if (patterns.empty()) return nullptr;
    CustomisationPlayer* player = GetPlayer();
    // Having no player gives an empty name, which is handled as though nothing were equipped.
    const std::string equipped = player ? player->GetEquippedWeaponPattern(activeItem.weaponName, itemIndex) : "";
    // With nothing equipped the first catalogued pattern stands in, so the order of the catalogue
    // list decides the default look.
    if (equipped.empty()) return patterns.front().get();
    for (const auto& pattern : patterns)
        if (pattern && pattern->uniqueTag == equipped) return pattern.get();
    // An equipped tag that the catalogue lacks gives null, not the first pattern. The preview then
    // goes without a skin and LoadInWeapon loads nothing.
    return nullptr;
}

// Reads the patterns flag alone, so it follows the selection even while both flags are up. With
// the flag up and no pattern selected it returns null and does not fall back to the equipped one.
const catalogue::WeaponPattern* FrontendWeaponsMediator::GetCurrentWeaponPatternResource() {
    if (isOptionPatternsActive) return SelectedPattern();
    return GetEquippedWeaponPatternResource(currentSelectedItemIndex);
}

// Despite the name, this walks the attachments the profile lists as owned and swaps each for its
// catalogue record, dropping those the catalogue lacks. The profile's order is kept, which settles
// which of two in one category is shown.
std::vector<const catalogue::WeaponAttachment*> FrontendWeaponsMediator::GetEquippedWeaponAttachmentResources(
    int itemIndex) {
    std::vector<const catalogue::WeaponAttachment*> resources;
    CustomisationPlayer* player = GetPlayer();
    const auto& catalogued = activeItem.GetWeaponAttachments(itemIndex);
    if (!player || catalogued.empty()) return resources;
    for (const auto& owned : player->GetOwnedAttachments(activeItem.weaponName, itemIndex)) {
        if (!owned) continue;
        const auto match = std::find_if(catalogued.begin(), catalogued.end(),
                                        [&](const auto& a) { return a && a->uniqueTag == owned->GetUniqueTag(); });
        if (match != catalogued.end()) resources.push_back(match->get());
    }
    return resources;
}

std::vector<const catalogue::WeaponAttachment*> FrontendWeaponsMediator::GetCurrentWeaponAttachmentResources() {
    std::vector<const catalogue::WeaponAttachment*> resources =
        GetEquippedWeaponAttachmentResources(currentSelectedItemIndex);
    const catalogue::WeaponAttachment* selected = SelectedAttachment();
    // Appended last so that an attachment being tried on displaces an owned one of its category.
    // An owned selection is left out because the list above is drawn from the owned ones.
    if (selected && !IsWeaponAttachmentOwned(selected->uniqueTag)) resources.push_back(selected);
    return resources;
}

std::string FrontendWeaponsMediator::GetWeaponCategory(std::string_view name) {
    return CustomObjectManager::GetCategory(name);
}

namespace {
// Configures the current item's model and has the manager call back into the mediator, while it
// lives, once the elements are loaded.
void CustomiserBuildPreview(FrontendWeaponsMediator& mediator, const catalogue::WeaponPattern* skin,
                            const std::vector<const catalogue::WeaponAttachment*>& attachments) {
    // The old preview stays on the pedestal until the load completes and AssembleWeapon replaces
    // it.
    const std::string model = mediator.activeItem.GetPrefabName(mediator.currentSelectedItemIndex);
    CustomWeaponManager* manager = CustomWeaponManager::Instance();
    // An empty name is what an index outside the items gives, so with nothing selected no build
    // starts.
    if (model.empty() || !manager) return;
    // Configuration is kept per model name. Without clearing it, an attachment tried on earlier
    // would remain whenever the new set has nothing in its category.
    manager->ClearAllConfigFor(model);
    CustomiserConfigure(*manager, model, skin, attachments);
    manager->LoadElementFor(
        model, [mediatorRef = eng::Ref<FrontendWeaponsMediator>(&mediator)](const std::string& name, bool succeded) {
            if (FrontendWeaponsMediator* live = mediatorRef.get()) live->AssembleWeapon(name, succeded);
        });
}
}  // namespace

void FrontendWeaponsMediator::OnDisplayWeaponSkinChange() {
    CustomiserBuildPreview(*this, GetCurrentWeaponPatternResource(),
                           GetEquippedWeaponAttachmentResources(currentSelectedItemIndex));
}

void FrontendWeaponsMediator::OnDisplayWeaponAttachmentChange() {
    CustomiserBuildPreview(*this, GetEquippedWeaponPatternResource(currentSelectedItemIndex),
                           GetCurrentWeaponAttachmentResources());
}

void FrontendWeaponsMediator::AssembleWeapon(const std::string& weaponName, bool /*succeded*/) {
    // A load may finish after the page closed or the type went: there is nothing to stand it on.
    if (!isMenuActive || !CustomiserIsItemIndex(activeItem, currentSelectedItemIndex)) return;
    // The scene is searched only when the reference is unset or its object has gone; a pedestal
    // assigned by the scene is used as it is.
    if (!weaponPedastal.get()) weaponPedastal = eng::Ref<eng::Object>(world().find(kCustomiserPedestalName));
    eng::Object* pedestal = weaponPedastal.get();
    CustomWeaponManager* manager = CustomWeaponManager::Instance();
    if (!pedestal || !manager) return;

    // Removed only once the pedestal and the manager are known to be there, so an early return
    // above leaves the old preview standing.
    CustomiserDestroy(world(), pedastalObject.get());
    // Created under the pedestal, which makes the scale, offset and turn below relative to it.
    eng::Object* preview = world().create_object(weaponName, pedestal);
    pedastalObject = preview->ref();
    const catalogue::WeaponFrontendTransform placement = activeItem.GetFrontendTransform(currentSelectedItemIndex);
    const float scale = placement.CustomisationScale;
    preview->set_local_scale({scale, scale, scale});
    preview->set_local_position(placement.CustomisationOffset);
    preview->set_local_rotation(eng::Quat::angle_axis(kCustomiserModelYaw, {0, 1, 0}));
    // The name must be the one the elements were configured and loaded under, since that is the
    // manager's key for them.
    manager->ApplyChangesTo(preview, weaponName);
    preview->set_active(true);
}

// Call this while the type is still shown: the models to unload are named through activeItem, so
// clearing that first would leave them loaded. The unloading runs even when no preview stands,
// because the grid loads models of its own.
void FrontendWeaponsMediator::DestroyPedastalObject() {
    if (eng::Object* preview = pedastalObject.get()) {
        CustomiserDestroy(world(), preview);
        // Dropped at once, so that a later call does not destroy the same object again.
        pedastalObject = {};
        if (eng::Object* pedestal = weaponPedastal.get())
            if (eng::Object* padlock = pedestal->find_child(kCustomiserPadlockName)) padlock->set_active(false);
    }
    CustomWeaponManager* manager = CustomWeaponManager::Instance();
    if (!manager || !activeItem.GetWeaponType()) return;
    // Every item index, hidden records and the bundle included: the grid may have loaded any.
    const int last = activeItem.UpgradeCount() + (activeItem.GetWeaponType()->isBundleValid ? 1 : 0);
    // With three upgrades and a valid bundle the last index is 4, so 0 to 4 are unloaded; without
    // the bundle it stops at 3. Items with no model name are skipped.
    for (int index = 0; index <= last; ++index)
        if (const std::string model = activeItem.GetPrefabName(index); !model.empty())
            manager->UnloadAllElementFor(model);
}

// The callback goes to the manager as given, with no guard like the one in CustomiserBuildPreview,
// so the caller must make sure that whatever it captures can outlive the load or be checked. It is
// also never called when the item has no model name or there is no manager.
void FrontendWeaponsMediator::LoadInWeapon(int itemIndex, LoadedWeaponCallback callback) {
    const std::string model = activeItem.GetPrefabName(itemIndex);
    CustomWeaponManager* manager = CustomWeaponManager::Instance();
    if (model.empty() || !manager) return;
    // The item on the pedestal shares its model name with its grid entry, so loading that entry
    // replaces the configuration the preview set up.
    manager->ClearAllConfigFor(model);
    const catalogue::WeaponPattern* pattern = GetEquippedWeaponPatternResource(itemIndex);
    if (!pattern) return;
    CustomiserConfigure(*manager, model, pattern, GetEquippedWeaponAttachmentResources(itemIndex));
    manager->LoadElementFor(model, std::move(callback));
}

}  // namespace qs
