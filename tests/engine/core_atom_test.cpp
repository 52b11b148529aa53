/*
 * Checks interned strings: equal texts yield equal atoms that share one stored copy, whether made
 * from a literal, a built string or several threads at once. The table behind them is shared by
 * the whole process, so the tests compare its size before and after instead of expecting fixed
 * totals. Lookup, hashing and ordering go by the text, and the empty atom counts as a value of its
 * own.
 */
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/atom.hpp"

namespace eng {
namespace {

TEST(Atom, EqualTextsAreOneAtom) {
    // Joined at run time, so its characters lie at another address than the literal's and equality
    // can't come from the pointer passed in.
    std::string built = std::string("Att") + "ack";
    Atom a("Attack"), b(built), c("attack");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);  // case matters
    EXPECT_EQ(a.str(), "Attack");
    EXPECT_EQ(a.str().data(), b.str().data());  // one stored copy
    EXPECT_EQ(a.hash(), std::hash<std::string_view>{}("Attack"));
    EXPECT_EQ(std::hash<Atom>{}(a), a.hash());
    EXPECT_EQ(fmt::format("<{}>", a), "<Attack>");

    EXPECT_TRUE(Atom().empty());
    EXPECT_EQ(Atom(""), Atom());
    EXPECT_EQ(Atom().str(), "");
    EXPECT_FALSE(a.empty());
}

TEST(Atom, FindNeverInterns) {
    const size_t before = Atom::interned_count();
    EXPECT_FALSE(Atom::find("never-made-atom-text").has_value());
    EXPECT_EQ(Atom::interned_count(), before);
    Atom made("made-atom-text");
    EXPECT_EQ(Atom::interned_count(), before + 1);
    ASSERT_TRUE(Atom::find("made-atom-text").has_value());
    EXPECT_EQ(*Atom::find("made-atom-text"), made);
    Atom again("made-atom-text");
    EXPECT_EQ(Atom::interned_count(), before + 1);
    // The empty text is found without being interned first, and gives the default atom.
    EXPECT_EQ(Atom::find(""), Atom());
}

TEST(Atom, WorksAsAKeyAndSortsByText) {
    std::unordered_map<Atom, int> counts;
    for (const char* s : {"Jab", "Kick", "Jab", "Block", "Jab"}) ++counts[Atom(s)];
    EXPECT_EQ(counts[Atom("Jab")], 3);
    EXPECT_EQ(counts.size(), 3u);

    std::map<Atom, int> sorted{{Atom("zeta"), 0}, {Atom("alpha"), 1}, {Atom("mid"), 2}, {Atom(), 3}};
    std::vector<std::string> order;
    for (auto& [k, v] : sorted) order.push_back(k.str());
    // The order follows the text, not the order of creation: zeta was made first here but comes
    // last.
    EXPECT_EQ(order, (std::vector<std::string>{"", "alpha", "mid", "zeta"}));
    EXPECT_FALSE(Atom("same") < Atom("same"));
}

TEST(Atom, ThreadsInterningTheSameTextsAgree) {
    constexpr int kThreads = 4, kNames = 200;
    std::vector<std::vector<Atom>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &made] {
            // The outer vector has its full size before the threads start and each thread appends
            // to its own element, so the atom table is the one thing they contend for.
            for (int i = 0; i < kNames; ++i) made[size_t(t)].push_back(Atom("concurrent-" + std::to_string(i)));
        });
    for (auto& th : threads) th.join();
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(made[size_t(t)], made[0]);
    EXPECT_EQ(made[0][7].str(), "concurrent-7");
}

}  // namespace
}  // namespace eng
