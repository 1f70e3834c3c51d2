// Per-file store of the last assembly's line marks.
#include "diagnostic_marks.h"

#include <filesystem>
#include <system_error>

namespace bittern {

namespace fs = std::filesystem;

// A relative path is joined to `base_directory`, or to the current directory when none is given.
// If the current directory cannot be read, `current_path(ec)` yields an empty path and the key
// stays relative.
std::string DiagnosticMarks::key(const std::string &file, const std::string &base_directory) {
    std::error_code ec;
    fs::path path(file);
    if (path.is_relative()) {
        fs::path base = base_directory.empty() ? fs::current_path(ec) : fs::path(base_directory);
        path = base / path;
    }
    // "dir/../x" and "x" are one file; links are left as they are, as the editor names files.
    std::string key = path.lexically_normal().string();
    // The size check keeps the root "/" whole; "/src/inc/" becomes "/src/inc".
    if (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

void DiagnosticMarks::add(const std::string &file, const std::string &base_directory, int line,
                          bool is_error, const std::string &message) {
    // Entries without a line number (0) get no gutter mark.
    if (line < 1)
        return;
    // `operator[]` creates the file's map and the line's mark on first use.
    MarkedLine &mark = files_[key(file, base_directory)][line];
    mark.line = line;
    std::string text = (is_error ? "Error: " : "Warning: ") + message;
    // A warning W followed by an error E gives "Error: E\nWarning: W". A later warning W2 is
    // appended after these, giving "Error: E\nWarning: W\nWarning: W2".
    if (mark.tooltip.empty())
        mark.tooltip = text;
    else if (is_error && !mark.is_error)
        mark.tooltip = text + "\n" + mark.tooltip;
    else
        mark.tooltip += "\n" + text;
    // Once a line holds an error it stays an error line.
    mark.is_error = mark.is_error || is_error;
}

std::vector<MarkedLine> DiagnosticMarks::marks_for(const std::string &file) const {
    std::vector<MarkedLine> out;
    // No base directory is passed, so a relative `file` resolves against the current directory.
    // The inner map yields marks in ascending line order.
    auto it = files_.find(key(file));
    if (it != files_.end())
        for (const auto &[line, mark] : it->second)
            out.push_back(mark);
    return out;
}

void DiagnosticMarks::set_marks(const std::string &file, std::vector<MarkedLine> marks) {
    std::string k = key(file);
    // Erasing first means an empty list leaves no entry behind, so `empty()` can become true
    // again. Marks sharing a line number keep the last one.
    files_.erase(k);
    if (marks.empty())
        return;
    auto &lines = files_[k];
    for (MarkedLine &mark : marks)
        lines[mark.line] = std::move(mark);
}

} // namespace bittern
