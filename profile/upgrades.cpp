/*
 * Turns old-style save texts, catalogue tags and catalogue consumables into upgrade objects, and
 * writes those objects back as texts. Old texts are split at '^', Create picks the kind by the
 * first item and Load fills the rest; new texts carry only a tag, which is looked up in the
 * catalogue and handed to the free function Translate. Multiplier and modifier perks loaded from
 * old texts then search the catalogue for their own tag, so their target and value must be set
 * before that search. The time-based holder adds the catalogue type and the clock on top, and
 * reports nothing useful about its type until Init has found one.
 */
#include "profile/upgrades.hpp"

#include <array>
#include <chrono>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/texts.hpp"
#include "engine/world/engine.hpp"
#include "profile/save_text.hpp"
#include "profile/save_tokens.hpp"
#include "profile/utc_now.hpp"

namespace qs::profile {

namespace {

// Indexed by the numeric value of MultiplierToWhat, so the order must follow the enum: "Cash" sits
// at index 3 because Cash is 3. Moving an entry would make existing save texts read as another
// target.
constexpr std::array<std::string_view, 15> kMultiplierNames = {
    "AttackPower", "Defence",         "XP",         "Cash",      "TattooCash",      "ComboScore",      "Health",
    "Durability",  "StarRequirement", "PunchPower", "KickPower", "CashBagDropRate", "CashBagContents", "VendingPrices",
    "ThugPower",
};
// Same rule for ModifierToWhat: position equals enum value, as with "RevivePrice" at 3. "Cash" and
// "Multiplier" here are modifier targets, unrelated to the multiplier names above.
constexpr std::array<std::string_view, 8> kModifierNames = {
    "ExtraLevelTime", "WeaponTargetCount", "Multiplier",   "RevivePrice", "EndlessStart",
    "Cash",           "AmmoPool",          "WeaponReload",
};
// Position equals the LimitedBy value: Floors 0, Uses 1, Waves 2.
constexpr std::array<std::string_view, 3> kLimitedByNames = {"Floors", "Uses", "Waves"};

template <size_t N>
int index_ignoring_case(const std::array<std::string_view, N>& names, std::string_view name) {
    // Compares whole names, so a prefix does not match; the index found is cast straight to the
    // enum by the callers.
    for (size_t i = 0; i < N; ++i)
        if (catalogue::EqualsIgnoreCaseAscii(names[i], name)) return int(i);
    return -1;
}

// Split at every separator, empty pieces kept.
std::vector<std::string> split(std::string_view text, char sep) {
    // "a^^b" gives "a", "" and "b", and an empty text gives one empty piece. The result therefore
    // has at least one element, which lets ParseUpgrade read items[0] without a check.
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            // The piece after the last separator, or the whole text when there is none; a trailing
            // separator leaves an empty last piece.
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The catalogue is asked for only while an engine exists; without one the callers get null and
// treat it as having no catalogue.
const CustomisationMgr* current_catalogue() {
    return eng::Engine::current_or_null() ? CustomisationMgr::GetFromCustomisationCentral() : nullptr;
}

template <class T>
const T* as(const IUpgrade* p) {
    // dynamic_cast gives null both for a null pointer and for another kind, so the comparisons
    // below need only one test to reject either.
    return dynamic_cast<const T*>(p);
}

// Reads the integer item at `index`, refusing the whole text when it is missing or malformed.
bool read_int(std::span<const std::string> items, size_t index, int& out) {
    // On either failure out keeps its old value, because it is written only after the number has
    // been read.
    if (index >= items.size()) return false;
    std::optional<int32_t> v = SaveText::ReadInt(items[index]);
    if (!v) return false;
    out = *v;
    return true;
}

// Items 1..4 of a multiplier or modifier text: target, value, icon and the optional endless flag.
template <class Upgrade, class ReadValue>
bool load_valued(Upgrade& u, std::span<const std::string> items,
                 bool (*parse_target)(std::string_view, decltype(u.toWhat)&), ReadValue read_value) {
    // Kind word, target, value and icon are required; only the endless flag may be absent, as in
    // "Modifier^AmmoPool^5^ammo", which gives target 6, value 5, icon "ammo" and leaves the flag
    // alone.
    if (items.size() < 4) return false;
    decltype(u.toWhat) target = u.toWhat;
    if (parse_target(items[1], target)) u.toWhat = target;  // an unknown name leaves it as it was
    // The reader stores the value in the object itself, since its type differs between the two
    // kinds.
    if (!read_value(items[2])) return false;
    u.hudIconName = items[3];
    if (items.size() > 4) {
        std::optional<bool> endless = SaveText::ReadBool(items[4]);
        // By now the target, value and icon have already been overwritten, which is why a caller
        // must drop the object after a failed load.
        if (!endless) return false;
        u.IsEndlessOnly = *endless;
    }
    // Old texts hold no catalogue tag, so it is worked out from the target and value just read and
    // must come after both. GetSaveStr later returns this tag; it is empty when no consumable
    // matches.
    u.uniqueID = u.Translate();
    return true;
}

// The first consumable of the upgrade's effect whose value matches exactly.
template <class Match>
std::string find_consumable_tag(const CustomisationMgr* catalogue, ConsumedEffect effect, Match match) {
    if (!catalogue || !catalogue->allConsumableGroups) return {};
    for (const auto& group : *catalogue->allConsumableGroups) {
        // Several groups may share an effect: when one has no matching consumable the search goes
        // on to the next, and catalogue order decides between equal values.
        if (!group || group->effect != effect) continue;
        for (const auto& c : group->consumables)
            if (c && match(*c)) return c->uniqueTag;
    }
    return {};
}

// Each unit is built from the one before in 64-bit arithmetic, so a day is 86400 times the ticks
// of a second.
constexpr int64_t kTicksPerSecond = eng::DateTime::kTicksPerSecond;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// Time-span components, truncated toward zero as the platform's spans are.
int span_days(int64_t ticks) { return int(ticks / kTicksPerDay); }
// The remainder drops whole days: 90061 seconds split into 1 day, 1 hour, 1 minute and 1 second.
// For negative spans both / and % keep the sign, so -90 seconds reads as -1 minute and -30
// seconds.
int span_hours(int64_t ticks) { return int((ticks / kTicksPerHour) % 24); }
int span_minutes(int64_t ticks) { return int((ticks / kTicksPerMinute) % 60); }
int span_seconds(int64_t ticks) { return int((ticks / kTicksPerSecond) % 60); }

}  // namespace

std::string_view MultiplierToWhatName(MultiplierToWhat value) {
    // A negative value turns into a huge unsigned one, so the single upper bound check covers both
    // ends; out-of-range values give an empty name.
    size_t i = size_t(value);
    return i < kMultiplierNames.size() ? kMultiplierNames[i] : std::string_view{};
}

std::string_view ModifierToWhatName(ModifierToWhat value) {
    size_t i = size_t(value);
    return i < kModifierNames.size() ? kModifierNames[i] : std::string_view{};
}

bool ParseMultiplierToWhat(std::string_view name, MultiplierToWhat& out) {
    int i = index_ignoring_case(kMultiplierNames, name);
    // out is left untouched for an unknown name.
    if (i < 0) return false;
    out = MultiplierToWhat(i);
    return true;
}

bool ParseModifierToWhat(std::string_view name, ModifierToWhat& out) {
    int i = index_ignoring_case(kModifierNames, name);
    if (i < 0) return false;
    out = ModifierToWhat(i);
    return true;
}

std::string_view LimitedByName(TemporaryUpgrade::LimitedBy value) {
    size_t i = size_t(value);
    // Same bounds check as the other name lookups: a value outside the table gives an empty view.
    return i < kLimitedByNames.size() ? kLimitedByNames[i] : std::string_view{};
}

// ---------------------------------------------------------------------------------------------
// UpgradeBase

std::shared_ptr<BaseUpgrade> UpgradeBase::Create(std::string_view buffName) {
    // The kind word is compared with letter case, unlike the target names, which are matched
    // ignoring it.
    if (buffName == "Multiplier") return std::make_shared<MultiplierUpgrade>();
    if (buffName == "AmmoBox") return std::make_shared<AmmoBox>();
    if (buffName == "Health") return std::make_shared<HealthUpgrade>();
    if (buffName == "Modifier") return std::make_shared<ModifierUpgrade>();
    if (buffName == "WeaponCooldown") return std::make_shared<WeaponCooldownUpgrade>();
    return nullptr;
}

std::shared_ptr<BaseUpgrade> UpgradeBase::ParseUpgrade(std::string_view saveStr) {
    std::vector<std::string> items = split(saveStr, '^');
    std::shared_ptr<BaseUpgrade> u = Create(items[0]);
    if (!u) return nullptr;
    // A failed Load can leave the object half filled, so it is released here and the caller sees
    // only null.
    if (!u->Load(items)) return nullptr;
    return u;
}

std::shared_ptr<BaseUpgrade> UpgradeBase::ParseUpgradeWithUID(std::string_view saveStr) {
    return ParseUpgradeWithUID(saveStr, current_catalogue());
}

std::shared_ptr<BaseUpgrade> UpgradeBase::ParseUpgradeWithUID(std::string_view saveStr,
                                                              const CustomisationMgr* catalogue) {
    if (!catalogue) return nullptr;
    // Just the part before the first '^' is the tag.
    std::string_view tag = saveStr.substr(0, SaveTokens::Find(saveStr, '^'));
    std::shared_ptr<ConsumableType> consumable;
    std::shared_ptr<ConsumableGroup> group;
    // The group is needed as well as the consumable, because the effect that decides the upgrade
    // kind is stored on the group.
    if (!catalogue->FindConsumableTypeAndGroup(tag, consumable, group) || !group) return nullptr;
    // The raw pointer is only read during the call, while the local shared pointer keeps the
    // consumable alive.
    return Translate(group->effect, consumable.get());
}

// ---------------------------------------------------------------------------------------------
// Kinds

bool MultiplierUpgrade::IsTheSameAs(const IUpgrade* rhs) const {
    const auto* o = as<MultiplierUpgrade>(rhs);
    // Equality is by target and exact float value; tag, icon and mode are not compared, so perks
    // from two different consumables can count as the same.
    return o && o->toWhat == toWhat && o->multiplier == multiplier;
}

bool MultiplierUpgrade::IsUpgradeTo(const IUpgrade* rhs) const {
    const auto* o = as<MultiplierUpgrade>(rhs);
    // Strictly larger only: 1.5 is an upgrade to 1.25, but equal values are not upgrades of each
    // other in either direction.
    return o && o->toWhat == toWhat && multiplier > o->multiplier;
}

std::string MultiplierUpgrade::GetOldStyleSaveStr() const {
    // The item order here must match load_valued: kind, target, value, icon, endless flag. All
    // five are written, even when the flag is false.
    std::string s = "Multiplier^";
    s += MultiplierToWhatName(toWhat);
    s += '^';
    s += SaveText::Number(multiplier);
    s += '^';
    s += hudIconName;
    s += '^';
    s += SaveText::Bool(IsEndlessOnly);
    return s;
}

bool MultiplierUpgrade::Load(std::span<const std::string> saveData) {
    return load_valued(*this, saveData, &ParseMultiplierToWhat, [this](const std::string& text) {
        std::optional<float> v = SaveText::ReadNumber(text);
        // A value that does not read leaves the multiplier as it was and makes the whole load
        // fail.
        if (v) multiplier = *v;
        return v.has_value();
    });
}

std::string MultiplierUpgrade::Translate() const { return Translate(current_catalogue()); }

std::string MultiplierUpgrade::Translate(const CustomisationMgr* catalogue) const {
    ConsumedEffect effect = TranslateGroupFromEffect(this);
    // The float is compared exactly, so the value read from the text must be the very number the
    // catalogue holds; a nearby one finds no tag.
    return find_consumable_tag(catalogue, effect,
                               [this](const ConsumableType& c) { return c.multiplierValue == multiplier; });
}

bool ModifierUpgrade::IsTheSameAs(const IUpgrade* rhs) const {
    const auto* o = as<ModifierUpgrade>(rhs);
    // As for multipliers, only target and value count.
    return o && o->toWhat == toWhat && o->modifier == modifier;
}

bool ModifierUpgrade::IsUpgradeTo(const IUpgrade* rhs) const {
    const auto* o = as<ModifierUpgrade>(rhs);
    return o && o->toWhat == toWhat && modifier > o->modifier;
}

std::string ModifierUpgrade::GetOldStyleSaveStr() const {
    // Same five-item layout as the multiplier text, with an integer in the value place.
    std::string s = "Modifier^";
    s += ModifierToWhatName(toWhat);
    s += '^';
    s += SaveText::Int(modifier);
    s += '^';
    s += hudIconName;
    s += '^';
    s += SaveText::Bool(IsEndlessOnly);
    return s;
}

bool ModifierUpgrade::Load(std::span<const std::string> saveData) {
    return load_valued(*this, saveData, &ParseModifierToWhat, [this](const std::string& text) {
        std::optional<int32_t> v = SaveText::ReadInt(text);
        if (v) modifier = *v;
        return v.has_value();
    });
}

std::string ModifierUpgrade::Translate() const { return Translate(current_catalogue()); }

std::string ModifierUpgrade::Translate(const CustomisationMgr* catalogue) const {
    // The effect narrows the search to groups for this target; the integer value then picks the
    // consumable.
    ConsumedEffect effect = TranslateGroupFromEffect(this);
    return find_consumable_tag(catalogue, effect,
                               [this](const ConsumableType& c) { return c.modifierValue == modifier; });
}

bool TriggerableUpgrade::IsTheSameAs(const IUpgrade* rhs) const {
    const auto* o = as<TriggerableUpgrade>(rhs);
    // Compares the wrapped perks and ignores the timeout. A triggerable with nothing inside equals
    // nothing, itself included.
    return o && upgradeToTrigger && upgradeToTrigger->IsTheSameAs(o->upgradeToTrigger.get());
}

bool WeaponCooldownUpgrade::IsTheSameAs(const IUpgrade* rhs) const {
    const auto* o = as<WeaponCooldownUpgrade>(rhs);
    return o && o->timeReduction == timeReduction && o->weaponName == weaponName;
}

std::string WeaponCooldownUpgrade::GetSaveStr() const {
    // Built in one buffer of its final size: a chain of "+" makes a string for every step.
    constexpr std::string_view kind = "WeaponCooldown^";
    std::string out;
    // The 13 covers the two '^' separators and the 11 characters of the longest 32-bit integer,
    // "-2147483648". A further item in the text would need the figure raised to keep to one
    // allocation.
    out.reserve(kind.size() + weaponName.size() + hudIconName.size() + 13);
    out += kind;
    out += weaponName;
    out += '^';
    SaveText::AppendInt(out, timeReduction);
    out += '^';
    out += hudIconName;
    return out;
}

bool WeaponCooldownUpgrade::Load(std::span<const std::string> saveData) {
    if (saveData.size() < 4) return false;
    int reduction = 0;
    // The number is the only item that can fail, so it is read before any field is written and a
    // refused text leaves the object unchanged.
    if (!read_int(saveData, 2, reduction)) return false;
    weaponName = saveData[1];
    timeReduction = reduction;
    hudIconName = saveData[3];
    return true;
}

bool AmmoBox::IsTheSameAs(const IUpgrade* rhs) const {
    const auto* o = as<AmmoBox>(rhs);
    // Two boxes for one weapon are the same whatever their icons.
    return o && o->weaponName == weaponName;
}

std::string AmmoBox::GetSaveStr() const { return "AmmoBox^" + weaponName + "^" + hudIconName; }

bool AmmoBox::Load(std::span<const std::string> saveData) {
    // Kind, weapon and icon; there is no number, so only a missing item can make this fail.
    if (saveData.size() < 3) return false;
    weaponName = saveData[1];
    hudIconName = saveData[2];
    return true;
}

namespace {
// "Kind^points^icon" texts.
bool load_points(std::span<const std::string> items, int& points, std::string& icon) {
    if (items.size() < 3) return false;
    int v = 0;
    // Read into a local first, so points and icon change together or not at all. "Health^25^heart"
    // sets 25 and "heart".
    if (!read_int(items, 1, v)) return false;
    points = v;
    icon = items[2];
    return true;
}
}  // namespace

bool HealthUpgrade::IsTheSameAs(const IUpgrade* rhs) const {
    const auto* o = as<HealthUpgrade>(rhs);
    return o && o->healthPoints == healthPoints;
}
std::string HealthUpgrade::GetSaveStr() const { return "Health^" + SaveText::Int(healthPoints) + "^" + hudIconName; }
bool HealthUpgrade::Load(std::span<const std::string> saveData) {
    return load_points(saveData, healthPoints, hudIconName);
}

bool ShieldRefillUpgrade::IsTheSameAs(const IUpgrade* rhs) const {
    const auto* o = as<ShieldRefillUpgrade>(rhs);
    return o && o->amount == amount;
}
std::string ShieldRefillUpgrade::GetSaveStr() const {
    return "ShieldRefill^" + SaveText::Int(amount) + "^" + hudIconName;
}
bool ShieldRefillUpgrade::Load(std::span<const std::string> saveData) {
    return load_points(saveData, amount, hudIconName);
}

bool StaminaUpgrade::IsTheSameAs(const IUpgrade* rhs) const {
    const auto* o = as<StaminaUpgrade>(rhs);
    return o && o->staminaPoints == staminaPoints;
}
std::string StaminaUpgrade::GetSaveStr() const { return "Stamina^" + SaveText::Int(staminaPoints) + "^" + hudIconName; }
bool StaminaUpgrade::Load(std::span<const std::string> saveData) {
    return load_points(saveData, staminaPoints, hudIconName);
}

// This kind has no value of its own to compare, so any two weapon changes are the same perk.
bool WeaponChangeUpgrade::IsTheSameAs(const IUpgrade* rhs) const { return as<WeaponChangeUpgrade>(rhs) != nullptr; }
std::string WeaponChangeUpgrade::GetSaveStr() const { return "WeaponChange^" + hudIconName; }
bool WeaponChangeUpgrade::Load(std::span<const std::string> saveData) {
    if (saveData.size() < 2) return false;
    hudIconName = saveData[1];
    return true;
}

// ---------------------------------------------------------------------------------------------
// Holders

void CountdownUpgrade::ReduceCountdown() {
    eng::Engine* engine = eng::Engine::current_or_null();
    // Without an engine there is no time step and the countdown simply stands still.
    if (engine) ReduceCountdown(engine->clock().delta());
}

void TimeBasedUpgrade::Init() { Init(current_catalogue()); }

void TimeBasedUpgrade::Init(const CustomisationMgr* catalogue) {
    // Without a catalogue an earlier type is kept.
    if (!catalogue) return;
    std::shared_ptr<ConsumableType> found;
    // The lookup goes by the tag of the held upgrade, so the upgrade and its uniqueID must be in
    // place before Init runs.
    catalogue->FindConsumableType(upgrade ? upgrade->uniqueID : std::string(), found);
    // Replaces whatever an earlier Init found, so a holder given another upgrade needs Init again
    // to show the right icon, texts and lifetime.
    actualType = found;
}

std::string TimeBasedUpgrade::Sprite() const { return actualType ? actualType->hudIconName : std::string(); }
std::string TimeBasedUpgrade::LocalizationKey() const {
    return actualType ? actualType->localisationKey : std::string();
}

namespace {
// The clock is read afresh on each call. Components fetched one after another can straddle a
// second: with an hour left, hours may read 1 and the minutes asked for next 59.
int64_t remaining_ticks(const TimeBasedUpgrade& u) { return u.expireTime.ticks - UtcNow().ticks; }
int64_t lifetime_ticks(const TimeBasedUpgrade& u) {
    if (!u.actualType) return 0;
    // Converts the catalogue's time span to the same tick unit as the wall clock, so the two can
    // be divided in TimeRemainingFill.
    return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>>(
               u.actualType->lifetimeTimespan)
        .count();
}
}  // namespace

int TimeBasedUpgrade::RemainingTimeDays() const { return span_days(remaining_ticks(*this)); }
int TimeBasedUpgrade::RemainingTimeHours() const { return span_hours(remaining_ticks(*this)); }
int TimeBasedUpgrade::RemainingTimeMinutes() const { return span_minutes(remaining_ticks(*this)); }
int TimeBasedUpgrade::RemainingTimeSeconds() const { return span_seconds(remaining_ticks(*this)); }
int TimeBasedUpgrade::TotalTimeDays() const { return span_days(lifetime_ticks(*this)); }
int TimeBasedUpgrade::TotalTimeHours() const { return span_hours(lifetime_ticks(*this)); }
int TimeBasedUpgrade::TotalTimeMinutes() const { return span_minutes(lifetime_ticks(*this)); }
int TimeBasedUpgrade::TotalTimeSeconds() const { return span_seconds(lifetime_ticks(*this)); }

float TimeBasedUpgrade::TimeRemainingFill() const {
    int64_t lifetime = lifetime_ticks(*this);
    if (lifetime <= 0) return 0;  // no type, or a lifetime the catalogue never set
    // Divided as doubles, since integer division would drop the fraction. The result is not
    // clamped: with a lifetime of 60 minutes, 15 left give 0.25, 90 left give 1.5, and an expired
    // perk goes below 0.
    return float(double(remaining_ticks(*this)) / double(lifetime));
}

bool TimeBasedUpgrade::IsEndless() const {
    if (!actualType || !upgrade) return false;
    // The answer comes from IsEndlessOnly, not from ModeAvailable; the two are separate fields,
    // and Translate fills only the latter.
    if (const auto* m = dynamic_cast<const MultiplierUpgrade*>(upgrade.get())) return m->IsEndlessOnly;
    if (const auto* m = dynamic_cast<const ModifierUpgrade*>(upgrade.get())) return m->IsEndlessOnly;
    return false;
}

// For multipliers and modifiers this is the opposite of IsEndless once a type is known. Without a
// type both are false, and with a type but no upgrade, or with another kind, this one is true.
bool TimeBasedUpgrade::IsTower() const {
    if (!actualType) return false;
    if (!upgrade) return true;
    if (const auto* m = dynamic_cast<const MultiplierUpgrade*>(upgrade.get())) return !m->IsEndlessOnly;
    if (const auto* m = dynamic_cast<const ModifierUpgrade*>(upgrade.get())) return !m->IsEndlessOnly;
    return true;
}

bool IsTheUpgrade::PredicateTemporary(const TemporaryUpgrade* rhs) const {
    // The sought perk's own IsTheSameAs decides, so holders of distinct objects match when their
    // kind and compared values agree.
    return theUpgrade && rhs && theUpgrade->IsTheSameAs(rhs->upgrade.get());
}

bool IsTheUpgrade::PredicateTimeBased(const TimeBasedUpgrade* rhs) const {
    return theUpgrade && rhs && theUpgrade->IsTheSameAs(rhs->upgrade.get());
}

// ---------------------------------------------------------------------------------------------
// Translation

namespace {

// A new perk of kind T. Every member of the kinds has an initialiser, so the plain default
// initialisation sets them all; make_shared's value initialisation would first clear the whole
// object with a wide store that costs more than the rest of building a small perk.
template <class T>
std::shared_ptr<T> new_kind() {
    // A field added to a kind without an initialiser would start with an indeterminate value here,
    // so each new member needs one.
    return std::make_shared_for_overwrite<T>();
}

UpgradeBase::Mode mode_of(const ConsumableType& c) {
    bool tower = c.IsAvailableForMode(ConsumableType::Mode::Tower);
    bool endless = c.IsAvailableForMode(ConsumableType::Mode::Endless);
    if (endless && !tower) return UpgradeBase::Mode::Endless;
    if (tower && !endless) return UpgradeBase::Mode::Tower;
    // Reached when both modes are available and also when neither is.
    return UpgradeBase::Mode::Both;
}

// Sets only tag, target and value; icon and mode are added at the end of Translate, so a caller
// elsewhere would have to fill them in.
std::shared_ptr<BaseUpgrade> multiplier_of(MultiplierToWhat what, const ConsumableType& c) {
    auto u = new_kind<MultiplierUpgrade>();
    u->uniqueID = c.uniqueTag;
    u->toWhat = what;
    u->multiplier = c.multiplierValue;
    return u;
}

// The integer counterpart: it takes modifierValue where multiplier_of takes multiplierValue.
std::shared_ptr<BaseUpgrade> modifier_of(ModifierToWhat what, const ConsumableType& c) {
    auto u = new_kind<ModifierUpgrade>();
    u->uniqueID = c.uniqueTag;
    u->toWhat = what;
    u->modifier = c.modifierValue;
    return u;
}

}  // namespace

std::shared_ptr<BaseUpgrade> Translate(ConsumedEffect groupEffect, const ConsumableType* originalType) {
    if (!originalType) return nullptr;
    const ConsumableType& c = *originalType;
    const UpgradeBase::Mode mode = mode_of(c);
    using E = ConsumedEffect;
    using M = MultiplierToWhat;
    using D = ModifierToWhat;

    std::shared_ptr<BaseUpgrade> u;
    // Cases that return have finished their object themselves. Cases that break must have set u,
    // because the lines after the switch dereference it unchecked.
    switch (groupEffect) {
        // Used up at once: icon only, the mode stays Both.
        case E::Ammo: {
            auto a = new_kind<AmmoBox>();
            a->weaponName = c.weaponName;
            a->hudIconName = c.hudIconName;
            return a;
        }
        case E::Health: {
            auto h = new_kind<HealthUpgrade>();
            h->uniqueID = c.uniqueTag;
            h->healthPoints = c.modifierValue;
            h->hudIconName = c.hudIconName;
            return h;
        }
        case E::Stamina: {
            auto s = new_kind<StaminaUpgrade>();
            s->uniqueID = c.uniqueTag;
            s->staminaPoints = c.modifierValue;
            s->hudIconName = c.hudIconName;
            return s;
        }
        case E::Modifier_Shield: {
            auto s = new_kind<ShieldRefillUpgrade>();
            s->uniqueID = c.uniqueTag;
            s->amount = c.modifierValue;
            s->hudIconName = c.hudIconName;
            return s;
        }

        // From here the effect chooses the target and the consumable supplies the value: a
        // Multipler_Cash consumable with multiplierValue 2 becomes a Cash multiplier of 2.
        case E::Multipler_XP: u = multiplier_of(M::XP, c); break;
        case E::Multipler_Cash: u = multiplier_of(M::Cash, c); break;
        case E::Multipler_Attack: u = multiplier_of(M::AttackPower, c); break;
        case E::Multipler_Defense: u = multiplier_of(M::Defence, c); break;
        case E::Multipler_Tattoo: u = multiplier_of(M::TattooCash, c); break;
        case E::Multiplier_Combo_Score: u = multiplier_of(M::ComboScore, c); break;
        case E::Multiplier_Health: u = multiplier_of(M::Health, c); break;
        case E::Multiplier_Durability: u = multiplier_of(M::Durability, c); break;
        case E::Multiplier_Star_Requirement: u = multiplier_of(M::StarRequirement, c); break;
        case E::Multiplier_Punch_Power: u = multiplier_of(M::PunchPower, c); break;
        case E::Multiplier_Kick_Power: u = multiplier_of(M::KickPower, c); break;
        case E::Multiplier_Cash_Bag_Rate: u = multiplier_of(M::CashBagDropRate, c); break;
        case E::Multiplier_Cash_Bag_Contents: u = multiplier_of(M::CashBagContents, c); break;
        case E::Multiplier_Vending_Prices: u = multiplier_of(M::VendingPrices, c); break;
        case E::Multiplier_Thug_Power: u = multiplier_of(M::ThugPower, c); break;

        // The modifiers read the integer value instead; Modifier_Cash and Multipler_Cash therefore
        // give different kinds although both targets are called Cash.
        case E::Modifer_Time: u = modifier_of(D::ExtraLevelTime, c); break;
        case E::Modifier_Multiplier: u = modifier_of(D::Multiplier, c); break;
        case E::Modifier_Target_Count: u = modifier_of(D::WeaponTargetCount, c); break;
        case E::Modifier_Endless_Start: u = modifier_of(D::EndlessStart, c); break;
        case E::Modifier_Revive_Price: u = modifier_of(D::RevivePrice, c); break;
        case E::Modifier_Cash: u = modifier_of(D::Cash, c); break;
        case E::Modifier_Ammo_Pool: u = modifier_of(D::AmmoPool, c); break;
        case E::Modifier_Reload_Weapon: u = modifier_of(D::WeaponReload, c); break;

        case E::Modifer_Cooldown: {
            auto w = new_kind<WeaponCooldownUpgrade>();
            w->uniqueID = c.uniqueTag;
            w->weaponName = c.weaponName;
            w->timeReduction = c.modifierValue;
            // The typed pointer is needed to reach the weapon fields; u sees only the common base.
            u = w;
            break;
        }
        case E::Modifier_Change_Weapon: {
            u = new_kind<WeaponChangeUpgrade>();
            u->uniqueID = c.uniqueTag;
            break;
        }
        case E::Multiplier_Defense_Triggered: {
            auto t = new_kind<TriggerableUpgrade>();
            t->uniqueID = c.uniqueTag;
            // The consumable's lifetime serves as the timeout here, in minutes.
            t->minuteTimeout = c.lifetimeMinutes;
            // The wrapped multiplier gets its icon here because the shared ending touches only the
            // outer object. Its tag stays empty; the outer perk carries it.
            auto inner = new_kind<MultiplierUpgrade>();
            inner->toWhat = M::Defence;
            inner->multiplier = c.multiplierValue;
            inner->hudIconName = c.hudIconName;
            t->upgradeToTrigger = inner;
            u = t;
            break;
        }
        // Bonuses are cash multipliers of 1, whatever the consumable's own value.
        case E::Bonus_Cash01:
        case E::Bonus_XP01:
        case E::Bonus_Gold01: {
            auto m = new_kind<MultiplierUpgrade>();
            m->uniqueID = c.uniqueTag;
            m->toWhat = M::Cash;
            m->multiplier = 1;
            u = m;
            break;
        }
        default: return nullptr;
    }
    // Common ending for every case that breaks out: icon and mode are set once here rather than in
    // each case.
    u->hudIconName = c.hudIconName;
    u->ModeAvailable = mode;
    return u;
}

ConsumedEffect TranslateGroupFromEffect(const IUpgrade* upgrade) {
    using E = ConsumedEffect;
    // A null upgrade fails both casts and ends at the last return.
    if (const auto* m = as<MultiplierUpgrade>(upgrade)) {
        switch (m->toWhat) {
            case MultiplierToWhat::AttackPower: return E::Multipler_Attack;
            case MultiplierToWhat::Defence: return E::Multipler_Defense;
            case MultiplierToWhat::XP: return E::Multipler_XP;
            case MultiplierToWhat::Cash: return E::Multipler_Cash;
            case MultiplierToWhat::TattooCash: return E::Multipler_Tattoo;
            case MultiplierToWhat::ComboScore: return E::Multiplier_Combo_Score;
            case MultiplierToWhat::Health: return E::Multiplier_Health;
            case MultiplierToWhat::Durability: return E::Multiplier_Durability;
            case MultiplierToWhat::StarRequirement: return E::Multiplier_Star_Requirement;
            case MultiplierToWhat::PunchPower: return E::Multiplier_Punch_Power;
            case MultiplierToWhat::KickPower: return E::Multiplier_Kick_Power;
            case MultiplierToWhat::CashBagDropRate: return E::Multiplier_Cash_Bag_Rate;
            case MultiplierToWhat::CashBagContents: return E::Multiplier_Cash_Bag_Contents;
            default: return E::Ammo;  // vending prices and thug power have no group of their own
        }
    }
    if (const auto* m = as<ModifierUpgrade>(upgrade)) {
        switch (m->toWhat) {
            case ModifierToWhat::ExtraLevelTime: return E::Modifer_Time;
            case ModifierToWhat::WeaponTargetCount: return E::Modifier_Target_Count;
            case ModifierToWhat::Multiplier: return E::Modifier_Multiplier;
            case ModifierToWhat::RevivePrice: return E::Modifier_Revive_Price;
            case ModifierToWhat::EndlessStart: return E::Modifier_Endless_Start;
            default: return E::Ammo;
        }
    }
    // Ammo doubles as the answer for all other kinds and for null, so a caller cannot tell a real
    // ammo perk from no match.
    return E::Ammo;
}

float GetUpgradeModifier(ConsumedEffect groupEffect, const ConsumableType* originalType) {
    // Builds a throwaway upgrade so that the value follows the same rules as a real one: a bonus
    // effect yields 1 whatever the consumable holds.
    std::shared_ptr<BaseUpgrade> u = Translate(groupEffect, originalType);
    if (const auto* m = dynamic_cast<const MultiplierUpgrade*>(u.get())) return m->multiplier;
    if (const auto* m = dynamic_cast<const ModifierUpgrade*>(u.get())) return float(m->modifier);
    // No consumable, an unknown effect and the remaining kinds all give 0. That includes the
    // triggered defence perk, whose multiplier sits inside the wrapper and is not looked at.
    return 0;
}

}  // namespace qs::profile
