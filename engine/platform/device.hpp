#pragma once
// Facts about the machine the game runs on, and the application's own places and settings.
//
// Everything is read once into plain values, so tests build a Device from chosen facts and the
// app builds one from the real machine (Device::from_machine). Unknown facts have fixed values:
// memory -1, country and language empty, system language "Unknown".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Platform codes as game code compares them. The desktop debugging codes (the Windows editor and
// player, and DesktopDebug) switch on developer-only behaviour in game code; this build reports
// LinuxPlayer, which is none of them.
enum class PlatformCode : int {
    DesktopDebug = -1001,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
};
bool is_desktop_debug_platform(PlatformCode code);

// What the (headless) graphics device reports.
struct GraphicsFacts {
    std::string api = "Headless";
    std::string api_version = "1.0";
    std::string device_name = "Headless renderer";
    std::string vendor = "none";
    int memory_mb = 0;
    int shader_level = 30;
    int max_texture_size = 8192;
    bool supports_image_effects = true;
    bool supports_render_textures = true;
};

// Language and country of a POSIX locale name such as "de_AT.UTF-8@euro".
struct LocaleName {
    std::string language;  // lower case ("de"), empty when unknown
    std::string country;   // upper case ("AT"), empty when unknown
    bool operator==(const LocaleName&) const = default;
};

// "language[_COUNTRY][.codeset][@modifier]"; "C", "POSIX" and anything malformed give both
// parts empty. A malformed country alone leaves both empty too: half a locale is no locale.
LocaleName parse_posix_locale(std::string_view name);
// The locale of the process as LC_ALL gives it, else LANG (unset or empty variables skipped).
// Pass the variables' values (nullptr when unset).
LocaleName locale_from_env(const char* lc_all, const char* lang);

// The engine's name for a language: "English", "German", "ChineseSimplified" (zh in CN or SG),
// "ChineseTraditional" (zh in TW, HK or MO), ...; "Unknown" outside the table.
std::string system_language_name(std::string_view language, std::string_view country = {});
// The other way: the ISO 639-1 code of an engine language name ("Turkish" gives "tr", any
// Chinese "zh"); empty for names outside the table.
std::string system_language_code(std::string_view name);

// Megabytes of system memory from /proc/meminfo text: MemTotal in kB / 1024. -1 when the line
// is missing or odd (no number, another unit, out of range).
int memory_mb_from_meminfo(std::string_view text);
// The same from a file; -1 when it cannot be read.
int read_memory_mb(const std::filesystem::path& meminfo = "/proc/meminfo");

struct DeviceFacts {
    std::string model;  // configured by the application
    int memory_mb = -1;
    LocaleName locale;
    PlatformCode platform = PlatformCode::LinuxPlayer;
    GraphicsFacts graphics;
};

class Device {
public:
    explicit Device(DeviceFacts facts = {}) : facts_(std::move(facts)) {}
    // The machine's facts: memory from `meminfo`, locale from LC_ALL / LANG.
    static Device from_machine(std::string model, const std::filesystem::path& meminfo = "/proc/meminfo");

    const std::string& model() const { return facts_.model; }
    int memory_mb() const { return facts_.memory_mb; }
    const std::string& country() const { return facts_.locale.country; }
    const std::string& language() const { return facts_.locale.language; }
    std::string system_language() const { return system_language_name(facts_.locale.language, facts_.locale.country); }
    PlatformCode platform() const { return facts_.platform; }
    const GraphicsFacts& graphics() const { return facts_.graphics; }

    const DeviceFacts& facts() const { return facts_; }
    DeviceFacts& facts() { return facts_; }

private:
    DeviceFacts facts_;
};

struct AppPaths {
    std::filesystem::path data;       // writable, kept across runs
    std::filesystem::path streaming;  // read-only content shipped beside the game
    std::filesystem::path cache;      // writable, may be cleared at any time
    // The usual layout: streaming = <content>/streaming, cache = <data>/cache.
    static AppPaths standard(const std::filesystem::path& content, const std::filesystem::path& data);
};

// The application as game code sees it. Opening a URL launches nothing here: it is recorded (for
// tests) and logged.
class App {
public:
    explicit App(AppPaths paths = {}) : paths_(std::move(paths)) {}

    const std::filesystem::path& data_path() const { return paths_.data; }
    const std::filesystem::path& streaming_path() const { return paths_.streaming; }
    const std::filesystem::path& cache_path() const { return paths_.cache; }

    // Frames a second the real-clock loop aims at; 0 or less means its default (60).
    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }
    // The frame time the real-clock loop should keep, in seconds.
    double target_frame_seconds() const { return 1.0 / (target_frame_rate_ > 0 ? target_frame_rate_ : 60); }

    void open_url(std::string_view url);
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }

private:
    AppPaths paths_;
    int target_frame_rate_ = 60;
    std::vector<std::string> opened_urls_;
};

}  // namespace eng
