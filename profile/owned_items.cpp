#include "profile/owned_items.hpp"

#include "catalogue/customisation_mgr.hpp"
#include "engine/world/engine.hpp"
#include "profile/save_text.hpp"
#include "profile/save_tokens.hpp"

#include <algorithm>
#include <optional>

namespace qs::profile {

namespace {

const CustomisationMgr* current_catalogue() {
    return eng::Engine::current_or_null() ? CustomisationMgr::GetFromCustomisationCentral() : nullptr;
}

// The parts of a level piece split at "-", at most three kept. An empty part before a separator
// makes that separator the sign of the part after it ("0--1" is 0 and -1).
size_t LevelParts(std::string_view piece, std::string_view (&out)[3]) {
    size_t count = 0;
    size_t start = 0;
    for (;;) {
        size_t at = SaveTokens::Find(piece, '-', start);
        std::string_view part = piece.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (part.empty() && at != std::string_view::npos) {
            size_t next = SaveTokens::Find(piece, '-', at + 1);
            part = piece.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
            at = next;
        }
        if (count < 3) out[count] = part;
        ++count;
        if (at == std::string_view::npos) return count;
        start = at + 1;
    }
}

// The "^"-separated pieces of a sub-record, one at a time, empty pieces included.
struct Pieces {
    std::string_view text;
    size_t pos = 0;
    bool done = false;

    bool Next(std::string_view& out) {
        if (done) return false;
        size_t at = SaveTokens::Find(text, '^', pos);
        if (at == std::string_view::npos) {
            out = text.substr(pos);
            done = true;
        } else {
            out = text.substr(pos, at - pos);
            pos = at + 1;
        }
        return true;
    }
};

// A marker such as "O3": its letter and the level index after it.
bool ReadMarker(std::string_view marker, char& letter, int& index) {
    if (marker.empty()) return false;
    std::optional<int32_t> v = SaveText::ReadInt(marker.substr(1));
    if (!v) return false;
    letter = marker.front();
    index = *v;
    return true;
}

}  // namespace

OwnedTattooItem::OwnedTattooItem(int slotCount) : slots(slotCount < 0 ? 0 : slotCount), upgrades(size_t(slots)) {}

bool OwnedTattooItem::ApplyPerk(std::shared_ptr<TimeBasedUpgrade> upgrade, int targetSlot) {
    if (targetSlot < 0 || targetSlot >= slots) return false;
    upgrades[size_t(targetSlot)] = std::move(upgrade);
    return true;
}

int OwnedTattooItem::GetSlotsFilled() const {
    int filled = 0;
    for (const auto& u : upgrades)
        if (u) ++filled;
    return filled;
}

std::shared_ptr<TimeBasedUpgrade> OwnedTattooItem::GetUpgradeAtIndex(int index) const {
    if (index < 0 || index >= slots) return nullptr;
    return upgrades[size_t(index)];
}

bool OwnedTattooItem::HasUpgradeAtIndex(int index) const { return GetUpgradeAtIndex(index) != nullptr; }

bool OwnedTattooItem::HasUpgradeEquipped(std::string_view perkId) const {
    for (const auto& u : upgrades)
        if (u && u->upgrade && u->upgrade->uniqueID == perkId) return true;
    return false;
}

void OwnedTattooItem::ClearSlot(int index) {
    if (index >= 0 && index < slots) upgrades[size_t(index)] = nullptr;
}

void OwnedTattooItem::InitTattoo() { InitTattoo(current_catalogue()); }

void OwnedTattooItem::InitTattoo(const CustomisationMgr* catalogue) {
    std::shared_ptr<catalogue::GearItem> item;
    slots = 0;
    if (catalogue && catalogue->FindGearItem(GearType::Tattoos, uniqueTag, item) && item->maxSlots > 0)
        slots = item->maxSlots;
    upgrades.assign(size_t(slots), nullptr);
}

void OwnedTattooItem::LoadTattoo(std::string_view loadString) { LoadTattoo(loadString, current_catalogue()); }

void OwnedTattooItem::LoadTattoo(std::string_view loadString, const CustomisationMgr* catalogue) {
    InitTattoo(catalogue);
    Pieces pieces{SaveTokens::Trim(loadString)};
    std::string_view piece;
    pieces.Next(piece);  // "TattooPerks"
    while (pieces.Next(piece)) {
        if (piece != "TattooBuff") continue;
        std::string_view v[4];
        if (!(pieces.Next(v[0]) && pieces.Next(v[1]) && pieces.Next(v[2]) && pieces.Next(v[3])))
            break;  // cut short by the end of the text
        std::optional<int32_t> slot = SaveText::ReadInt(v[0]);
        std::optional<eng::DateTime> expiry = SaveText::ReadDate(v[1]);
        std::optional<float> minutes = SaveText::ReadNumber(v[2]);
        if (slot && expiry && minutes) {
            if (std::shared_ptr<BaseUpgrade> upgrade = UpgradeBase::ParseUpgradeWithUID(v[3], catalogue)) {
                auto perk = std::make_shared<TimeBasedUpgrade>();
                perk->upgrade = std::move(upgrade);
                perk->expireTime = *expiry;
                perk->originalMinutes = *minutes;
                ApplyPerk(std::move(perk), *slot);
            }
        }
    }
}

std::string OwnedTattooItem::GetTattooSaveString() const {
    std::string out;
    AppendTattooSaveString(out);
    return out;
}

void OwnedTattooItem::AppendTattooSaveString(std::string& out) const {
    out += "TattooPerks";
    for (int s = 0; s < slots; ++s) {
        const auto& perk = upgrades[size_t(s)];
        // As in the profile's perk lists, a kind that is never saved is left out: its text
        // names no consumable, and the slot would read back free anyway.
        if (!perk || !perk->upgrade || !perk->upgrade->IsSaved()) continue;
        out += "^TattooBuff^";
        SaveText::AppendInt(out, s);
        out += '^';
        SaveText::AppendDate(out, perk->expireTime);
        out += '^';
        SaveText::AppendNumber(out, perk->originalMinutes);
        out += '^';
        out += perk->upgrade->GetSaveStr();
    }
}

OwnedWeaponLevel::OwnedWeaponLevel(std::string_view uniqueTag, int inIndex, int initialUses)
    : OwnedWeaponLevel(uniqueTag, inIndex, initialUses, current_catalogue()) {}

OwnedWeaponLevel::OwnedWeaponLevel(std::string_view uniqueTag, int inIndex, int initialUses,
                                   const CustomisationMgr* catalogue)
    : index(inIndex), usesLeft(initialUses) {
    if (catalogue) catalogue->FindWeaponType(uniqueTag, weaponType);
}

OwnedWeaponLevel::OwnedWeaponLevel(std::shared_ptr<catalogue::WeaponType> type, int inIndex, int initialUses)
    : weaponType(std::move(type)), index(inIndex), usesLeft(initialUses) {}

OwnedWeapon::OwnedWeapon(std::string inUniqueTag, int /*initialUses*/) : uniqueTag(std::move(inUniqueTag)) {}

OwnedWeapon::OwnedWeapon(std::string inUniqueTag, std::string_view ownedLevelsStr, int initialUses,
                         std::string_view patternsSaveStr, std::string_view attachmentsSaveStr)
    : OwnedWeapon(std::move(inUniqueTag), ownedLevelsStr, initialUses, patternsSaveStr, attachmentsSaveStr,
                  current_catalogue()) {}

OwnedWeapon::OwnedWeapon(std::string inUniqueTag, std::string_view ownedLevelsStr, int /*initialUses*/,
                         std::string_view patternsSaveStr, std::string_view attachmentsSaveStr,
                         const CustomisationMgr* catalogue)
    : uniqueTag(std::move(inUniqueTag)) {
    ParseOwnedLevelsStr(ownedLevelsStr, catalogue);
    ParsePatternsSaveStr(patternsSaveStr);
    ParseAttachmentSaveStr(attachmentsSaveStr);
}

std::string OwnedWeapon::GetOwnedLevelsStr() const {
    std::string out;
    AppendOwnedLevelsStr(out);
    return out;
}

std::string OwnedWeapon::GetPatternsSaveStr() const {
    std::string out;
    AppendPatternsSaveStr(out);
    return out;
}

std::string OwnedWeapon::GetAttachmentsSaveStr() const {
    std::string out;
    AppendAttachmentsSaveStr(out);
    return out;
}

void OwnedWeapon::AppendOwnedLevelsStr(std::string& out) const {
    bool first = true;
    for (const auto& level : levels) {
        if (!level) continue;
        if (!first) out += '^';
        first = false;
        SaveText::AppendInt(out, level->index);
        out += '-';
        SaveText::AppendInt(out, level->usesLeft);
    }
}

void OwnedWeapon::AppendPatternsSaveStr(std::string& out) const {
    bool first = true;
    for (const auto& level : levels) {
        if (!level) continue;
        if (!first) out += '^';
        first = false;
        const std::string index = SaveText::Int(level->index);
        out += 'E';
        out += index;
        out += '^';
        out += level->equippedPatternTag;
        for (const auto& pattern : level->ownedPatterns) {
            out += "^O";
            out += index;
            out += '^';
            out += pattern;
        }
    }
}

void OwnedWeapon::AppendAttachmentsSaveStr(std::string& out) const {
    bool first = true;
    for (const auto& level : levels) {
        if (!level) continue;
        for (const auto& attachment : level->ownedAttachments) {
            if (!attachment) continue;
            if (!first) out += '^';
            first = false;
            out += 'O';
            SaveText::AppendInt(out, level->index);
            out += '^';
            out += attachment->myUniqueTag;
        }
    }
}

void OwnedWeapon::ParseOwnedLevelsStr(std::string_view text) { ParseOwnedLevelsStr(text, current_catalogue()); }

void OwnedWeapon::ParseOwnedLevelsStr(std::string_view text, const CustomisationMgr* catalogue) {
    // The levels share the weapon's catalogue record: found once, not once per level. The list
    // takes one piece per level at most.
    std::shared_ptr<catalogue::WeaponType> type;
    if (catalogue) catalogue->FindWeaponType(uniqueTag, type);
    levels.reserve(levels.size() + size_t(std::count(text.begin(), text.end(), '^')) + 1);
    size_t start = 0;
    for (;;) {
        size_t at = SaveTokens::Find(text, '^', start);
        std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        std::string_view parts[3];
        size_t count = LevelParts(piece, parts);
        std::optional<int32_t> first = SaveText::ReadInt(parts[0]);
        std::optional<int32_t> uses = count == 1 ? std::optional<int32_t>(1) : SaveText::ReadInt(parts[1]);
        // A level owned twice is never written: the game asks IsLevelOwned before adding one.
        // The patterns and attachments of the text all reach the first of them, so a second
        // copy could not keep its own; the first piece of an index is the level.
        if (first && uses && !IsLevelOwned(*first))
            levels.push_back(std::make_shared<OwnedWeaponLevel>(type, *first, *uses));
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

void OwnedWeapon::ParsePatternsSaveStr(std::string_view text) {
    Pieces pieces{text};
    std::string_view marker, tag;
    while (pieces.Next(marker) && pieces.Next(tag)) {
        char letter = 0;
        int index = 0;
        if (!ReadMarker(marker, letter, index)) continue;
        if (letter == 'O')
            AddOwnedPattern(index, tag);
        else if (letter == 'E')
            SetEquippedPattern(index, tag);
    }
}

void OwnedWeapon::ParseAttachmentSaveStr(std::string_view text) {
    // An even number of separators is an odd number of pieces (the empty text is one piece).
    if (std::count(text.begin(), text.end(), '^') % 2 == 0) return;
    Pieces pieces{text};
    std::string_view marker, tag;
    while (pieces.Next(marker) && pieces.Next(tag)) {
        char letter = 0;
        int index = 0;
        if (ReadMarker(marker, letter, index) && letter == 'O') AddOwnedAttachment(index, tag);
    }
}

OwnedWeaponLevel* OwnedWeapon::FirstLevel(int levelIndex) const {
    for (const auto& level : levels)
        if (level && level->index == levelIndex) return level.get();
    return nullptr;
}

bool OwnedWeapon::IsLevelOwned(int levelIndex) const { return FirstLevel(levelIndex) != nullptr; }

void OwnedWeapon::AddNewWeaponLevel(int newLevel, int initialUses) {
    AddNewWeaponLevel(newLevel, initialUses, current_catalogue());
}

void OwnedWeapon::AddNewWeaponLevel(int newLevel, int initialUses, const CustomisationMgr* catalogue) {
    levels.push_back(std::make_shared<OwnedWeaponLevel>(uniqueTag, newLevel, initialUses, catalogue));
}

std::string OwnedWeapon::GetEquippedPatternTag(int levelIndex) const {
    const OwnedWeaponLevel* level = FirstLevel(levelIndex);
    return level ? level->equippedPatternTag : std::string();
}

void OwnedWeapon::SetEquippedPattern(int levelIndex, std::string_view patternTag) {
    if (OwnedWeaponLevel* level = FirstLevel(levelIndex)) level->equippedPatternTag = patternTag;
}

void OwnedWeapon::AddOwnedPattern(int levelIndex, std::string_view patternTag) {
    if (OwnedWeaponLevel* level = FirstLevel(levelIndex)) level->ownedPatterns.emplace_back(patternTag);
}

void OwnedWeapon::AddOwnedAttachment(int levelIndex, std::string_view attachmentTag) {
    if (OwnedWeaponLevel* level = FirstLevel(levelIndex))
        level->ownedAttachments.push_back(std::make_shared<OwnedWeaponAttachment>(std::string(attachmentTag)));
}

}  // namespace qs::profile
