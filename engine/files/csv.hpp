#pragma once
// Comma-separated rows written as UTF-8 lines, for logs and exports a person opens in a
// spreadsheet.
//
// Fields holding a comma, a quote or a line break are quoted (quotes doubled); ill-formed UTF-8
// in a field becomes U+FFFD so the file stays readable. Lines end in "\n". Everything is
// buffered and reaches the file at flush() or close() (the destructor closes).
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class CsvWriter {
public:
    // Creates or truncates the file; with `append`, adds to its end. Check is_open().
    explicit CsvWriter(const std::filesystem::path& path, bool append = false);
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    bool is_open() const { return open_; }
    // Why the writer failed, when it did; empty otherwise.
    const std::string& error() const { return error_; }

    // One row. Ignored (false) once the writer is closed or failed.
    bool write_row(std::span<const std::string> fields);
    bool write_row(std::initializer_list<std::string_view> fields);

    bool flush();
    // Flushes and closes; false when any write failed. Later calls do nothing and return the
    // same answer.
    bool close();

    // One field as it appears in the file.
    static std::string quote(std::string_view field);

private:
    bool write_line(const std::string& line);

    std::filesystem::path path_;
    std::ofstream out_;
    bool open_ = false;
    bool failed_ = false;
    std::string error_;
};

}  // namespace eng
