/*
 * Builds the row of shop entries for the weapon type the mediator has active, then fills in each
 * entry's prices, stat bars and 3D model. The per-frame update compares the active type with the
 * one last built and rebuilds the grid when they differ, when the item list was dropped, or when a
 * level is prompted. A rebuild turns catalogue data into an item list, instantiates entries from
 * it, and then runs the price and stat passes, which can also run alone on existing entries.
 * Models load asynchronously and are matched to their entry by prefab name. After a rebuild, the
 * centred entry's item index goes back to the mediator as the selection.
 */
#include "shops/frontend_weapons_item_populator.hpp"

#include <algorithm>

#include "assets/custom_object_manager.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "core/localization.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_delay_buttons.hpp"
#include "frontend/frontend_utils.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_weapons_buttons.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

namespace {

using InteractionStatus = FrontendWeaponsMediator::InteractionStatus;

// The number appended is the position among visible entries, not the item index, so names run on
// without gaps when an item is hidden.
constexpr std::string_view kGridEntryPrefix = "Entry_";

// Accepts a null parent, so a lookup can start from a panel that was itself not found.
eng::Object* GridEntryChild(eng::Object* parent, std::string_view path) {
    return parent ? parent->find_child(path) : nullptr;
}

void ShowGridEntryChild(eng::Object* parent, std::string_view path, bool shown) {
    if (eng::Object* child = GridEntryChild(parent, path)) child->set_active(shown);
}

// Does nothing for a null object or one without a Button component.
void EnableGridEntryButton(eng::Object* button, bool enabled) {
    if (eng::ui::Button* b = button ? button->get<eng::ui::Button>() : nullptr) b->set_is_enabled(enabled);
}

}  // namespace

// ---- Entry ----------------------------------------------------------------------------------

void FrontendWeaponsRow::Set(std::string inWeaponName, ResourceType inResourceType, int inWeaponLevel,
                             int inItemIndex) {
    // Level and item index are kept apart: the player's damage, cooldown and target reads take the
    // level, while the mediator's status, price and discount calls take the item index.
    myWeaponName = std::move(inWeaponName);
    myResourceType = inResourceType;
    myWeaponLevel = inWeaponLevel;
    myItemIndex = inItemIndex;
}

void FrontendWeaponsRow::TriggerWeaponPurchaseTutorial(eng::Object* onWeaponPurchase) {
    // Plays the panel's tween, hands the tutorial target to each purchase button under the panel,
    // and turns dragging off so the list stays put during the step. An entry without the panel is
    // left alone.
    eng::Object* panel = object().find_child("Panel_Weapon");
    if (!panel) return;
    if (eng::ui::Tween* tween = panel->get<eng::ui::Tween>()) tween->play_forward();
    for (FrontendWeaponsPurchaseButton* button : panel->get_all_in_children<FrontendWeaponsPurchaseButton>(true))
        button->QueueWeaponPurchaseTutorialFinish(onWeaponPurchase);
    if (eng::ui::DragPanel* drag = panel->get_in_parent<eng::ui::DragPanel>()) drag->set_enabled(false);
}

// Fetched at creation because enabling and disabling both need it to add this entry to, and take
// it from, the mediator's entries.
void FrontendWeaponsRow::on_create() { myMediator = FrontendWeaponsMediator::GetFromCustomisationCentral(); }

void FrontendWeaponsRow::on_enable() {
    if (myMediator) myMediator->Register(this);
}

// Mirrors on_enable. The grid deactivates old entries before detaching them, which is what takes
// them off the mediator during a rebuild.
void FrontendWeaponsRow::on_disable() {
    if (myMediator) myMediator->Unregister(this);
}

void FrontendWeaponsRow::describe(eng::TypeBuilder<FrontendWeaponsRow>& b) {
    b.field("starUnlockPanel", &FrontendWeaponsRow::starUnlockPanel)
        .property("weaponName", [](const FrontendWeaponsRow& r) { return r.myWeaponName; })
        .property("itemIndex", [](const FrontendWeaponsRow& r) { return r.myItemIndex; });
}

// ---- Item list ------------------------------------------------------------------------------

using SingleItem = FrontendWeaponsItemPopulator::ResourceSrc::SingleItem;

// The key is stored and looked up on each call, so the text follows the localisation in force at
// that moment.
std::string SingleItem::GetDisplayName() const { return Localization::Localize(myLocalisationKey); }
// Bundle and ammo items are added without stats, so the stat getters answer 0 for them.
int SingleItem::GetDamageAmount() const { return myStats ? myStats->firePower : 0; }
// Share of the type's top fire power: 30 out of 120 gives 0.25. A zero or negative maximum gives 0
// rather than a division by it, and the casts keep integer division from rounding the share down
// to 0.
float SingleItem::GetDamageProportion() const {
    if (!myStats || myMaxFirepower <= 0) return 0;
    return float(myStats->firePower) / float(myMaxFirepower);
}
int SingleItem::GetCooldownAmount() const { return myStats ? myStats->cooldownSeconds : 0; }
int SingleItem::GetTargetCount() const { return myStats ? myStats->tagCount : 0; }

// Does not set the item index; the caller writes it to the last item straight after the call.
void FrontendWeaponsItemPopulator::ResourceSrc::AddWeaponElement(
    std::string weaponName, int weaponLevel, std::string localisationKey, std::string iconName,
    const catalogue::WeaponStats& stats, int maxFirepower, const catalogue::WeaponFrontendTransform& frontendTransform,
    bool hiddenInShop) {
    SingleItem& item = items.emplace_back();
    item.myLocalisationKey = std::move(localisationKey);
    item.myIconName = std::move(iconName);
    item.myResType = FrontendWeaponsRow::ResourceType::Weapon;
    item.myStats = stats;
    item.myMaxFirepower = maxFirepower;
    item.myWeaponName = std::move(weaponName);
    item.myWeaponLevel = weaponLevel;
    item.myFrontendTransform = frontendTransform;
    item.myHiddenInShop = hiddenInShop;
}

// Takes neither stats nor a level, so both keep the defaults of a fresh item. As with weapons, the
// caller supplies the index.
void FrontendWeaponsItemPopulator::ResourceSrc::AddBundleElement(std::string weaponName, std::string localisationKey,
                                                                 std::string iconName) {
    SingleItem& item = items.emplace_back();
    item.myLocalisationKey = std::move(localisationKey);
    item.myIconName = std::move(iconName);
    item.myResType = FrontendWeaponsRow::ResourceType::Bundle;
    item.myWeaponName = std::move(weaponName);
}

void FrontendWeaponsItemPopulator::ResourceSrc::AddAmmoElement(std::string weaponName, std::string localisationKey,
                                                               std::string iconName, int extraAmmo) {
    SingleItem& item = items.emplace_back();
    // The "Name" suffix is added here, whereas callers of the weapon and bundle versions pass a
    // key that already carries it. Pass the bare key, or the suffix is doubled.
    item.myLocalisationKey = std::move(localisationKey) + "Name";
    item.myIconName = std::move(iconName);
    item.myResType = FrontendWeaponsRow::ResourceType::Ammo;
    item.myExtraAmmo = extraAmmo;
    item.myWeaponName = std::move(weaponName);
}

// Leaves out hidden items, by the same test the grid uses to skip them, so the count can be
// smaller than the size of the list.
int FrontendWeaponsItemPopulator::ResourceSrc::GetItemCount() const {
    return int(std::count_if(items.begin(), items.end(), [](const SingleItem& i) { return !i.myHiddenInShop; }));
}

// ---- Grid -----------------------------------------------------------------------------------

bool FrontendWeaponsItemPopulator::IsGridPopulated() const {
    // A hidden grid dropped its items: it shows the type again only once it has rebuilt.
    return resourceSrc && myMediator && myMediator->activeItem.IsSet() &&
           myMediator->activeItem.weaponName == currentWeapon;
}

// Updates the entries in place, without a rebuild. The stats are redone as well because the ammo
// count and refill button depend on whether the item is owned.
void FrontendWeaponsItemPopulator::OnPriceStatusChange() {
    RegeneratePrices();
    RegenerateStats();
}

// Item names are the catalogue key's "Name" text, as the shipped texts spell them.
std::unique_ptr<FrontendWeaponsItemPopulator::ResourceSrc> FrontendWeaponsItemPopulator::GetResourceSource() const {
    CustomisationMgr* mgr = myMediator ? myMediator->GetCustomisationMgr() : nullptr;
    std::shared_ptr<catalogue::WeaponType> type;
    // A null result means there is nothing to show yet: the grid stays empty, and on_update tries
    // again next frame while a type is active.
    if (!mgr || !mgr->FindWeaponType(currentWeapon, type) || !type) return nullptr;
    auto src = std::make_unique<ResourceSrc>();
    // The base weapon's maximum is shared by all levels, so their damage proportions are on one
    // scale.
    const int maxFirepower = type->maxStats.firePower;
    src->AddWeaponElement(type->uniqueTag, 0, type->localisationKey + "Name", type->rowIconName, type->stats,
                          maxFirepower, type->frontendWeaponTransform, type->hiddenInShop);
    src->items.back().myItemIndex = 0;
    // Upgrades are numbered from 1, as the base weapon holds 0.
    int level = 1;
    for (const auto& upgrade : type->upgrades) {
        if (upgrade) {
            src->AddWeaponElement(type->uniqueTag, level, upgrade->localisationKey + "Name", upgrade->rowIconName,
                                  upgrade->stats, maxFirepower, upgrade->frontendWeaponTransform,
                                  upgrade->hiddenInShop);
            src->items.back().myItemIndex = level;
        }
        // Counted even for an empty slot, so later upgrades keep their numbers: with slots A,
        // empty, B, A gets 1, B gets 3 and a bundle gets 4.
        ++level;
    }
    // The bundle comes last and takes the index after the final upgrade slot.
    if (type->isBundleValid && type->bundle) {
        src->AddBundleElement(type->uniqueTag, type->bundle->localisationKey + "Name", type->bundle->rowIconName);
        src->items.back().myItemIndex = level;
    }
    return src;
}

// Expects currentWeapon and highlightedIndex to be set beforehand. Pass true when the weapon type
// has changed, so the models loaded for the previous entries are unloaded too.
void FrontendWeaponsItemPopulator::RegenerateTheGrid(bool reloadWeapon) {
    // Deactivated and detached first, so the mediator's entries, the layout and the centring no
    // longer see entries that go at frame end: the tutorial hook below looks for the new base entry.
    while (!object().children().empty()) {
        eng::Object* child = object().children().back();
        child->set_active(false);
        // Detaching is what shortens the child list. Destruction alone waits for the frame's end,
        // and the loop would never finish.
        child->set_parent(nullptr);
        world().destroy(child);
    }
    resourceSrc = GetResourceSource();
    if (!resourceSrc) return;

    eng::ui::DragPanel* drag = object().get_in_parent<eng::ui::DragPanel>();
    if (drag) drag->reset_position();
    CleanupLoadedWeapon(reloadWeapon);

    // Advances only for entries actually created. With items 0, 1 and 2 and item 1 hidden,
    // positions 0 and 1 are used, and the mediator turns each position into an item index.
    int position = 0;
    for (const SingleItem& item : resourceSrc->items) {
        if (item.myHiddenInShop || !itemRowPrefab) continue;
        const int itemIndex = myMediator ? myMediator->activeItem.ItemIndexAt(position) : item.myItemIndex;
        eng::Object* entry = eng::instantiate(world(), *itemRowPrefab, &object());
        if (!entry) continue;
        entry->set_local_scale(itemRowPrefab->root().scale);
        entry->set_name(std::string(kGridEntryPrefix) + std::to_string(position));

        FrontendWeaponsRow* row = entry->get_or_add<FrontendWeaponsRow>();
        row->Set(item.myWeaponName, item.myResType, item.myWeaponLevel, itemIndex);
        for (eng::ui::DragContents* contents : entry->get_all_in_children<eng::ui::DragContents>(true))
            contents->panel = eng::Ref<eng::ui::DragPanel>(drag);

        eng::Object* panel = entry->find_child("Panel_Weapon");
        // Records where the model belongs before asking for it, so the callback finds its record
        // even if it runs during the request. Without a "Panel_Weapon" child the model hangs on
        // the entry itself.
        if (item.myWeaponLevel >= 0 && myMediator) {
            loadedWeaponPositioners.push_back(
                {(panel ? panel : entry)->ref(), myMediator->activeItem.GetPrefabName(itemIndex),
                 item.myFrontendTransform.value_or(catalogue::WeaponFrontendTransform{})});
            // The callback holds a reference it can test rather than a bare this, since the grid
            // may be gone when the load ends.
            eng::Ref<FrontendWeaponsItemPopulator> self(this);
            myMediator->LoadInWeapon(itemIndex, [self](const std::string& name, bool succeeded) {
                if (FrontendWeaponsItemPopulator* grid = self.get()) grid->WeaponLoaded(name, succeeded);
            });
        }

        // The prefab's buttons know nothing of the item they sit on, so each is given the item
        // index here. A button absent from the prefab is skipped.
        if (eng::Object* equip = GridEntryChild(panel, "Button_Equip"))
            if (auto* button = equip->get<FrontendWeaponsEquipButton>()) button->itemIndex = itemIndex;
        if (eng::Object* customise = GridEntryChild(panel, "Button_Customise")) {
            if (auto* view = customise->get<FrontendWeaponsViewButton>()) view->itemIndex = itemIndex;
            if (auto* redirect = customise->get<FrontendArbitaryButtonRedirect>())
                redirect->redirectTarget = weaponViewerSwitch;
        }
        for (std::string_view name : {"Button_Purchase_Coin", "Button_Purchase_Gold"})
            if (eng::Object* purchase = GridEntryChild(panel, name))
                if (auto* button = purchase->get<FrontendWeaponsPurchaseButton>()) button->SetItemIndex(itemIndex);
        FrontendUtils::SetLabel(panel, "Label_TITLE", item.GetDisplayName());
        ++position;
    }

    // Prompt levels come from messages and the router: past the last entry means the last.
    const int visible = position;
    // With 3 entries a prompt of 5 becomes 2, and a negative index becomes 0. The inner max keeps
    // the upper bound at 0 for an empty grid, as std::clamp requires bounds in order.
    highlightedIndex = std::clamp(highlightedIndex, 0, std::max(0, visible - 1));
    // Converts the index to a fraction of the scroll range: entry 1 of 4 gives 1/3. A single entry
    // is left out, as it would divide by zero.
    if (drag && visible > 1) drag->relative_position_on_reset = {float(highlightedIndex) / float(visible - 1), 0};

    // Order matters: the layout places the new entries, the panel then resets to the fraction set
    // above, and centring picks the entry nearest to the result.
    if (myGrid) myGrid->reposition();
    if (drag) drag->reset_position();
    if (myCenterOnChild) myCenterOnChild->recenter_now();
    RegeneratePrices();
    RegenerateStats();
    // Raised last, so listeners find entries with their prices and stats already filled in.
    gridPopulated.invoke();
}

void FrontendWeaponsItemPopulator::RegeneratePrices() {
    if (!myMediator) return;
    int position = 0;
    for (eng::Object* entry : object().children()) {
        const FrontendWeaponsRow* row = entry->get<FrontendWeaponsRow>();
        // An entry without a row component falls back to its position in the grid.
        const int i = row ? row->GetItemIndex() : position;
        eng::Object* panel = entry->find_child("Panel_Weapon");
        eng::Object* coin = GridEntryChild(panel, "Button_Purchase_Coin");
        eng::Object* gold = GridEntryChild(panel, "Button_Purchase_Gold");
        eng::Object* orLabel = GridEntryChild(panel, "Label_OR");
        eng::Object* stars = row ? row->starUnlockPanel.get() : nullptr;

        int coinPrice = 0, goldPrice = 0, starPrice = 0;
        // Also fills the three prices, which the cases below pass on to the price buttons.
        const InteractionStatus status = myMediator->GetInteractionStatus(i, coinPrice, goldPrice, starPrice);
        switch (status) {
            case InteractionStatus::Locked:
            case InteractionStatus::Buyable:
                FrontendUtils::SetupUpPricePurchaseButtons(coin, coinPrice, gold, goldPrice, stars, starPrice, orLabel);
                // Only the first entry can start the star animation. The price is recorded
                // afterwards, giving the mediator something to compare with at the next refresh.
                if (position == 0 && myMediator->ShouldPlayStarAnimation(starPrice)) {
                    myMediator->PlayStarAnimation(0);
                    myMediator->SetLastAnimatedStars(starPrice);
                }
                break;
            case InteractionStatus::InsufficientStars:
                EnableGridEntryButton(coin, false);
                EnableGridEntryButton(gold, false);
                if (stars) stars->set_active(true);
                FrontendUtils::SetupUpPricePurchaseButtons(coin, coinPrice, gold, goldPrice, stars, starPrice, orLabel);
                break;
            default:
                // An item bought (a bundle buys levels still short of stars) shows no star price.
                if (stars) stars->set_active(false);
                if (coin) coin->set_active(false);
                if (gold) gold->set_active(false);
                if (orLabel) orLabel->set_active(false);
                break;
        }
        // Equip shows for an owned item not in use, and customise further down only for the
        // equipped one, so an entry never shows both.
        ShowGridEntryChild(panel, "Button_Equip", status == InteractionStatus::Equippable);

        // The status sprites sit under the entry itself, not under the weapon panel like the
        // buttons.
        if (eng::Object* priceArea = entry->find_child("PriceArea")) {
            ShowGridEntryChild(priceArea, "Sprite_EQUIPPED", status == InteractionStatus::Equipped);
            ShowGridEntryChild(priceArea, "Sprite_SOLDOUT", status == InteractionStatus::Soldout);
            ShowGridEntryChild(priceArea, "Sprite_LOCKED", status == InteractionStatus::Locked);
        }
        if (eng::Object* badge = GridEntryChild(panel, "DISCOUNTED")) {
            int coinDiscount = 0, goldDiscount = 0;
            const bool discounted = myMediator->IsDiscounted(i, coinDiscount, goldDiscount);
            badge->set_active(discounted);
            // The coin discount wins when both are set: coin 20 and gold 30 reads 20%, while coin
            // 0 and gold 30 reads 30%.
            if (discounted)
                FrontendUtils::SetLabel(badge, "Label",
                                        std::to_string(coinDiscount != 0 ? coinDiscount : goldDiscount) + "%\n OFF!");
        }
        if (eng::Object* customise = GridEntryChild(panel, "Button_Customise")) {
            customise->set_active(status == InteractionStatus::Equipped);
            FrontendUtils::SetLabel(customise, "Label", Localization::Localize("Customize"));
        }
        ++position;
    }
}

void FrontendWeaponsItemPopulator::RegenerateStats() {
    if (!myMediator || !myPlayer) return;
    CustomisationMgr* mgr = myMediator->GetCustomisationMgr();
    for (eng::Object* entry : object().children()) {
        const FrontendWeaponsRow* row = entry->get<FrontendWeaponsRow>();
        eng::Object* stats = entry->find_child("Panel_Weapon/Stats");
        if (!row || !stats) continue;
        const int i = row->GetItemIndex();
        const std::string& weapon = row->GetWeaponName();
        const bool isWeapon = row->GetResourceType() == FrontendWeaponsRow::ResourceType::Weapon;

        // Pairs a bar and its label with the player method that supplies the number, so a further
        // stat of the same shape needs only a new table row.
        struct StatBar {
            std::string_view bar, label;
            int (CustomisationPlayer::*read)(std::string_view, int);
        };
        static constexpr StatBar kBars[] = {
            {"2_DamageBar", "Label_DAMAGE_AMOUNT", &CustomisationPlayer::GetWeaponDamage},
            {"3_Cooldown", "Label_COOLDOWN_AMOUNT", &CustomisationPlayer::GetCooldownAmount},
            {"4_TargetBar", "Label_TARGET_COUNT", &CustomisationPlayer::GetTargetCount},
        };
        for (const StatBar& bar : kBars) {
            eng::Object* object = stats->find_child(bar.bar);
            if (!object) continue;
            // Bundle entries hide these bars.
            object->set_active(isWeapon);
            if (isWeapon)
                FrontendUtils::SetLabel(object, bar.label,
                                        std::to_string((myPlayer->*bar.read)(weapon, row->GetWeaponLevel())));
        }

        eng::Object* ammoBar = stats->find_child("4_AmmoClipBar");
        if (!ammoBar) continue;
        int coinPrice = 0, goldPrice = 0, starPrice = 0;
        const InteractionStatus status = myMediator->GetInteractionStatus(i, coinPrice, goldPrice, starPrice);
        const bool owned = status == InteractionStatus::Equipped || status == InteractionStatus::Equippable;
        // An owned weapon shows the uses it has left; one not yet owned shows the ammunition it
        // would start with.
        int count = owned ? myPlayer->GetWeaponUses(weapon, i) : myPlayer->GetInitialAmmo(weapon, i);
        const int max = myMediator->activeItem.GetWeaponMaxAmmo(weapon, i);
        if (!isWeapon) continue;

        // Unlimited ammunition counts as full; a level with no ammunition record sells none.
        const bool unlimited = count < 0;
        // A count of -1 with a maximum of 10 is displayed as 10 out of 10. The flag is taken first
        // because this line overwrites the negative value that marks it.
        if (unlimited) count = max;
        std::shared_ptr<catalogue::AmmoItem> ammo;
        const bool hasAmmoRecord = mgr && mgr->FindAmmoType(weapon, myMediator->activeItem.AmmoLevel(i), ammo) && ammo;
        eng::Object* refill = ammoBar->find_child("Button_Purchase_AMMO");
        if (refill) {
            // An owned weapon with 3 of 10 rounds and an ammo record offers a refill; at 10 of 10
            // it does not. The record check also guards the price read below, which dereferences
            // it.
            const bool sells = owned && !unlimited && hasAmmoRecord && count < max;
            if (sells) {
                const int price = myMediator->GetAmmoRefillPrice(ammo->coinPrice);
                const bool payWithCoins = price > 0;
                std::string text = Localization::Localize("Buy");
                text += '\n';
                text += payWithCoins ? FrontendUtils::CashPrefix : FrontendUtils::GoldPrefix;
                text += FrontendUtils::FormatAmount(payWithCoins ? price : 0);
                text += "[-]";
                FrontendUtils::SetLabel(refill, "Label_PurchaseAmmo", std::move(text));
                if (auto* button = refill->get<FrontendAmmoPurchaseButton>()) {
                    button->SetInfo(payWithCoins, i, false);
                    button->mediator = eng::Ref<FrontendWeaponsMediator>(myMediator);
                }
            }
            // The refill button and the plain ammo label take turns: exactly one is switched on.
            refill->set_active(sells);
            ShowGridEntryChild(ammoBar, "Label_AMMO", !sells);
        }
        FrontendUtils::SetLabel(ammoBar, "Label_AMOUNT", FrontendUtils::FormatAmmoCount(count, max));
    }
}

void FrontendWeaponsItemPopulator::CleanupLoadedWeapon(bool reloadWeapon) {
    // Models are unloaded only when the type changes, so a rebuild of the same type, for instance
    // after a prompt, keeps them loaded. The placement records go in both cases, because their
    // entries have been replaced.
    if (reloadWeapon)
        if (CustomWeaponManager* manager = CustomWeaponManager::Instance())
            for (const FrontendLoadedWeaponPositioner& p : loadedWeaponPositioners)
                manager->UnloadAllElementFor(p.weaponName);
    loadedWeaponPositioners.clear();
}

void FrontendWeaponsItemPopulator::WeaponLoaded(std::string weaponName, bool /*succeded*/) {
    auto found = std::find_if(loadedWeaponPositioners.begin(), loadedWeaponPositioners.end(),
                              [&](const FrontendLoadedWeaponPositioner& p) { return p.weaponName == weaponName; });
    // No record under this name means the grid has since moved to another type, so the late result
    // is dropped.
    if (found == loadedWeaponPositioners.end()) return;
    // The entry may have gone with a rebuild since the model was asked for.
    eng::Object* parent = found->weaponRow.get();
    if (!parent) return;
    eng::Object* model = world().create_object(weaponName);
    // Parented before the scale, offset and rotation are set, so those values are relative to the
    // entry.
    model->set_parent(parent, false);
    const catalogue::WeaponFrontendTransform& placement = found->weaponTransform;
    model->set_local_scale({placement.MenuScale, placement.MenuScale, placement.MenuScale});
    model->set_local_position(placement.MenuOffset);
    model->set_local_rotation(eng::Quat::angle_axis(90, {0, 1, 0}));
    if (CustomWeaponManager* manager = CustomWeaponManager::Instance()) manager->ApplyChangesTo(model, weaponName);
    model->set_active(true);
}

eng::ui::Tween* FrontendWeaponsItemPopulator::GetStarUnlockForCentredElement(int index) const {
    const auto& children = object().children();
    // The index is a position among the grid's children, not an item index. The negative test
    // comes first because the cast to size_t would turn -1 into a huge number.
    if (index < 0 || size_t(index) >= children.size()) return nullptr;
    const FrontendWeaponsRow* row = children[size_t(index)]->get<FrontendWeaponsRow>();
    eng::Object* panel = row ? row->starUnlockPanel.get() : nullptr;
    return panel ? panel->get<eng::ui::Tween>() : nullptr;
}

void FrontendWeaponsItemPopulator::on_start() {
    myMediator = FrontendWeaponsMediator::GetFromCustomisationCentral();
    if (myMediator) {
        myMediator->Register(this);
        myPlayer = myMediator->GetPlayer();
    }
    // Covers both a missing mediator and one that has no player yet, since the stat pass does
    // nothing without a player.
    if (!myPlayer) myPlayer = CustomisationPlayer::GetPersistentInstance();
    myGrid = object().get<eng::ui::Grid>();
    myCenterOnChild = object().get<eng::ui::CentreOnChild>();
    // Lets the equipped weapon's type open at its equipped level once, instead of at the first
    // entry.
    isInitialRegenerate = true;
}

void FrontendWeaponsItemPopulator::on_enable() {
    // Has no effect until on_start has set the mediator.
    if (myMediator) myMediator->DestroyPedastalObject();
}

// Dropping the list makes IsGridPopulated answer false and forces a rebuild on the next update,
// even if the same type is shown again.
void FrontendWeaponsItemPopulator::on_disable() { resourceSrc.reset(); }

void FrontendWeaponsItemPopulator::on_update() {
    if (!myMediator) return;
    const std::string& shown = myMediator->activeItem.weaponName;
    // Rebuilds for a new type, a list that was dropped or could not be built, or a pending prompt,
    // where -1 stands for no prompt.
    if (!shown.empty() && (shown != currentWeapon || !resourceSrc || myMediator->promptedItemLevel != -1)) {
        // Compared before currentWeapon is overwritten on the next line; afterwards the two would
        // always match.
        const bool reloadWeapon = currentWeapon != shown;
        currentWeapon = shown;
        if (myMediator->promptedItemLevel != -1) {
            highlightedIndex = myMediator->promptedItemLevel;
            // Consumes the prompt. Left set, it would trigger a rebuild every frame.
            myMediator->promptedItemLevel = -1;
            isInitialRegenerate = false;
        } else if (isInitialRegenerate && myPlayer && shown == myPlayer->GetEquippedWeaponTag()) {
            // Shifts a level counted from 1 to an index counted from 0, so level 3 highlights
            // entry 2. A level of 0 gives -1, which the rebuild clamps to 0.
            highlightedIndex = myPlayer->GetEquippedWeaponConfigLevel() - 1;
            isInitialRegenerate = false;
        } else {
            // The initial flag stays set here, so browsing another type first does not use up the
            // one-time jump to the equipped level.
            highlightedIndex = 0;
        }
        RegenerateTheGrid(reloadWeapon);
    }
    // Entries left from a page that has closed (no type shown) select nothing.
    if (!resourceSrc || shown.empty()) return;
    // Runs each frame, so the selection follows the scrolling. It passes the item index, which can
    // differ from the entry's position when items are hidden.
    if (const FrontendWeaponsRow* centred = FrontendUtils::GetCenteredElementTag<FrontendWeaponsRow>(&object()))
        myMediator->UpdateCenterSelectionItem(centred->GetItemIndex());
}

void FrontendWeaponsItemPopulator::describe(eng::TypeBuilder<FrontendWeaponsItemPopulator>& b) {
    b.field("itemRowPrefab", &FrontendWeaponsItemPopulator::itemRowPrefab)
        .field("weaponViewerSwitch", &FrontendWeaponsItemPopulator::weaponViewerSwitch)
        .property("currentWeapon", [](const FrontendWeaponsItemPopulator& p) { return p.currentWeapon; })
        .property("isGridPopulated", &FrontendWeaponsItemPopulator::IsGridPopulated)
        .method("OnPriceStatusChange", &FrontendWeaponsItemPopulator::OnPriceStatusChange);
}

}  // namespace qs
