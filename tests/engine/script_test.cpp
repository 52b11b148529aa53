/*
 * Feeds literal script text and argument lists to the script and option parsers and checks what
 * comes out: parsed commands, the line an error names, and refusals. A script parses into a list
 * of commands plus an error holding a line and a reason; options parse into a struct, with an
 * empty string returned on success. Game commands and game options are first registered under a
 * name, then accepted by the parsers. Parsing only records them, so a handler runs when somebody
 * looks it up and calls it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/options.hpp"
#include "engine/app/script.hpp"

namespace {

using Kind = eng::ScriptCommand::Kind;

TEST(Script, ParsesEveryCommandWithLinesAndComments) {
    const char* text =
        "# boot and tap\n"
        "wait 0.5\n"
        "touch down 0 100 200.5\n"
        "touch move 0 120 210\n"
        "\n"
        "touch up 0\n"
        "click UI Root/Play Button\n"
        "key escape\n"
        "expect-log Loaded scene Boot\n"
        "expect-active Boot\n"
        "expect-inactive UI Root/Panel_Gone\n"
        "expect-text UI Root/Label_Score = 1 = 2\n"
        "expect-text Label_Empty =\n"
        "wait-active 2.5 UI Root(Clone)\n"
        "quit\n";
    eng::Script script;
    eng::ScriptError error;
    ASSERT_TRUE(eng::parse_script(text, script, error)) << error.reason;
    // Fifteen lines less one comment and one blank leave 13. The ASSERT ends the test on a shorter
    // list, before the fixed indexes below could read past its end.
    ASSERT_EQ(script.commands.size(), 13u);
    EXPECT_EQ(script.commands[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(script.commands[0].seconds, 0.5);
    EXPECT_EQ(script.commands[0].line, 2);
    EXPECT_EQ(script.commands[1].kind, Kind::TouchDown);
    EXPECT_FLOAT_EQ(script.commands[1].y, 200.5f);
    EXPECT_EQ(script.commands[3].kind, Kind::TouchUp);
    EXPECT_EQ(script.commands[3].line, 6);
    EXPECT_EQ(script.commands[4].text, "UI Root/Play Button");  // paths may hold spaces
    EXPECT_EQ(script.commands[6].text, "Loaded scene Boot");
    EXPECT_EQ(script.commands[8].kind, Kind::ExpectInactive);
    EXPECT_EQ(script.commands[8].text, "UI Root/Panel_Gone");
    // The first " = " splits the path from the text.
    EXPECT_EQ(script.commands[9].kind, Kind::ExpectText);
    EXPECT_EQ(script.commands[9].text, "UI Root/Label_Score");
    EXPECT_EQ(script.commands[9].expected, "1 = 2");
    // The line ends right after "=", with no space or text behind it, and still parses as an empty
    // expected text. Leaving out the "=" altogether is an error, as the rejected lines in the next
    // test show.
    EXPECT_EQ(script.commands[10].text, "Label_Empty");
    EXPECT_EQ(script.commands[10].expected, "");
    EXPECT_EQ(script.commands[11].kind, Kind::WaitActive);
    EXPECT_DOUBLE_EQ(script.commands[11].seconds, 2.5);
    EXPECT_EQ(script.commands[11].text, "UI Root(Clone)");
    EXPECT_EQ(script.commands[12].kind, Kind::Quit);
}

TEST(Script, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"jump 3\n", 1},
        {"wait\n", 1},
        {"wait -1\n", 1},
        {"wait 1s\n", 1},
        {"wait nan\n", 1},
        {"# ok\nwait 1\ntouch down 0 1\n", 3},
        {"touch sideways 0\n", 1},
        {"touch up 12\n", 1},
        {"touch up 0 5\n", 1},
        {"click\n", 1},
        {"key F13\n", 1},
        {"expect-log\n", 1},
        {"expect-inactive\n", 1},
        {"quit now\n", 1},
        {"expect-text Label\n", 1},
        {"expect-text = 5\n", 1},
        {"expect-text\n", 1},
        {"wait-active Boot\n", 1},
        {"wait-active 2\n", 1},
        {"wait-active -1 Boot\n", 1},
    };
    for (const Case& c : cases) {
        // Script and error are new for each case, so a line or reason left by the case before
        // can't pass for this one's.
        eng::Script script;
        eng::ScriptError error;
        EXPECT_FALSE(eng::parse_script(c.text, script, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_FALSE(error.reason.empty()) << c.text;
    }
}

TEST(Script, PressAndReleaseHoldANamedObject) {
    eng::Script script;
    eng::ScriptError error;
    ASSERT_TRUE(
        eng::parse_script("press Panel/Button_ScrollUp\nwait 0.2\nrelease Panel/Button_ScrollUp\n", script, error))
        << error.reason;
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].kind, Kind::Press);
    EXPECT_EQ(script.commands[0].text, "Panel/Button_ScrollUp");
    EXPECT_EQ(script.commands[2].kind, Kind::Release);
    EXPECT_EQ(script.commands[2].line, 3);
    // A blank after the command doesn't count as a name, so "release " fails like a bare "press".
    for (const char* bad : {"press\n", "release \n"}) EXPECT_FALSE(eng::parse_script(bad, script, error)) << bad;
    // Built-in command names can't be taken over by a game command; registering one throws.
    for (const char* name : {"press", "release"})
        EXPECT_THROW(eng::register_script_command(name, {}, {}), std::invalid_argument) << name;
}

TEST(Script, GameCommandsTakeTheirArgumentKindsAndRefuseReservedNames) {
    // The command table outlives the test, so the handler holds nothing of the test's frame.
    static std::vector<std::string> calls;
    // The static vector survives a repeated run in the same process, where old entries would break
    // the exact comparison below.
    calls.clear();
    // The declared kinds fix both the number and the order of arguments. The handler can therefore
    // index args[0] and args[1] without checking the size, as long as the arguments come from a
    // parsed command.
    eng::register_script_command("test-move", {eng::ScriptArgKind::Integer, eng::ScriptArgKind::Word},
                                 [](const std::vector<eng::ScriptArg>& args, std::string&) {
                                     calls.push_back(std::to_string(args[0].integer) + args[1].word);
                                     return true;
                                 });
    eng::Script script;
    eng::ScriptError error;
    // An integer may carry either sign: "-3" gives -3 and "+7" gives 7.
    ASSERT_TRUE(eng::parse_script("wait 1\ntest-move -3 left\ntest-move +7 up\n", script, error)) << error.reason;
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[1].kind, Kind::Game);
    EXPECT_EQ(script.commands[1].text, "test-move");
    EXPECT_EQ(script.commands[1].args[0].integer, -3);
    EXPECT_EQ(script.commands[2].args[0].integer, 7);
    std::string reason;
    // This is the only call to the handler. Two test-move lines were parsed, yet the list holds
    // just "-3left", which shows that parsing itself runs nothing.
    ASSERT_TRUE((*eng::find_script_command("test-move"))(script.commands[1].args, reason));
    EXPECT_EQ(calls, (std::vector<std::string>{"-3left"}));

    // In order: too few arguments, a word for the integer, too many arguments, a value beyond 32
    // bits, a fraction, and a double sign. The integer has to fit and use up its whole word.
    for (const char* bad : {"test-move 1\n", "test-move x up\n", "test-move 1 up more\n", "test-move 99999999999 up\n",
                            "test-move 1.5 up\n", "test-move +-5 up\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::parse_script(std::string("wait 1\n") + bad, script, error));
        EXPECT_EQ(error.line, 2);
    }
    // Besides built-in names, a name must be one non-empty word, and it can't begin with "#",
    // which starts a comment in a script.
    for (const char* name : {"", "wait", "expect-text", "wait-active", "two words", "#x"})
        EXPECT_THROW(eng::register_script_command(name, {}, {}), std::invalid_argument) << name;
    EXPECT_EQ(eng::find_script_command("test-missing"), nullptr);
}

TEST(Options, ParsesAndRejects) {
    eng::AppOptions o;
    // An empty return means success. "--strict" stands alone, while the other flags here take the
    // next argument as their value.
    EXPECT_EQ(eng::parse_options({"--fixed-step", "0.015625", "--frames", "10", "--screen", "720x1280", "--strict",
                                  "--seed", "7", "--data", "/tmp/x", "--prefs-wait", "0.25", "--resources", "/tmp/r"},
                                 o),
              "");
    EXPECT_DOUBLE_EQ(*o.fixed_step, 0.015625);
    EXPECT_EQ(*o.frames, 10u);
    EXPECT_EQ(o.screen_w, 720);
    EXPECT_EQ(o.screen_h, 1280);
    EXPECT_TRUE(o.strict);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(eng::resolve_data_dir(o), "/tmp/x");
    EXPECT_DOUBLE_EQ(*o.prefs_wait, 0.25);
    eng::AppOptions offers;
    // The first "=" ends the offer id and the rest is kept as it is, so "b==x" becomes id "b" with
    // the text "=x".
    EXPECT_EQ(eng::parse_options({"--store-offer", "qs_gold_100=£0.79", "--store-offer", "b==x"}, offers), "");
    EXPECT_EQ(offers.store_offers,
              (std::vector<std::pair<std::string, std::string>>{{"qs_gold_100", "£0.79"}, {"b", "=x"}}));
    EXPECT_EQ(o.resources_dir, "/tmp/r");

    // Covers an unknown flag, values missing at the end of the list, and values out of range:
    // "0x5" has a width of zero, and a fixed step of 0 is refused too. An offer needs both an id
    // and an "=".
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--bogus"},
                                                                              {"--frames"},
                                                                              {"--frames", "-1"},
                                                                              {"--screen", "720"},
                                                                              {"--screen", "0x5"},
                                                                              {"--fixed-step", "0"},
                                                                              {"--seconds", "abc"},
                                                                              {"--prefs-wait", "-1"},
                                                                              {"--prefs-wait"},
                                                                              {"--store-offer", "=1"},
                                                                              {"--store-offer", "id"},
                                                                              {"--store-offer"},
                                                                              {"--resources"}}) {
        eng::AppOptions x;
        EXPECT_NE(eng::parse_options(bad, x), "") << bad[0];
    }
}

TEST(Options, GameOptionsAreFlagsListedInTheHelp) {
    int given = 0;
    // The counter would show a handler call; parse_options only stores the flag's name in
    // game_options.
    eng::register_game_option("--options-test-flag", "a flag the test adds", [&given](eng::Engine&) { ++given; });
    eng::AppOptions o;
    EXPECT_EQ(eng::parse_options({"--options-test-flag", "--strict", "--options-test-flag"}, o), "");
    EXPECT_EQ(o.game_options, std::vector<std::string>{"--options-test-flag"}) << "given twice, listed once";
    EXPECT_TRUE(o.strict);
    // The help prints one line per flag: two spaces, the flag, two spaces, its description.
    EXPECT_NE(eng::usage_text().find("  --options-test-flag  a flag the test adds\n"), std::string::npos);
    const eng::GameOptionHandler* handler = eng::find_game_option("--options-test-flag");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(eng::find_game_option("--options-test-other"), nullptr);
    eng::AppOptions unregistered;
    // A flag must be registered before parsing, or it is refused like any unknown one.
    EXPECT_NE(eng::parse_options({"--options-test-other"}, unregistered), "");
    EXPECT_EQ(given, 0) << "parsing runs no handler";
}

}  // namespace
