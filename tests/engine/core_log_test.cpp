/*
 * Exercises the path of a log line from the Log calls to whichever receiver the current thread
 * has: a sink function, the innermost live LogCapture, or stderr when the sink is empty. The sink
 * outlives a single test, so a test that calls set_sink holds on to the sink it gets back and
 * reinstalls it before returning, while LogCapture undoes itself at the end of its scope. The
 * remaining tests look at the context path of a record and the text of a stack trace.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace eng {
namespace {

TEST(Log, CaptureTakesLinesAndRestoresThePreviousSink) {
    std::vector<std::string> outer_lines;
    Log::Sink before = Log::set_sink([&](const LogRecord& r) { outer_lines.push_back(r.text); });
    {
        LogCapture capture;
        Log::info("one");
        Log::warning("two");
        Log::error("three");
        Log::error("four");
        ASSERT_EQ(capture.records().size(), 4u);
        EXPECT_EQ(capture.records()[1].level, LogLevel::Warning);
        EXPECT_EQ(capture.records()[1].text, "two");
        EXPECT_EQ(capture.count(LogLevel::Error), 2u);
        EXPECT_EQ(capture.count(LogLevel::Info), 1u);
        // A piece out of the middle of "three" is enough, so contains matches substrings, not
        // whole lines.
        EXPECT_TRUE(capture.contains("hre"));
        EXPECT_FALSE(capture.contains("five"));
        {
            LogCapture inner;  // the innermost capture takes the lines
            Log::info("inner");
            EXPECT_EQ(inner.records().size(), 1u);
        }
        // Still four: the line logged under the inner capture was not passed on to this one.
        EXPECT_EQ(capture.records().size(), 4u);
        Log::info("after inner");
        EXPECT_TRUE(capture.contains("after inner"));
        capture.clear();
        EXPECT_TRUE(capture.records().empty());
    }
    EXPECT_TRUE(outer_lines.empty());
    Log::info("back outside");
    EXPECT_EQ(outer_lines, std::vector<std::string>{"back outside"});
    // The installed lambda refers to outer_lines, so it has to leave the sink before that local is
    // destroyed.
    Log::set_sink(std::move(before));
}

TEST(Log, StderrFormAndNoSink) {
    EXPECT_EQ(Log::format({LogLevel::Info, "hello", ""}), "[info] hello");
    EXPECT_EQ(Log::format({LogLevel::Warning, "low", "Root/Child"}), "[warning] Root/Child: low");
    EXPECT_EQ(Log::format({LogLevel::Error, "bad", ""}), "[error] bad");

    Log::Sink before = Log::set_sink({});
    ::testing::internal::CaptureStderr();
    Log::error("to the terminal");
    std::string err = ::testing::internal::GetCapturedStderr();
    Log::set_sink(std::move(before));
    EXPECT_EQ(err, "[error] to the terminal\n");
}

TEST(Log, ASinkThatLogsDoesNotRecurse) {
    int calls = 0;
    Log::Sink before = Log::set_sink([&](const LogRecord& r) {
        ++calls;
        Log::warning("sink saw: " + r.text);  // goes to stderr, not back here
    });
    ::testing::internal::CaptureStderr();
    Log::info("x");
    std::string err = ::testing::internal::GetCapturedStderr();
    Log::set_sink(std::move(before));
    // One call only: the warning logged inside the sink did not enter it a second time.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(err, "[warning] sink saw: x\n");
}

TEST(Log, SinksArePerThread) {
    LogCapture capture;
    // The capture above belongs to the main thread. This thread has no sink of its own, so its
    // line takes the stderr form.
    std::thread([] {
        ::testing::internal::CaptureStderr();
        Log::info("other thread");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[info] other thread\n");
    }).join();
    EXPECT_TRUE(capture.records().empty());
}

TEST(Log, ContextObjectGivesItsPath) {
    Engine engine;
    Object* root = engine.world().create_object("Root");
    Object* leaf = engine.world().create_object("Leaf", root);
    LogCapture capture;
    Log::warning("look here", leaf);
    Log::info("no context");
    ASSERT_EQ(capture.records().size(), 2u);
    EXPECT_EQ(capture.records()[0].context, "Root/Leaf");
    EXPECT_EQ(capture.records()[1].context, "");
}

// Kept out of line so that the trace has a real call to walk through.
[[gnu::noinline]] std::string stack_from_here() { return Log::stack_text(); }

TEST(Log, StackTextListsFrames) {
    std::string s = stack_from_here();
    EXPECT_NE(s.find("#0 "), std::string::npos) << s;
    // Frames count from zero, so finding "#2 " demands at least three of them.
    EXPECT_NE(s.find("#2 "), std::string::npos) << s;
    EXPECT_EQ(s.find("stack_text"), std::string::npos) << "its own frame is left out:\n" << s;
    // Frames inside shared libraries carry demangled C++ names (no "_Z" left over).
    EXPECT_EQ(s.find("(_Z"), std::string::npos) << s;
}

}  // namespace
}  // namespace eng
