#include "catalogue/texts.hpp"

#include <cstdint>
#include <cstring>

#include "core/localization.hpp"

namespace qs::catalogue {
namespace {

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

std::string LocalisedText(const std::string& key) { return Localization::Localize(key); }

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHigh = 0x8080808080808080ull;

uint64_t load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Eight bytes at a time: the two words may differ only in the 0x20 bit of bytes that are ASCII
// letters in both (same letter, other case).
bool equal_folded8(uint64_t a, uint64_t b) {
    uint64_t d = a ^ b;
    if (d == 0) return true;
    uint64_t x = a | (0x20 * kOnes);  // lower-case candidate
    uint64_t low7 = x & ~kHigh;
    uint64_t ge_a = low7 + (0x80 - 'a') * kOnes;      // high bit: byte >= 'a'
    uint64_t gt_z = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit: byte > 'z'
    uint64_t letters = ge_a & ~gt_z & ~x & kHigh;
    return (d & ~(letters >> 2)) == 0;
}

}  // namespace

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        if (!equal_folded8(load8(a.data() + i), load8(b.data() + i))) return false;
    for (; i < n; ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

bool UpperEquals(std::string_view text, std::string_view exact) {
    if (text.size() != exact.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (upper(text[i]) != exact[i]) return false;
    return true;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper(c);
    return out;
}

size_t FoldedHashAscii::operator()(std::string_view text) const noexcept {
    // Two cases of a letter differ only in their 0x20 bit: clearing that bit in every byte hashes
    // the cases alike. The other bytes it merges only share a bucket, equality still tells them apart.
    constexpr uint64_t kCaseBits = 0x20 * kOnes;
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    const size_t n = text.size();
    uint64_t h = uint64_t(n) * kMul;
    auto mix = [&](uint64_t word) {
        h = (h ^ (word & ~kCaseBits)) * kMul;
        h ^= h >> 29;
    };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) mix(load8(text.data() + i));
    if (i < n) {
        uint64_t tail = 0;
        std::memcpy(&tail, text.data() + i, n - i);
        mix(tail);
    }
    return size_t(h);
}

}  // namespace qs::catalogue
