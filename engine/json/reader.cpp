#include "engine/json/reader.hpp"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace eng {

namespace {

using nlohmann::json;

// Builds the value from the parser's events as nlohmann's own DOM builder does, but refuses a
// container that would open past the depth limit; returning false stops the parse there.
class BoundedBuilder {
public:
    BoundedBuilder(json& root, int max_depth, std::string& error)
        : root_(root), max_depth_(size_t(max_depth < 0 ? 0 : max_depth)), error_(error) {}

    bool null() { return put(json(nullptr)); }
    bool boolean(bool v) { return put(json(v)); }
    bool number_integer(json::number_integer_t v) { return put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(json(v)); }
    bool string(json::string_t& v) { return put(json(std::move(v))); }
    bool binary(json::binary_t& v) { return put(json::binary(std::move(v))); }

    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool key(json::string_t& k) {
        slot_ = &(*open_.back())[std::move(k)];
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_array() {
        open_.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at ...": the bracketed id says nothing to a reader.
        std::string_view what = e.what();
        if (size_t close = what.find("] "); what.substr(0, 1) == "[" && close != std::string_view::npos)
            what.remove_prefix(close + 2);
        error_ = "invalid JSON: " + std::string(what);
        return false;
    }

private:
    // Places a value where the parse stands. Only the innermost open container grows, so the
    // pointers to the ones around it stay valid.
    json* place(json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool put(json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(json::value_t kind) {
        if (open_.size() >= max_depth_) {
            error_ = fmt::format("nesting deeper than {} levels", max_depth_);
            return false;
        }
        open_.push_back(place(json(kind)));
        return true;
    }

    json& root_;
    size_t max_depth_;
    std::string& error_;
    std::vector<json*> open_;
    json* slot_ = nullptr;  // the member the last key named
};

}  // namespace

std::optional<json> parse_json(std::string_view text, std::string& error, const JsonLimits& limits) {
    if (text.size() > limits.max_bytes) {
        error = fmt::format("{} bytes, more than the {}-byte limit", text.size(), limits.max_bytes);
        return std::nullopt;
    }
    json root;
    std::string why;
    BoundedBuilder builder(root, limits.max_depth, why);
    if (!json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, limits.comments)) {
        error = why.empty() ? "invalid JSON" : std::move(why);
        return std::nullopt;
    }
    return root;
}

}  // namespace eng
