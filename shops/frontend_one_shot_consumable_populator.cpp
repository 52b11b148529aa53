/*
 * Fills numbered perk slots and redraws their prices and held marks on demand. on_start fetches
 * the map economy and the profile, then PopulateOneShotConsumables sets icons, texts and buttons
 * and finishes with RegeneratePrices, which can also be called alone later. Both methods count
 * from 1 to MaxPerks and turn each number into a perk through FindOneShotPerk. The same number
 * names the slot object and is given to the slot's purchase buttons, so the numbering must stay
 * the same in all of them.
 */
#include "shops/frontend_one_shot_consumable_populator.hpp"

#include "catalogue/customisation_map_data.hpp"
#include "catalogue/texts.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_utils.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_one_shot_purchase_button.hpp"

namespace qs {

namespace {
// The first object of that name below the parent, at any depth, inactive ones too.
eng::Object* FindOneShotSlotPart(eng::Object* parent, std::string_view name) {
    if (!parent) return nullptr;
    // Direct children are tested before any deeper level, so a direct child wins over a namesake
    // nested inside an earlier sibling.
    for (eng::Object* c : parent->children())
        if (c->name() == name) return c;
    for (eng::Object* c : parent->children())
        if (eng::Object* found = FindOneShotSlotPart(c, name)) return found;
    return nullptr;
}

void SetOneShotSlotLabel(eng::Object* object, const std::string& text) {
    if (!object) return;
    if (eng::ui::Label* label = object->get<eng::ui::Label>()) label->set_text(text);
}
}  // namespace

bool FrontendOneShotConsumablePopulator::FindOneShotPerk(const CustomisationMapData* map, int n,
                                                         const catalogue::ConsumableGroup*& group,
                                                         const catalogue::ConsumableType*& perk) {
    group = nullptr;
    perk = nullptr;
    if (!map || n < 1) return false;
    // What is left of the index is carried from group to group. With groups of 2 and 3 perks, n =
    // 4 starts at 3, drops to 1 after the first group and picks the second perk of the second. n =
    // 6 runs past both and gives false.
    int left = n - 1;
    for (const auto& g : map->GetAllOneShotPerks()) {
        if (!g) continue;
        if (left < int(g->consumables.size())) {
            group = g.get();
            perk = g->consumables[size_t(left)].get();
            // A null group uses up no number, but a null perk does and gives false with group
            // already set. Callers must go by the result, not by group.
            return perk != nullptr;
        }
        left -= int(g->consumables.size());
    }
    return false;
}

void FrontendOneShotConsumablePopulator::on_start() {
    // Either may be missing: without a map no slot is filled, and without a profile the player
    // counts as having no weapon.
    cMgr = eng::Ref<CustomisationMapData>(CustomisationMapData::GetPersistentInstance());
    cPlayer = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    PopulateOneShotConsumables();
}

eng::Object* FrontendOneShotConsumablePopulator::Slot(int n) const {
    return object().find_child("Panel_PERK_" + std::to_string(n));
}

void FrontendOneShotConsumablePopulator::PopulateOneShotConsumables() {
    CustomisationPlayer* profile = cPlayer.get();
    const bool hasWeapon = profile && profile->HasEquippedWeapon();
    for (int n = 1; n <= MaxPerks; ++n) {
        const catalogue::ConsumableGroup* group = nullptr;
        const catalogue::ConsumableType* perk = nullptr;
        // The first number without a perk ends the loop, while a missing slot object only skips
        // that one perk.
        if (!FindOneShotPerk(cMgr.get(), n, group, perk)) break;
        eng::Object* slot = Slot(n);
        if (!slot) continue;
        if (eng::Object* icon = slot->find_child("Icon"))
            if (eng::ui::Sprite* sprite = icon->get<eng::ui::Sprite>()) {
                sprite->set_atlas(iconAtlas.get());
                sprite->set_sprite_name(perk->hudIconName);
            }
        SetOneShotSlotLabel(slot->find_child("Label_TITLE"), perk->name());
        SetOneShotSlotLabel(slot->find_child("Label_INFO"), perk->description());
        const bool isAmmo = group->effect == catalogue::ConsumedEffect::Ammo;
        // These two effects depend on the equipped weapon, so without one their buttons are
        // disabled below.
        const bool needsWeapon = isAmmo || group->effect == catalogue::ConsumedEffect::Modifier_Target_Count;
        for (FrontendOneShotPurchaseButton* button : slot->get_all_in_children<FrontendOneShotPurchaseButton>(true)) {
            button->SetInfo(perk->coinPrice != -1 || isAmmo, n);
            if (needsWeapon && !hasWeapon)
                if (eng::ui::Button* ui = button->object().get<eng::ui::Button>()) ui->set_is_enabled(false);
            button->RegisterPopulator(this);
        }
    }
    // Prices and marks are drawn in one place, so the first fill and later refreshes follow the
    // same rules.
    RegeneratePrices();
}

void FrontendOneShotConsumablePopulator::ShowHeld(eng::Object* slot, const std::string& textKey) const {
    // The slot must not be null, but each of its parts may be missing. The same swap serves perks
    // the player holds and perks that are not available now; only the text differs.
    eng::Object* equipped = slot->find_child("Button_Equipped");
    if (equipped) SetOneShotSlotLabel(equipped->find_child("Label_EQUIPPED"), catalogue::LocalisedText(textKey));
    if (eng::Object* equip = slot->find_child("Button_Equip")) equip->set_active(false);
    if (equipped) equipped->set_active(true);
    if (eng::Object* surround = slot->find_child("SlicedSprite_SURROUND")) surround->set_active(false);
}

void FrontendOneShotConsumablePopulator::RegeneratePrices() {
    CustomisationPlayer* profile = cPlayer.get();
    const CustomisationMapData* map = cMgr.get();
    for (int n = 1; n <= MaxPerks; ++n) {
        const catalogue::ConsumableGroup* group = nullptr;
        const catalogue::ConsumableType* perk = nullptr;
        if (!FindOneShotPerk(map, n, group, perk)) break;
        eng::Object* slot = Slot(n);
        if (!slot) continue;
        const bool isAmmo = group->effect == catalogue::ConsumedEffect::Ammo;
        std::string price;
        // The order matters: a found perk is free whatever its price, and a coinPrice of -1 means
        // that the gold price is shown.
        if (profile && profile->HasFoundUpgrade(perk)) {
            price = catalogue::LocalisedText("Free");
        } else if (perk->coinPrice == -1) {
            price = std::string(FrontendUtils::GoldPrefix) + FrontendUtils::FormatAmount(perk->goldPrice) + "[-]";
        } else {
            // Ammunition costs what the map asks for the equipped weapon's tag and level; other
            // perks use their own coinPrice. The map cannot be null here, since FindOneShotPerk
            // would have ended the loop.
            const int coins =
                !isAmmo   ? perk->coinPrice
                : profile ? map->GetSingleAmmoCost(profile->GetEquippedWeaponTag(), profile->GetEquippedWeaponLevel())
                          : -1;
            price = std::string(FrontendUtils::CashPrefix) + FrontendUtils::FormatAmount(coins) + "[-]";
        }
        // The price label may lie at any depth inside the button. If the button is missing, null
        // passes through both helpers without effect.
        SetOneShotSlotLabel(FindOneShotSlotPart(slot->find_child("Button_Equip"), "Label_PRICE"), price);
        // Hidden first, so a mark from an earlier run disappears once its reason is gone; the
        // tests below show it again where it applies.
        if (eng::Object* equipped = slot->find_child("Button_Equipped")) equipped->set_active(false);
        if (!profile) continue;
        const bool hasWeapon = profile->HasEquippedWeapon();
        // The first match decides. For ammunition with a weapon equipped and a maxClip of 30,
        // holding 30 marks the slot as equipped, while 29 leaves it unmarked unless the temporary
        // upgrade is held.
        if (profile->HasTemporaryUpgrade(group->effect, perk)) {
            ShowHeld(slot, "Equipped");
        } else if (isAmmo && profile->GetEquippedWeaponStats().maxClip == profile->GetEquippedWeaponAmmo()) {
            ShowHeld(slot, hasWeapon ? "Equipped" : "NotAvailable");
        } else if (group->effect == catalogue::ConsumedEffect::Modifier_Target_Count && !hasWeapon) {
            ShowHeld(slot, "NotAvailable");
        }
    }
}

void FrontendOneShotConsumablePopulator::describe(eng::TypeBuilder<FrontendOneShotConsumablePopulator>& b) {
    // cMgr and cPlayer are not registered, as on_start sets them from the persistent instances.
    b.field("MaxPerks", &FrontendOneShotConsumablePopulator::MaxPerks)
        .field("iconAtlas", &FrontendOneShotConsumablePopulator::iconAtlas)
        .method("PopulateOneShotConsumables", &FrontendOneShotConsumablePopulator::PopulateOneShotConsumables)
        .method("RegeneratePrices", &FrontendOneShotConsumablePopulator::RegeneratePrices);
}

}  // namespace qs
