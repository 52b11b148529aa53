#pragma once
// The one reader of JSON text that did not come from this program: downloaded bundles, web
// answers and designer files alike. It refuses text over a size limit and stops at the first
// container nested deeper than a depth limit, before building it, so no later walk over the value
// (dump, copy, a recursive reader) can be driven deeper than the limit by the input.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

struct JsonLimits {
    // Arrays and objects open at once: "[]" is one level, "[[1]]" two, a bare scalar none.
    int max_depth = 64;
    size_t max_bytes = size_t(16) << 20;
    // Allows // and /* */ comments, as designer files have them.
    bool comments = false;
};

// Designer files: the same size limit, deeper nesting, comments allowed.
inline constexpr JsonLimits kDesignerJsonLimits{.max_depth = 256, .comments = true};

// The value of `text`, or none with the reason in `error`: "invalid JSON: parse error at line 2,
// column 14: ...", "nesting deeper than 64 levels" or "20000000 bytes, more than the 16777216-byte
// limit". The parse runs in constant stack, however deep the text nests.
std::optional<nlohmann::json> parse_json(std::string_view text, std::string& error, const JsonLimits& limits = {});

}  // namespace eng
