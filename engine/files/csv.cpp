#include "engine/files/csv.hpp"

#include "engine/locale/utf8.hpp"

namespace eng {

CsvWriter::CsvWriter(const std::filesystem::path& path, bool append) : path_(path) {
    out_.open(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    open_ = bool(out_);
    if (!open_) {
        failed_ = true;
        error_ = "cannot open " + path.string() + " for writing";
    }
}

CsvWriter::~CsvWriter() { close(); }

std::string CsvWriter::quote(std::string_view field) {
    std::string text = utf8::sanitize(field);
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

bool CsvWriter::write_line(const std::string& line) {
    if (!open_) return false;
    out_ << line << '\n';
    if (!out_) {
        failed_ = true;
        error_ = "writing " + path_.string() + " failed";
        return false;
    }
    return true;
}

bool CsvWriter::write_row(std::span<const std::string> fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += ',';
        line += quote(fields[i]);
    }
    return write_line(line);
}

bool CsvWriter::write_row(std::initializer_list<std::string_view> fields) {
    std::string line;
    bool first = true;
    for (std::string_view f : fields) {
        if (!first) line += ',';
        first = false;
        line += quote(f);
    }
    return write_line(line);
}

bool CsvWriter::flush() {
    if (!open_) return !failed_;
    out_.flush();
    if (!out_) {
        failed_ = true;
        error_ = "writing " + path_.string() + " failed";
    }
    return !failed_;
}

bool CsvWriter::close() {
    if (!open_) return !failed_;
    flush();
    out_.close();
    if (!out_ && !failed_) {
        failed_ = true;
        error_ = "closing " + path_.string() + " failed";
    }
    open_ = false;
    return !failed_;
}

}  // namespace eng
