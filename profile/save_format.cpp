// The profile's save text: a "|"-separated token text of key records, with "^" sub-records
// inside some values, beginning "Version|13|" and stored enciphered under "CustomisationState".
//
// The stored value comes from the device and is read as untrusted text. A record whose value
// does not read as its form, or that the end of the text cuts short, is dropped and the walk
// goes on past it; nothing of what the text holds can end the program. A stored value that
// cannot be read at all is copied aside under UnreadableBackupKey before anything can overwrite
// it, and the default profile is loaded in its place.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "catalogue/customisation_mgr.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "profile/save_load_encryption.hpp"
#include "profile/save_text.hpp"
#include "profile/save_tokens.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "social/network/facebook_login_history.hpp"

namespace qs {

namespace {

using profile::TemporaryUpgrade;

// The records the readers know. The names in Keys map to these, so their order here carries no
// meaning; ReadRecords decides for each one how many values it takes and what becomes of them.
enum class Key {
    Version,
    TimeStamp,
    Coins,
    Gold,
    XP,
    RatedApp,
    Weapon,
    Clothes,
    Accessory,
    Tattoo,
    PermanentBuff,
    TemporaryBuff,
    TimeBasedBuff,
    AccessoryWorn,
    TattooWorn,
    ClothesWorn,
    WeaponEquipped,
    WeaponCooldown,
    DojoSkills,
    LevelHealthLock,
    FirstTwentyMinutes,
    EndlessHighestWave,
    LastHighestWaveReached,
    SessionsSinceHighestWaveReached,
    SessionsSinceLastEndlessPerkBought,
    WeeklyHighestWaveReached,
    WeeklyHighestEnemiesKilled,
    WeeklyPerksUsed,
    EndlessHighestRank,
    TimeHighestWaveReached,
    TimeLastEndlessPerkBought,
    LastEndlessPlayTime,
    WeeklySubmitTimestamp,
    FoundUpgrade,
    HasRecievedVestReimbursement,
    HasRecievedPermanentPerkReimbursement,
    HasRecievedEndlessTattooPerkReimbursement,
    HasRecievedEndlessPerkReimbursement,
    HasRecievedEndlessProgressReimbursement,
    ValuePacksBought,
    FacebookLoginHistory,
    HasUsedVendingMachines,
};

// What the table holds for a name. A key whose flag is off for the reader in use is treated like
// an unknown token: the walk moves on by one and tries the following tokens as keys.
struct KeyInfo {
    Key key = Key::Version;
    bool inCurrent = false;  // read by the version 13 reader
    bool inOld = false;      // read by the version 11 and 12 reader
};

// The record keys in a small open table. The walk looks a key up for every record, and a
// general string hash with its division costs more than reading most records: here a key's
// slot comes from its length and end letters, and a look-up probes on from there to a match
// or a free slot.
class KeyTable {
public:
    // Puts each name in its slot or in the next free one after it, wrapping at the end. There must
    // be fewer names than slots, or this loop and a look-up of an unknown name would not end. The
    // names are kept as views, so they must outlive the table, as the literals in Keys do.
    KeyTable(std::initializer_list<std::pair<std::string_view, KeyInfo>> keys) {
        for (const auto& [name, info] : keys) {
            size_t at = Slot(name);
            while (!slots_[at].name.empty()) at = (at + 1) % kSlots;
            slots_[at] = {name, info};
        }
    }

    // Null for anything that is not a key.
    const KeyInfo* Find(std::string_view name) const {
        // Slot reads the first and last letters, which an empty view does not have, and an empty
        // name is also the mark of a free slot.
        if (name.empty()) return nullptr;
        for (size_t at = Slot(name);; at = (at + 1) % kSlots) {
            const Entry& e = slots_[at];
            // Names are not taken out again, so a free slot ends the search: a stored name would
            // have been placed here or earlier in the probe.
            if (e.name.empty()) return nullptr;
            if (e.name == name) return &e.info;
        }
    }

private:
    static constexpr size_t kSlots = 128;  // three times the keys: probes stay short and always end

    struct Entry {
        std::string_view name;  // empty: a free slot
        KeyInfo info;
    };

    // For "Gold" this is 4 * 31 + 71 * 7 + 100 = 721, and 721 % 128 gives slot 81. The casts to
    // uint8_t keep bytes above 127 from turning into huge values when they are widened. The name
    // must not be empty.
    static size_t Slot(std::string_view name) {
        return (name.size() * 31 + size_t(uint8_t(name.front())) * 7 + uint8_t(name.back())) % kSlots;
    }

    std::array<Entry, kSlots> slots_{};
};

// Built on the first call and shared from then on; the language makes that first construction
// thread-safe. The two flags of an entry are inCurrent and inOld, in that order. A new record
// needs an entry here, an enumerator and its cases in ReadRecords, or the walk steps over it.
const KeyTable& Keys() {
    static const KeyTable keys = {
        {"Version", {Key::Version, true, true}},
        {"TimeStamp", {Key::TimeStamp, true, true}},
        {"Coins", {Key::Coins, true, true}},
        {"Gold", {Key::Gold, true, true}},
        {"XP", {Key::XP, true, true}},
        {"RatedApp", {Key::RatedApp, true, true}},
        {"Weapon", {Key::Weapon, true, true}},
        {"Clothes", {Key::Clothes, true, true}},
        {"Accessory", {Key::Accessory, true, true}},
        {"Tattoo", {Key::Tattoo, true, true}},
        {"PermanentBuff", {Key::PermanentBuff, true, true}},
        {"TemporaryBuff", {Key::TemporaryBuff, true, true}},
        {"TimeBasedBuff", {Key::TimeBasedBuff, true, true}},
        {"AccessoryWorn", {Key::AccessoryWorn, true, true}},
        {"TattooWorn", {Key::TattooWorn, true, true}},
        {"ClothesWorn", {Key::ClothesWorn, true, true}},
        {"WeaponEquipped", {Key::WeaponEquipped, true, true}},
        {"WeaponCooldown", {Key::WeaponCooldown, true, true}},
        {"DojoSkills", {Key::DojoSkills, true, true}},
        {"LevelHealthLock", {Key::LevelHealthLock, true, true}},
        {"FirstTwentyMinutes", {Key::FirstTwentyMinutes, true, true}},
        {"EndlessHighestWave", {Key::EndlessHighestWave, true, true}},
        {"LastHighestWaveReached", {Key::LastHighestWaveReached, true, false}},
        {"SessionsSinceHighestWaveReached", {Key::SessionsSinceHighestWaveReached, true, false}},
        {"SessionsSinceLastEndlessPerkBought", {Key::SessionsSinceLastEndlessPerkBought, true, false}},
        {"WeeklyHighestWaveReached", {Key::WeeklyHighestWaveReached, true, false}},
        {"WeeklyHighestEnemiesKilled", {Key::WeeklyHighestEnemiesKilled, true, false}},
        {"WeeklyPerksUsed", {Key::WeeklyPerksUsed, true, false}},
        {"EndlessHighestRank", {Key::EndlessHighestRank, true, false}},
        {"TimeHighestWaveReached", {Key::TimeHighestWaveReached, true, false}},
        {"TimeLastEndlessPerkBought", {Key::TimeLastEndlessPerkBought, true, false}},
        {"LastEndlessPlayTime", {Key::LastEndlessPlayTime, true, false}},
        {"WeeklySubmitTimestamp", {Key::WeeklySubmitTimestamp, true, false}},
        {"FoundUpgrade", {Key::FoundUpgrade, true, true}},
        {"HasRecievedVestReimbursement", {Key::HasRecievedVestReimbursement, true, true}},
        {"HasRecievedPermanentPerkReimbursement", {Key::HasRecievedPermanentPerkReimbursement, true, false}},
        {"HasRecievedEndlessTattooPerkReimbursement", {Key::HasRecievedEndlessTattooPerkReimbursement, true, false}},
        {"HasRecievedEndlessPerkReimbursement", {Key::HasRecievedEndlessPerkReimbursement, true, false}},
        {"HasRecievedEndlessProgressReimbursement", {Key::HasRecievedEndlessProgressReimbursement, true, false}},
        {"ValuePacksBought", {Key::ValuePacksBought, true, false}},
        {"FacebookLoginHistory", {Key::FacebookLoginHistory, true, false}},
        {"HasUsedVendingMachines", {Key::HasUsedVendingMachines, false, true}},
    };
    return keys;
}

// The version a text names in its leading "Version|N|" pair, or nullopt.
std::optional<int> LeadingVersion(std::string_view text) {
    constexpr std::string_view prefix = "Version|";
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    size_t bar = text.find('|');
    // One or two digits are accepted. In "Version|13|" the bar is found at 2; a text that ends
    // straight after its number has no bar and so names no version.
    if (bar == std::string_view::npos || bar == 0 || bar > 2) return std::nullopt;
    int v = 0;
    for (char c : text.substr(0, bar)) {
        if (c < '0' || c > '9') return std::nullopt;
        // "13" goes through 1 to 1 * 10 + 3 = 13. With two digits at most this cannot overflow.
        v = v * 10 + (c - '0');
    }
    // Only the forms the writers produced: no leading zeros.
    if (text[0] == '0') return std::nullopt;
    return v;
}

// The text writer: records of a key and its values, each record after the first beginning
// with "|", written straight into the text. A record a later reader could not split back (a
// value holding "|", or a tag holding "^" inside a "^" sub-record) is taken back out whole and
// logged, so that the records after it keep their places.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    // Opens a record and forgets the verdict on the one before. The start is noted before the
    // separator is added, so that End can remove the "|" together with the record. The key is held
    // as a view until End, so it must live that long.
    Writer& Begin(std::string_view key) {
        start_ = out_.size();
        key_ = key;
        splits_ = true;
        // The first record gets no bar in front, which is why the text opens with "Version|", the
        // form LeadingVersion asks for.
        if (!out_.empty()) out_ += '|';
        out_ += key;
        return *this;
    }
    // Values; Tag and Sub are checked for "|", the value forms cannot hold one.
    Writer& Tag(std::string_view value) {
        // The value is still written and the record only marked; End then removes it whole, so a
        // chain of calls need not stop halfway.
        if (value.find('|') != std::string_view::npos) splits_ = false;
        out_ += '|';
        out_ += value;
        return *this;
    }
    Writer& Int(int32_t value) {
        out_ += '|';
        SaveText::AppendInt(out_, value);
        return *this;
    }
    Writer& Number(float value) {
        out_ += '|';
        SaveText::AppendNumber(out_, value);
        return *this;
    }
    Writer& Date(const eng::DateTime& value) {
        out_ += '|';
        SaveText::AppendDate(out_, value);
        return *this;
    }
    Writer& Bool(bool value) {
        out_ += '|';
        SaveText::AppendBool(out_, value);
        return *this;
    }
    // A value that `write` adds to the end of the text it is handed.
    template <class Write>
    Writer& Sub(Write&& write) {
        // The callback gets the whole text, not an empty buffer, and may only append to it. The
        // check starts at the end of the old text, because the bars before that point are proper
        // separators.
        out_ += '|';
        const size_t at = out_.size();
        write(out_);
        if (out_.find('|', at) != std::string::npos) splits_ = false;
        return *this;
    }
    // Takes the record back out when a value could not be split back.
    void End() {
        // Each chain has to finish with this call, since nothing else acts on the mark. Cutting
        // back to start_ leaves the text as it was before Begin.
        if (splits_) return;
        out_.resize(start_);
        Refuse(key_);
    }

    // A record of tags only.
    void Put(std::initializer_list<std::string_view> record) {
        // The first element is the key and the rest are its values, so the list must not be empty.
        Begin(*record.begin());
        for (auto it = record.begin() + 1; it != record.end(); ++it) Tag(*it);
        End();
    }

    // For records whose tags sit inside a "^" sub-record.
    void Refuse(std::string_view key) {
        // Only logs. It removes nothing from the text, so a caller outside End must call it
        // instead of Begin and then skip the record.
        eng::Log::error(std::string("Profile save: a ") + std::string(key) +
                        " record holds a separator and is left out of the save");
    }

private:
    // The caller's own text. BuildSaveString also lets other objects append to it between records,
    // which works because Begin measures the text anew each time.
    std::string& out_;
    size_t start_ = 0;
    std::string_view key_;
    bool splits_ = true;
};

// Room for the tokens of the walk, kept per thread: every profile of a thread reads without
// growing a vector of its own, the first one of a run as much as one that loads again. A walk
// takes the room and gives it back, so a walk begun inside another would start with room of
// its own.
std::vector<std::string_view>& TokenRoom() {
    // The tokens are views into the text of one walk, so the room has to be handed back empty;
    // what carries over is its capacity.
    thread_local std::vector<std::string_view> room;
    return room;
}

bool HasCaret(std::string_view text) { return text.find('^') != std::string_view::npos; }

// A weapon's tags inside its pattern and attachment sub-records.
bool WeaponSubTagsSplit(const profile::OwnedWeapon& weapon) {
    // Sub looks only for "|", so a "^" inside one of these tags has to be caught here, before the
    // record is begun. The weapon's own tag is not tested, because it is a value by itself and is
    // not split at "^". Missing levels and attachments are passed over.
    for (const auto& level : weapon.levels) {
        if (!level) continue;
        if (HasCaret(level->equippedPatternTag)) return false;
        for (const auto& p : level->ownedPatterns)
            if (HasCaret(p)) return false;
        for (const auto& a : level->ownedAttachments)
            if (a && HasCaret(a->myUniqueTag)) return false;
    }
    return true;
}

}  // namespace

// Prefers the catalogue this player already refers to and asks the central one only while an
// engine exists. The result can be null, and the loading code allows for that by leaving out what
// the catalogue would have supplied.
const CustomisationMgr* CustomisationPlayer::Catalogue() {
    if (CustomisationMgr* catalogue = customisationMgr.get()) return catalogue;
    return eng::Engine::current_or_null() ? CustomisationMgr::GetFromCustomisationCentral() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Writing

std::string CustomisationPlayer::BuildSaveString() {
    // Builds the whole text in one pass over the authoritative set and the upgrade lists, skipping
    // null entries. The version goes first because Load picks the reader by it, and because
    // ReadRecords must know it before it meets a worn item. Values must keep the number and order
    // that ReadRecords expects for their key.
    CharacterDataEquipmentSet& set = GetAuthoritativeEquipmentSet();
    std::string out;
    // A profile's text changes little from one save to the next: room for the last one and a
    // little more spares the copies of a growing buffer.
    out.reserve(std::max<size_t>(1024, lastSaveSize_ + lastSaveSize_ / 8));
    Writer w(out);

    w.Begin("Version").Int(c_currentHighestVersion).End();
    w.Begin("TimeStamp").Date(UtcNow()).End();
    w.Begin("Coins").Int(currentCoins).End();
    w.Begin("Gold").Int(currentGold).End();
    // A player without an XP state is written as 0, so that the record is still there.
    w.Begin("XP").Int(playerXPState ? playerXPState->GetXPRaw() : 0).End();
    // Written as the enumerator's number; the reader takes back 0 to 2 only.
    w.Begin("RatedApp").Int(int(playerAppRateState)).End();

    for (const auto& weapon : set.ownedWeapons) {
        if (!weapon) continue;
        // Tested before Begin, because Refuse takes nothing back out of the text.
        if (!WeaponSubTagsSplit(*weapon)) {
            w.Refuse("Weapon");
            continue;
        }
        const profile::OwnedWeapon& wp = *weapon;
        // Five values follow the key: tag, owned levels, "0", patterns and attachments. The reader
        // counts on all five and drops the weapon unless the third reads as an integer, so the
        // constant has to stay.
        w.Begin("Weapon")
            .Tag(wp.uniqueTag)
            .Sub([&](std::string& s) { wp.AppendOwnedLevelsStr(s); })
            .Tag("0")
            .Sub([&](std::string& s) { wp.AppendPatternsSaveStr(s); })
            .Sub([&](std::string& s) { wp.AppendAttachmentsSaveStr(s); })
            .End();
    }
    for (const auto& item : set.ownedClothing) {
        if (!item) continue;
        // The reader cuts this value at its first "^". A tag "a^b" with 3 charges would be stored
        // as "a^b^3" and come back as the item "a", with "b" tried as its charges.
        if (HasCaret(item->uniqueTag)) {
            w.Refuse("Clothes");
            continue;
        }
        w.Begin("Clothes")
            .Sub([&](std::string& s) {
                s += item->uniqueTag;
                s += '^';
                SaveText::AppendInt(s, item->charges);
            })
            .End();
    }
    for (const auto& item : set.ownedAccessories)
        if (item) w.Put({"Accessory", item->uniqueTag});
    for (const auto& tattoo : set.ownedTattoos) {
        if (!tattoo) continue;
        // The reader accepts one value or two here, and tells them apart by how the second one
        // begins.
        w.Begin("Tattoo").Tag(tattoo->uniqueTag).Sub([&](std::string& s) { tattoo->AppendTattooSaveString(s); }).End();
    }

    // Upgrades whose new-style text is empty are written last, in the old style, under keys no
    // reader knows: they are kept for the record only.
    std::vector<const IUpgrade*> listA;
    // These lists borrow pointers from the player's own lists, which must therefore not change
    // before the old-style records further down are written.
    std::vector<const TemporaryUpgrade*> listB;
    std::vector<const TimeBasedUpgrade*> listC;
    for (const auto& u : permanentUpgrades) {
        if (!u) continue;
        // The text decides the path: an empty one sends the upgrade to the old-style list, where
        // IsSaved is asked later. An upgrade with a text but without IsSaved is left out
        // altogether.
        std::string text = u->GetSaveStr();
        if (text.empty())
            listA.push_back(u.get());
        else if (u->IsSaved())
            w.Put({"PermanentBuff", text});
    }
    for (const auto& t : temporaryUpgrades) {
        // A CountdownUpgrade sits in the same list but is not written, so loading the text does
        // not bring it back.
        if (!t || !t->upgrade || dynamic_cast<const CountdownUpgrade*>(t.get())) continue;
        std::string text = t->upgrade->GetSaveStr();
        if (text.empty()) {
            listB.push_back(t.get());
        } else if (t->upgrade->IsSaved()) {
            // Four values: the kind of limit, what is left of it, what it started with, and the
            // upgrade. The reader compares the first with "Floors" and "Waves" and takes anything
            // else as Uses, so LimitedByName has to keep to those spellings.
            w.Begin("TemporaryBuff")
                .Tag(profile::LimitedByName(t->howLimited))
                .Int(t->numOfLimit)
                .Int(t->originalLimit)
                .Tag(text)
                .End();
        }
    }
    for (const auto& t : timeBasedUpgrades) {
        if (!t || !t->upgrade) continue;
        std::string text = t->upgrade->GetSaveStr();
        if (text.empty()) {
            listC.push_back(t.get());
        } else if (t->upgrade->IsSaved()) {
            // The expiry is stored as a date and not as time left, so the time between a save and
            // the next load counts against the upgrade.
            w.Begin("TimeBasedBuff").Date(t->expireTime).Number(t->originalMinutes).Tag(text).End();
        }
    }

    // Worn items are written with two values, the form the reader expects from
    // c_equippedItemDataNarrowVersion on.
    for (const auto& e : set.equippedAccessories)
        if (e) w.Put({"AccessoryWorn", e->uniqueTag, e->bodyPart});
    for (const auto& e : set.equippedTattoos)
        if (e) w.Put({"TattooWorn", e->uniqueTag, e->bodyPart});
    for (const auto& e : set.equippedClothing)
        if (e) w.Put({"ClothesWorn", e->uniqueTag, e->bodyPart});
    // With no weapon equipped there is no record. That reads back correctly because a load empties
    // the equipped weapon before it walks the text.
    if (set.equippedWeapon && !set.equippedWeapon->weaponTag.empty())
        w.Begin("WeaponEquipped").Tag(set.equippedWeapon->weaponTag).Int(set.equippedWeapon->level).End();
    for (const auto& c : set.weaponCooldowns) {
        if (!c) continue;
        // Tag and level together identify a cooldown; PostLoadSteps joins it to the equipped
        // weapon again by that pair.
        w.Begin("WeaponCooldown").Tag(c->weaponTag).Int(c->level).Number(c->cooldownRemaining).End();
    }

    // A single value, which the reader splits at "^" into four parts.
    w.Put({"DojoSkills", dojoSkills->GetSaveStr()});
    w.Begin("LevelHealthLock").Bool(isLevelHealthLocked).End();
    w.Begin("FirstTwentyMinutes").Bool(hasCompletedFirstTwentyMinutes).End();
    // This appends to the text without going through the Writer. The text is not empty at this
    // point, so what is added has to begin with its own "|" to stay apart from the record before.
    endlessSaveData->AppendSaveString(out);
    for (const auto& tag : foundUpgrades) w.Put({"FoundUpgrade", tag});

    for (const IUpgrade* u : listA)
        if (u->IsSaved()) w.Put({"PermanentBuffNotSaved", u->GetOldStyleSaveStr()});
    // IsSaved was not asked when these were collected, so it is asked here.
    for (const TemporaryUpgrade* t : listB) {
        if (!t->upgrade->IsSaved()) continue;
        w.Begin("TemporaryBuffNotSaved")
            .Tag(profile::LimitedByName(t->howLimited))
            .Int(t->numOfLimit)
            .Int(t->originalLimit)
            .Tag(t->upgrade->GetOldStyleSaveStr())
            .End();
    }
    for (const TimeBasedUpgrade* t : listC) {
        if (!t->upgrade->IsSaved()) continue;
        w.Begin("TimeBasedBuffNotSaved")
            .Date(t->expireTime)
            .Number(t->originalMinutes)
            .Tag(t->upgrade->GetOldStyleSaveStr())
            .End();
    }

    // Appends past the Writer in the same way as the endless data above.
    reimbursementSaveData->AppendSaveString(out);
    // An empty map gives an empty value, and the key still has one value after it.
    w.Put({"ValuePacksBought", GetValuePacksBoughtSaveString()});
    // Kept for the reserve at the top of the next save: after a text of 8000 characters the next
    // one starts with room for 9000.
    lastSaveSize_ = out.size();
    return out;
}

// Gives the map as "index=flag" pairs joined by ";", the form that SetValuePacksBought takes
// apart.
std::string CustomisationPlayer::GetValuePacksBoughtSaveString() const {
    std::string out;
    for (const auto& [index, bought] : valuePacksBought) {
        // Putting the separator in front of each pair but the first leaves no ";" at the end.
        if (!out.empty()) out += ';';
        out += SaveText::Int(index);
        out += '=';
        out += SaveText::Bool(bought);
    }
    return out;
}

// Merges the pairs into the map without emptying it first: an index the text does not name keeps
// its flag, and of two pairs with the same index the later one wins.
void CustomisationPlayer::SetValuePacksBought(std::string_view saveString) {
    if (saveString.empty()) return;
    size_t start = 0;
    for (;;) {
        // For "2=x;5=y" the first turn finds ";" at 3, takes "2=x" and goes on at 4; the second
        // finds none, takes the rest and returns.
        size_t at = saveString.find(';', start);
        std::string_view piece =
            saveString.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        size_t eq = piece.find('=');
        if (eq != std::string_view::npos) {
            std::string_view flagText = piece.substr(eq + 1);
            // Anything from a second "=" on is ignored, so "3=x=y" is read with "x" as its flag.
            flagText = flagText.substr(0, flagText.find('='));
            std::optional<int32_t> index = SaveText::ReadInt(piece.substr(0, eq));
            std::optional<bool> flag = SaveText::ReadBool(flagText);
            // Both halves have to read. Otherwise this pair alone is dropped and the ones after it
            // are still taken.
            if (index && flag) valuePacksBought[*index] = *flag;
        }
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

void CustomisationPlayer::Load() {
    // Refunds owed and removals listed are worked out afresh by every load.
    reimbursementSaveData->ResetOutstanding();

    // A missing store and a missing value end the same way: the view is empty and the default set
    // is equipped.
    eng::Prefs* prefs = world().engine().prefs_or_null();
    // The stored value itself, not a copy. Nothing sets the key again while the text is read;
    // the clearing of an old version does, and nothing reads the text after it.
    const std::string_view stored = prefs ? prefs->get_string_view(CustomisationPlayerPrefKey) : std::string_view();
    if (stored.empty()) {
        LoadAndEquipDefaultCustomisationSet();
        return;
    }
    std::string_view text = stored;
    // Declared outside the branch because text becomes a view into its result and is still being
    // read after the branch has ended.
    SaveLoadEncryption::DecryptResult plain;
    // A value without the prefix is taken as plain save text and goes straight to the version
    // test.
    if (text.starts_with(EncryptedPrefix)) {
        plain = SaveLoadEncryption::Decrypt(text.substr(EncryptedPrefix.size()), c_superSecretKey(), true);
        if (!plain.ok()) {
            eng::Log::error("Unable to decrypt save data, reverting to defaults", &object());
            LoadUnreadable(stored, plain.status == SaveLoadEncryption::Status::FormatError
                                       ? "the stored value is not Base64"
                                       : "the cipher text does not decipher");
            return;
        }
        eng::Log::info("**************** Decrypted CustomisationPlayer's Data ****************", &object());
        text = plain.text;
    }

    std::optional<int> version = LeadingVersion(text);
    // An empty optional is unequal to each of these numbers, so a text without a leading version
    // falls through to the later branches.
    if (version == 13) {
        Load_V13(text);
    } else if (version == 12 || version == 11) {
        Load_V12(text);
    } else if (clearing_) {
        // The cleared profile did not reach the store; clearing again would never end.
        eng::Log::error("Profile: the cleared profile could not be stored; keeping it", &object());
    } else if (version && *version >= 1 && *version <= 10) {
        // These versions have no reader. ClearAll stores an empty profile and calls Load again,
        // which comes back through here with clearing_ set.
        ClearAll();
    } else {
        LoadUnreadable(stored, "it names no version this build reads");
    }
}

// Keeps the stored value under the backup key, logs the reason and falls back to the default set.
// The value under the main key is not touched here. There is one backup, so a later unreadable
// value replaces the one kept before.
void CustomisationPlayer::LoadUnreadable(std::string_view stored, std::string_view why) {
    // Kept aside first: the next save point replaces the stored value.
    if (eng::Prefs* prefs = world().engine().prefs_or_null()) {
        prefs->set_string(UnreadableBackupKey, stored);
        // Saved at once, so that the copy does not depend on a later save point.
        prefs->save();
    }
    eng::Log::error(std::string("Profile save data unreadable (") + std::string(why) +
                        "); the stored value is kept under " + std::string(UnreadableBackupKey) +
                        " and the default profile loaded",
                    &object());
    // During ClearAll the gear resets have already equipped the defaults, so they are not equipped
    // a second time.
    if (!clearing_) LoadAndEquipDefaultCustomisationSet();
}

// The first step of a load. The records are appended to these lists, so without it a second load
// would double the player's items. Single values such as coins, gold and XP are not reset: if the
// text has no readable record for one, it keeps its present value.
void CustomisationPlayer::EmptySavedSetForLoad(bool current) {
    CharacterDataEquipmentSet& set = GetAuthoritativeEquipmentSet();
    set.ownedWeapons.clear();
    set.ownedClothing.clear();
    set.ownedAccessories.clear();
    set.ownedTattoos.clear();
    // The object stays and only its contents go; the later steps use set.equippedWeapon without a
    // null test.
    set.equippedWeapon->Clear();
    set.equippedWeapon->weaponCooldown = nullptr;  // its record goes with the list below
    set.equippedAccessories.clear();
    set.equippedTattoos.clear();
    set.equippedClothing.clear();
    set.weaponCooldowns.clear();
    temporaryUpgrades.clear();
    timeBasedUpgrades.clear();
    permanentUpgrades.clear();
    foundUpgrades.clear();
    dojoSkills->Clear();
    // The reader for versions 11 and 12 does not take this record, so nothing would replace the
    // entries of the profile held before. For version 13 the map stays and the record is merged
    // into it.
    if (!current) valuePacksBought.clear();
    upgradesUpdated = true;
}

// The order matters: the lists have to be empty before the records are added, and the follow-up
// steps need both the filled lists and the version the walk has seen.
void CustomisationPlayer::Load_V13(std::string_view loadStr) {
    EmptySavedSetForLoad(true);
    ReadRecords(loadStr, true);
    PostLoadSteps(true);
}

// Serves version 11 as well. The false flag selects the older keys and the older upgrade parser,
// and ends the follow-up steps after the vests.
void CustomisationPlayer::Load_V12(std::string_view loadStr) {
    EmptySavedSetForLoad(false);
    ReadRecords(loadStr, false);
    PostLoadSteps(false);
    // The text is upgraded at the next save point even when it had no record that marks the
    // profile changed on its own.
    isSaveDirty = true;
}

// Walks the tokens once. A known key takes its fixed number of values and the walk jumps past
// them; an unknown token moves it by one. In "Coins|50|Other|7|Gold|9" the coins take 50, "Other"
// and "7" are stepped over one at a time, and the gold takes 9. A value that does not read leaves
// its field alone or its item out.
void CustomisationPlayer::ReadRecords(std::string_view text, bool current) {
    const CustomisationMgr* catalogue = Catalogue();
    CharacterDataEquipmentSet& set = GetAuthoritativeEquipmentSet();
    const auto& keys = Keys();
    std::vector<std::string_view> t = std::move(TokenRoom());
    // The tokens are views into the text, which must stay in place until the walk is over;
    // whatever the player keeps is copied out of them.
    SaveTokens::Split(text, '|', t);
    // Means that no version has been seen yet. It counts as older than all others in the tests
    // below, but Load only comes here with a text that opens with its version.
    versionRead_ = -1;

    // Writes to the target only on success, so a caller that ignores the result still keeps the
    // old value.
    auto readInt = [](std::string_view v, int& out) {
        std::optional<int32_t> r = SaveText::ReadInt(v);
        if (r) out = *r;
        return r.has_value();
    };
    auto readBool = [](std::string_view v, bool& out) {
        std::optional<bool> r = SaveText::ReadBool(v);
        if (r) out = *r;
        return r.has_value();
    };
    // An unreadable date becomes the present moment instead of leaving the field as it was.
    auto dateOrNow = [](std::string_view v) {
        std::optional<eng::DateTime> r = SaveText::ReadDate(v);
        return r ? *r : UtcNow();
    };
    // Version 13 upgrades are resolved with the catalogue, which may be null; the older form is
    // parsed from its text alone.
    auto parseUpgrade = [&](std::string_view v) {
        return current ? UpgradeBase::ParseUpgradeWithUID(v, catalogue) : UpgradeBase::ParseUpgrade(v);
    };
    auto worn = [&](std::vector<std::shared_ptr<EquippedThing>>& list, std::string_view tag, std::string_view part) {
        list.push_back(std::make_shared<EquippedThing>(std::string(tag), std::string(part)));
    };

    const size_t n = t.size();
    size_t i = 0;
    while (i < n) {
        const KeyInfo* found = keys.Find(t[i]);
        // A key that only the other reader knows is passed over exactly like an unknown word.
        if (!found || !(current ? found->inCurrent : found->inOld)) {
            ++i;
            continue;
        }
        const Key key = found->key;
        // The number of values that belong to the key. It has to match what BuildSaveString
        // writes, or the walk would take the next key for a value or a value for a key.
        size_t count = 1;
        switch (key) {
            case Key::Weapon: count = 5; break;
            case Key::TemporaryBuff: count = 4; break;
            case Key::TimeBasedBuff: count = 3; break;
            case Key::WeaponCooldown: count = 3; break;
            case Key::WeaponEquipped: count = 2; break;
            case Key::AccessoryWorn:
            case Key::TattooWorn:
            // Older texts have a third value here. It is not used, but counting it puts the walk
            // on the next key.
            case Key::ClothesWorn: count = versionRead_ < c_equippedItemDataNarrowVersion ? 3 : 2; break;
            // The token after the tag decides. In "Tattoo|A|TattooPerks..." it belongs to the
            // tattoo; in "Tattoo|A|Tattoo|B" it is the next record's key, as "Tattoo" does not
            // begin with "TattooPerks". The bounds test keeps a tattoo at the very end of the text
            // from looking past the tokens.
            case Key::Tattoo: count = (current && i + 2 < n && t[i + 2].starts_with("TattooPerks")) ? 2 : 1; break;
            default: break;
        }
        // The last value sits at i + count. With 10 tokens, a Weapon at 4 needs tokens 5 to 9 and
        // is read; one at 5 would need token 10, so the walk ends.
        if (i + count >= n) break;  // cut short by the end of the text: dropped
        const std::string_view* v = &t[i + 1];
        // Moved on before the values are read, so a case that gives up on a bad value with break
        // still leaves the walk at the next record. The pointer v stays valid because the token
        // list does not change during the switch.
        i += 1 + count;

        int a = 0, b = 0;
        bool flag = false;
        switch (key) {
            case Key::Version:
                // This number, not the one Load found, sets the width of worn items and drives the
                // version tests in PostLoadSteps.
                if (readInt(v[0], a)) versionRead_ = a;
                break;
            // The time of the save is not kept; BuildSaveString writes a new one each time.
            case Key::TimeStamp: (void)SaveText::ReadDate(v[0]); break;
            case Key::Coins:
                if (readInt(v[0], a)) currentCoins = a;
                break;
            case Key::Gold:
                if (readInt(v[0], a)) currentGold = a;
                break;
            case Key::XP:
                // A negative amount is ignored and the present XP stays.
                if (readInt(v[0], a) && a >= 0 && playerXPState) playerXPState->SetXPRaw(a);
                break;
            case Key::RatedApp:
                // The range is tested before the cast, so any other number leaves the rating state
                // unchanged.
                if (readInt(v[0], a) && a >= 0 && a <= 2) playerAppRateState = RateMyAppStatus(a);
                break;
            case Key::Weapon:
                // The third value must be an integer or the whole weapon is dropped; the writer's
                // constant "0" meets this.
                if (readInt(v[2], a))
                    set.ownedWeapons.push_back(
                        std::make_shared<OwnedWeapon>(std::string(v[0]), v[1], a, v[3], v[4], catalogue));
                break;
            case Key::Clothes: {
                std::string_view value = v[0];
                size_t caret = value.find('^');
                auto item = std::make_shared<OwnedGearItem>();
                // Without a "^" the cut runs to the end and the whole value is the tag.
                item->uniqueTag = value.substr(0, caret);
                std::shared_ptr<catalogue::GearItem> entry;
                if (catalogue) catalogue->FindGearItem(GearType::Clothing, item->uniqueTag, entry);
                std::optional<int32_t> charges;
                if (caret != std::string_view::npos) {
                    std::string_view rest = value.substr(caret + 1);
                    charges = SaveText::ReadInt(rest.substr(0, rest.find('^')));
                }
                // "A^3" gives 3 charges. "A" alone, or "A^x", takes the catalogue's durability, or
                // 0 when the catalogue or the item is not found.
                item->charges = charges ? *charges : (entry ? entry->durability : 0);
                // Not part of the text: it comes from the catalogue on each load, so a changed
                // catalogue figure reaches items already owned.
                item->shieldProtection = entry ? entry->shieldProtection : 0;
                set.ownedClothing.push_back(std::move(item));
                break;
            }
            case Key::Accessory: {
                auto item = std::make_shared<OwnedGearItem>();
                item->uniqueTag = v[0];
                set.ownedAccessories.push_back(std::move(item));
                break;
            }
            case Key::Tattoo: {
                auto tattoo = std::make_shared<OwnedTattooItem>();
                tattoo->uniqueTag = v[0];
                // A count of 2 means that the perk text was found after the tag. Without it the
                // tattoo is set up from the catalogue.
                if (count == 2)
                    tattoo->LoadTattoo(v[1], catalogue);
                else
                    tattoo->InitTattoo(catalogue);
                set.ownedTattoos.push_back(std::move(tattoo));
                break;
            }
            case Key::PermanentBuff:
                // An upgrade that does not parse comes back null and is left out.
                if (auto u = parseUpgrade(v[0])) permanentUpgrades.push_back(std::move(u));
                break;
            case Key::TemporaryBuff: {
                // Both numbers are needed, so one that does not read drops the upgrade before it
                // is parsed.
                if (!readInt(v[1], a) || !readInt(v[2], b)) break;
                auto upgrade = parseUpgrade(v[3]);
                if (!upgrade) break;
                auto holder = std::make_shared<TemporaryUpgrade>();
                // "Waves" is recognised in version 13 only. Any other name, including "Waves" in
                // an older text, becomes Uses.
                if (v[0] == "Floors")
                    holder->howLimited = TemporaryUpgrade::LimitedBy::Floors;
                else if (current && v[0] == "Waves")
                    holder->howLimited = TemporaryUpgrade::LimitedBy::Waves;
                else
                    holder->howLimited = TemporaryUpgrade::LimitedBy::Uses;
                holder->numOfLimit = a;
                holder->originalLimit = b;
                holder->upgrade = std::move(upgrade);
                temporaryUpgrades.push_back(std::move(holder));
                break;
            }
            case Key::TimeBasedBuff: {
                std::optional<eng::DateTime> expiry = SaveText::ReadDate(v[0]);
                std::optional<float> minutes = SaveText::ReadNumber(v[1]);
                // The expiry and the length must both read; no substitute date is used here,
                // unlike for the endless times below.
                if (!expiry || !minutes) break;
                auto upgrade = parseUpgrade(v[2]);
                if (!upgrade) break;
                auto holder = std::make_shared<TimeBasedUpgrade>();
                holder->expireTime = *expiry;
                holder->originalMinutes = *minutes;
                holder->upgrade = std::move(upgrade);
                timeBasedUpgrades.push_back(std::move(holder));
                break;
            }
            case Key::AccessoryWorn: worn(set.equippedAccessories, v[0], v[1]); break;
            case Key::TattooWorn: worn(set.equippedTattoos, v[0], v[1]); break;
            case Key::ClothesWorn: worn(set.equippedClothing, v[0], v[1]); break;
            case Key::WeaponEquipped:
                // Tag and level are set together or not at all, so a bad level does not leave a
                // tag with a level that is not its own.
                if (readInt(v[1], a)) {
                    set.equippedWeapon->weaponTag = v[0];
                    set.equippedWeapon->level = a;
                }
                break;
            case Key::WeaponCooldown:
                if (readInt(v[1], a)) {
                    std::optional<float> remaining = SaveText::ReadNumber(v[2]);
                    // A time that does not read is taken as 0, and the cooldown itself is kept.
                    set.weaponCooldowns.push_back(
                        std::make_shared<WeaponCooldown>(std::string(v[0]), a, remaining ? *remaining : 0.0f));
                }
                break;
            case Key::DojoSkills: {
                std::string_view parts[4];
                size_t got = 0;
                size_t start = 0;
                std::string_view d = v[0];
                // Takes at most four parts: "1^2^3^4^5" gives 1, 2, 3 and 4, and the fifth is
                // ignored. The views point into the token, so they serve only for the call below.
                while (got < 4) {
                    size_t at = d.find('^', start);
                    parts[got++] = d.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
                    if (at == std::string_view::npos) break;
                    start = at + 1;
                }
                // Fewer than four integers leave the skills as step one cleared them.
                dojoSkills->Load(std::span<const std::string_view>(parts, got));
                break;
            }
            case Key::LevelHealthLock:
                if (readBool(v[0], flag)) isLevelHealthLocked = flag;
                break;
            case Key::FirstTwentyMinutes:
                if (readBool(v[0], flag)) hasCompletedFirstTwentyMinutes = flag;
                break;
            case Key::HasUsedVendingMachines:
                if (readBool(v[0], flag)) hasUsedVendingMachines = flag;
                break;
            case Key::EndlessHighestWave:
                if (readInt(v[0], a)) SetEndlessHighestLevel(a);
                break;
            case Key::LastHighestWaveReached:
                if (readInt(v[0], a)) endlessSaveData->LastHighestWaveReached = a;
                break;
            case Key::SessionsSinceHighestWaveReached:
                if (readInt(v[0], a)) endlessSaveData->SessionsSinceHighestWaveReached = a;
                break;
            case Key::SessionsSinceLastEndlessPerkBought:
                if (readInt(v[0], a)) endlessSaveData->SessionsSinceLastEndlessPerkBought = a;
                break;
            case Key::WeeklyHighestWaveReached:
                if (readInt(v[0], a)) endlessSaveData->WeeklyHighestWaveReached = a;
                break;
            case Key::WeeklyHighestEnemiesKilled:
                if (readInt(v[0], a)) endlessSaveData->WeeklyHighestEnemiesKilled = a;
                break;
            case Key::WeeklyPerksUsed:
                if (readInt(v[0], a)) endlessSaveData->WeeklyPerksUsed = a;
                break;
            case Key::EndlessHighestRank:
                if (readInt(v[0], a)) endlessSaveData->HighestRank = a;
                break;
            case Key::TimeHighestWaveReached: endlessSaveData->TimeHighestWaveReached = dateOrNow(v[0]); break;
            case Key::TimeLastEndlessPerkBought: endlessSaveData->TimeLastEndlessPerkBought = dateOrNow(v[0]); break;
            case Key::LastEndlessPlayTime: endlessSaveData->LastEndlessPlayTime = dateOrNow(v[0]); break;
            case Key::WeeklySubmitTimestamp:
                // Here an unreadable date leaves the earlier value in place, where the three times
                // above become the present moment.
                if (auto d = SaveText::ReadDate(v[0])) endlessSaveData->WeeklySubmitTimestamp = *d;
                break;
            case Key::FoundUpgrade: foundUpgrades.emplace_back(v[0]); break;
            case Key::HasRecievedVestReimbursement:
                // The refund flags are only raised by a record. A false or unreadable value
                // changes nothing, and a raised flag makes PostLoadSteps skip the matching refund.
                if (readBool(v[0], flag) && flag) reimbursementSaveData->SetHasRecievedVestReimbursement();
                break;
            case Key::HasRecievedPermanentPerkReimbursement:
                if (readBool(v[0], flag) && flag) reimbursementSaveData->SetHasRecievedPermanentPerkReimbursement();
                break;
            case Key::HasRecievedEndlessTattooPerkReimbursement:
                if (readBool(v[0], flag) && flag) reimbursementSaveData->SetHasRecievedEndlessTattooPerkReimbursement();
                break;
            case Key::HasRecievedEndlessPerkReimbursement:
                if (readBool(v[0], flag) && flag) reimbursementSaveData->SetHasRecievedEndlessPerkReimbursement();
                break;
            case Key::HasRecievedEndlessProgressReimbursement:
                if (readBool(v[0], flag) && flag) reimbursementSaveData->SetHasRecievedEndlessProgressReimbursement();
                break;
            case Key::ValuePacksBought: SetValuePacksBought(v[0]); break;
            case Key::FacebookLoginHistory: break;  // the login history is stored on its own
        }
    }
    // Emptied first, because the views would point at a text that may be gone by the next walk.
    t.clear();
    TokenRoom() = std::move(t);
}

// Brings a freshly read profile up to date. The refund steps are each guarded by a flag that the
// save text carries, so a refund already settled is not worked out again. The catalogue may be
// null throughout.
void CustomisationPlayer::PostLoadSteps(bool current) {
    const CustomisationMgr* catalogue = Catalogue();
    CharacterDataEquipmentSet& set = GetAuthoritativeEquipmentSet();
    ReimbursementSaveData& refunds = *reimbursementSaveData;

    // 1. The equipped weapon's catalogue record and cooldown.
    EquippedWeapon& equipped = *set.equippedWeapon;
    if (current ? !equipped.weaponTag.empty() : HasEquippedWeapon()) {
        // Cleared first, so that a weapon the catalogue does not find ends up with no type and not
        // with the one from before the load.
        equipped.weaponType = nullptr;
        if (catalogue) catalogue->FindWeaponType(equipped.weaponTag, equipped.weaponType);
        std::shared_ptr<WeaponCooldown> cooldown;
        for (const auto& c : set.weaponCooldowns)
            if (c && c->Equals(equipped.weaponTag, equipped.level)) {
                cooldown = c;
                break;
            }
        // A weapon without a stored cooldown gets a finished one. The list and the equipped weapon
        // share the same object, so a change made through the weapon is also what the next save
        // writes.
        if (!cooldown) {
            cooldown = std::make_shared<WeaponCooldown>(equipped.weaponTag, equipped.level, 0.0f);
            set.weaponCooldowns.push_back(cooldown);
        }
        equipped.weaponCooldown = cooldown;
    }
    // 2. Ammunition used to be held as perks.
    if (versionRead_ <= 6) DoAmmoChangeVersionChangeOver();
    // 3. Vests: refunded only for profiles from before vests changed.
    if (!refunds.HasRecievedVestReimbursement) {
        if (versionRead_ > 11) {
            // Makes sure the flag raised below reaches the store. A version 11 text takes the
            // other branch, and Load_V12 marks that profile itself.
            isSaveDirty = true;
        } else {
            for (const auto& item : set.ownedClothing)
                if (item) refunds.RefundVest(*this, item->uniqueTag);
        }
        // Raised after the vests have been gone through, so that loading the saved result does not
        // pay for them twice.
        refunds.SetHasRecievedVestReimbursement();
    }
    // An older profile stops here. Load_V12 has it saved in the current form, and the remaining
    // steps apply when that text is loaded.
    if (!current) return;

    // 4. Permanent perks are withdrawn and refunded.
    if (!refunds.HasRecievedPermanentPerkReimbursement) {
        // Each perk is refunded by its tag before the list is emptied below; the other way round
        // there would be nothing left to refund.
        for (const auto& u : permanentUpgrades)
            if (u) refunds.RefundPermanentPerk(*this, u->GetUniqueTag());
        refunds.SetHasRecievedPermanentPerkReimbursement();
        permanentUpgrades.clear();
        isSaveDirty = true;
    }
    // 5.
    if (endlessSaveData->LastHighestWaveReached == -1)
        endlessSaveData->LastHighestWaveReached = endlessSaveData->HighestWaveReached;

    // True only for a tag that the catalogue knows and marks as refundable. Without a catalogue
    // nothing qualifies, so steps 6 and 7 then owe and list nothing.
    auto refundable = [catalogue](std::string_view tag) {
        std::shared_ptr<ConsumableType> consumable;
        std::shared_ptr<catalogue::ConsumableGroup> group;
        return catalogue && catalogue->FindConsumableTypeAndGroup(tag, consumable, group) && consumable->IsRefundable();
    };
    // 6-8 only work out what is owed; the player accepts it later.
    if (!refunds.HasRecievedEndlessPerkReimbursement) {
        for (const auto& t : temporaryUpgrades) {
            if (!t || !t->upgrade) continue;
            std::string tag = t->upgrade->GetUniqueTag();
            if (!refundable(tag)) continue;
            refunds.RefundEndlessPerk(*this, tag);
            // The perk stays in the player's list and is only noted for removal, so it remains in
            // use until the refund is accepted.
            refunds.temporaryUpgradesToRemove.push_back(t);
        }
        for (const auto& tag : foundUpgrades) {
            if (!refundable(tag)) continue;
            refunds.RefundEndlessPerk(*this, tag);
            // Found upgrades are noted by tag, as the list holds nothing else.
            refunds.foundUpgradesToRemove.push_back(tag);
        }
    }
    if (!refunds.HasRecievedEndlessTattooPerkReimbursement) {
        // Taken once, so that all tattoo perks are measured against the same moment.
        const eng::DateTime now = UtcNow();
        for (const auto& tattoo : ownedTattoos()) {
            if (!tattoo) continue;
            for (int s = 0; s < tattoo->Slots(); ++s) {
                auto perk = tattoo->GetUpgradeAtIndex(s);
                if (!perk || !perk->upgrade) continue;
                std::string tag = perk->upgrade->GetUniqueTag();
                if (!refundable(tag)) continue;
                // A perk that has already expired earns nothing but is still listed for removal
                // below.
                if (perk->expireTime > now) refunds.RefundTattooPerk(*this, tag);
                // Both tags are needed, since the same perk can sit on more than one tattoo.
                refunds.tattooUpgradesToRemove.push_back({tattoo->uniqueTag, tag});
            }
        }
    }
    // None of steps 6 to 8 raises its own flag here, so a refund not yet accepted is worked out
    // again by the next load.
    if (!refunds.HasRecievedEndlessProgressReimbursement) refunds.RefundEndlessProgress(*this);
}

// Turns AmmoBox perks into bought ammunition and then drops them. In both lists the boxes are
// applied before they are erased, because the erasing destroys the entries they are read from.
void CustomisationPlayer::DoAmmoChangeVersionChangeOver() {
    constexpr int kLargestClip = 2147483647;
    for (const auto& u : permanentUpgrades)
        if (const auto* box = dynamic_cast<const AmmoBox*>(u.get()))
            ApplyBoughtAmmo(box->weaponName, 0, -1, kLargestClip);
    // A cast of a null pointer gives null, so empty entries do not match and stay in the list.
    std::erase_if(permanentUpgrades,
                  [](const std::shared_ptr<IUpgrade>& u) { return dynamic_cast<const AmmoBox*>(u.get()); });
    // A temporary box hands over what is left of its limit, where a permanent one passes -1.
    for (const auto& t : temporaryUpgrades)
        if (const auto* box = t ? dynamic_cast<const AmmoBox*>(t->upgrade.get()) : nullptr)
            ApplyBoughtAmmo(box->weaponName, 0, t->numOfLimit, kLargestClip);
    std::erase_if(temporaryUpgrades, [](const std::shared_ptr<TemporaryUpgrade>& t) {
        // The entry itself is tested first, because its upgrade is reached through it.
        return t && dynamic_cast<const AmmoBox*>(t->upgrade.get());
    });
    upgradesUpdated = true;
    isSaveDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Defaults and resets

void CustomisationPlayer::LoadAndEquipDefaultCustomisationSet() {
    // Equips one default item of each gear kind. Nothing is emptied here, so money, weapons and
    // upgrades stay as they are.
    EquipDefaultGearItem(GearType::Clothing);
    EquipDefaultGearItem(GearType::Accessories);
    EquipDefaultGearItem(GearType::Tattoos);
    // A new profile has no vests from older versions to refund.
    reimbursementSaveData->SetHasRecievedVestReimbursement();
}

// Resets the profile piece by piece, stores the result and loads it back, so that the running game
// holds what the store holds.
void CustomisationPlayer::ClearAll() {
    // Only the call that raised the flag lowers it again; a call made inside another leaves it up
    // for the outer one.
    const bool outer = !clearing_;
    // Must be up before Load runs below: it stops Load from clearing again when the store still
    // holds the old version.
    clearing_ = true;
    currentCoins = 0;
    currentGold = 0;
    ClearWeapons();
    ClearClothes();
    ClearAccessories();
    ClearTattoos();
    ClearBuffs();
    ClearXP();
    ClearDojo();
    hasCompletedFirstTwentyMinutes = false;
    endlessSaveData->HighestWaveReached = 0;
    valuePacksBought.clear();
    // The login history is kept apart from the save text, so the reset has to reach it separately.
    // The locator may have none to give.
    if (PlayerFacebookStateContainer* history = FacebookHistoryServiceLocator::GetFacebookStateContainer())
        history->ClearFacebookLoginHistory();
    if (PlayerSaveData* health = SaveData::GetPlayerSaveData()) health->Reset();
    isSaveDirty = true;
    // Saved before loading, since Load reads the stored text and would otherwise bring the old
    // profile back.
    Save();
    Load();
    if (outer) clearing_ = false;
    // These two follow the reload, so they work from the profile that is now in force.
    LoadSavedCustomCharacter();
    ConfigureInGameWeapon();
}

// Like the other single resets, this only marks the profile as changed and does not write it.
void CustomisationPlayer::ClearMoney() {
    currentCoins = 0;
    currentGold = 0;
    isSaveDirty = true;
}

// Empties the equipped weapon as well, so that it does not name one that is no longer owned. No
// default takes its place, unlike with the gear below.
void CustomisationPlayer::ClearWeapons() {
    CharacterDataEquipmentSet& set = GetAuthoritativeEquipmentSet();
    set.ownedWeapons.clear();
    set.equippedWeapon->Clear();
    isSaveDirty = true;
}

void CustomisationPlayer::ClearClothes() {
    CharacterDataEquipmentSet& set = GetAuthoritativeEquipmentSet();
    set.ownedClothing.clear();
    set.equippedClothing.clear();
    // Comes after both lists are emptied, or the default item would be removed again at once.
    EquipDefaultGearItem(GearType::Clothing);
    isSaveDirty = true;
}

void CustomisationPlayer::ClearAccessories() {
    CharacterDataEquipmentSet& set = GetCurrentModeEquipmentSet();
    set.ownedAccessories.clear();
    set.equippedAccessories.clear();
    EquipDefaultGearItem(GearType::Accessories);
    isSaveDirty = true;
}

void CustomisationPlayer::ClearTattoos() {
    CharacterDataEquipmentSet& set = GetAuthoritativeEquipmentSet();
    set.ownedTattoos.clear();
    set.equippedTattoos.clear();
    // Equipped last here too, for the same reason as with the clothes.
    EquipDefaultGearItem(GearType::Tattoos);
    isSaveDirty = true;
}

void CustomisationPlayer::ClearBuffs() {
    permanentUpgrades.clear();
    temporaryUpgrades.clear();
    timeBasedUpgrades.clear();
    foundUpgrades.clear();
    // Set as well as the dirty flag: one notes that the upgrade lists changed, the other that the
    // profile needs saving.
    upgradesUpdated = true;
    isSaveDirty = true;
}

void CustomisationPlayer::ClearXP() {
    // A player may have no XP state, which BuildSaveString writes as 0 anyway.
    if (playerXPState) playerXPState->Clear();
    isSaveDirty = true;
}

void CustomisationPlayer::ClearDojo() {
    dojoSkills->Clear();
    // The dojo screen is told directly to refresh after the reset; when there is no mediator,
    // clearing the skills is enough.
    if (FrontendDojoMediator* dojo = FrontendDojoMediator::GetFromCustomisationCentral())
        dojo->ForceRefreshBecauseHardReset();
    isSaveDirty = true;
}

void CustomisationPlayer::ClearFirstTwentyMinutes() {
    hasCompletedFirstTwentyMinutes = false;
    isSaveDirty = true;
}

void CustomisationPlayer::ClearEndlessProgress() {
    endlessSaveData->HighestWaveReached = 0;
    isSaveDirty = true;
}

}  // namespace qs
