/*
 * Finds the analytics logs in a folder and turns their text back into fields for the tests. The
 * file reader hands each line to the line parser, which cuts the text from the front until nothing
 * is left. The first line the parser refuses ends the read, and the lines gathered before it are
 * dropped.
 */
#include "tests/app/analytics_log.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qs_app_test {

// When an id is repeated, the first pair written wins.
std::optional<std::string> AnalyticsLogLine::Attribute(std::string_view id) const {
    for (const auto& [key, value] : attributes)
        if (key == id) return value;
    return std::nullopt;
}

std::vector<std::filesystem::path> AnalyticsLogFiles(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(data, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("Analytics_") && name.ends_with(".csv"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<AnalyticsLogLine> ParseAnalyticsLogLine(std::string_view text) {
    // "<time>, <tier>, <name>, <attributes>": the first three never hold ", ".
    AnalyticsLogLine line;
    std::string* fields[] = {&line.utcTime, &line.tier, &line.name};
    for (std::string* field : fields) {
        const size_t comma = text.find(", ");
        if (comma == std::string_view::npos) return std::nullopt;
        *field = text.substr(0, comma);
        text.remove_prefix(comma + 2);
    }
    // 19 is the length of "yyyy-MM-dd HH:mm:ss"; the length is checked here, not the digits.
    if (line.utcTime.size() != 19 || (line.tier != "TierOne" && line.tier != "TierTwo") || line.name.empty())
        return std::nullopt;
    // Pairs "\"id\":value" joined by ","; a text value is unquoted, so a pair ends where the
    // next quoted id begins.
    while (!text.empty()) {
        if (text.front() != '"') return std::nullopt;
        const size_t idEnd = text.find("\":", 1);
        if (idEnd == std::string_view::npos) return std::nullopt;
        std::string id(text.substr(1, idEnd - 1));
        text.remove_prefix(idEnd + 2);
        // In "name":a, b,"n":5 the comma after a has no quote behind it and stays in the value,
        // while the one after b ends it. Dropping next + 1 characters keeps the quote, which the
        // check at the top of the loop needs. With no further pair, the value is the rest of the
        // line.
        const size_t next = text.find(",\"");
        line.attributes.emplace_back(std::move(id), std::string(text.substr(0, next)));
        text.remove_prefix(next == std::string_view::npos ? text.size() : next + 1);
    }
    return line;
}

std::optional<std::vector<AnalyticsLogLine>> ReadAnalyticsLog(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::vector<AnalyticsLogLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::optional<AnalyticsLogLine> line = ParseAnalyticsLogLine(text);
        if (!line) {
            if (error) *error = file.string() + ":" + std::to_string(number) + ": not a log line: " + text;
            return std::nullopt;
        }
        lines.push_back(std::move(*line));
    }
    return lines;
}

}  // namespace qs_app_test
