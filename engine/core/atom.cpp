#include "engine/core/atom.hpp"

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace eng {

struct Atom::Entry {
    std::string text;
    size_t hash;
};

namespace {

struct Table {
    std::shared_mutex mutex;
    // Keys view the text of their own entry, which never moves (entries are held by pointer).
    std::unordered_map<std::string_view, std::unique_ptr<Atom::Entry>> entries;
};

Table& table() {
    static Table t;  // made on first use, so no initialisation order to get wrong
    return t;
}

}  // namespace

Atom::Atom(std::string_view text) {
    if (text.empty()) return;
    Table& t = table();
    {
        std::shared_lock lock(t.mutex);
        auto it = t.entries.find(text);
        if (it != t.entries.end()) {
            entry_ = it->second.get();
            return;
        }
    }
    std::unique_lock lock(t.mutex);
    auto it = t.entries.find(text);  // another thread may have added it meanwhile
    if (it == t.entries.end()) {
        auto e = std::make_unique<Entry>(Entry{std::string(text), std::hash<std::string_view>{}(text)});
        std::string_view key = e->text;
        it = t.entries.emplace(key, std::move(e)).first;
    }
    entry_ = it->second.get();
}

std::optional<Atom> Atom::find(std::string_view text) {
    if (text.empty()) return Atom();
    Table& t = table();
    std::shared_lock lock(t.mutex);
    auto it = t.entries.find(text);
    if (it == t.entries.end()) return std::nullopt;
    return Atom(it->second.get());
}

size_t Atom::interned_count() {
    Table& t = table();
    std::shared_lock lock(t.mutex);
    return t.entries.size();
}

const std::string& Atom::str() const {
    static const std::string empty_text;
    return entry_ ? entry_->text : empty_text;
}

size_t Atom::hash() const { return entry_ ? entry_->hash : 0; }

}  // namespace eng
