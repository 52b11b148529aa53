/*
 * Turns log calls into records and hands each to the calling thread's sink, or prints it to stderr
 * when that thread has no sink or is already running it. Sink and running flag are thread-local,
 * so threads share no state here and need no lock. LogCapture works by swapping its own sink in
 * and putting the old one back. The stack text is separate: it walks the current call stack and
 * cleans up the symbol lines glibc gives for it.
 */
#include "engine/core/log.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/world/world.hpp"

namespace eng {

namespace {

struct ThreadLog {
    Log::Sink sink;
    bool in_sink = false;
};

ThreadLog& thread_log() {
    thread_local ThreadLog t;
    return t;
}

}  // namespace

std::string_view Log::level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "?";
}

std::string Log::format(const LogRecord& r) {
    if (r.context.empty()) return fmt::format("[{}] {}", level_name(r.level), r.text);
    return fmt::format("[{}] {}: {}", level_name(r.level), r.context, r.text);
}

void Log::write_stderr(const LogRecord& r) {
    std::string line = format(r);
    line += '\n';
    // One write per line, so lines from several threads do not interleave mid-line.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// Text and context path are copied into the record, so a sink may keep it after the caller's
// string and object are gone.
void Log::write(LogLevel level, std::string_view text, const Object* context) {
    LogRecord record;
    record.level = level;
    record.text = std::string(text);
    if (context) record.context = context->path();
    ThreadLog& t = thread_log();
    if (!t.sink || t.in_sink) {
        write_stderr(record);
        return;
    }
    t.in_sink = true;
    // Clears the flag even when the sink throws; left set, it would send every later line of this
    // thread to stderr.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{t.in_sink};
    t.sink(std::move(record));
}

Log::Sink Log::set_sink(Sink sink) {
    Sink previous = std::move(thread_log().sink);
    thread_log().sink = std::move(sink);
    return previous;
}

std::string Log::stack_text() {
    void* frames[64];
    int n = backtrace(frames, 64);
    // Frame 0 is this function, so a single frame leaves nothing to show.
    if (n <= 1) return "  (no stack available)\n";
    // The pointer array and its strings are one malloc block, so one free releases both. On
    // failure it is null, and the loop prints raw frame addresses instead.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
    std::string out;
    // Frame 0 is this function.
    for (int i = 1; i < n; ++i) {
        std::string_view line = symbols ? std::string_view(symbols.get()[i]) : std::string_view();
        // glibc form: "binary(mangled+0x1f) [0xaddress]"; the name is missing for local symbols.
        size_t open = line.find('('), plus = line.find('+', open), close = line.find(')', open);
        std::string where;
        if (open != std::string_view::npos && plus != std::string_view::npos && close != std::string_view::npos &&
            plus > open + 1 && plus < close) {
            // "app(_Z3foov+0x1f) [0x1234]" gives "_Z3foov", shown as "foo()". A name that does not
            // demangle, such as a C function, is kept as it is.
            std::string mangled(line.substr(open + 1, plus - open - 1));
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> demangled(
                abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
            where = status == 0 && demangled ? std::string(demangled.get()) : mangled;
        } else if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
            // No exported name (a static or executable-local function): "binary+offset".
            std::string_view binary = line.substr(0, open);
            // "/opt/game/app(+0x1f) [0x1234]" becomes "app+0x1f".
            size_t slash = binary.rfind('/');
            if (slash != std::string_view::npos) binary.remove_prefix(slash + 1);
            where = fmt::format("{}{}", binary, line.substr(open + 1, close - open - 1));
        } else if (!line.empty()) {
            where = std::string(line);
        } else {
            where = fmt::format("{}", frames[i]);
        }
        out += fmt::format("  #{} {}\n", i - 1, where);
    }
    return out;
}

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at its address while installed.
    previous_ = Log::set_sink([this](LogRecord&& r) { records_.push_back(std::move(r)); });
}

// Acts on the thread it runs on, so destroy a capture on the thread that made it, and nested ones
// in reverse order.
LogCapture::~LogCapture() { Log::set_sink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text) const {
    for (const LogRecord& r : records_)
        if (r.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::count(LogLevel level) const {
    size_t n = 0;
    for (const LogRecord& r : records_)
        if (r.level == level) ++n;
    return n;
}

}  // namespace eng
