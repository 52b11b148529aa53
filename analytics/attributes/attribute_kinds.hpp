#pragma once
// The generic attribute kinds: each holds an identifier and one value, set once by its
// constructor, and writes the value by its kind's rule each time it is asked. The named
// attributes of the analytics catalogue derive from these, passing their fixed identifier; one
// whose identifier depends on a field passes "" and overrides Id().
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "analytics/attributes/attribute.hpp"
#include "analytics/attributes/attribute_text.hpp"
#include "analytics/attributes/time_span.hpp"

namespace qs {

// A fixed identifier is static text: only a character array, in practice a string literal,
// converts to one, so an attribute is never left referring to a std::string that has gone.
class AttributeId {
public:
    template <size_t N>
    constexpr AttributeId(const char (&text)[N]) : text_(text) {}  // NOLINT: literals convert implicitly

    const char* text() const { return text_; }

private:
    const char* text_;
};

// Holds the identifier; the kinds below add the value.
class AnalyticsAttribute : public IAnalyticsEventAttribute {
public:
    std::string Id() const override { return id_.text(); }

protected:
    explicit AnalyticsAttribute(AttributeId id) : id_(id) {}

private:
    AttributeId id_;
};

class IntegerAttribute : public AnalyticsAttribute {
public:
    IntegerAttribute(AttributeId id, int32_t value) : AnalyticsAttribute(id), value_(value) {}
    int32_t Value() const { return value_; }
    std::optional<std::string> TextValue() const override { return AttributeText::Integer(value_); }

private:
    int32_t value_;
};

class TextAttribute : public AnalyticsAttribute {
public:
    TextAttribute(AttributeId id, std::optional<std::string> value)
        : AnalyticsAttribute(id), value_(std::move(value)) {}
    const std::optional<std::string>& Value() const { return value_; }
    std::optional<std::string> TextValue() const override { return value_; }

private:
    std::optional<std::string> value_;
};

class FlagAttribute : public AnalyticsAttribute {
public:
    FlagAttribute(AttributeId id, bool value) : AnalyticsAttribute(id), value_(value) {}
    bool Value() const { return value_; }
    std::optional<std::string> TextValue() const override { return AttributeText::Flag(value_); }

private:
    bool value_;
};

template <class E>
class EnumNameAttribute : public AnalyticsAttribute {
    static_assert(std::is_enum_v<E>, "EnumNameAttribute holds an enumeration value");

public:
    EnumNameAttribute(AttributeId id, E value) : AnalyticsAttribute(id), value_(value) {}
    E Value() const { return value_; }
    std::optional<std::string> TextValue() const override { return AttributeText::EnumName(value_); }

private:
    E value_;
};

// Keeps its own copy of the texts; an absent list is written as an empty one.
class TextListAttribute : public AnalyticsAttribute {
public:
    TextListAttribute(AttributeId id, std::vector<std::optional<std::string>> values)
        : AnalyticsAttribute(id), values_(std::move(values)) {}
    TextListAttribute(AttributeId id, const std::vector<std::string>& values)
        : AnalyticsAttribute(id), values_(values.begin(), values.end()) {}
    TextListAttribute(AttributeId id, std::nullopt_t) : AnalyticsAttribute(id) {}
    const std::vector<std::optional<std::string>>& Value() const { return values_; }
    std::optional<std::string> TextValue() const override { return AttributeText::JsonArray(values_); }

private:
    std::vector<std::optional<std::string>> values_;
};

class WholeSecondsAttribute : public AnalyticsAttribute {
public:
    WholeSecondsAttribute(AttributeId id, TimeSpan value) : AnalyticsAttribute(id), value_(value) {}
    TimeSpan Value() const { return value_; }
    std::optional<std::string> TextValue() const override { return AttributeText::WholeSeconds(value_); }

private:
    TimeSpan value_;
};

class TenthsOfSecondsAttribute : public AnalyticsAttribute {
public:
    TenthsOfSecondsAttribute(AttributeId id, TimeSpan value) : AnalyticsAttribute(id), value_(value) {}
    TimeSpan Value() const { return value_; }
    std::optional<std::string> TextValue() const override { return AttributeText::TenthsOfSeconds(value_); }

private:
    TimeSpan value_;
};

class SecondsAttribute : public AnalyticsAttribute {
public:
    SecondsAttribute(AttributeId id, TimeSpan value) : AnalyticsAttribute(id), value_(value) {}
    TimeSpan Value() const { return value_; }
    std::optional<std::string> TextValue() const override { return AttributeText::Seconds(value_); }

private:
    TimeSpan value_;
};

// A double, or for one catalogue type a float, written with its width's digits.
template <class T = double>
class InvariantDecimalAttribute : public AnalyticsAttribute {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, float>, "a decimal is a double or a float");

public:
    InvariantDecimalAttribute(AttributeId id, T value) : AnalyticsAttribute(id), value_(value) {}
    T Value() const { return value_; }
    std::optional<std::string> TextValue() const override {
        return AttributeText::General(value_, eng::Culture::invariant());
    }

private:
    T value_;
};

template <class T = double>
class LocalDecimalAttribute : public AnalyticsAttribute {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, float>, "a decimal is a double or a float");

public:
    LocalDecimalAttribute(AttributeId id, T value) : AnalyticsAttribute(id), value_(value) {}
    T Value() const { return value_; }
    std::optional<std::string> TextValue() const override { return AttributeText::General(value_); }

private:
    T value_;
};

}  // namespace qs
