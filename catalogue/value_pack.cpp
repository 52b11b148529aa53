// A value pack's contents, resolved against the catalogue it is built into, and its price texts.
#include <cmath>

#include "catalogue/ab_test_container.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "core/rv_decimal.hpp"
#include "engine/core/text.hpp"

namespace qs::catalogue {

namespace {

// Two bytes in UTF-8, which is why it is matched as a string and cut off by its size rather than
// compared as one char.
constexpr std::string_view kCurrencySign = "\xc2\xa4";  // "¤", the invariant currency sign

// The amount of a currency text, or nothing.
std::optional<double> ReadCurrencyAmount(std::string_view text) {
    // Only the outer blanks go. One left between a sign and the number, as in "- 5", makes the
    // digit scan below reject the text.
    std::string_view s = eng::trim_blanks(text);
    bool negative = false, signSeen = false, symbolSeen = false;
    // Parentheses mean a negative amount and use up the one permitted sign: "(5)" reads as -5,
    // while "(-5)" keeps its minus and fails the digit scan.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = signSeen = true;
        s = s.substr(1, s.size() - 2);
    }
    // A sign and the currency sign may each stand once, before or after the number.
    for (bool progress = true; progress && !s.empty();) {
        // Each turn strips at most one mark and the loop ends on a turn that strips none, so "-¤5"
        // and "¤-5" both leave "5".
        progress = false;
        if (!symbolSeen && s.starts_with(kCurrencySign)) {
            s.remove_prefix(kCurrencySign.size());
            symbolSeen = progress = true;
        } else if (!signSeen && (s.front() == '+' || s.front() == '-')) {
            negative = s.front() == '-';
            s.remove_prefix(1);
            signSeen = progress = true;
        }
    }
    // The two flags carry over from the front, so "5-" reads as -5 but "-5-" keeps its last minus
    // and is rejected.
    for (bool progress = true; progress && !s.empty();) {
        progress = false;
        if (!symbolSeen && s.ends_with(kCurrencySign)) {
            s.remove_suffix(kCurrencySign.size());
            symbolSeen = progress = true;
        } else if (!signSeen && (s.back() == '+' || s.back() == '-')) {
            negative = s.back() == '-';
            s.remove_suffix(1);
            signSeen = progress = true;
        }
    }
    // Digits, with "," grouping after the first digit of the whole part, then "." and digits.
    std::string plain;
    // digits counts both sides of the point: "1,234.50" gives plain "1234.50" and digits 6. Commas
    // are dropped without checking the group size, so "1,23" reads as 123.
    size_t i = 0, digits = 0;
    for (; i < s.size() && s[i] != '.'; ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            plain += s[i];
            ++digits;
        } else if (s[i] != ',' || digits == 0) {
            return std::nullopt;
        }
    }
    // Turns ".5" into "0.5" for the parser. digits is left at 0, so the padding does not count as
    // a digit of the text.
    if (digits == 0) plain.push_back('0');
    if (i < s.size()) {
        std::string fraction;
        for (++i; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
            fraction += s[i];
        }
        digits += fraction.size();
        if (!fraction.empty()) {
            plain.push_back('.');
            plain.append(fraction);
        }
    }
    // Catches an empty text, a lone sign and a lone ".", for which plain holds just the padded
    // "0".
    if (digits == 0) return std::nullopt;
    std::optional<Decimal> amount = Decimal::parse(plain);
    if (!amount) return std::nullopt;
    const double value = amount->to_double();
    return negative ? -value : value;
}

bool IdIs(const std::string& swrveID, std::string_view id) { return swrveID == id; }

// Adds the position of each entry with this id, not just the first, and steps over empty slots.
// The positions refer to the list passed in, so they hold only while its order stays the same.
template <class Item>
void AppendMatches(const List<Item>& list, std::string_view id, std::vector<int>& out) {
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k] && IdIs(list[k]->swrveID, id)) out.push_back(int(k));
}

}  // namespace

// Infinity and NaN count as unreadable. The caller gets ErrorFallbackPrice as an ordinary value,
// with no separate sign of failure.
float ValuePack::ReadPriceFloat(std::string_view text) {
    std::optional<float> v = tuning::ReadFloat(text);
    return v && std::isfinite(*v) ? *v : float(ErrorFallbackPrice);
}

// Unlike ReadPriceFloat, this goes through the currency reader above, so signs, parentheses,
// grouping commas and "¤" are accepted.
double ValuePack::ReadPriceDecimal(std::string_view text) {
    std::optional<double> v = ReadCurrencyAmount(text);
    return v ? *v : double(ErrorFallbackPrice);
}

// weaponUpgradeIndices is left out because it runs parallel to weaponIndices and would count each
// weapon twice. Gold and cash are not items here either.
int ValuePack::ItemCount() const {
    return int(vestIndices.size() + tattooIndices.size() + weaponIndices.size() + attachmentIndices.size() +
               patternIndices.size());
}

// The strings and the id list are moved into the members, so the body must read ContentSwrveIds
// and not the emptied parameter contentSwrveIds.
ValuePack::ValuePack(const CustomisationMgr& catalogue, std::string nameLocalisationKey,
                     std::string descriptionLocalisationKey, std::string iconReference, CurrencyType currencyType,
                     std::string price, int starPrice, bool canBuyMoreThanOnce,
                     std::vector<std::string> contentSwrveIds, int goldContent, int cashContent, std::string swrveID,
                     std::string bottomSprite, std::string bottomDescription, std::string titleSprite,
                     std::string titleDescription)
    : NameLocalisationKey(std::move(nameLocalisationKey)),
      DescriptionLocalisationKey(std::move(descriptionLocalisationKey)),
      IconReference(std::move(iconReference)),
      currencyType(currencyType),
      Price(std::move(price)),
      CanBuyMoreThanOnce(canBuyMoreThanOnce),
      ContentSwrveIds(std::move(contentSwrveIds)),
      GoldContent(goldContent),
      CashContent(cashContent),
      StarPrice(starPrice),
      SwrveID(std::move(swrveID)),
      BottomSprite(std::move(bottomSprite)),
      BottomDescription(std::move(bottomDescription)),
      TitleSprite(std::move(titleSprite)),
      TitleDescription(std::move(titleDescription)) {
    const List<WeaponType>& weapons = catalogue.allWeaponTypes;
    // Id by id, so an attachment or pattern listed before its weapon finds no weapon entry yet.
    for (const std::string& id : ContentSwrveIds) {
        AppendMatches(catalogue.allClothingItemTypes, id, vestIndices);
        AppendMatches(catalogue.allTattooItemTypes, id, tattooIndices);

        // An id yields at most one weapon entry: the scan stops at the first match, trying a
        // weapon's own id before those of its upgrades. Both index lists grow together, with -1
        // for the weapon itself; upgrade 2 of weapon 3 is stored as 3 and 2.
        for (size_t i = 0; i < weapons.size(); ++i) {
            const auto& w = weapons[i];
            if (!w) continue;
            if (IdIs(w->swrveID, id)) {
                weaponIndices.push_back(int(i));
                weaponUpgradeIndices.push_back(-1);
                break;
            }
            bool found = false;
            for (size_t j = 0; j < w->upgrades.size() && !found; ++j) {
                if (w->upgrades[j] && IdIs(w->upgrades[j]->swrveID, id)) {
                    weaponIndices.push_back(int(i));
                    weaponUpgradeIndices.push_back(int(j));
                    found = true;
                }
            }
            if (found) break;
        }

        // Attachments and patterns are looked up on the pack's first weapon entry alone, whichever
        // weapons follow it.
        if (weaponIndices.empty()) continue;
        const WeaponType& first = *weapons[size_t(weaponIndices[0])];
        const int j = weaponUpgradeIndices[0];
        const WeaponShopItem* level = &first;
        // An upgrade has attachment and pattern lists of its own, so the stored positions must
        // later be read against this same level, not against the base weapon.
        if (j != -1) level = first.upgrades[size_t(j)].get();
        if (!level) continue;
        AppendMatches(level->attachments, id, attachmentIndices);
        AppendMatches(level->patterns, id, patternIndices);
    }
}

}  // namespace qs::catalogue
