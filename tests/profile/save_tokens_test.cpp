/*
 * Pins how save text is cut up and searched: n separators give n + 1 pieces, so an empty text is
 * one empty piece, and a search includes the index it starts from.
 */
#include "profile/save_tokens.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace tokens = qs::SaveTokens;

TEST(SaveTokens, SplitKeepsEveryPieceEmptyOnesIncluded) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {""}},
        {"|", {"", ""}},
        {"a", {"a"}},
        {"a||b", {"a", "", "b"}},
        {"|a|", {"", "a", ""}},
        {"Version|13|Coins|25", {"Version", "13", "Coins", "25"}},
    };
    // The vector starts filled and is reused by the rows, so leftovers from an earlier call would
    // show. Its views have to be compared while c.text is alive.
    std::vector<std::string_view> out = {"left over"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tokens::Split(c.text, '|', out);
        EXPECT_EQ(std::vector<std::string>(out.begin(), out.end()), c.pieces);
    }
}

TEST(SaveTokens, FindGivesTheFirstSeparatorFromWhereItStarts) {
    const std::string_view text = "ab^c^";
    EXPECT_EQ(tokens::Find(text, '^'), 2u);
    EXPECT_EQ(tokens::Find(text, '^', 2), 2u);
    EXPECT_EQ(tokens::Find(text, '^', 3), 4u);
    EXPECT_EQ(tokens::Find(text, '^', 5), std::string_view::npos);
    EXPECT_EQ(tokens::Find(text, '^', 99), std::string_view::npos);
    EXPECT_EQ(tokens::Find(text, '|'), std::string_view::npos);
    EXPECT_EQ(tokens::Find("", '^'), std::string_view::npos);
}

}  // namespace
