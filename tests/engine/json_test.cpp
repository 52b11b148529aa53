// The bounded JSON reader: the value it builds, its depth and size limits, and its errors.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/reader.hpp"

namespace {

using eng::JsonLimits;
using eng::parse_json;
using nlohmann::json;

// Repeats open depth times, adds core, then repeats close depth times, so core sits inside depth
// levels. The core can add a level of its own: 63 objects around "{}" nest 64 deep. An empty close
// leaves the text unclosed.
std::string nested(const std::string& open, const std::string& close, int depth, const std::string& core = "") {
    std::string s;
    s.reserve((open.size() + close.size()) * size_t(depth) + core.size());
    for (int i = 0; i < depth; ++i) s += open;
    s += core;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(JsonReader, BuildsWhatTheLibraryParserBuilds) {
    const std::string text = R"({"a":[1,-2,18446744073709551615,2.5e-3,"x\u00e9",true,false,null,[],{}],
        "b":{"c":{"d":[[{"e":1}],[{"e":2,"e":3}]]}},"":0,"big":-9223372036854775808})";
    std::string error;
    auto value = parse_json(text, error);
    ASSERT_TRUE(value) << error;
    EXPECT_EQ(*value, json::parse(text));
    // The library's == compares numbers by value across its integer kinds, so the stored kind
    // needs its own checks. Of the two integer kinds, 18446744073709551615 fits only the unsigned
    // one.
    EXPECT_TRUE((*value)["a"][2].is_number_unsigned());
    EXPECT_TRUE((*value)["a"][1].is_number_integer());
    EXPECT_EQ((*value)["b"]["c"]["d"][1][0]["e"], 3) << "a repeated key keeps its last value, as the library does";

    for (const char* scalar : {"7", "\"s\"", "null", " 1.5 "}) {
        SCOPED_TRACE(scalar);
        // Only arrays and objects count as levels, so a bare scalar still reads with a depth of 0.
        auto v = parse_json(scalar, error, {.max_depth = 0});
        ASSERT_TRUE(v) << error;
        EXPECT_EQ(*v, json::parse(scalar));
    }
}

TEST(JsonReader, RefusesNestingPastTheLimitAndTextPastTheSize) {
    struct Case {
        const char* name;
        std::string text;
        JsonLimits limits;
        const char* error;  // empty when the text reads
    };
    // Depth counts the containers open at one time. In [[1],[[[2]]]] the first member closes again
    // before the second opens three more inside the outer array, which makes 4 against a limit of
    // 3. Size counts every byte, so the trailing space makes "[1, 2] " 7 bytes.
    const Case cases[] = {
        {"arrays at the limit", nested("[", "]", 64, "1"), {}, ""},
        {"arrays one past the limit", nested("[", "]", 65), {}, "nesting deeper than 64 levels"},
        {"objects at the limit", nested("{\"k\":", "}", 63, "{}"), {}, ""},
        {"objects one past the limit", nested("{\"k\":", "}", 64, "{}"), {}, "nesting deeper than 64 levels"},
        {"mixed past a low limit", R"({"a":[{"b":[]}]})", {.max_depth = 3}, "nesting deeper than 3 levels"},
        {"a deep second member", R"([[1],[[[2]]]])", {.max_depth = 3}, "nesting deeper than 3 levels"},
        {"designer depth", nested("[", "]", 256), eng::kDesignerJsonLimits, ""},
        {"past designer depth", nested("[", "]", 257), eng::kDesignerJsonLimits, "nesting deeper than 256 levels"},
        {"text at the size", "[1, 2]", {.max_bytes = 6}, ""},
        {"text past the size", "[1, 2] ", {.max_bytes = 6}, "7 bytes, more than the 6-byte limit"},
        {"syntax",
         "{\"a\":\n  {]}",
         {},
         "invalid JSON: parse error at line 2, column 4: syntax error while parsing object key - unexpected ']'; "
         "expected string literal"},
        {"trailing text", "[1] [2]", {}, "invalid JSON: parse error at line 1, column 5"},
        {"empty", "", {}, "invalid JSON: parse error at line 1, column 1"},
        {"comments refused", "[1 /* one */]", {}, "invalid JSON"},
        {"comments allowed", "// list\n[1 /* one */]", {.comments = true}, ""},
        {"unclosed past the limit", nested("[", "", 100000), {}, "nesting deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto value = parse_json(c.text, error, c.limits);
        if (std::string(c.error).empty()) {
            ASSERT_TRUE(value) << error;
            // The last argument makes the library skip comments, so the commented case can be
            // compared as well.
            EXPECT_EQ(*value, json::parse(c.text, nullptr, true, true));
        } else {
            EXPECT_FALSE(value);
            // rfind from position 0 can match only at the start, so a case may give just the
            // beginning of a message and leave the library's own wording open.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

// A value this deep is one that dumping, copying or a recursive walk would overflow the stack
// on; building it and throwing it away at the limit's last level does not.
TEST(JsonReader, BuildsAndDropsDeepValuesInConstantStack) {
    for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{\"k\":", "}"}}) {
        SCOPED_TRACE(open);
        std::string text = nested(open, close, 100'000, "0");
        std::string error;
        // The limit is one below the depth, so the refusal comes at the innermost container, with
        // 99,999 levels already open and still to be dropped.
        EXPECT_FALSE(parse_json(text, error, {.max_depth = 100'000 - 1}));
        EXPECT_EQ(error, "nesting deeper than 99999 levels");
    }
}

}  // namespace
