/*
 * Counts visits to message nodes in one map per engine and mirrors it to prefs as compact JSON.
 * Load parses the stored text with a streaming handler, sets aside text it could not fully read,
 * settles the upgrade flag, runs the legacy upgrade if it is still due, and saves. After that a
 * visit changes the map and rewrites both keys, while queries read the map alone. The order inside
 * Load matters: the backup must come before the save that overwrites the key, and the flag must be
 * read before the upgrade is decided.
 */
#include "messaging/nodes/igm_save_data.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/json/reader.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "messaging/igm_utils.hpp"
#include "messaging/legacy/igm_save_text.hpp"

namespace qs {

namespace {

using NodeMap = IGMSaveData::NodeMap;

// Held per engine rather than per component. `loaded` stops later components from reading prefs
// over the live map, while `upgraded` is the value stored under the flag key.
struct IGMNodeState {
    NodeMap nodes;
    bool upgraded = false;
    bool loaded = false;
    std::string text;  // the last encoding, kept for its capacity
};

IGMNodeState& NodeState() { return eng::engine_local<IGMNodeState>(); }

// Null when there is no engine or it has no prefs; visits are then counted in memory and not
// stored.
eng::Prefs* NodeStatePrefs() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->prefs_or_null() : nullptr;
}

// What a stored "IGMState" gives. Only the top level is kept: nested containers are skipped as
// they are read, so a deeply nested text costs a bit per level and builds nothing.
struct StoredNodes {
    bool object = false;  // the text is one JSON object
    int skipped = 0;      // members other than null that hold no 32-bit number
    NodeMap nodes;
};

// Handler for the JSON parser; returning false from a callback stops the parse. depth_ is 0
// outside the root, 1 among its members and higher inside nested containers, where values are
// passed over. For {"a":{"b":5},"c":2} it counts a as skipped, ignores b and stores c as 2.
class StoredNodesReader {
public:
    explicit StoredNodesReader(StoredNodes& out) : out_(out) {}

    // A null is not counted as skipped, so it causes no backup or warning, but it still removes an
    // earlier number of the same name.
    bool null() { return Scalar(false); }
    bool boolean(bool) { return Scalar(true); }
    bool number_integer(nlohmann::json::number_integer_t v) {
        if (depth_ != 1) return Scalar(true);
        if (v < INT_MIN || v > INT_MAX) return Scalar(true);
        return Number(int(v));
    }
    // The parser reports non-negative whole numbers here and negative ones through number_integer,
    // so only the upper bound needs a test. 3000000000 is over INT_MAX and is counted as skipped.
    bool number_unsigned(nlohmann::json::number_unsigned_t v) {
        if (depth_ != 1) return Scalar(true);
        if (v > nlohmann::json::number_unsigned_t(INT_MAX)) return Scalar(true);
        return Number(int(v));
    }
    bool number_float(nlohmann::json::number_float_t v, const nlohmann::json::string_t&) {
        if (depth_ != 1) return Scalar(true);
        // Halves to even, as the stored counts were always whole numbers.
        const double whole = std::nearbyint(v);
        // The range is tested after rounding: 2147483647.4 becomes 2147483647 and is kept, while
        // 2147483647.5 rounds to 2147483648 and is skipped. Written as a negated test, it also
        // turns away NaN, and it must precede the cast, which is undefined out of range.
        if (!(whole >= double(INT_MIN) && whole <= double(INT_MAX))) return Scalar(true);
        return Number(int(whole));
    }
    bool string(nlohmann::json::string_t&) { return Scalar(true); }
    bool binary(nlohmann::json::binary_t&) { return Scalar(true); }

    bool start_object(std::size_t) {
        if (depth_ == 0) out_.object = true;
        return Open();
    }
    bool key(nlohmann::json::string_t& k) {
        // Names inside nested containers are ignored, so key_ keeps belonging to the top-level
        // member.
        if (depth_ == 1) key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) {
        if (depth_ == 0) return false;  // not an object: nothing more to learn
        return Open();
    }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

private:
    // A member that holds no number takes out any earlier one of that name, as the last of
    // duplicate names is the member's value.
    bool Scalar(bool counts) {
        if (depth_ == 0) return false;  // a bare scalar is no object
        if (depth_ == 1) {
            if (counts) ++out_.skipped;
            if (auto it = out_.nodes.find(key_); it != out_.nodes.end()) out_.nodes.erase(it);
        }
        return true;
    }
    bool Number(int v) {
        // The last duplicate wins: {"a":1,"a":3} leaves a at 3. If the name already exists the key
        // may not be moved from, so it is cleared explicitly afterwards.
        out_.nodes.insert_or_assign(std::move(key_), v);
        key_.clear();
        return true;
    }
    bool Open() {
        // Must run before depth_ grows, since Scalar counts the member and drops an earlier
        // duplicate only at depth 1.
        if (depth_ == 1) Scalar(true);  // a member holding an array or object
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    StoredNodes& out_;
    size_t depth_ = 0;
    std::string key_;
};

// Empty or oversized text comes back with object false without being parsed. A parse that fails
// part way also gives no nodes, so a damaged text is never taken over in part.
StoredNodes ReadStoredNodes(std::string_view text) {
    StoredNodes out;
    if (text.empty() || text.size() > eng::JsonLimits{}.max_bytes) return out;
    StoredNodesReader reader(out);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &reader)) {
        out.object = false;
        out.nodes.clear();
    }
    return out;
}

void AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : s) {
        // Plain char may be signed; without the cast, bytes of 0x80 and above could be negative
        // and be taken for control characters. As it is, UTF-8 sequences pass through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Compact, members in name order.
void EncodeNodes(const NodeMap& nodes, std::string& out) {
    out.clear();
    out += '{';
    bool first = true;
    for (const auto& [id, count] : nodes) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, id);
        out += ':';
        // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room
        // and its error needs no check.
        char digits[16];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, count);
        out.append(digits, end);
    }
    out += '}';
}

}  // namespace

void IGMSaveData::VisitIGMNode(std::string_view nodeId, int numVisits) {
    NodeMap& nodes = NodeState().nodes;
    if (auto it = nodes.find(nodeId); it != nodes.end()) {
        // The count stops at INT_MAX, as one more would overflow a signed int, which is undefined.
        if (it->second < INT_MAX) ++it->second;
    } else {
        nodes.emplace(std::string(nodeId), numVisits);
    }
    Save();
}

bool IGMSaveData::HasIGMNodeBeenVisitedBefore(std::string_view nodeId) const {
    const NodeMap& nodes = NodeState().nodes;
    return nodes.find(nodeId) != nodes.end();
}

int IGMSaveData::GetNumberOfNodeVisits(std::string_view nodeId) const {
    const NodeMap& nodes = NodeState().nodes;
    const auto it = nodes.find(nodeId);
    return it == nodes.end() ? 0 : it->second;
}

// With a count of 6, a multiple of 3 gives true and 4 gives false. A node never visited has count
// 0 and so passes for any multiple, 0 included; callers who need at least one visit must also ask
// HasIGMNodeBeenVisitedBefore.
bool IGMSaveData::IsNumberOfNodeVisitsAMultiple(std::string_view nodeId, int multiple) const {
    const int count = GetNumberOfNodeVisits(nodeId);
    if (multiple == 0) return count == 0;
    // Every count is a multiple of these, and INT_MIN % -1 is undefined.
    if (multiple == 1 || multiple == -1) return true;
    return count % multiple == 0;
}

// Both keys are written together, so the stored counts and the upgrade flag describe the same
// moment. Without prefs it does nothing.
void IGMSaveData::Save() {
    eng::Prefs* prefs = NodeStatePrefs();
    if (!prefs) return;
    IGMNodeState& s = NodeState();
    EncodeNodes(s.nodes, s.text);
    prefs->set_string(SaveDataKey, std::string_view(s.text));
    prefs->set_string(UpgradedSaveDataKey, s.upgraded ? "True" : "False");
}

void IGMSaveData::Load() {
    IGMNodeState& s = NodeState();
    // Marked before reading, so a component created later does not load again even when there were
    // no prefs to read.
    s.loaded = true;
    eng::Prefs* prefs = NodeStatePrefs();
    const std::string stored = prefs ? prefs->get_string(SaveDataKey) : std::string();
    StoredNodes read = ReadStoredNodes(stored);
    // The map is replaced only by a text that parsed as an object; otherwise the counts already in
    // memory stay. Only the nodes are moved out, so the object and skipped members are still valid
    // below.
    if (read.object) s.nodes = std::move(read.nodes);
    if (!stored.empty() && (!read.object || read.skipped > 0)) {
        // The save below rewrites the key: keep what could not be read.
        const std::string reason = !read.object ? "a text that is not a JSON object"
                                   : read.skipped == 1
                                       ? "1 member that is not a 32-bit number"
                                       : std::to_string(read.skipped) + " members that are not 32-bit numbers";
        // prefs is not null here: without it `stored` would be empty and this branch would not be
        // entered.
        prefs->set_string(UnreadableSaveDataKey, stored);
        eng::Log::warning("IGMSaveData: \"" + std::string(SaveDataKey) + "\" held " + reason + " (\"" +
                              IGMSavedTextExcerpt(stored) + "\"); kept as \"" + std::string(UnreadableSaveDataKey) +
                              "\" before it is replaced",
                          &object());
    }
    const std::string flag = prefs ? prefs->get_string(UpgradedSaveDataKey) : std::string();
    // An empty flag leaves `upgraded` as it was, which is false on a fresh state, so the upgrade
    // below runs.
    if (!flag.empty()) {
        if (const std::optional<bool> read = ReadIGMSavedFlag(flag)) {
            s.upgraded = *read;
        } else {
            // The game writes the flag only after an upgrade ran; running it again would add
            // every legacy visit a second time.
            s.upgraded = true;
            eng::Log::warning("IGMSaveData: \"" + std::string(UpgradedSaveDataKey) + "\" held \"" +
                                  IGMSavedTextExcerpt(flag) + "\", read as an upgrade already done",
                              &object());
        }
    }
    UpgradeSavedData();
    Save();
}

// The mark is set in memory after the legacy data is folded in, and reaches prefs with the next
// Save; Load makes that save straight afterwards.
void IGMSaveData::UpgradeSavedData() {
    IGMNodeState& s = NodeState();
    if (s.upgraded) return;
    IGMUtils::UpgradeOldSaveData(*this);
    s.upgraded = true;
}

void IGMSaveData::Clear() { ClearNodeState(); }

// `loaded` is left alone, so once the state has been loaded a component created later starts from
// the emptied map instead of reading prefs again.
void IGMSaveData::ClearNodeState() {
    IGMNodeState& s = NodeState();
    s.nodes.clear();
    s.upgraded = false;
    if (eng::Prefs* prefs = NodeStatePrefs()) prefs->set_string(SaveDataKey, "");
}

// A reference to the live shared map, not a copy: later visits through any component show up in it
// and Clear empties it.
const IGMSaveData::NodeMap& IGMSaveData::nodeFrequencies() const { return NodeState().nodes; }
bool IGMSaveData::hasUpgradedSaveData() const { return NodeState().upgraded; }

void IGMSaveData::on_create() {
    if (!NodeState().loaded) Load();
}

void IGMSaveData::describe(eng::TypeBuilder<IGMSaveData>& b) {
    // Callers by name pass just the node id, and the visit count for a new node is fixed at 1, the
    // same as IGMDoSave uses.
    b.method("VisitIGMNode", [](IGMSaveData& d, const eng::Value& id) { d.VisitIGMNode(id.as_string(), 1); })
        .method("HasIGMNodeBeenVisitedBefore",
                [](IGMSaveData& d, const eng::Value& id) { return d.HasIGMNodeBeenVisitedBefore(id.as_string()); })
        .method("GetNumberOfNodeVisits",
                [](IGMSaveData& d, const eng::Value& id) { return d.GetNumberOfNodeVisits(id.as_string()); })
        .method("Save", &IGMSaveData::Save)
        .method("Load", &IGMSaveData::Load)
        .method("UpgradeSavedData", &IGMSaveData::UpgradeSavedData)
        .method("Clear", &IGMSaveData::Clear);
}

}  // namespace qs
