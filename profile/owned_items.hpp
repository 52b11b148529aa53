#pragma once
// What the player owns, as small records held in the lists of an equipment set: weapons with
// their levels, patterns and attachments, clothing and accessories, and tattoos with perk slots.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "profile/upgrades.hpp"

namespace qs {
class CustomisationMgr;
}

namespace qs::profile {

// One owned clothing item or accessory.
class OwnedGearItem {
public:
    virtual ~OwnedGearItem() = default;
    std::string uniqueTag;
    int charges = -1;          // a vest's remaining durability; -1: the item has no charges
    int shieldProtection = 0;  // a vest's shield; not saved, the reader takes it from the catalogue
};

// One owned tattoo: an OwnedGearItem with perk slots. The slot array always has `slots` entries;
// a null entry is a free slot.
class OwnedTattooItem : public OwnedGearItem {
public:
    OwnedTattooItem() = default;
    explicit OwnedTattooItem(int slotCount);

    int Slots() const { return slots; }
    const std::vector<std::shared_ptr<TimeBasedUpgrade>>& Upgrades() const { return upgrades; }

    // Puts the perk into the slot, replacing any there; false (nothing changes) outside the slots.
    bool ApplyPerk(std::shared_ptr<TimeBasedUpgrade> upgrade, int targetSlot);
    int GetSlotsFilled() const;
    // Null outside the slots and for a free slot.
    std::shared_ptr<TimeBasedUpgrade> GetUpgradeAtIndex(int index) const;
    bool HasUpgradeAtIndex(int index) const;
    // Some slot holds a perk whose upgrade's uniqueID is exactly perkId.
    bool HasUpgradeEquipped(std::string_view perkId) const;

    // Empties a slot; used when a perk expires or is refunded.
    void ClearSlot(int index);

    // Slots from the catalogue's tattoo of this tag, all free; 0 slots when it has none.
    void InitTattoo();
    void InitTattoo(const CustomisationMgr* catalogue);
    // Reads the perk sub-record ("TattooPerks", then "^TattooBuff^" slot "^" expiry "^" minutes
    // "^" upgrade text per filled slot) after InitTattoo. A perk cut short by the end of the text,
    // or whose slot, expiry or minutes do not read, is dropped.
    void LoadTattoo(std::string_view loadString);
    void LoadTattoo(std::string_view loadString, const CustomisationMgr* catalogue);
    std::string GetTattooSaveString() const;
    // The same text added to the end of `out`.
    void AppendTattooSaveString(std::string& out) const;

protected:
    int slots = 0;
    std::vector<std::shared_ptr<TimeBasedUpgrade>> upgrades;
};

// One owned attachment; an owned attachment is always equipped.
class OwnedWeaponAttachment {
public:
    explicit OwnedWeaponAttachment(std::string inUniqueTag) : myUniqueTag(std::move(inUniqueTag)) {}
    std::string myUniqueTag;

    const std::string& GetUniqueTag() const { return myUniqueTag; }
    bool IsEquipped() const { return true; }
    void SetEquipped() {}
};

// One owned level of a weapon (0 the plain weapon, k the catalogue's k-th upgrade).
class OwnedWeaponLevel {
public:
    // Looks the weapon type up in the current catalogue (none when it has no such weapon).
    OwnedWeaponLevel(std::string_view uniqueTag, int inIndex, int initialUses);
    OwnedWeaponLevel(std::string_view uniqueTag, int inIndex, int initialUses, const CustomisationMgr* catalogue);
    // With the weapon type already found (or none).
    OwnedWeaponLevel(std::shared_ptr<catalogue::WeaponType> type, int inIndex, int initialUses);

    std::shared_ptr<catalogue::WeaponType> weaponType;
    // The two integers side by side, without padding after each: a level and its shared count
    // then take 120 bytes, small enough for the allocator's quick lists, which a profile load
    // of a hundred weapon levels notices.
    int index = 0;
    int usesLeft = 0;  // ammunition; negative: unlimited
    std::vector<std::string> ownedPatterns;
    std::string equippedPatternTag;
    std::vector<std::shared_ptr<OwnedWeaponAttachment>> ownedAttachments;
};

// One owned weapon; it always has at least one level once its first level is added.
class OwnedWeapon {
public:
    // `initialUses` is not used; the caller adds the first level at once.
    OwnedWeapon(std::string inUniqueTag, int initialUses);
    // The save readers' form: levels first, since patterns and attachments name levels.
    OwnedWeapon(std::string inUniqueTag, std::string_view ownedLevelsStr, int initialUses,
                std::string_view patternsSaveStr, std::string_view attachmentsSaveStr);
    OwnedWeapon(std::string inUniqueTag, std::string_view ownedLevelsStr, int initialUses,
                std::string_view patternsSaveStr, std::string_view attachmentsSaveStr,
                const CustomisationMgr* catalogue);

    std::string uniqueTag;
    std::vector<std::shared_ptr<OwnedWeaponLevel>> levels;

    // "index-usesLeft" per level joined by "^" (0-10^1-25).
    std::string GetOwnedLevelsStr() const;
    // Per level "E" index "^" worn pattern, then "^O" index "^" tag per owned pattern; levels
    // joined by "^" (E0^camo^O0^camo^O0^gold^E1^).
    std::string GetPatternsSaveStr() const;
    // "O" index "^" tag per owned attachment, joined by "^"; "" when there are none.
    std::string GetAttachmentsSaveStr() const;
    // The three texts above, added to the end of `out`.
    void AppendOwnedLevelsStr(std::string& out) const;
    void AppendPatternsSaveStr(std::string& out) const;
    void AppendAttachmentsSaveStr(std::string& out) const;

    // A piece that is one integer gives that index with 1 use; otherwise the first two parts
    // must be integers. An unlimited level writes "0--1": an empty part followed by digits is
    // read as a negative number, so such a level reads back. A later piece of an index already
    // read is dropped.
    void ParseOwnedLevelsStr(std::string_view text);
    void ParseOwnedLevelsStr(std::string_view text, const CustomisationMgr* catalogue);
    // (marker, tag) pairs; "O" owns, "E" wears; pairs naming a missing level change nothing.
    void ParsePatternsSaveStr(std::string_view text);
    // (marker, tag) pairs of "O" markers; an odd number of pieces reads nothing.
    void ParseAttachmentSaveStr(std::string_view text);

    bool IsLevelOwned(int levelIndex) const;
    // No duplicate check: callers ask IsLevelOwned first.
    void AddNewWeaponLevel(int newLevel, int initialUses);
    void AddNewWeaponLevel(int newLevel, int initialUses, const CustomisationMgr* catalogue);
    std::string GetEquippedPatternTag(int levelIndex) const;
    void SetEquippedPattern(int levelIndex, std::string_view patternTag);
    void AddOwnedPattern(int levelIndex, std::string_view patternTag);
    void AddOwnedAttachment(int levelIndex, std::string_view attachmentTag);

private:
    OwnedWeaponLevel* FirstLevel(int levelIndex) const;
};

}  // namespace qs::profile
