/*
 * Presents catalogue value packs, and the weapon, attachments and patterns inside them, as shop
 * items bound by an index. Binding goes through one range-checked lookup that warns and yields
 * null on a bad index, and the pack item's reads then answer with empty or zero values instead of
 * failing. The weapon, attachment and pattern items first resolve the pack to a weapon level and
 * take their data from that level's lists. A purchase is granted by the buyer on the parent
 * object, and only a successful grant is followed by the event and analytics. The content lists
 * are read through mutable cursors, so reading them changes state and a fresh pass needs a reset
 * first.
 */
#include "shops/frontend_value_pack.hpp"

#include <fmt/format.h>

#include <cmath>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "core/event_distributor.hpp"
#include "core/locale_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_discount_container.hpp"
#include "shops/frontend_purchase_button.hpp"
#include "shops/value_pack_buyer.hpp"

namespace qs {

namespace {

// The entry at a scene-given index, or null with a warning naming who asked.
template <class Item>
std::shared_ptr<const Item> PackListAt(const catalogue::List<Item>& list, int index, const char* who,
                                       const char* what) {
    // The sign is tested before the cast, since a negative int turned into size_t becomes a huge
    // number. A null entry inside the range takes the same path as a bad index, warning included,
    // so callers have one null check to make. With 3 entries, index 2 is the last that can bind; 3
    // and -1 both warn.
    if (index >= 0 && size_t(index) < list.size() && list[size_t(index)]) return list[size_t(index)];
    eng::Log::warning(
        fmt::format("{}: {} index {} is outside the {} in the list; nothing bound", who, what, index, list.size()));
    return nullptr;
}

// Without a catalogue this returns null silently; the warning is kept for an index that a present
// catalogue does not hold.
std::shared_ptr<const catalogue::ValuePack> CataloguePack(int index, const char* who) {
    CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral();
    if (!catalogue) return nullptr;
    return PackListAt(catalogue->allValuePacks, index, who, "value pack");
}

// The cursor moves only when an entry is returned, so the end is stable: over {4, 7} from cursor 0
// the reads give 4, 7, -1, -1 and the cursor rests at 2. A negative cursor also gives -1 and stays
// put until it is reset.
int PackCursorNext(const std::vector<int>& list, int& cursor) {
    if (cursor < 0 || size_t(cursor) >= list.size()) return -1;
    return list[size_t(cursor++)];
}

}  // namespace

// ---- FrontendValuePack

void FrontendValuePack::ApplyItemIndex(int packIndex) {
    // Stored even when the lookup below fails, so valuePack, not index, tells whether something is
    // bound. The index is also the key under which the profile records the purchase. The content
    // cursors are not touched here: rebinding to another pack leaves them where the last reads
    // ended.
    index = packIndex;
    valuePack = CataloguePack(packIndex, "FrontendValuePack");
    // Rearms the warning, so each binding can report a negative price once.
    warnedNegativePrice_ = false;
}

// A failed search is not remembered: while the parent or its buyer is absent, every call looks
// again, so a buyer added later is still found. The cached reference is mutable because the const
// IsPurchasable needs it.
ValuePackBuyer* FrontendValuePack::Buyer() const {
    // Kept once found: screens poll IsPurchasable every frame.
    if (!buyer_)
        if (eng::Object* parent = object().parent()) buyer_ = eng::Ref<ValuePackBuyer>(parent->get<ValuePackBuyer>());
    return buyer_.get();
}

// The checks run from the pack itself outwards: bound, price, buyer, then purchase history. The
// price test comes before the buyer test, so a negative price is reported even where no buyer is
// present.
bool FrontendValuePack::IsPurchasable() const {
    if (!valuePack) return false;
    if (valuePack->PriceFloat() < 0) {
        // This is polled, so without the flag the same warning would be logged on every poll.
        if (!warnedNegativePrice_)
            eng::Log::warning(fmt::format("Value pack \"{}\" has the negative price \"{}\"; not sold",
                                          valuePack->SwrveID, valuePack->Price),
                              &object());
        warnedNegativePrice_ = true;
        return false;
    }
    // No charge is made for a pack nobody can grant.
    ValuePackBuyer* buyer = Buyer();
    if (!buyer || !buyer->IsReady()) return false;
    // A repeatable pack is settled before the profile is fetched, so it can be sold with no
    // profile loaded. A one-time pack without a profile is refused, because nothing can show that
    // it is still unbought.
    if (valuePack->CanBuyMoreThanOnce) return true;
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    return profile && !profile->GetValuePackBought(index);
}

std::string FrontendValuePack::Sprite() const { return valuePack ? valuePack->TitleSprite : std::string(); }
// Returns the localisation key, not the translated text; Description does the same.
std::string FrontendValuePack::Name() const { return valuePack ? valuePack->NameLocalisationKey : std::string(); }
std::string FrontendValuePack::Description() const {
    return valuePack ? valuePack->DescriptionLocalisationKey : std::string();
}

// The modifier is a fraction of the price, as Price applies it: 0.25 takes a quarter off. A
// missing pack, profile or discount container all mean no discount.
float FrontendValuePack::Discount() const {
    if (!valuePack) return 0;
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    std::shared_ptr<FrontendDiscountContainer> discounts = profile ? profile->GetDiscountContainer() : nullptr;
    return discounts ? discounts->GetDiscountModifier(valuePack->SwrveID) : 0.0f;
}

float FrontendValuePack::Price() const {
    if (!valuePack) return 0;
    const double p = valuePack->PriceFloat();
    if (p < 1) return float(p);
    return float(std::max(std::trunc(p - p * double(Discount())), 1.0));
}

// Neither discounted nor truncated, so it can differ from Price even when no discount is running.
float FrontendValuePack::OriginalPrice() const { return valuePack ? valuePack->PriceFloat() : 0.0f; }
float FrontendValuePack::StarPrice() const { return valuePack ? float(valuePack->StarPrice) : 0.0f; }

// The comparison is strict: a pack asking for 10 stars is locked at 9 and open at exactly 10. With
// no pack bound the answer is not locked.
bool FrontendValuePack::StarLocked() const {
    return valuePack && LevelProgressionData::GetTotalStarCount() < valuePack->StarPrice;
}

int FrontendValuePack::TypeOfCurrency() const { return valuePack ? int(valuePack->currencyType) : 0; }

// Real money yields the fixed notice and ignores the amount. Gold and cash are printed with no
// decimals and the culture's digit grouping, so 1234 reads 1,234 in an English culture. An unknown
// currency gives an empty string.
std::string FrontendValuePack::PriceText(int currency, double amount) {
    switch (currency) {
        case int(CurrencyType::Real): return kRealMoneyText;
        case int(CurrencyType::Gold):
            return FrontendUtils::GoldPrefix + LocaleManager::FormattingCulture().format(amount, "n0") + "[-]";
        case int(CurrencyType::Cash):
            return FrontendUtils::CashPrefix + LocaleManager::FormattingCulture().format(amount, "n0") + "[-]";
        default: return {};
    }
}

// Formats the catalogue price, while DiscountPriceString formats Price(); comparing the two shows
// the reduction the player gets.
std::string FrontendValuePack::OriginalPriceString() const {
    return valuePack ? PriceText(TypeOfCurrency(), valuePack->PriceFloat()) : std::string();
}

std::string FrontendValuePack::DiscountPriceString() const {
    return valuePack ? PriceText(TypeOfCurrency(), Price()) : std::string();
}

// The grant comes first and decides the result: when there is no pack or buyer, or the buyer
// refuses, nothing is announced or recorded. A missing event distributor does not undo the
// purchase, it only skips the event.
bool FrontendValuePack::Buy() {
    ValuePackBuyer* buyer = Buyer();
    if (!valuePack || !buyer || !buyer->BuyValuePack(*valuePack, index)) return false;
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::Purchase,
                                                          std::any(GameplayEvent::PurchasedThing::Value_Pack), 0));
    // Reports the discounted Price() rather than the catalogue price, under the same SwrveID that
    // Discount looks up, so both refer to the pack by one id.
    AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Value_Pack_Any, valuePack->SwrveID, 1,
                                          TypeOfCurrency() == 0, catalogue::TruncateToInt(Price()), OriginType::Shop,
                                          false);
    return true;
}

int FrontendValuePack::ItemCount() const { return valuePack ? valuePack->ItemCount() : 0; }
int FrontendValuePack::AttachmentsCount() const { return valuePack ? int(valuePack->attachmentIndices.size()) : 0; }
int FrontendValuePack::PatternCount() const { return valuePack ? int(valuePack->patternIndices.size()) : 0; }
std::string FrontendValuePack::BottomSprite() const { return valuePack ? valuePack->BottomSprite : std::string(); }
std::string FrontendValuePack::BottomDescription() const {
    return valuePack ? valuePack->BottomDescription : std::string();
}
std::string FrontendValuePack::TitleSprite() const { return valuePack ? valuePack->TitleSprite : std::string(); }
std::string FrontendValuePack::TitleDescription() const {
    return valuePack ? valuePack->TitleDescription : std::string();
}

// Const only in form: each read consumes an entry through the mutable cursor. Read the value once
// and keep it; a second read gives the next entry. Without a pack the answer is -1 and the cursor
// stays.
int FrontendValuePack::NextVestIndex() const {
    return valuePack ? PackCursorNext(valuePack->vestIndices, currentVestIndex) : -1;
}
int FrontendValuePack::NextTattooIndex() const {
    return valuePack ? PackCursorNext(valuePack->tattooIndices, currentTattooIndex) : -1;
}
// Weapons and their upgrades have separate cursors, so entries stay matched only if both are read
// once per step.
int FrontendValuePack::NextWeaponIndex() const {
    return valuePack ? PackCursorNext(valuePack->weaponIndices, currentWeaponIndex) : -1;
}
// Here -1 is ambiguous: the list may itself hold -1 for a weapon without an upgrade, as
// PackWeapon::Resolve reads it. Use NextWeaponIndex to detect the end of the pairs.
int FrontendValuePack::NextWeaponUpgradeIndex() const {
    return valuePack ? PackCursorNext(valuePack->weaponUpgradeIndices, currentWeaponUpgradeIndex) : -1;
}
int FrontendValuePack::NextWeaponAttachmentIndex() const {
    return valuePack ? PackCursorNext(valuePack->attachmentIndices, currentWeaponAttachmentIndex) : -1;
}
int FrontendValuePack::NextWeaponPatternIndex() const {
    return valuePack ? PackCursorNext(valuePack->patternIndices, currentWeaponPatternIndex) : -1;
}

// 0 rewinds all six lists. Another value starts every list at that entry, and a list too short for
// it, or any list given a negative value, reads as finished.
void FrontendValuePack::ResetIndices(int value) {
    currentVestIndex = currentTattooIndex = currentWeaponIndex = currentWeaponUpgradeIndex =
        currentWeaponAttachmentIndex = currentWeaponPatternIndex = value;
}

void FrontendValuePack::describe(eng::TypeBuilder<FrontendValuePack>& b) {
    using P = FrontendValuePack;
    // The Next reads are registered as properties, so anything that merely inspects them by name
    // also advances a cursor. ResetIndices is a property too, to let a write trigger the reset:
    // its getter returns a constant 0 and its setter calls the method.
    b.base<FrontendItem>()
        .field("index", &P::index)
        .field("currentVestIndex", &P::currentVestIndex)
        .field("currentTattooIndex", &P::currentTattooIndex)
        .field("currentWeaponIndex", &P::currentWeaponIndex)
        .field("currentWeaponUpgradeIndex", &P::currentWeaponUpgradeIndex)
        .field("currentWeaponAttachmentIndex", &P::currentWeaponAttachmentIndex)
        .field("currentWeaponPatternIndex", &P::currentWeaponPatternIndex)
        .property("IsPurchasable", &P::IsPurchasable)
        .property("Price", &P::Price)
        .property("OriginalPrice", &P::OriginalPrice)
        .property("StarPrice", &P::StarPrice)
        .property("StarLocked", &P::StarLocked)
        .property("TypeOfCurrency", &P::TypeOfCurrency)
        .property("OriginalPriceString", &P::OriginalPriceString)
        .property("DiscountPriceString", &P::DiscountPriceString)
        .property("ItemCount", &P::ItemCount)
        .property("AttachmentsCount", &P::AttachmentsCount)
        .property("PatternCount", &P::PatternCount)
        .property("BottomSprite", &P::BottomSprite)
        .property("BottomDescription", &P::BottomDescription)
        .property("TitleSprite", &P::TitleSprite)
        .property("TitleDescription", &P::TitleDescription)
        .property("NextVestIndex", &P::NextVestIndex)
        .property("NextTattooIndex", &P::NextTattooIndex)
        .property("NextWeaponIndex", &P::NextWeaponIndex)
        .property("NextWeaponUpgradeIndex", &P::NextWeaponUpgradeIndex)
        .property("NextWeaponAttachmentIndex", &P::NextWeaponAttachmentIndex)
        .property("NextWeaponPatternIndex", &P::NextWeaponPatternIndex)
        .property(
            "ResetIndices", [](const P&) { return 0; }, [](P& p, int value) { p.ResetIndices(value); });
}

// ---- PackWeapon

const catalogue::WeaponShopItem* PackWeapon::Level() const {
    // The upgrade wins because attachments and patterns are looked up in the list of the level the
    // pack sells, not in the base weapon's. The pointer is owned by this PackWeapon's members, so
    // it must not outlive them. It is not null after Resolve has returned true.
    if (upgrade) return upgrade.get();
    return weapon.get();
}

bool PackWeapon::Resolve(int packIndex, const char* who, PackWeapon& out) {
    // Cleared first, so a reused result cannot keep a weapon or upgrade from an earlier call.
    out = {};
    CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral();
    if (!catalogue) return false;
    out.pack = PackListAt(catalogue->allValuePacks, packIndex, who, "value pack");
    if (!out.pack) return false;
    if (out.pack->weaponIndices.empty()) {
        eng::Log::warning(fmt::format("{}: value pack \"{}\" names no weapon; nothing bound", who, out.pack->SwrveID));
        return false;
    }
    // Only entry 0 is resolved; further weapons in the pack do not affect the attachment and
    // pattern items.
    out.weapon = PackListAt(catalogue->allWeaponTypes, out.pack->weaponIndices[0], who, "weapon");
    if (!out.weapon) return false;
    // An empty upgrade list and a stored -1 mean the same: the pack sells the base weapon, and
    // leaving upgrade null is a success.
    const int j = out.pack->weaponUpgradeIndices.empty() ? -1 : out.pack->weaponUpgradeIndices[0];
    if (j == -1) return true;
    out.upgrade = PackListAt(out.weapon->upgrades, j, who, "weapon upgrade");
    // The weapon is dropped with the missing upgrade, otherwise Level() would fall back to the
    // base weapon and later indices would point into the wrong lists. The pack stays set, so test
    // the return value and not out.pack.
    if (!out.upgrade) out.weapon.reset();
    return bool(out.upgrade);
}

// ---- FrontendAttachment

void FrontendAttachment::ApplyItemIndex(int attachmentIndex) {
    // The old weapon and stats go before any lookup, so each early return below leaves the item
    // empty instead of showing the previous attachment.
    Unbind();
    attachmentStats = {};
    PackWeapon found;
    if (!PackWeapon::Resolve(ValuePackIndex, "FrontendAttachment", found)) return;
    // The index counts in the weapon level's own attachment list, not in the pack's
    // attachmentIndices: 2 means the third attachment of the weapon, whether or not the pack
    // contains it.
    std::shared_ptr<const catalogue::WeaponAttachment> attachment =
        PackListAt(found.Level()->attachments, attachmentIndex, "FrontendAttachment", "attachment");
    if (!attachment) return;
    // Weapon and upgrade are bound only once the attachment is known, so a bad attachment index
    // leaves no weapon stats behind either.
    weaponType = found.weapon;
    weaponUpgrade = found.upgrade;
    attachmentStats = attachment->stats;
}

void FrontendAttachment::describe(eng::TypeBuilder<FrontendAttachment>& b) {
    using A = FrontendAttachment;
    b.base<FrontendItem>()
        .field("ValuePackIndex", &A::ValuePackIndex)
        .property("FirePower", &A::FirePower)
        .property("CooldownSeconds", &A::CooldownSeconds)
        .property("TagCount", &A::TagCount)
        .property("MaxClip", &A::MaxClip)
        .property("AttachmentsFirePower", &A::AttachmentsFirePower)
        .property("AttachmentsCooldownSeconds", &A::AttachmentsCooldownSeconds)
        .property("AttachmentsMaxClip", &A::AttachmentsMaxClip)
        .property("AttachmentsTagCount", &A::AttachmentsTagCount);
}

// ---- FrontendValuePackAttachments

void FrontendValuePackAttachments::ApplyItemIndex(int packIndex) {
    Unbind();
    // Bound again, the sums would otherwise count every attachment twice.
    attachmentsFirePower = attachmentsMaxClip = attachmentsCooldown = attachmentsTagCount = 0;
    PackWeapon found;
    if (!PackWeapon::Resolve(packIndex, "FrontendValuePackAttachments", found)) return;
    // Bound before the loop, so a pack with no attachments still presents its weapon, with sums of
    // 0.
    weaponType = found.weapon;
    weaponUpgrade = found.upgrade;
    for (int entry : found.pack->attachmentIndices) {
        std::shared_ptr<const catalogue::WeaponAttachment> attachment =
            PackListAt(found.Level()->attachments, entry, "FrontendValuePackAttachments", "attachment");
        // A bad entry has already been warned about and costs only its own share: entries {0, 9}
        // against 3 attachments sum attachment 0 alone. An entry listed twice is counted twice.
        if (!attachment) continue;
        attachmentsFirePower += attachment->stats.firePower;
        attachmentsMaxClip += attachment->stats.maxClip;
        attachmentsCooldown += attachment->stats.cooldownSeconds;
        attachmentsTagCount += attachment->stats.tagCount;
    }
}

void FrontendValuePackAttachments::describe(eng::TypeBuilder<FrontendValuePackAttachments>& b) {
    using A = FrontendValuePackAttachments;
    // The plain names and the Attachments names are separate figures; a screen that wants a
    // combined value has to add them itself.
    b.base<FrontendItem>()
        .property("FirePower", &A::FirePower)
        .property("CooldownSeconds", &A::CooldownSeconds)
        .property("TagCount", &A::TagCount)
        .property("MaxClip", &A::MaxClip)
        .property("AttachmentsFirePower", &A::AttachmentsFirePower)
        .property("AttachmentsCooldownSeconds", &A::AttachmentsCooldownSeconds)
        .property("AttachmentsMaxClip", &A::AttachmentsMaxClip)
        .property("AttachmentsTagCount", &A::AttachmentsTagCount);
}

// ---- Patterns

std::string FrontendPatternItemBase::Sprite() const { return pattern ? pattern->buttonSprite : std::string(); }
std::string FrontendPatternItemBase::Name() const { return pattern ? pattern->localisationKey : std::string(); }

// Two lookups are chained: the entry picks a number from the pack's list, and that number picks
// the pattern from the weapon level. With patternIndices {5, 2}, entry 1 binds the level's pattern
// 2.
void FrontendPatternItemBase::BindPattern(int packIndex, int patternEntry) {
    pattern.reset();
    PackWeapon found;
    if (!PackWeapon::Resolve(packIndex, ClassName(), found)) return;
    const std::vector<int>& entries = found.pack->patternIndices;
    // Checked by hand because these entries are plain ints, while PackListAt works on lists of
    // shared records. A pack without patterns ends here even for entry 0.
    if (patternEntry < 0 || size_t(patternEntry) >= entries.size()) {
        eng::Log::warning(fmt::format("{}: pattern entry {} is outside value pack \"{}\"'s {} patterns; nothing bound",
                                      ClassName(), patternEntry, found.pack->SwrveID, entries.size()));
        return;
    }
    pattern = PackListAt(found.Level()->patterns, entries[size_t(patternEntry)], ClassName(), "pattern");
}

void FrontendPattern::describe(eng::TypeBuilder<FrontendPattern>& b) {
    // Registered so that it can be set from outside before the item index is applied, as
    // BindPattern reads it at that moment.
    b.base<FrontendItem>().field("PatternIndex", &FrontendPattern::PatternIndex);
}

void FrontendValuePackPattern::describe(eng::TypeBuilder<FrontendValuePackPattern>& b) { b.base<FrontendItem>(); }

// ---- FrontendBoostTest

void FrontendBoostTest::on_enable() {
    eng::Object* entry = object().find_child("AValluePackEntry");
    FrontendValuePack* pack = entry ? entry->get<FrontendValuePack>() : nullptr;
    // Assigned before the null test, so a failed enable also clears a reference left from an
    // earlier one.
    valuePack = eng::Ref<FrontendValuePack>(pack);
    if (!pack) {
        eng::Log::warning("FrontendBoostTest: no FrontendValuePack on the child \"AValluePackEntry\"", &object());
        return;
    }
    pack->SetItemIndex(valuePackIndex);
    eng::Log::info("name " + entry->name());
    eng::Log::info(std::string("is purchasable") + (pack->IsPurchasable() ? "True" : "False"));
    eng::Log::info("type of currency " + std::to_string(pack->TypeOfCurrency()));
    eng::Log::info(fmt::format("gold price {}", pack->Price()));
    if (pack->AttachmentsCount() > 0) {
        // The summing component is added only for a pack that lists attachments, and is bound to
        // the same index as the pack.
        FrontendValuePackAttachments* sums = object().add<FrontendValuePackAttachments>();
        sums->SetItemIndex(valuePackIndex);
        eng::Log::info(fmt::format("weapon firepower is {}", sums->FirePower()));
        eng::Log::info(fmt::format("attachments firepower is {}", sums->AttachmentsFirePower()));
    }
    // Binding does not rewind the cursors, so without this the loop could start midway or print
    // nothing.
    pack->ResetIndices(0);
    for (;;) {
        const int weapon = pack->NextWeaponIndex();
        const int upgrade = pack->NextWeaponUpgradeIndex();
        // Both cursors are read before the test to keep them in step, and only the weapon ends the
        // loop, since an upgrade of -1 is a valid entry. Weapons {3, 8} with upgrades {-1, 2} log
        // "3 -1" and then "8 2".
        if (weapon == -1) break;
        eng::Log::info(fmt::format("{} {}", weapon, upgrade));
    }
    eng::Log::info(fmt::format("price {}", catalogue::TruncateToInt(pack->Price())));
    // Pressed last, so everything logged above describes the state before the purchase.
    eng::Object* buttonObject = entry->find_child("AButton");
    if (FrontendPurchaseButton* button = buttonObject ? buttonObject->get<FrontendPurchaseButton>() : nullptr)
        button->OnClick();
}

void FrontendBoostTest::describe(eng::TypeBuilder<FrontendBoostTest>& b) {
    b.field("valuePackIndex", &FrontendBoostTest::valuePackIndex)
        .field("boostPerk", &FrontendBoostTest::boostPerk)
        .field("valuePack", &FrontendBoostTest::valuePack);
}

}  // namespace qs
