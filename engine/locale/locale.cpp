/*
 * Formats numbers and currency and reads dates by ICU locale data, looks up the currency of a
 * country, and converts floats to and from text that does not depend on a locale. Culture::get
 * reduces a name to a canonical tag, checks it against the available locales and hands out a
 * shared, cached Impl. Formatting parses the format code, then uses a formatter cloned from one of
 * that Impl's two base formats, so the base formats stay as they were built. Formatters kept for
 * reuse are guarded by a mutex in the Impl, the cultures by another in Culture::get. The float
 * functions at the end use no ICU.
 */
#include "engine/locale/locale.hpp"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace eng {

namespace {

std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// These four look at ASCII only, so the C locale has no influence and bytes of UTF-8 sequences
// pass through unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// language[-Script][-REGION], REGION being two letters or three digits. Returns the canonical
// tag ("zh-Hant-TW") or empty when the name is not of that shape.
std::string canonical_tag(std::string_view name) {
    // Starting with one part means an empty name still has a language to test, which then fails on
    // its length. A doubled or trailing separator makes an empty part, which fits neither script
    // nor region and is refused below.
    std::vector<std::string> parts(1);
    for (char c : name) {
        if (c == '-' || c == '_') {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    const std::string& lang = parts[0];
    if (lang.size() < 2 || lang.size() > 3 || !std::all_of(lang.begin(), lang.end(), alpha)) return {};
    std::string tag;
    for (char c : lang) tag.push_back(lower(c));
    size_t i = 1;
    // The script is optional and told from a region by its four letters: "zh_hant_tw" takes this
    // branch, "en-us" goes straight on to the region.
    if (i < parts.size() && parts[i].size() == 4 && std::all_of(parts[i].begin(), parts[i].end(), alpha)) {
        tag += '-';
        tag.push_back(upper(parts[i][0]));
        for (size_t k = 1; k < 4; ++k) tag.push_back(lower(parts[i][k]));
        ++i;
    }
    if (i < parts.size()) {
        const std::string& r = parts[i];
        bool letters = r.size() == 2 && alpha(r[0]) && alpha(r[1]);
        bool digits = r.size() == 3 && std::all_of(r.begin(), r.end(), digit);
        if (!letters && !digits) return {};
        tag += '-';
        // Digits pass through upper() unchanged, so "es-419" keeps its region.
        for (char c : r) tag.push_back(upper(c));
        ++i;
    }
    // Anything left over, such as the variant in "de-DE-1996", makes the whole name invalid.
    if (i != parts.size()) return {};
    return tag;
}

// Text of a date pattern or of a date read, with the no-break spaces the locale data puts in
// times ("3:04:05\u202fPM") made plain, so a text typed or stored with plain spaces reads too.
void plain_spaces(icu::UnicodeString& s) {
    s.findAndReplace(icu::UnicodeString(char16_t(0x202f)), u" ");
    s.findAndReplace(icu::UnicodeString(char16_t(0x00a0)), u" ");
}

// The pattern of a date or time style of the locale; empty when the data has none.
icu::UnicodeString style_pattern(const icu::Locale& loc, bool date) {
    std::unique_ptr<icu::DateFormat> f(date ? icu::DateFormat::createDateInstance(icu::DateFormat::kShort, loc)
                                            : icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, loc));
    icu::UnicodeString pattern;
    // The cast gives null both for a missing format and for one of another class; the pattern then
    // stays empty, which the caller takes as no data.
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(f.get())) simple->toPattern(pattern);
    return pattern;
}

// The general form writes the year in full where the short date has two digits ("M/d/yy").
icu::UnicodeString full_years(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern.charAt(i);
        // A doubled apostrophe flips the flag twice and so changes nothing. Quoted text is copied
        // as it is, so a literal "y" inside it is not taken for a year.
        if (c == u'\'') quoted = !quoted;
        if (quoted || c != u'y') {
            out += c;
            continue;
        }
        while (i + 1 < pattern.length() && pattern.charAt(i + 1) == u'y') ++i;
        // The whole run of "y" was skipped above, so "y", "yy" and "yyyy" all come out as one
        // "yyyy".
        out += u"yyyy";
    }
    return out;
}

// The maximised form ("de_Latn_AT") of a locale, which identifies it whatever subtags it was
// written with ("zh-CN" and "zh-Hans-CN" are one culture).
std::string maximised(const icu::Locale& loc) {
    // addLikelySubtags changes its object in place, hence the copy.
    icu::Locale copy(loc);
    UErrorCode status = U_ZERO_ERROR;
    copy.addLikelySubtags(status);
    if (U_FAILURE(status)) return {};
    return copy.getBaseName();
}

struct Catalogue {
    std::unordered_set<std::string> known;  // maximised forms of every available locale
    std::vector<std::string> specific;      // tags of available locales with a country
};

// Built once on first use; initialisation of a local static is thread-safe, and the result is only
// read afterwards.
const Catalogue& catalogue() {
    static const Catalogue cat = [] {
        Catalogue c;
        int32_t count = 0;
        const icu::Locale* list = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) {
            const icu::Locale& loc = list[i];
            // Locales with a variant, such as en_US_POSIX, are left out: canonical_tag accepts no
            // variant, so such a name could not be asked for.
            if (loc.getVariant()[0] != '\0') continue;
            c.known.insert(maximised(loc));
            if (loc.getCountry()[0] != '\0') {
                UErrorCode status = U_ZERO_ERROR;
                std::string tag = loc.toLanguageTag<std::string>(status);
                if (U_SUCCESS(status)) c.specific.push_back(std::move(tag));
            }
        }
        return c;
    }();
    return cat;
}

// Makes the base format of a style with the rounding and grouping that the formatters inherit when
// they are cloned from it. Throws when the locale data yields no DecimalFormat.
std::unique_ptr<icu::DecimalFormat> make_format(const icu::Locale& loc, UNumberFormatStyle style) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> nf(icu::NumberFormat::createInstance(loc, style, status));
    auto* df = dynamic_cast<icu::DecimalFormat*>(nf.get());
    if (U_FAILURE(status) || !df)
        throw std::runtime_error("locale data has no decimal format for " + std::string(loc.getName()));
    // Ownership passes from the base-class pointer to the one below; both point at the same
    // object, so one of them has to let go.
    nf.release();
    std::unique_ptr<icu::DecimalFormat> out(df);
    // ICU rounds ties to the even digit by default; here 0.125 with two decimals gives 0.13, not
    // 0.12.
    out->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    // Group from four digits on in every culture, as players expect prices to read.
    out->setMinimumGroupingDigits(1);
    return out;
}

struct FormatCode {
    enum Kind { Number, Fixed, Decimal, Currency, Custom } kind;
    int digits = -1;  // -1: the kind's default
};

// Accepts either a letter N, F, D or C in any case with up to two digits, or a pattern of 0, #,
// point and comma. "N2" gives Number with 2 digits, "c" gives Currency with -1, and "N100" is
// neither and throws.
FormatCode parse_format_code(std::string_view text) {
    if (text.empty()) throw std::invalid_argument("empty number format");
    char k = upper(text[0]);
    std::string_view rest = text.substr(1);
    bool standard = (k == 'N' || k == 'F' || k == 'D' || k == 'C') && rest.size() <= 2 &&
                    std::all_of(rest.begin(), rest.end(), digit);
    if (standard) {
        FormatCode s{k == 'N'   ? FormatCode::Number
                     : k == 'F' ? FormatCode::Fixed
                     : k == 'D' ? FormatCode::Decimal
                                : FormatCode::Currency};
        // The rest is one or two digits, already checked, so the conversion cannot fail.
        if (!rest.empty()) std::from_chars(rest.data(), rest.data() + rest.size(), s.digits);
        return s;
    }
    // At least one 0 or # is required, so "#,##0.00" passes while ",." throws.
    bool custom =
        std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '#' || c == '.' || c == ','; }) &&
        std::count(text.begin(), text.end(), '.') <= 1 && text.find_first_of("0#") != std::string_view::npos;
    if (custom) return FormatCode{FormatCode::Custom};
    throw std::invalid_argument("unsupported number format \"" + std::string(text) + "\"");
}

}  // namespace

// The state behind a Culture. The mutex and the owning pointers make it impossible to copy, so a
// changed culture has to be put together field by field, as with_currency does.
struct Culture::Impl {
    std::string name, language, country;
    icu::Locale locale;
    std::unique_ptr<icu::DecimalFormat> number;    // grouped decimal format of the culture
    std::unique_ptr<icu::DecimalFormat> currency;  // the culture's currency format
    std::string decimal, group, minus, currency_symbol, currency_code;
    // Formatters made for a format text, kept: making one costs many times a formatting. The
    // culture may be shared between threads, so each use holds the lock.
    mutable std::mutex formatters_mutex;
    // Keyed by the text as given, so "n2" and "N2" have an entry each. Nothing removes entries, so
    // the map grows with the number of different format texts used.
    mutable std::unordered_map<std::string, std::unique_ptr<icu::DecimalFormat>> formatters;

    template <class Value>
    void format_with(const FormatCode& code, std::string_view text, const Value& value, icu::UnicodeString& out) const {
        // Held through the formatting as well as the lookup. When formatter_for throws, nothing
        // has been inserted yet, so a bad pattern leaves no entry behind.
        std::lock_guard lock(formatters_mutex);
        auto it = formatters.find(std::string(text));
        if (it == formatters.end()) it = formatters.emplace(std::string(text), formatter_for(code, text)).first;
        it->second->format(value, out);
    }

    // Copies the separators, signs and currency data out of the two base formats as UTF-8. It
    // needs both to be set, and has to run again after either changes.
    void read_symbols() {
        const icu::DecimalFormatSymbols* sym = number->getDecimalFormatSymbols();
        decimal = utf8(sym->getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        group = utf8(sym->getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
        minus = utf8(sym->getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
        currency_symbol =
            utf8(currency->getDecimalFormatSymbols()->getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol));
        const char16_t* iso = currency->getCurrency();
        currency_code = iso ? utf8(icu::UnicodeString(iso)) : std::string();
        // XXX is the ISO 4217 code for no currency, shown to callers as an empty code.
        if (currency_code == "XXX") currency_code.clear();
    }

    // Clones a base format and adapts the clone to the code. The text matters only for a custom
    // pattern. Takes no lock, since it only reads the base formats.
    std::unique_ptr<icu::DecimalFormat> formatter_for(const FormatCode& code, std::string_view text) const {
        std::unique_ptr<icu::DecimalFormat> f(code.kind == FormatCode::Currency ? currency->clone() : number->clone());
        switch (code.kind) {
            case FormatCode::Number:
            case FormatCode::Fixed: {
                // Two decimals unless the code says otherwise: in en-US, 1234.5 is "1,234.50" with
                // N and "1234.50" with F.
                int d = code.digits < 0 ? 2 : code.digits;
                f->setMinimumFractionDigits(d);
                f->setMaximumFractionDigits(d);
                f->setGroupingUsed(code.kind == FormatCode::Number);
                break;
            }
            case FormatCode::Decimal:
                f->setMaximumFractionDigits(0);
                f->setGroupingUsed(false);
                // The digits of D are a minimum width filled with zeros: 42 with "D5" gives
                // "00042". The lower bound of 1 covers both a bare D, where digits is -1, and
                // "D0".
                f->setMinimumIntegerDigits(std::max(1, code.digits));
                break;
            case FormatCode::Currency:
                // Without digits the currency keeps its own number of decimals, such as two for
                // the dollar and none for the yen.
                if (code.digits >= 0) {
                    f->setMinimumFractionDigits(code.digits);
                    f->setMaximumFractionDigits(code.digits);
                }
                break;
            case FormatCode::Custom: {
                UErrorCode status = U_ZERO_ERROR;
                // Point and comma in the pattern are notation, not output: "0.00" prints 1234.5 as
                // "1234,50" in a German culture.
                f->applyPattern(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size()))),
                                status);
                if (U_FAILURE(status)) throw std::invalid_argument("bad number pattern \"" + std::string(text) + "\"");
                // Set again after the pattern, so custom formats round and group like the others.
                f->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
                f->setMinimumGroupingDigits(1);
                break;
            }
        }
        return f;
    }
};

namespace {

// Fills an Impl from a locale. The name is passed separately because the invariant culture carries
// an empty one, by which read_general_date_time recognises it. read_symbols comes last, as it
// reads both formats.
std::shared_ptr<Culture::Impl> build(const icu::Locale& loc, std::string name) {
    auto impl = std::make_shared<Culture::Impl>();
    impl->name = std::move(name);
    impl->locale = loc;
    impl->language = loc.getLanguage();
    impl->country = loc.getCountry();
    impl->number = make_format(loc, UNUM_DECIMAL);
    impl->currency = make_format(loc, UNUM_CURRENCY);
    impl->read_symbols();
    return impl;
}

}  // namespace

// Returns none for a malformed name or a locale ICU has no data for; throws only if a known locale
// has no decimal format.
std::optional<Culture> Culture::get(std::string_view name) {
    std::string tag = canonical_tag(name);
    if (tag.empty()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc = icu::Locale::forLanguageTag(tag, status);
    if (U_FAILURE(status) || loc.isBogus()) return std::nullopt;
    std::string key = maximised(loc);
    // Comparing maximised forms lets "zh-CN" and "zh-Hans-CN" pass alike. The test for an empty
    // key is needed because a failed maximising could also have put an empty entry into the
    // catalogue.
    if (key.empty() || !catalogue().known.count(key)) return std::nullopt;

    // Cultures are immutable, so one instance per name serves every caller.
    static std::mutex mutex;
    // Keyed by the canonical tag and not the maximised form, so "zh-CN" and "zh-Hans-CN" are
    // separate instances, each reporting its own name.
    static std::unordered_map<std::string, std::shared_ptr<const Impl>> cache;
    // Held while building too, so two threads asking for the same new culture do not build it
    // twice.
    std::lock_guard lock(mutex);
    auto it = cache.find(tag);
    if (it == cache.end()) it = cache.emplace(tag, build(loc, tag)).first;
    return Culture(it->second);
}

const Culture& Culture::invariant() {
    static const Culture inv = [] {
        // Built directly from the root locale, since get() refuses the empty name.
        auto impl = build(icu::Locale::getRoot(), "");
        UErrorCode status = U_ZERO_ERROR;
        impl->number->setGroupingUsed(true);
        impl->number->applyPattern(u"#,##0.###", status);
        impl->currency->applyPattern(u"\u00a4#,##0.00", status);
        icu::DecimalFormatSymbols sym(*impl->currency->getDecimalFormatSymbols());
        sym.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, u"\u00a4");
        impl->currency->setDecimalFormatSymbols(sym);
        // build() read the symbols before the patterns and the currency sign were changed, so they
        // are read once more.
        impl->read_symbols();
        impl->currency_symbol = "\u00a4";
        return Culture(impl);
    }();
    return inv;
}

const std::vector<std::string>& Culture::specific_cultures() { return catalogue().specific; }

const std::string& Culture::name() const { return impl_->name; }
const std::string& Culture::country() const { return impl_->country; }
const std::string& Culture::language() const { return impl_->language; }
const std::string& Culture::decimal_separator() const { return impl_->decimal; }
const std::string& Culture::group_separator() const { return impl_->group; }
const std::string& Culture::negative_sign() const { return impl_->minus; }
const std::string& Culture::currency_symbol() const { return impl_->currency_symbol; }
const std::string& Culture::currency_code() const { return impl_->currency_code; }

// Puts together the pattern of short date and medium time, then demands that the text match it to
// the end. In en-US the pattern is "M/d/yyyy h:mm:ss a", which reads "1/2/2024 3:04:05 PM".
std::optional<DateTime> Culture::read_general_date_time(std::string_view text) const {
    // The invariant culture has no locale data of its own for dates; its general form is fixed.
    icu::UnicodeString pattern = u"MM/dd/yyyy HH:mm:ss";
    icu::Locale loc = impl_->locale;
    if (!impl_->name.empty()) {
        const icu::UnicodeString date = style_pattern(loc, true), time = style_pattern(loc, false);
        if (date.isEmpty() || time.isEmpty()) return std::nullopt;
        pattern = full_years(date) + u" " + time;
    }
    plain_spaces(pattern);
    UErrorCode status = U_ZERO_ERROR;
    // Some locales default to another calendar, such as the Buddhist one in Thailand, whose years
    // would be counted differently.
    loc.setKeywordValue("calendar", "gregorian", status);
    // A failure to set the keyword is passed over, because a Gregorian calendar is installed
    // explicitly below.
    status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(pattern, loc, status);
    if (U_FAILURE(status)) return std::nullopt;
    // Proleptic Gregorian in UTC, as DateTime counts: no Julian dates before 1582, no zone shift.
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), loc, status);
    if (U_FAILURE(status)) return std::nullopt;
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    if (U_FAILURE(status)) return std::nullopt;
    // The format takes ownership of the calendar, hence the release. Leniency is also stored in
    // the calendar, so setLenient has to follow this call.
    format.adoptCalendar(calendar.release());
    // Strict reading refuses impossible dates such as 30 February instead of rolling them into
    // March.
    format.setLenient(false);

    icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    plain_spaces(input);
    icu::ParsePosition position(0);
    const UDate millis = format.parse(input, position);
    // parse() returns 0 on failure, which is also the valid time 1970-01-01 00:00:00, so success
    // is judged by the position. Text left over after the date counts as a failure.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    // ICU counts milliseconds from 1970 and a tick is 100 nanoseconds, so each millisecond is
    // 10,000 ticks.
    const double ticks = double(DateTime::kUnixEpochTicks) + millis * 10'000.0;
    // Year 1 to year 9999, the range DateTime writes.
    if (!(ticks >= 0 && ticks < 3'155'378'976'000'000'000.0)) return std::nullopt;
    // GMT served only to avoid a shift: the clock time comes out as written and is marked as
    // local.
    return DateTime{int64_t(ticks), DateTime::Kind::Local};
}

// Returns a new culture that differs only in how currency is written; this one, which may be
// shared, is not touched. The new Impl starts with no kept formatters, so none with the old symbol
// can be reused.
Culture Culture::with_currency(std::string symbol, CurrencyPlacement placement) const {
    auto impl = std::make_shared<Impl>();
    impl->name = impl_->name;
    impl->language = impl_->language;
    impl->country = impl_->country;
    impl->locale = impl_->locale;
    impl->number.reset(impl_->number->clone());
    // The number of decimals carries over from the present currency format: two give "#,##0.00",
    // none gives "#,##0".
    int decimals = impl_->currency->getMinimumFractionDigits();
    icu::UnicodeString number = u"#,##0";
    if (decimals > 0) {
        number += u".";
        for (int i = 0; i < decimals; ++i) number += u"0";
    }
    // The symbol goes into the pattern as quoted literal text, so no currency data can replace it.
    icu::UnicodeString quoted = icu::UnicodeString::fromUTF8(icu::StringPiece(symbol.data(), int32_t(symbol.size())));
    // Inside quoted pattern text an apostrophe is written twice; a single one would end the quote
    // early.
    quoted.findAndReplace(u"'", u"''");
    quoted = u"'" + quoted + u"'";
    icu::UnicodeString positive;
    switch (placement) {
        case CurrencyPlacement::Before: positive = quoted + number; break;
        case CurrencyPlacement::BeforeSpace: positive = quoted + u" " + number; break;
        case CurrencyPlacement::After: positive = number + quoted; break;
        case CurrencyPlacement::AfterSpace: positive = number + u" " + quoted; break;
    }
    UErrorCode status = U_ZERO_ERROR;
    impl->currency.reset(impl_->number->clone());
    // The minus goes before the whole amount, symbol included: with "kr" and BeforeSpace, -5 at
    // two decimals in en-US reads "-kr 5.00".
    impl->currency->applyPattern(positive + u";-" + positive, status);
    if (U_FAILURE(status)) throw std::runtime_error("could not build the currency format");
    impl->currency->setMinimumFractionDigits(decimals);
    impl->currency->setMaximumFractionDigits(decimals);
    impl->currency->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    impl->currency->setMinimumGroupingDigits(1);
    // Copied instead of calling read_symbols, which would find the locale's symbol in the format
    // and not the one given, as that exists only as literal text in the pattern.
    impl->decimal = impl_->decimal;
    impl->group = impl_->group;
    impl->minus = impl_->minus;
    // The ISO code stays: only the look of the currency changes, not which currency it is.
    impl->currency_code = impl_->currency_code;
    impl->currency_symbol = std::move(symbol);
    return Culture(impl);
}

std::string Culture::format(double value, std::string_view format_code) const {
    FormatCode s = parse_format_code(format_code);
    if (s.kind == FormatCode::Decimal) {
        // D takes whole values only; NaN and the infinities are refused here as well.
        if (!std::isfinite(value) || value != std::trunc(value))
            throw std::invalid_argument("\"" + std::string(format_code) + "\" formats whole numbers only");
        // Whole values that fit in 64 bits go through the integer overload, which also drops the
        // sign of a negative zero. The bound lies just under the int64 maximum of about 9.223e18;
        // larger values are formatted as doubles, since converting them would be undefined.
        if (std::fabs(value) < 9.2e18) return format(int64_t(value), format_code);
    }
    icu::UnicodeString out;
    impl_->format_with(s, format_code, value, out);
    return utf8(out);
}

// The value reaches ICU as an integer, so digits beyond 2^53 are not lost to a double.
std::string Culture::format(int64_t value, std::string_view format_code) const {
    FormatCode s = parse_format_code(format_code);
    icu::UnicodeString out;
    impl_->format_with(s, format_code, value, out);
    return utf8(out);
}

// Formats a number given as text, so its digits never pass through a double. Accepts an optional
// minus, digits, and optionally a point with digits after it; "+5", ".5", "5." and "1e3" all
// throw.
std::string Culture::format_decimal(std::string_view number, std::string_view format_code) const {
    FormatCode s = parse_format_code(format_code);
    size_t i = number.empty() || number[0] != '-' ? 0 : 1;
    size_t int_digits = 0;
    bool fraction = false;
    while (i < number.size() && digit(number[i])) ++i, ++int_digits;
    if (i < number.size() && number[i] == '.') {
        // Only a digit other than zero counts as a fraction, so "5.00" is still whole and may be
        // used with D.
        for (++i; i < number.size() && digit(number[i]); ++i) fraction = fraction || number[i] != '0';
    }
    // The digit count is tested first, so back() is never called on an empty text.
    if (int_digits == 0 || i != number.size() || number.back() == '.')
        throw std::invalid_argument("not a plain decimal number: \"" + std::string(number) + "\"");
    if (s.kind == FormatCode::Decimal && fraction)
        throw std::invalid_argument("\"" + std::string(format_code) + "\" formats whole numbers only");
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    // Makes a formatter for this call alone, bypassing the kept ones, so no lock is needed but
    // each call pays for the clone.
    impl_->formatter_for(s, format_code)
        ->format(icu::StringPiece(number.data(), int32_t(number.size())), out, nullptr, status);
    if (U_FAILURE(status)) throw std::invalid_argument("could not format \"" + std::string(number) + "\"");
    return utf8(out);
}

// Takes a two-letter code in either case and returns none unless ICU lists it as an ISO country.
std::optional<Region> Region::get(std::string_view code) {
    if (code.size() != 2 || !alpha(code[0]) || !alpha(code[1])) return std::nullopt;
    std::string cc{upper(code[0]), upper(code[1])};
    static const std::unordered_set<std::string> countries = [] {
        std::unordered_set<std::string> s;
        for (const char* const* p = uloc_getISOCountries(); *p; ++p) s.insert(*p);
        return s;
    }();
    if (!countries.count(cc)) return std::nullopt;

    Region r;
    r.code_ = cc;
    // The country's main culture, as the locale data's likely subtags name it ("GB" -> en-GB).
    icu::Locale main_culture(("und_" + cc).c_str());
    UErrorCode status = U_ZERO_ERROR;
    main_culture.addLikelySubtags(status);
    // Without likely subtags, English with this country still lets the currency be found by
    // country.
    if (U_FAILURE(status)) main_culture = icu::Locale("en", cc.c_str());
    icu::UnicodeString english;
    icu::Locale(("und_" + cc).c_str()).getDisplayCountry(icu::Locale::getEnglish(), english);
    r.english_name_ = utf8(english);

    // Room for the three letters of an ISO 4217 code and the terminator.
    char16_t iso[4] = {};
    status = U_ZERO_ERROR;
    ucurr_forLocale(main_culture.getName(), iso, 4, &status);
    // A country without a currency is still a valid region; its currency code and symbol are just
    // not filled in.
    if (U_SUCCESS(status) && iso[0]) {
        r.currency_code_ = utf8(icu::UnicodeString(iso, 3));
        UBool is_choice = false;
        int32_t len = 0;
        status = U_ZERO_ERROR;
        // Asked for in the country's main culture, which gives the symbol as written there. The
        // text belongs to ICU or is the iso buffer itself, so it is copied at once.
        const char16_t* sym = ucurr_getName(iso, main_culture.getName(), UCURR_SYMBOL_NAME, &is_choice, &len, &status);
        if (U_SUCCESS(status) && sym) r.currency_symbol_ = utf8(icu::UnicodeString(sym, len));
    }
    return r;
}

// None means an unknown country; a known country without a currency gives its unfilled symbol
// instead.
std::optional<std::string> Region::currency_symbol(std::string_view code) {
    auto r = get(code);
    if (!r) return std::nullopt;
    return r->currency_symbol_;
}

std::string round_trip(float value) {
    std::string out;
    append_round_trip(out, value);
    return out;
}

// Appends the shortest text that parse_round_trip reads back as the same float, without an
// exponent: 0.1f gives "0.1" and 1e10f gives "10000000000". Negative zero is kept away from the
// integer branch, which would lose its sign.
void append_round_trip(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "NaN";
    } else if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
    } else if (value == std::trunc(value) && std::fabs(value) < 16777216.0f && !(value == 0 && std::signbit(value))) {
        // A whole value below 2^24 sits among floats at most 1 apart, so no shorter text reads
        // back to it than its integer digits; those come far quicker than the general search.
        char buf[12];
        // The longest text here is "-16777215", nine characters, so the buffer is large enough and
        // the result needs no check.
        out.append(buf, std::to_chars(buf, buf + sizeof buf, int32_t(value)).ptr);
    } else {
        char buf[64];
        // Fixed notation of the largest float takes 39 digits and of the smallest denormal 47
        // characters, so 64 leave room for the sign as well.
        auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        out.append(buf, res.ptr);
    }
}

// Reads the texts that append_round_trip writes, and also a leading plus, an exponent, and a point
// with digits on one side only. Writes to out only when it returns true.
bool parse_round_trip(std::string_view text, float& out) {
    if (text == "NaN") {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (text == "Infinity" || text == "-Infinity") {
        out = text[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    // Checked by hand so that from_chars sees only the grammar above (it would take "inf",
    // hexadecimal digits after 0x in some modes, and so on).
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t int_digits = 0, frac_digits = 0;
    while (i < text.size() && digit(text[i])) ++i, ++int_digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && digit(text[i])) ++i, ++frac_digits;
    }
    // One digit on either side of the point is enough: ".5" and "5." are read, "." and "-" are
    // not.
    if (int_digits + frac_digits == 0) return false;
    bool exponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        size_t exp_digits = 0;
        while (i < text.size() && digit(text[i])) ++i, ++exp_digits;
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (exp_digits == 0) return false;
    }
    if (i != text.size()) return false;

    // Seven digits or fewer without an exponent, the common case of saved texts: the digits as
    // one integer and the power of ten are both exact floats, so a single division rounds their
    // quotient to the nearest float, as from_chars rounds the text.
    if (!exponent && int_digits + frac_digits <= 7) {
        static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
        uint32_t digits = 0;
        for (char c : text)
            if (digit(c)) digits = digits * 10 + uint32_t(c - '0');
        // For "-12.75" the digits are 1275 with two after the point, so 1275 / 100 gives 12.75. At
        // most seven digits means at most 9999999, below the 2^24 up to which a float holds every
        // integer.
        const float magnitude = float(digits) / kPowersOfTen[frac_digits];
        // The sign is applied last, so "-0" comes back as negative zero.
        out = text[0] == '-' ? -magnitude : magnitude;
        return true;
    }

    std::string_view body = text;
    // from_chars takes a leading minus but no plus.
    if (!body.empty() && body[0] == '+') body.remove_prefix(1);
    float value = 0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // A value outside the float range, such as "1e99", ends here as a failure and not as infinity.
    if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return false;
    out = value;
    return true;
}

}  // namespace eng
