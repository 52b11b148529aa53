// Types that check their own loaded instances: named and inline assets fail the load with the
// file and the pointer of the offending field.
#include <gtest/gtest.h>

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"

namespace {

using namespace eng;

class Range : public Asset {
public:
    int low = 0, high = 0;
    AssetRef<Range> next;
    static void describe(TypeBuilder<Range>& b) {
        b.field("low", &Range::low).field("high", &Range::high).field("next", &Range::next).check([](const Range& r) {
            std::vector<CheckProblem> out;
            if (r.low > r.high) out.push_back({"/low", "low is above high"});
            return out;
        });
    }
};

std::vector<ContentError> load(const std::map<std::string, std::string>& extra) {
    register_engine_types();
    register_type<Range>("cc.Range");
    std::map<std::string, std::string> files = {{"project.json", R"({"first_scene":"S"})"},
                                                {"scenes/S.json", R"({"roots":[]})"}};
    files.insert(extra.begin(), extra.end());
    std::vector<ContentError> errors;
    Content::from_files(files, errors);
    return errors;
}

TEST(ContentCheck, NamedAndInlineAssetsAreChecked) {
    EXPECT_TRUE(load({{"assets/ok.json", R"({"type":"cc.Range","fields":{"low":1,"high":2}})"}}).empty());

    auto named = load({{"assets/bad.json", R"({"type":"cc.Range","fields":{"low":3,"high":2}})"}});
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].text(), "assets/bad.json:/fields/low: low is above high");

    auto inline_ = load(
        {{"assets/outer.json", R"({"type":"cc.Range","fields":{"next":{"$type":"cc.Range","fields":{"low":9}}}})"}});
    ASSERT_EQ(inline_.size(), 1u);
    EXPECT_EQ(inline_[0].text(), "assets/outer.json:/fields/next/fields/low: low is above high");

    // A field error is reported alone; the check does not run on a half-read asset.
    auto half = load({{"assets/half.json", R"({"type":"cc.Range","fields":{"low":5,"high":"x"}})"}});
    ASSERT_EQ(half.size(), 1u);
    EXPECT_NE(half[0].text().find("/fields/high"), std::string::npos) << half[0].text();
}

}  // namespace
