#pragma once
// Interned strings: names of attacks, states, messages. Two Atoms are equal when their texts
// are, and comparing or hashing one is a pointer operation. Making one from text looks it up
// in a process-wide table (taking a lock), so build them once, outside per-frame paths.
//
// The table only ever grows; its strings are immutable facts of the program, not game state,
// so sharing it between Engines is safe.
#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Atom {
public:
    // The empty atom; equal to Atom("").
    Atom() = default;
    explicit Atom(std::string_view text);

    // The atom for text if it was ever made; never adds to the table.
    static std::optional<Atom> find(std::string_view text);
    // Number of distinct non-empty texts interned so far.
    static size_t interned_count();

    const std::string& str() const;
    std::string_view view() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return entry_ == nullptr; }
    // Hash of the text: the same on every run, so containers keyed by atoms iterate in a
    // stable order.
    size_t hash() const;

    friend bool operator==(Atom a, Atom b) { return a.entry_ == b.entry_; }
    friend bool operator!=(Atom a, Atom b) { return a.entry_ != b.entry_; }
    // Alphabetical order (compares the texts), for sorted output and ordered containers.
    friend bool operator<(Atom a, Atom b) { return a.entry_ != b.entry_ && a.str() < b.str(); }

    struct Entry;

private:
    explicit Atom(const Entry* e) : entry_(e) {}
    const Entry* entry_ = nullptr;
};

static_assert(sizeof(Atom) == sizeof(void*));

}  // namespace eng

template <>
struct std::hash<eng::Atom> {
    size_t operator()(eng::Atom a) const noexcept { return a.hash(); }
};

template <>
struct fmt::formatter<eng::Atom> : fmt::formatter<std::string_view> {
    template <class Ctx>
    auto format(eng::Atom a, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(a.view(), ctx);
    }
};
