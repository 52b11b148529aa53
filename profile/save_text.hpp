#pragma once
// The value forms of saved texts, the same on every device whatever its language and region:
//   integer    decimal, "-" when negative; read with an optional sign and surrounding blanks,
//              as a 32-bit signed value (or, where a field is 64-bit, as a 64-bit one)
//   boolean    "True" / "False"; read in any letter case
//   number     the shortest plain decimal that reads back to the same float (12.5, 0, 1440);
//              read strictly, finite values only
//   date-time  "MM/dd/yyyy HH:mm:ss", a UTC moment, fractions of a second cut; read exactly in
//              that form with every field in range
//   double     the shortest text that reads back to the same double (an exponent only where
//              the shortest form has one), "Infinity", "-Infinity", "NaN"; read strictly:
//              optional sign, digits, optional "." and digits, optional exponent, or one of the
//              three words, nothing around them
//   time span  "[-][d.]hh:mm:ss[.fffffff]" in 100 ns ticks, the days only when not zero and the
//              seven fraction digits only when the fraction is not zero; read exactly in that form
//              with hours below 24, minutes and seconds below 60 and the whole within 64 bits
// Readers give none for anything else. Nothing here touches the process's locale.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/wall_clock.hpp"

namespace qs::SaveText {

std::string Int(int32_t value);
// The readers that give a small value come in two forms. The one with `out` gives false,
// leaving `out` as it was, for anything but its form; the other is inline over it, because a
// small optional handed back from a call is stored in two parts and read back as one, and that
// read waits until both stores are done. Built in the caller's registers it costs nothing.
bool ReadInt(std::string_view text, int32_t& out);
inline std::optional<int32_t> ReadInt(std::string_view text) {
    // Most saved integers are a few bare digits, read here; a sign, a blank, ten digits or
    // more or anything wrong is left to the full reader.
    if (!text.empty() && text.size() <= 9) {
        int32_t digits = 0;
        size_t i = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits = digits * 10 + (text[i] - '0');
        if (i == text.size()) return digits;
    }
    int32_t value;
    if (!ReadInt(text, value)) return std::nullopt;
    return value;
}

// The same rules for a 64-bit field.
bool ReadInt64(std::string_view text, int64_t& out);

std::string Bool(bool value);
std::optional<bool> ReadBool(std::string_view text);

std::string Number(float value);
bool ReadNumber(std::string_view text, float& out);
inline std::optional<float> ReadNumber(std::string_view text) {
    float value;
    if (!ReadNumber(text, value)) return std::nullopt;
    return value;
}

std::string Date(const eng::DateTime& utc);
std::optional<eng::DateTime> ReadDate(std::string_view text);

std::string Double(double value);
bool ReadDouble(std::string_view text, double& out);
inline std::optional<double> ReadDouble(std::string_view text) {
    double value;
    if (!ReadDouble(text, value)) return std::nullopt;
    return value;
}

using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
std::string Span(TimeSpan value);
std::optional<TimeSpan> ReadSpan(std::string_view text);

// The writers above, adding their text to the end of `out`: a long text is built in one buffer
// without a string for each value.
void AppendInt(std::string& out, int32_t value);
void AppendInt64(std::string& out, int64_t value);
void AppendBool(std::string& out, bool value);
void AppendNumber(std::string& out, float value);
void AppendDate(std::string& out, const eng::DateTime& utc);
void AppendDouble(std::string& out, double value);
void AppendSpan(std::string& out, TimeSpan value);

}  // namespace qs::SaveText
