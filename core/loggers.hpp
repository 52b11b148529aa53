#pragma once
// The logger family levels and waves log through. Both loggers of this build write nothing.
#include "engine/core/value.hpp"

namespace qs {

class Logger {
public:
    virtual ~Logger() = default;
    virtual void Log(const eng::Value& message) = 0;
    virtual void Warning(const eng::Value& message) = 0;
    virtual void Error(const eng::Value& message) = 0;
};

class ConsoleLogger : public Logger {
public:
    void Log(const eng::Value&) override {}
    void Warning(const eng::Value&) override {}
    void Error(const eng::Value&) override {}
};

class SilentLogger : public Logger {
public:
    void Log(const eng::Value&) override {}
    void Warning(const eng::Value&) override {}
    void Error(const eng::Value&) override {}
};

}  // namespace qs
