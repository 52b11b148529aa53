/*
 * Runs the life of the single player profile of an engine: creation, loading, upkeep on each
 * update, saving and the start of character set-up. The first profile created takes the role,
 * loads itself and hooks into level and scene events, while a later one marks itself a duplicate
 * and is destroyed. Changes set isSaveDirty, and Save writes the encrypted profile to the prefs
 * only when that flag is set, at scene loads, pauses, quitting and destruction. Other code reaches
 * the profile through GetPersistentInstance, which tries a handle cached for the thread before it
 * searches the world.
 */
#include "profile/customisation_player.hpp"

#include <algorithm>

#include "assets/custom_object_manager.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "core/build_settings.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/character_names.hpp"
#include "profile/save_load_encryption.hpp"
#include "profile/utc_now.hpp"

namespace qs {

namespace {

// Class-wide state, one per engine.
struct ProfileState {
    bool OnlyOne = false;  // set by the first profile created; only ForgetOnlyOne clears it
};

// The profile last found, per engine. This thread keeps a copy keyed by the engine's handle
// table so that the live path needs no engine lookup; the slot wipes the copy when its engine
// goes, so a later engine never reads a stale handle.
struct InstanceCache {
    // Null means that nothing is cached, and GetPersistentInstance then goes on to the world
    // search.
    const eng::HandleTable* table = nullptr;
    eng::Ref<CustomisationPlayer> ref;
};
InstanceCache& instance_cache() {
    thread_local InstanceCache cache;
    return cache;
}
struct InstanceSlot {
    eng::Ref<CustomisationPlayer> ref;
    ~InstanceSlot() { instance_cache() = {}; }
};

// A null p is stored like any other result, but absence is not remembered: GetPersistentInstance
// accepts only a handle that still resolves, so its next call searches again.
void remember(eng::Engine& engine, CustomisationPlayer* p) {
    eng::Ref<CustomisationPlayer> ref(p);
    engine.local<InstanceSlot>().ref = ref;
    instance_cache() = {eng::HandleTable::current(), ref};
}

}  // namespace

std::string_view CustomisationPlayer::c_superSecretKey() { return BuildSettings::ProfileSavePassPhrase(); }

namespace {

// The records a new profile starts with, made in one allocation rather than one each: the
// profile's pointers to them share the block's count. A record the profile later replaces stays
// in the block until the last of the pointers goes.
struct StartingRecords {
    profile::DojoSkills dojoSkills;
    profile::CharacterDataEquipmentSetContainer equipment;
    profile::EndlessSaveData endless;
    profile::ReimbursementSaveData refunds;
    FrontendPerkDiscountContainer perkDiscounts;
    FrontendDiscountContainer boostDiscounts;
};

}  // namespace

CustomisationPlayer::CustomisationPlayer() {
    const auto records = std::make_shared<StartingRecords>();
    // All six pointers use the aliasing constructor of shared_ptr: the first argument supplies the
    // ownership, the second the address that get() returns. The block therefore outlives the local
    // pointer to it.
    dojoSkills = std::shared_ptr<DojoSkills>(records, &records->dojoSkills);
    equipmentSetContainer = std::shared_ptr<CharacterDataEquipmentSetContainer>(records, &records->equipment);
    endlessSaveData = std::shared_ptr<EndlessSaveData>(records, &records->endless);
    reimbursementSaveData = std::shared_ptr<ReimbursementSaveData>(records, &records->refunds);
    perkDiscountContainer = std::shared_ptr<FrontendPerkDiscountContainer>(records, &records->perkDiscounts);
    boostDiscountContainer = std::shared_ptr<FrontendDiscountContainer>(records, &records->boostDiscounts);
}

// The cached handle counts only if it belongs to the current handle table, still resolves and its
// object is active in the hierarchy. Otherwise the object is looked up by name and the cache
// refreshed. The result is null without an engine, without such an object or when the object lacks
// this component, so callers must check it.
CustomisationPlayer* CustomisationPlayer::GetPersistentInstance() {
    const InstanceCache& c = instance_cache();
    if (c.table && c.table == eng::HandleTable::current()) {
        CustomisationPlayer* p = c.ref.get();
        if (p && p->object().active_in_hierarchy()) return p;
    }
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::Object* o = engine->world().find(ObjectName);
    CustomisationPlayer* p = o ? o->get<CustomisationPlayer>() : nullptr;
    remember(*engine, p);
    return p;
}

// Lets the next profile created take the role. It does not retire the present one, so calling it
// while that one is alive allows two working profiles side by side.
void CustomisationPlayer::ForgetOnlyOne() { eng::engine_local<ProfileState>().OnlyOne = false; }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void CustomisationPlayer::on_create() {
    ProfileState& state = eng::engine_local<ProfileState>();
    if (state.OnlyOne) {
        // A later scene brought its own profile object; the first profile keeps the role.
        duplicate_ = true;
        // The duplicate mark has to be set before this, because on_destroy checks it and then
        // skips the save and the unhooking, which belong to the first profile.
        world().destroy(&object());
        return;
    }
    state.OnlyOne = true;
    world().mark_persistent(&object());

    // The experience state needs a level table, so the catalogue is fetched first. If there is no
    // catalogue, or it has no table, an empty table is used and the state never gets a null one.
    customisationMgr = eng::Ref<CustomisationMgr>(CustomisationMgr::GetFromCustomisationCentral());
    std::shared_ptr<const std::vector<int>> xpTable;
    if (CustomisationMgr* catalogue = customisationMgr.get()) xpTable = catalogue->xpToLevelTable;
    if (!xpTable) xpTable = std::make_shared<const std::vector<int>>();
    playerXPState = std::make_shared<PlayerXPState>(xpTable);

    // Loading comes after the experience state exists and before the subscriptions, so no level
    // event reaches the profile through them until it is loaded. IsLoaded is set last, when all of
    // this is done.
    Load();
    Subscribe(true);

    eng::Ref<CustomisationPlayer> self(this);
    // The callback holds a handle instead of this, so a scene load after the profile is gone finds
    // null and does nothing. The id is kept because on_destroy needs it to remove the callback.
    scene_loaded_id_ = world().engine().add_scene_loaded([self](const std::string&, eng::LoadMode) {
        if (CustomisationPlayer* p = self.get()) p->SceneLoaded();
    });
    IsLoaded = true;
}

void CustomisationPlayer::on_destroy() {
    if (duplicate_) return;
    Save();
    if (scene_loaded_id_) world().engine().remove_scene_loaded(scene_loaded_id_);
    scene_loaded_id_ = 0;
    // A level manager that is already gone takes its subscriptions with it.
    if (LevelManager::InstanceIfExists()) Subscribe(false);
}

// One handler serves all four ways a level can end or restart, and the same stored handler is used
// to remove it. A call with false therefore only makes sense after one with true.
void CustomisationPlayer::Subscribe(bool on) {
    LevelManager* manager = on ? LevelManager::Instance() : LevelManager::InstanceIfExists();
    if (!manager) return;
    if (on) {
        sanity_handler_ = eng::Event<>::Handler::bind(this, &CustomisationPlayer::SanityCheckTemporaryUpgrades);
        manager->LevelCleared.add(sanity_handler_);
        manager->LevelFail.add(sanity_handler_);
        manager->LevelQuit.add(sanity_handler_);
        manager->LevelRestarting.add(sanity_handler_);
    } else {
        manager->LevelCleared.remove(sanity_handler_);
        manager->LevelFail.remove(sanity_handler_);
        manager->LevelQuit.remove(sanity_handler_);
        manager->LevelRestarting.remove(sanity_handler_);
    }
}

void CustomisationPlayer::SceneLoaded() {
    if (duplicate_) return;
    // The catalogue is not kept across loads: a scene that brings one replaces the old link.
    if (world().find_first<CustomisationMgr>(true))
        customisationMgr = eng::Ref<CustomisationMgr>(CustomisationMgr::GetFromCustomisationCentral());
    Save();
}

// Saves on pausing and on resuming alike; the second call returns at once if nothing has changed
// in between.
void CustomisationPlayer::on_pause(bool /*paused*/) {
    if (!duplicate_) Save();
}

void CustomisationPlayer::on_quit() {
    if (!duplicate_) Save();
}

// Two clocks are at work. Time-based upgrades follow UTC and expire even while level time is
// paused, whereas weapon cooldowns and countdown upgrades advance only when it is not. Without a
// level manager they advance too.
void CustomisationPlayer::on_update() {
    if (duplicate_) return;
    const eng::DateTime now = UtcNow();
    size_t before = timeBasedUpgrades.size();
    // The comparison is strict, so an upgrade that expires at exactly this moment stays until a
    // later update. Null entries are kept.
    std::erase_if(timeBasedUpgrades,
                  [&](const std::shared_ptr<TimeBasedUpgrade>& u) { return u && u->expireTime < now; });
    if (timeBasedUpgrades.size() != before) upgradesUpdated = true;

    LevelManager* manager = LevelManager::Instance();
    if (manager && manager->PauseTimeinLevel()) return;
    ReduceCooldownOnAllWeapons();
    ReduceAllCountdownUpgrades();
}

void CustomisationPlayer::Save() {
    if (!isSaveDirty) return;
    eng::Prefs* prefs = world().engine().prefs_or_null();
    if (!prefs) return;  // stays marked; the next save point tries again
    // The prefix stays outside the encrypted part, so stored text can be recognised before it is
    // decrypted.
    std::string stored(EncryptedPrefix);
    stored += SaveLoadEncryption::Encrypt(BuildSaveString(), c_superSecretKey(), true);
    prefs->set_string(CustomisationPlayerPrefKey, std::move(stored));
    prefs->save();
    // Cleared only after the text has been handed to the prefs, so the early return above cannot
    // lose a pending change.
    isSaveDirty = false;
}

// The method is named by a string, which must match the name that describe registers for it.
void CustomisationPlayer::Init() { invoke_repeating("ResolveTattooUpgrades", 3.0f, 1.0f); }

// ---------------------------------------------------------------------------------------------
// Character set-up

void CustomisationPlayer::BuildCharacterManagers() {
    // A missing manager is treated like a ready one, so the step runs at once instead of waiting
    // for a signal that would not come. The character and the weapon wait separately, so either
    // may be set up first.
    CustomCharacterManager* characters = CustomCharacterManager::Instance();
    if (!characters || characters->IsReady())
        LoadSavedCustomCharacter();
    else
        characters->RegisterReadyDelegate(
            CustomObjectManager::ReadyDelegate::bind(this, &CustomisationPlayer::LoadSavedCustomCharacter));

    CustomWeaponManager* weapons = CustomWeaponManager::Instance();
    if (!weapons || weapons->IsReady())
        ConfigureInGameWeapon();
    else
        weapons->RegisterReadyDelegate(
            CustomObjectManager::ReadyDelegate::bind(this, &CustomisationPlayer::ConfigureInGameWeapon));
}

// Without characterNames the name is empty, just as for a mode that has no configuration, and the
// three steps still run with it.
void CustomisationPlayer::LoadSavedCustomCharacter() {
    std::string name = characterNames ? characterNames->GetFrontendCharacterName() : std::string();
    ConfigCharacterEquippedGears(name);
    LoadCharacterEquippedGearFor(name);
    AssembleFrontendCharacter();
}

// ---------------------------------------------------------------------------------------------
// Small operations of the profile as a whole

void CustomisationPlayer::SetEndlessHighestLevel(int value) {
    endlessSaveData->RegisterHighestWaveReached(value);
    isSaveDirty = true;
}

void CustomisationPlayer::SetHighestEndlessRank(int value) {
    endlessSaveData->RegisterHighestRank(value);
    isSaveDirty = true;
}

void CustomisationPlayer::RegisterWeeklyEndlessData(int waveReached, int enemiesKilled, int perksUsed) {
    endlessSaveData->RegisterWeeklyData(waveReached, enemiesKilled, perksUsed);
    isSaveDirty = true;
}

// The three marks are set whatever the Apply calls did. They come last because the Apply calls
// work on the same record and may read them.
void CustomisationPlayer::DoReimbursement() {
    reimbursementSaveData->ApplyEndlessPerkRemove(*this);
    reimbursementSaveData->ApplyTattooPerkRemove(*this);
    reimbursementSaveData->ApplyOutstandingReimbursements(*this);
    reimbursementSaveData->SetHasRecievedEndlessPerkReimbursement();
    reimbursementSaveData->SetHasRecievedEndlessTattooPerkReimbursement();
    reimbursementSaveData->SetHasRecievedEndlessProgressReimbursement();
    isSaveDirty = true;
}

// Uses find so that asking does not add an entry. An index that is absent and one stored as false
// both count as not bought.
bool CustomisationPlayer::GetValuePackBought(int index) const {
    auto it = valuePacksBought.find(index);
    return it != valuePacksBought.end() && it->second;
}

bool CustomisationPlayer::IsEquippedWeaponOnCooldown() {
    const auto& cooldown = equippedWeapon().weaponCooldown;
    return cooldown && cooldown->cooldownRemaining > 0;
}

// A weapon without a cooldown record gives 0, which agrees with IsEquippedWeaponOnCooldown
// returning false for it.
float CustomisationPlayer::EquippedWeaponCooldownLeft() {
    const auto& cooldown = equippedWeapon().weaponCooldown;
    return cooldown ? cooldown->cooldownRemaining : 0.0f;
}

// Stores the same completion record five times: for floors 0 to 3 with a third argument of 0, then
// for floor 0 with a third argument of 1.
void CustomisationPlayer::CompleteFirstTwentyMinutes() {
    const LevelProgressionData::FloorCompletionData done(0, 0, true, false, 0);
    for (int floor = 0; floor < 4; ++floor) LevelProgressionData::SetFloorCompletionData(0, 0, 0, floor, done);
    LevelProgressionData::SetFloorCompletionData(0, 0, 1, 0, done);
    hasCompletedFirstTwentyMinutes = true;
    isSaveDirty = true;
}

// Registers the names by which methods can be called from a string, as Init does with
// ResolveTattooUpgrades.
void CustomisationPlayer::describe(eng::TypeBuilder<CustomisationPlayer>& b) {
    b.field("characterNames", &CustomisationPlayer::characterNames)
        .method("ResolveTattooUpgrades", &CustomisationPlayer::ResolveTattooUpgrades)
        .method("ForceSave", &CustomisationPlayer::ForceSave);
}

}  // namespace qs
