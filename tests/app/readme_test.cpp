// The README is the player-facing account of what the game does and does not do: both sections
// must be there, and every scripted run it names must exist, so the text cannot drift from the
// runs the tests play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace readme_test {

std::string ReadReadme() {
    std::ifstream in(std::filesystem::path(QS_SOURCE_DIR) / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Readme, SaysWhatTheGameDoesAndDoesNotDoAndNamesOnlyRunsThatExist) {
    const std::string text = ReadReadme();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("\n## What quellstar does today\n"), std::string::npos);
    EXPECT_NE(text.find("\n## What it does not do\n"), std::string::npos);

    const std::regex script(R"(`([a-z_]+\.qs)`)");
    int named = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), script), end; it != end; ++it, ++named) {
        const std::string name = (*it)[1];
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QS_SOURCE_DIR) / "tests/app/scripts" / name)) << name;
    }
    EXPECT_GT(named, 10);
}

}  // namespace readme_test
