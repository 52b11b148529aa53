#pragma once
// The analytics log a run with --analytics-log leaves in its data folder
// ("Analytics_<yyyy-MM-dd_HH-mm>.csv", local time), read back into its lines.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qs_app_test {

struct AnalyticsLogLine {
    std::string utcTime;  // "yyyy-MM-dd HH:mm:ss"
    std::string tier;     // "TierOne" or "TierTwo"
    std::string name;     // the event name
    // The attributes in the order written: id, then the value as written (texts unquoted).
    std::vector<std::pair<std::string, std::string>> attributes;

    // The value of attribute `id`, none when the line has no such attribute.
    std::optional<std::string> Attribute(std::string_view id) const;
};

// The analytics logs in `data`, by name (so oldest first within a day).
std::vector<std::filesystem::path> AnalyticsLogFiles(const std::filesystem::path& data);

// Every line of the log, in order; none when the file cannot be read or a line is not of the
// log's form (`error`, when given, then says which line and why).
std::optional<std::vector<AnalyticsLogLine>> ReadAnalyticsLog(const std::filesystem::path& file,
                                                              std::string* error = nullptr);
// One line's text, without its "\n".
std::optional<AnalyticsLogLine> ParseAnalyticsLogLine(std::string_view text);

}  // namespace qs_app_test
