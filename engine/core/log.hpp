#pragma once
// The engine log. Lines go to the current sink (stderr in the app, a capture in tests).
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;  // path of the context object, empty when none
};

class Log {
public:
    // A sink is handed each record to keep if it wants it.
    using Sink = std::function<void(LogRecord&&)>;

    static void write(LogLevel level, std::string_view text, const Object* context = nullptr);
    static void info(std::string_view text, const Object* context = nullptr) { write(LogLevel::Info, text, context); }
    static void warning(std::string_view text, const Object* context = nullptr) {
        write(LogLevel::Warning, text, context);
    }
    static void error(std::string_view text, const Object* context = nullptr) { write(LogLevel::Error, text, context); }

    // The sink of this thread; an empty sink writes to stderr. Returns the previous one.
    // A line a sink writes while handling another goes to stderr, so a logging sink
    // cannot recurse.
    static Sink set_sink(Sink sink);

    // "[info] text", "[warning] Root/Child: text", ...: the stderr form of a record.
    static std::string format(const LogRecord& record);
    // What an empty sink does; for sinks that count or filter and still want the terminal.
    static void write_stderr(const LogRecord& record);
    static std::string_view level_name(LogLevel level);

    // A readable call stack for diagnostic lines (g++ 12 has no <stacktrace>).
    static std::string stack_text();
};

// Takes every line written on this thread while alive (they do not reach the previous sink);
// restores the previous sink after. Captures nest: the innermost one takes the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& records() const { return records_; }
    bool contains(std::string_view text) const;
    size_t count(LogLevel level) const;
    void clear() { records_.clear(); }

private:
    std::vector<LogRecord> records_;
    Log::Sink previous_;
};

}  // namespace eng
