// Gear, tattoos and character dressing; the player's set-up at level start.
#include "assets/custom_character_assembler.hpp"
#include "assets/custom_object_manager.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "combat/player_state.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "profile/character_names.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

template <class Owned>
const std::string* tag_at(const std::vector<std::shared_ptr<Owned>>& list, int index) {
    if (index < 0 || index >= int(list.size()) || !list[size_t(index)]) return nullptr;
    return &list[size_t(index)]->uniqueTag;
}

}  // namespace

std::string CustomisationPlayer::GetCategory(std::string_view objName) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t cut = objName.find('_', start);
        pieces.push_back(objName.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    if (pieces.size() == 2) return std::string(pieces[0]);
    if (pieces.size() == 3) return std::string(pieces[1]);
    return {};
}

// ---------------------------------------------------------------------------------------------
// Owning and wearing

bool CustomisationPlayer::EquipGear(std::string_view uniqueTag, GearType gearType, std::string_view bodySlot) {
    auto owns = [&](const auto& list) {
        for (const auto& item : list)
            if (item && item->uniqueTag == uniqueTag) return true;
        return false;
    };
    switch (gearType) {
        case GearType::Clothing:
            if (!owns(ownedClothing())) return false;
            SetItemEquipped(equippedClothing(), uniqueTag, bodySlot);
            break;
        case GearType::Accessories:
            if (!owns(ownedAccessories())) return false;
            SetItemEquipped(equippedAccessories(), uniqueTag, bodySlot);
            break;
        case GearType::Tattoos:
            if (!owns(ownedTattoos())) return false;
            SetItemEquipped(equippedTattoos(), uniqueTag, bodySlot);
            SanityCheckAmmo();
            break;
        default: return false;
    }
    // What is worn is saved state: a quit must not lose the choice.
    isSaveDirty = true;
    return true;
}

bool CustomisationPlayer::AcceptBoughtGear(std::string_view uniqueTag, GearType gearType, std::string_view bodySlot,
                                           int durability, int shieldProtection) {
    CharacterDataEquipmentSet& set = GetCurrentModeEquipmentSet();
    switch (gearType) {
        case GearType::Clothing:
            if (!AcceptBoughtThing(set.ownedClothing, uniqueTag, durability, shieldProtection)) return false;
            SetItemEquipped(set.equippedClothing, uniqueTag, bodySlot);
            return true;
        case GearType::Accessories:
            if (!AcceptBoughtThing(set.ownedAccessories, uniqueTag, durability, shieldProtection)) return false;
            SetItemEquipped(set.equippedAccessories, uniqueTag, bodySlot);
            return true;
        case GearType::Tattoos: break;  // tattoos come with slots: AcceptBoughtTattoo
    }
    return false;
}

void CustomisationPlayer::EquipDefaultGearItem(GearType gearType) {
    const CustomisationMgr* catalogue = Catalogue();
    if (!catalogue) return;
    std::shared_ptr<catalogue::GearItem> item;
    if (!catalogue->FindGearItem(gearType, catalogue->GetDefaultGearItemName(gearType), item) || !item) return;
    if (gearType == GearType::Tattoos)
        AcceptBoughtTattoo(item->partTag, item->uniqueTag, item->maxSlots, item->defaultPerks);
    else
        AcceptBoughtGear(item->uniqueTag, gearType, item->partTag, item->durability, item->shieldProtection);
}

bool CustomisationPlayer::IsGearOwned(std::string_view uniqueTag, GearType gearType) {
    switch (gearType) {
        case GearType::Clothing: return IsThingOwned(ownedClothing(), uniqueTag);
        case GearType::Accessories: return IsThingOwned(ownedAccessories(), uniqueTag);
        case GearType::Tattoos: return IsThingOwned(ownedTattoos(), uniqueTag);
    }
    return false;
}

bool CustomisationPlayer::IsGearEquipped(std::string_view uniqueTag, GearType gearType) {
    const std::vector<std::shared_ptr<EquippedThing>>* worn = nullptr;
    switch (gearType) {
        case GearType::Clothing: worn = &equippedClothing(); break;
        case GearType::Accessories: worn = &equippedAccessories(); break;
        case GearType::Tattoos: worn = &equippedTattoos(); break;
    }
    if (!worn) return false;
    for (const auto& thing : *worn)
        if (thing && thing->uniqueTag == uniqueTag) return true;
    return false;
}

std::vector<std::string> CustomisationPlayer::GetEquippedGearTags(GearType gearType) {
    std::vector<std::string> tags;
    const std::vector<std::shared_ptr<EquippedThing>>* worn = nullptr;
    switch (gearType) {
        case GearType::Clothing: worn = &equippedClothing(); break;
        case GearType::Accessories: worn = &equippedAccessories(); break;
        case GearType::Tattoos: worn = &equippedTattoos(); break;
    }
    if (worn)
        for (const auto& thing : *worn)
            if (thing) tags.push_back(thing->uniqueTag);
    return tags;
}

std::vector<std::string> CustomisationPlayer::GetEquippedGearTags() {
    std::vector<std::string> tags = GetEquippedGearTags(GearType::Accessories);
    for (std::string& t : GetEquippedGearTags(GearType::Clothing)) tags.push_back(std::move(t));
    for (std::string& t : GetEquippedGearTags(GearType::Tattoos)) tags.push_back(std::move(t));
    return tags;
}

std::shared_ptr<profile::OwnedTattooItem> CustomisationPlayer::GetEquippedTattoo() {
    for (const auto& worn : equippedTattoos()) {
        if (!worn || worn->uniqueTag.empty()) continue;
        for (const auto& owned : ownedTattoos())
            if (owned && owned->uniqueTag == worn->uniqueTag) return owned;
        return nullptr;
    }
    return nullptr;
}

int CustomisationPlayer::GetRemainingSlotsOnTattoo(std::string_view tattooID) {
    std::shared_ptr<OwnedTattooItem> tattoo;
    for (const auto& t : ownedTattoos())
        if (t && t->uniqueTag == tattooID) tattoo = t;  // the last one
    return tattoo ? tattoo->Slots() - tattoo->GetSlotsFilled() : 0;
}

int CustomisationPlayer::GetRemainingSlotsOnEquippedTattoo() {
    std::shared_ptr<OwnedTattooItem> tattoo = GetEquippedTattoo();
    return tattoo ? tattoo->Slots() - tattoo->GetSlotsFilled() : 0;
}

std::shared_ptr<profile::TimeBasedUpgrade> CustomisationPlayer::GetUpgradeOnEquippedTattooAtIndex(int index) {
    std::shared_ptr<OwnedTattooItem> tattoo = GetEquippedTattoo();
    return tattoo ? tattoo->GetUpgradeAtIndex(index) : nullptr;
}

std::string CustomisationPlayer::GetWornClothes(int index) {
    const std::string* tag = tag_at(equippedClothing(), index);
    return tag ? *tag : std::string();
}
std::string CustomisationPlayer::GetWornAccessory(int index) {
    const std::string* tag = tag_at(equippedAccessories(), index);
    return tag ? *tag : std::string();
}
std::string CustomisationPlayer::GetActiveTattoo(int index) {
    const std::string* tag = tag_at(equippedTattoos(), index);
    return tag ? *tag : std::string();
}

// ---------------------------------------------------------------------------------------------
// Vests

namespace {
// The worn vest record with the most charges (the first to reach it); records at 0 never count.
const profile::OwnedGearItem* strongest_worn_vest(const std::vector<std::shared_ptr<profile::EquippedThing>>& worn,
                                                  const std::vector<std::shared_ptr<profile::OwnedGearItem>>& owned) {
    const profile::OwnedGearItem* best = nullptr;
    for (const auto& w : worn) {
        if (!w) continue;
        for (const auto& o : owned)
            if (o && o->uniqueTag == w->uniqueTag && o->charges > (best ? best->charges : 0)) best = o.get();
    }
    return best;
}
}  // namespace

int CustomisationPlayer::GetEquippedVestDurability() {
    const OwnedGearItem* vest = strongest_worn_vest(equippedClothing(), ownedClothing());
    return vest ? vest->charges : 0;
}

int CustomisationPlayer::GetEquippedVestHealthCap() {
    const OwnedGearItem* vest = strongest_worn_vest(equippedClothing(), ownedClothing());
    return vest ? vest->shieldProtection : 0;
}

int CustomisationPlayer::GetSpecificVestDurability(std::string_view vestTag) {
    for (const auto& o : ownedClothing())
        if (o && o->uniqueTag == vestTag) return o->charges;
    return -1;
}

void CustomisationPlayer::UpdateDurability(std::string_view clothesTag, int newDurability) {
    bool changed = false;
    for (const auto& o : ownedClothing()) {
        if (o && o->uniqueTag == clothesTag) {
            o->charges = newDurability;
            changed = true;
        }
    }
    if (changed) isSaveDirty = true;
}

bool CustomisationPlayer::IsArmourOwned() {
    const CustomisationMgr* catalogue = Catalogue();
    if (!catalogue) return false;
    for (const auto& o : ownedClothing()) {
        if (!o) continue;
        std::shared_ptr<catalogue::GearItem> item;
        if (catalogue->FindGearItem(GearType::Clothing, o->uniqueTag, item) && item && item->defence > 1.00001f)
            return true;
    }
    return false;
}

void CustomisationPlayer::RegisterVestUse() {
    std::vector<std::string> wornOut;
    for (const auto& worn : equippedClothing()) {
        if (!worn) continue;
        OwnedGearItem* record = nullptr;
        for (const auto& o : ownedClothing()) {
            if (o && o->uniqueTag == worn->uniqueTag) {
                record = o.get();
                break;
            }
        }
        if (!record || record->charges <= 0) continue;
        --record->charges;
        // Every lost charge is saved state, not only the last one.
        isSaveDirty = true;
        if (record->charges == 0) {
            wornOut.push_back(worn->uniqueTag);
            SubscribeRefresh(true);
        }
    }
    for (const std::string& tag : wornOut) {
        std::erase_if(ownedClothing(), [&](const auto& o) { return o && o->uniqueTag == tag; });
        std::erase_if(equippedClothing(), [&](const auto& w) { return w && w->uniqueTag == tag; });
    }
}

void CustomisationPlayer::SubscribeRefresh(bool on) {
    LevelManager* manager = LevelManager::InstanceIfExists();
    if (!manager) return;
    const eng::Event<>::Handler h = eng::Event<>::Handler::bind(this, &CustomisationPlayer::RefreshCharacterGear);
    // One subscription per worn-out vest, as many removals as the refresh takes out.
    if (on) {
        manager->LevelCleared.add(h);
        manager->LevelRestarting.add(h);
        manager->LevelQuit.add(h);
        manager->LevelFail.add(h);
    } else {
        manager->LevelCleared.remove(h);
        manager->LevelRestarting.remove(h);
        manager->LevelQuit.remove(h);
        manager->LevelFail.remove(h);
    }
}

void CustomisationPlayer::RefreshCharacterGear() {
    isCharacterModelDirty = true;
    SubscribeRefresh(false);
}

void CustomisationPlayer::RegenerateGear() {
    if (!isCharacterModelDirty) return;
    UnloadCharacter();
    AssembleCharacter();
    isCharacterModelDirty = false;
}

// ---------------------------------------------------------------------------------------------
// Player set-up

void CustomisationPlayer::FillPlayerInitializationData(PlayerInitializationData& data) {
    const DefaultPlayerConfiguration* config =
        characterNames ? characterNames->GetDefaultPlayerConfiguration() : nullptr;
    if (config) {
        FillPlayerInitializationData(data, *config);
    } else {
        data.EquippedWeaponTag = equippedWeapon().weaponTag;
        data.EquippedWeaponName = GetEquippedInGameWeaponName();
        data.EquippedWeaponCount = GetEquippedInGameWeaponCount();
        data.EquippedWeaponLevel = equippedWeapon().level;
        data.ExtraTimeModifier = GetExtraTimeModifier();
        data.VestShieldDurability = GetEquippedVestDurability();
        data.VestShieldHealth = GetEquippedVestHealthCap();
        data.DamageMultiplier = GetStatsMultiplier(MultiplierToWhat::AttackPower) * dojoSkills->GetAttackMultiplier();
        data.DamageTakenMultiplier = GetStatsMultiplier(MultiplierToWhat::Defence) * dojoSkills->GetDefenseMultiplier();
    }
    data.PunchPowerMultiplier = GetPunchPowerMultiplier();
    data.KickPowerMultiplier = GetKickPowerMultiplier();
}

void CustomisationPlayer::FillPlayerInitializationData(PlayerInitializationData& data,
                                                       const DefaultPlayerConfiguration& defConfig) {
    data.EquippedWeaponTag = equippedWeapon().weaponTag;
    data.EquippedWeaponName = GetEquippedInGameWeaponName();
    data.EquippedWeaponCount = GetEquippedInGameWeaponCount();
    data.EquippedWeaponLevel = equippedWeapon().level;
    data.DamageMultiplier = GetStatsMultiplier(MultiplierToWhat::AttackPower) * defConfig.DamageMultiplier;
    data.DamageTakenMultiplier = GetStatsMultiplier(MultiplierToWhat::Defence) * defConfig.DamageTakenMultiplier;
    data.PunchPowerMultiplier = defConfig.PunchPowerMultiplier;
    data.KickPowerMultiplier = defConfig.KickPowerMultiplier;
    data.VestShieldHealth = defConfig.VestShieldHealth;
    data.VestShieldDurability = defConfig.VestShieldDurability;
}

void CustomisationPlayer::DoSpecificPlayerSetup() {
    if (!characterNames || !characterNames->GetDefaultPlayerConfiguration()) return;
    const std::string tag = equippedWeapon().weaponTag;
    ApplyBoughtAmmo(tag, equippedWeapon().level, 10, GetEquippedWeaponStats().maxClip);
}

void CustomisationPlayer::RegisterEndlessPlay() {
    if (endlessSaveData) endlessSaveData->RegisterEndlessPlay();
}

// ---------------------------------------------------------------------------------------------
// Game mode and character models

void CustomisationPlayer::BuildCurrentEquipmentSet() {
    const DefaultPlayerConfiguration* found =
        characterNames ? characterNames->GetDefaultPlayerConfiguration() : nullptr;
    if (!found) return;
    const DefaultPlayerConfiguration config = *found;
    GetCurrentModeEquipmentSet().isAuthoritative = false;
    equipmentSetContainer->ResetCurrentModeEquipmentSet();
    const CustomisationMgr* catalogue = Catalogue();

    if (ownedTattoos().empty() || ownedClothing().empty()) {
        std::shared_ptr<catalogue::GearItem> vest;
        if (catalogue && catalogue->FindGearItem(GearType::Clothing, config.Vest, vest) && vest)
            AcceptBoughtGear(config.Vest, GearType::Clothing, vest->partTag, vest->durability, vest->shieldProtection);
        else
            EquipDefaultGearItem(GearType::Clothing);
        // The configuration's tattoo and accessory are not used: the catalogue's defaults are.
        EquipDefaultGearItem(GearType::Accessories);
        EquipDefaultGearItem(GearType::Tattoos);
    }

    std::string pattern = config.WeaponPattern;
    std::shared_ptr<catalogue::WeaponType> weapon;
    if (pattern.empty() && catalogue && catalogue->FindWeaponType(config.WeaponTag, weapon) && weapon) {
        const catalogue::List<catalogue::WeaponPattern>* patterns = nullptr;
        if (config.WeaponLevel == 1) {
            patterns = &weapon->patterns;
        } else {
            const int position = config.WeaponLevel - 2;
            if (position >= 0 && position < int(weapon->upgrades.size()) && weapon->upgrades[size_t(position)])
                patterns = &weapon->upgrades[size_t(position)]->patterns;
        }
        if (patterns && !patterns->empty() && patterns->front()) pattern = patterns->front()->uniqueTag;
    }
    AcceptWeaponLevel(config.WeaponTag, config.WeaponLevel - 1, pattern, false);
    for (const std::string& attachment : config.WeaponAttachments)
        AcceptWeaponAttachment(config.WeaponTag, config.WeaponLevel - 1, attachment);
    ConfigureInGameWeapon();
}

void CustomisationPlayer::TriggerModeSwitch() {
    if (!oneTimeInit) {
        Init();
        BuildCharacterManagers();
        oneTimeInit = true;
    }
    BuildCurrentEquipmentSet();
    AssembleCharacter();
    LoadSavedCustomCharacter();
}

std::string CustomisationPlayer::GetFrontendCharacterName() const {
    return characterNames ? characterNames->GetFrontendCharacterName() : std::string();
}

std::string CustomisationPlayer::GetInGameCharacterName() const {
    return characterNames ? characterNames->GetInGameCharacterName() : std::string();
}

void CustomisationPlayer::AssembleCharacter() {
    CustomCharacterManager* characters = CustomCharacterManager::Instance();
    if (!characters || !CustomWeaponManager::Instance()) return;
    const std::string category = GetCategory(DefaultVestMeshName);
    characters->ConfigureElementFor(GetFrontendCharacterName(), category, DefaultVestMeshName);
    characters->ConfigureElementFor(GetInGameCharacterName(), category, DefaultVestMeshName);
}

void CustomisationPlayer::UnloadCharacter() {
    UnloadCharacterEquippedGears(GetFrontendCharacterName());
    UnloadCharacterEquippedGears(GetInGameCharacterName());
}

void CustomisationPlayer::UnloadCharacterEquippedGears(std::string_view character) {
    if (CustomCharacterManager* manager = CustomCharacterManager::Instance()) manager->UnloadAllElementFor(character);
}

void CustomisationPlayer::UnloadCharacterEquippedGears(std::string_view character, std::string_view forCategory) {
    if (CustomCharacterManager* manager = CustomCharacterManager::Instance())
        manager->UnloadAllElementForCategory(character, forCategory);
}

void CustomisationPlayer::ConfigCharacterDatabase(std::string_view character, std::string_view gearTag,
                                                  GearType gearType) {
    if (!customisationMgr)
        customisationMgr = eng::Ref<CustomisationMgr>(CustomisationMgr::GetFromCustomisationCentral());
    CustomisationMgr* catalogue = customisationMgr.get();
    CustomCharacterManager* manager = CustomCharacterManager::Instance();
    if (!catalogue || !manager) return;
    std::shared_ptr<catalogue::GearItem> item;
    if (!catalogue->FindGearItem(gearType, gearTag, item) || !item) return;
    manager->ConfigureElementFor(character, GetCategory(item->inGameMeshName), item->inGameMeshName);
}

void CustomisationPlayer::ConfigCharacterEquippedGears(std::string_view characterName) {
    for (const std::string& tag : GetEquippedGearTags(GearType::Clothing))
        ConfigCharacterDatabase(characterName, tag, GearType::Clothing);
    for (const std::string& tag : GetEquippedGearTags(GearType::Tattoos))
        ConfigCharacterDatabase(characterName, tag, GearType::Tattoos);
    for (const std::string& tag : GetEquippedGearTags(GearType::Accessories))
        ConfigCharacterDatabase(characterName, tag, GearType::Accessories);
}

void CustomisationPlayer::LoadCharacterEquippedGearFor(std::string_view characterName) {
    if (CustomCharacterManager* manager = CustomCharacterManager::Instance()) manager->LoadElementFor(characterName);
}

void CustomisationPlayer::AssembleFrontendCharacter() {
    if (!frontendCharacter) {
        eng::Engine* engine = eng::Engine::current_or_null();
        frontendCharacter = eng::Ref<CustomCharacterAssembler>(
            engine ? engine->world().find_first<CustomCharacterAssembler>() : nullptr);
    }
    if (CustomCharacterAssembler* assembler = frontendCharacter.get()) assembler->ExternalAssembleCharacter();
}

void CustomisationPlayer::UpdateFrontendCharacterDatabase(std::string_view gearTag, GearType gearType) {
    const std::string name = GetFrontendCharacterName();
    ConfigCharacterDatabase(name, gearTag, gearType);
    LoadCharacterEquippedGearFor(name);
    AssembleFrontendCharacter();
}

}  // namespace qs
