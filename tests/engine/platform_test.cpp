/*
 * Checks how the platform layer turns raw machine facts and settings into values the game can use.
 * The device tests follow text from meminfo and POSIX locale names through the parsers into a
 * Device, with malformed input giving -1, empty names or "Unknown" rather than an error. The app
 * test covers derived paths, the frame rate and recorded links. The quality tests cover a table of
 * levels whose index is clamped on change, while a bad table is refused with an exception.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/quality.hpp"

using namespace eng;

TEST(PlatformDevice, MemoryFromMeminfoText) {
    struct Case {
        const char* text;
        int mb;
    };
    // The kB figure is divided by 1024 and rounded down: 2048000 gives 2000, 16303532 gives 15921
    // and 1023 gives 0. So 0 means less than one MB, and -1 means that no usable MemTotal line in
    // kB was found.
    const Case cases[] = {
        {"MemTotal:        2048000 kB\nMemFree:          100 kB\n", 2000},
        {"MemFree:  1 kB\nMemTotal: 16303532 kB\n", 15921},
        {"MemTotal:\t1023 kB", 0},
        {"MemTotal: 2048000 kB\r\n", 2000},
        {"", -1},
        {"MemFree: 2048000 kB\n", -1},
        {"MemTotal: lots kB\n", -1},
        {"MemTotal: -2048000 kB\n", -1},
        {"MemTotal: 2048000 MB\n", -1},
        {"MemTotal: 2048000\n", -1},
        {"MemTotal: 99999999999999999999999 kB\n", -1},
        {"MemTotal: 9999999999999 kB\n", -1},  // past what an int holds in MB
        {"XMemTotal: 2048000 kB\n", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(memory_mb_from_meminfo(c.text), c.mb) << c.text;
}

TEST(PlatformDevice, MemoryFromFileAndMachine) {
    // mkstemp writes the chosen name over the X characters, so this has to be a writable array.
    // The descriptor is closed at once because the text is written through the name.
    char tmpl[] = "/tmp/qs-meminfo-XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    { std::ofstream(tmpl) << "MemTotal:        2048000 kB\n"; }
    EXPECT_EQ(read_memory_mb(tmpl), 2000);
    Device d = Device::from_machine("Linux desktop", tmpl);
    EXPECT_EQ(d.model(), "Linux desktop");
    EXPECT_EQ(d.memory_mb(), 2000);
    // From here the same path names a missing file, which must read as unknown both directly and
    // through a Device.
    std::remove(tmpl);
    EXPECT_EQ(read_memory_mb(tmpl), -1);
    EXPECT_EQ(read_memory_mb("/"), -1);  // a directory reads as nothing
    EXPECT_EQ(Device::from_machine("m", tmpl).memory_mb(), -1);
}

TEST(PlatformDevice, LocaleFromPosixNames) {
    struct Case {
        const char* name;
        const char* language;
        const char* country;
    };
    // Language letters are lowered and country letters raised, as fr_ca shows, and what follows a
    // dot or @ is dropped. A name with a bad part gives two empty strings, not the good half:
    // de_AUT does not yield "de".
    const Case cases[] = {
        {"de_AT.UTF-8", "de", "AT"},
        {"zh_CN.UTF-8", "zh", "CN"},
        {"en_GB", "en", "GB"},
        {"fr_ca.utf8@euro", "fr", "CA"},
        {"PT", "pt", ""},
        {"ast_ES.UTF-8", "ast", "ES"},
        {"C", "", ""},
        {"POSIX", "", ""},
        {"C.UTF-8", "", ""},
        {"", "", ""},
        {"de_AUT.UTF-8", "", ""},
        {"de_", "", ""},
        {"_AT", "", ""},
        {"d1_AT", "", ""},
        {"es_419.UTF-8", "", ""},
        {"de_AT_extra", "", ""},
        {"\xff\xfe", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_posix_locale(c.name), (LocaleName{c.language, c.country})) << c.name;

    EXPECT_EQ(locale_from_env("fr_FR.UTF-8", "de_AT.UTF-8"), (LocaleName{"fr", "FR"}));
    // An empty or null first value falls through to the second. "C" is a value, so it does not.
    EXPECT_EQ(locale_from_env("", "de_AT.UTF-8"), (LocaleName{"de", "AT"}));
    EXPECT_EQ(locale_from_env(nullptr, "de_AT.UTF-8"), (LocaleName{"de", "AT"}));
    EXPECT_EQ(locale_from_env("C", "de_AT.UTF-8"), LocaleName{});  // LC_ALL wins even when it says nothing
    EXPECT_EQ(locale_from_env(nullptr, nullptr), LocaleName{});
}

TEST(PlatformDevice, SystemLanguageNames) {
    EXPECT_EQ(system_language_name("de", "AT"), "German");
    EXPECT_EQ(system_language_name("en"), "English");
    // The country decides between the Chinese names. Without one the plain "Chinese" is returned.
    EXPECT_EQ(system_language_name("zh", "CN"), "ChineseSimplified");
    EXPECT_EQ(system_language_name("zh", "SG"), "ChineseSimplified");
    EXPECT_EQ(system_language_name("zh", "TW"), "ChineseTraditional");
    EXPECT_EQ(system_language_name("zh"), "Chinese");
    EXPECT_EQ(system_language_name("nb", "NO"), "Norwegian");
    EXPECT_EQ(system_language_name("xx"), "Unknown");
    EXPECT_EQ(system_language_name(""), "Unknown");
    EXPECT_EQ(system_language_code("Turkish"), "tr");
    EXPECT_EQ(system_language_code("Hebrew"), "he");  // the current code, not the old alias
    // The way back loses the script: both "zh" and this name share one code, so the country is
    // needed to get the same name again.
    EXPECT_EQ(system_language_code("ChineseTraditional"), "zh");
    EXPECT_EQ(system_language_code("Klingon"), "");

    // Builds a device from the second locale value alone, so the environment of the machine
    // running the tests has no influence.
    auto device_in = [](const char* lang) {
        DeviceFacts facts;
        facts.locale = locale_from_env(nullptr, lang);
        return Device(facts);
    };
    Device de = device_in("de_AT.UTF-8");
    EXPECT_EQ(de.country(), "AT");
    EXPECT_EQ(de.language(), "de");
    EXPECT_EQ(de.system_language(), "German");
    EXPECT_EQ(device_in("zh_CN.UTF-8").system_language(), "ChineseSimplified");
    EXPECT_EQ(device_in("POSIX").system_language(), "Unknown");
    EXPECT_EQ(device_in("POSIX").country(), "");
}

TEST(PlatformDevice, ReportsAPlatformOutsideTheDesktopDebugCodes) {
    Device d;
    EXPECT_FALSE(is_desktop_debug_platform(d.platform()));
    // The raw numbers are checked beside the named codes, so renaming an enumerator could not hide
    // a change of value.
    EXPECT_NE(int(d.platform()), 2);
    EXPECT_NE(int(d.platform()), -1001);
    EXPECT_NE(d.platform(), PlatformCode::WindowsEditor);
    EXPECT_TRUE(is_desktop_debug_platform(PlatformCode::WindowsPlayer));
    // A number cast to the enum is classified like a named code.
    EXPECT_TRUE(is_desktop_debug_platform(PlatformCode(-1001)));
    EXPECT_TRUE(is_desktop_debug_platform(PlatformCode::WindowsEditor));
    EXPECT_EQ(d.graphics().api, "Headless");
}

TEST(PlatformApp, PathsFrameRateAndRecordedUrls) {
    // The streaming folder hangs off the first path and the cache off the second, which is itself
    // the data path.
    App app(AppPaths::standard("/game/content", "/home/p/.local/share/quellstar"));
    EXPECT_EQ(app.streaming_path(), "/game/content/streaming");
    EXPECT_EQ(app.cache_path(), "/home/p/.local/share/quellstar/cache");
    EXPECT_EQ(app.data_path(), "/home/p/.local/share/quellstar");
    EXPECT_EQ(app.target_frame_rate(), 60);
    app.set_target_frame_rate(30);
    EXPECT_DOUBLE_EQ(app.target_frame_seconds(), 1.0 / 30);
    app.set_target_frame_rate(-1);
    // A rate of -1 does not reach the division; the frame time is that of the default 60.
    EXPECT_DOUBLE_EQ(app.target_frame_seconds(), 1.0 / 60);

    // The capture must exist before the links are opened, or their log lines would be missed.
    LogCapture log;
    app.open_url("https://example.org/terms");
    app.open_url("mailto:x@y");
    EXPECT_EQ(app.opened_urls(), (std::vector<std::string>{"https://example.org/terms", "mailto:x@y"}));
    EXPECT_TRUE(log.contains("https://example.org/terms"));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST(PlatformQuality, LevelsClampToTheTable) {
    Quality q;
    // Six levels mean valid indices 0 to 5, so 9 becomes 5 and -3 becomes 0 below.
    ASSERT_EQ(q.count(), 6);
    EXPECT_EQ(q.level(), q.default_level());
    q.set_level(9);
    EXPECT_EQ(q.level(), 5);
    q.set_level(-3, false);
    EXPECT_EQ(q.level(), 0);
    EXPECT_FALSE(q.last_change_applied_expensive());
    q.set_level(3, true);
    EXPECT_EQ(q.level(), 3);
    EXPECT_TRUE(q.last_change_applied_expensive());
    // The three calls to set_level are counted, the two clamped ones included.
    EXPECT_EQ(q.changes(), 3);

    // The constructor clamps its default as well: index 4 in a table of one becomes 0.
    Quality one({"Only"}, 4);
    EXPECT_EQ(one.level(), 0);
    one.set_level(1);
    EXPECT_EQ(one.level_name(), "Only");
    // An empty table has no index to clamp to, so it is refused.
    EXPECT_THROW(Quality({}, 0), std::invalid_argument);
}

TEST(PlatformQuality, GlobalSettingsKeepValidValues) {
    Quality q;
    q.set_anti_aliasing(4);
    EXPECT_EQ(q.anti_aliasing(), 4);
    q.set_anti_aliasing(6);
    // An unsupported sample count is ignored and the old 4 stays, whereas 1 below is accepted and
    // stored as 0.
    EXPECT_EQ(q.anti_aliasing(), 4);
    q.set_anti_aliasing(1);
    EXPECT_EQ(q.anti_aliasing(), 0);
    q.set_anisotropic_filtering(AnisotropicFiltering::ForceEnable);
    q.set_anisotropic_limits(16, 16);
    EXPECT_EQ(q.anisotropic_filtering(), AnisotropicFiltering::ForceEnable);
    EXPECT_EQ(q.anisotropic_min(), 16);
    EXPECT_EQ(q.anisotropic_max(), 16);
    q.set_anisotropic_limits(8, 2);
    // A maximum below the minimum is raised to it, so (8, 2) ends as 8 and 8.
    EXPECT_EQ(q.anisotropic_max(), 8);
    q.set_master_texture_limit(-1);
    EXPECT_EQ(q.master_texture_limit(), 0);
    EXPECT_EQ(q.max_shader_lod(), INT_MAX);
    q.set_max_shader_lod(400);
    EXPECT_EQ(q.max_shader_lod(), 400);
}

TEST(PlatformQuality, TableFromProjectSettings) {
    Quality q = Quality::from_json(nlohmann::json::parse(R"({"levels":["Low","Mid","High"],"default":"Mid"})"));
    EXPECT_EQ(q.names(), (std::vector<std::string>{"Low", "Mid", "High"}));
    EXPECT_EQ(q.level(), 1);
    // The default may be an index as well as a name, and without one the first level is used.
    EXPECT_EQ(Quality::from_json(nlohmann::json::parse(R"({"levels":["A","B"],"default":1})")).level(), 1);
    EXPECT_EQ(Quality::from_json(nlohmann::json::parse(R"({"levels":["A"]})")).level(), 0);
    // Settings from a project are judged more strictly than the constructor's arguments: a default
    // index of 1 in a table of one throws here instead of being clamped.
    for (const char* bad :
         {R"([])", R"({"levels":[]})", R"({"levels":["A",3]})", R"({"levels":["A",""]})",
          R"({"levels":["A"],"default":1})", R"({"levels":["A"],"default":"B"})", R"({"levels":["A"],"default":true})"})
        EXPECT_THROW(Quality::from_json(nlohmann::json::parse(bad)), std::invalid_argument) << bad;
}
