// The social replies' reader: what it takes, and the text it refuses for its size or its depth.
#include "social/social_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps the inner text in depth lists: a depth of 2 gives [[1]].
std::string SocialJsonNested(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(ParseReply, RefusesBadTextOversizedTextAndDeepNesting) {
    // The text around the padding takes 8 bytes, 6 before it and 2 after, so the whole comes to
    // exactly the limit.
    const std::string padded = "{\"a\":\"" + std::string(qs::kMaxReplyBytes - 8, 'x') + "\"}";
    ASSERT_EQ(padded.size(), qs::kMaxReplyBytes);
    struct Row {
        const char* name;
        std::string text;
        bool read;
    };
    // The row one byte over adds just a space, which JSON allows at the end, so its size alone can
    // refuse it. In the last row the escaped quote does not end the string, so a depth count has
    // to follow escapes as well as quotes.
    for (const Row& row : {
             Row{"an object", R"({"name":"Ann"})", true},
             Row{"a list", "[1,2]", true},
             Row{"cut short", R"({"name":)", false},
             Row{"empty", "", false},
             Row{"trailing text", "{} {}", false},
             Row{"exactly the limit", padded, true},
             Row{"one byte over", padded + " ", false},
             Row{"as deep as allowed", SocialJsonNested(qs::kMaxReplyDepth), true},
             Row{"one level deeper", SocialJsonNested(qs::kMaxReplyDepth + 1), false},
             Row{"brackets inside text do not nest", "[\"" + std::string(100, '[') + "\\\"\"]", true},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(!qs::ParseReply(row.text).is_discarded(), row.read);
    }
}

}  // namespace
