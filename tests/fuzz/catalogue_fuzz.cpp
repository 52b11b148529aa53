// Remote tuning texts, consumable slot names and gift categories come from outside the game. Any
// bytes may reach the readers: none crashes, and a value comes back only for a text of the one
// accepted grammar, checked here by an independent reading.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "catalogue/ab_test_container.hpp"
#include "catalogue/records.hpp"
#include "engine/core/log.hpp"

namespace {

// The six ASCII blanks are spelled out because std::isspace depends on the locale and is undefined
// for negative char values, which arbitrary bytes produce.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// For a text of blanks only, the first loop brings b up to e, the second does not run, and the
// result is empty.
std::string trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// Folds ASCII letters only, so word must be given in lower case. A NUL inside s makes the two
// differ, since word ends at its first NUL.
bool lower_equals(const std::string& s, const char* word) {
    std::string l = s;
    for (char& c : l) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return l == word;
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::Log::set_sink([](const eng::LogRecord&) {});
        return true;
    }();
    (void)quiet;
    // Common std::regex implementations recurse with the length of the input, so the bound keeps
    // the matches below from exhausting the stack.
    if (size > 512) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string t = trimmed(text);
    // Takes "5.", ".5" and "+1e3" but not "." or "1e". It also shuts out "inf", "nan" and
    // hexadecimal, which strtod alone would accept.
    static const std::regex decimal(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    static const std::regex integer(R"([+-]?[0-9]+)");
    const bool is_decimal = t.find('\0') == std::string::npos && std::regex_match(t, decimal);
    const bool is_integer = t.find('\0') == std::string::npos && std::regex_match(t, integer);

    // The check runs one way: refusing a text is allowed. "1e999" fits the grammar but overflows
    // to infinity, so it must give no value.
    if (auto d = qs::tuning::ReadDouble(text)) {
        check(is_decimal && std::isfinite(*d));
        check(*d == std::strtod(t.c_str(), nullptr));
    }
    if (auto f = qs::tuning::ReadFloat(text)) check(is_decimal && std::isfinite(*f));
    // strtoll sets errno only on failure, so an ERANGE left by an earlier strtod would make a good
    // integer look out of range.
    errno = 0;
    const long long as_long = is_integer ? std::strtoll(t.c_str(), nullptr, 10) : 0;
    const bool fits = is_integer && errno != ERANGE && as_long >= INT32_MIN && as_long <= INT32_MAX;
    // Integers are checked both ways: 2147483647 must be read, while 2147483648 must be refused
    // though it fits a long long.
    if (auto i = qs::tuning::ReadInt(text))
        check(fits && *i == as_long);
    else
        check(!fits);
    if (auto b = qs::tuning::ReadBool(text)) check(*b ? lower_equals(t, "true") : lower_equals(t, "false"));
    if (auto c = qs::tuning::ReadCurrencyType(text))
        check(lower_equals(t, "cash") || lower_equals(t, "gold") || lower_equals(t, "real"));

    std::string weapon;
    qs::catalogue::ConsumedEffect effect = qs::catalogue::ConsumableGroup::GetEffectFromSlot(text, weapon);
    check(static_cast<int>(effect) >= 0 && static_cast<int>(effect) < qs::catalogue::kConsumedEffectCount);
    // A weapon name has to be a proper suffix of the slot text, so something must always stand
    // before it.
    check(weapon.empty() || (text.size() > weapon.size() && text.substr(text.size() - weapon.size()) == weapon));
    if (!weapon.empty())
        check(effect == qs::catalogue::ConsumedEffect::Ammo ||
              effect == qs::catalogue::ConsumedEffect::Modifer_Cooldown);

    // Value-pack prices: always a finite number, 999999 for what does not read; a plain number
    // reads the same both ways, and a currency reading never takes an exponent.
    const float price_float = qs::catalogue::ValuePack::ReadPriceFloat(text);
    const double price_decimal = qs::catalogue::ValuePack::ReadPriceDecimal(text);
    check(std::isfinite(price_float) && std::isfinite(price_decimal));
    if (auto f = qs::tuning::ReadFloat(text))
        check(price_float == *f);
    else
        check(price_float == 999999.0f);
    // At most 12 digits before the point and 3 after make 15 significant digits, which a double
    // keeps, so exact equality is a fair demand.
    static const std::regex plain(R"([+-]?[0-9]{1,12}(\.[0-9]{1,3})?)");
    if (t.find('\0') == std::string::npos && std::regex_match(t, plain))
        check(price_decimal == std::strtod(t.c_str(), nullptr));
    if (t.find_first_of("eE") != std::string::npos) check(price_decimal == 999999.0);

    qs::catalogue::GiftItem gift;
    // The same text serves as category and id, with its length as the amount. The comparisons use
    // the untrimmed text and are case-sensitive, so " Gold" or "gold" must leave the amount at 0.
    gift.SetCategory(text, text, static_cast<int>(size));
    if (gift.category == qs::catalogue::GiftCategory::Perk) check(text == "Perk" && gift.specificID == text);
    if (gift.amount != 0) check(text == "Gold" || text == "Cash");
    return 0;
}
