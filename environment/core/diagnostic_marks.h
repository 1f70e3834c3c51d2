// The lines that the last assembly found fault with, per source file, for the editor's
// gutter: kept for files that are not open yet, such as include files.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bittern {

/// One marked line: every message reported for it (an error ahead of earlier warnings).
struct MarkedLine {
    int line = 0; ///< from 1
    bool is_error = false;
    std::string tooltip; ///< "Error: %s" / "Warning: %s" lines joined with newlines
};

/// Marks of the last assembly, keyed by the file's absolute path with "." and ".." resolved.
class DiagnosticMarks {
public:
    /// Forgets every mark (a new assembly starts).
    void clear() { files_.clear(); }
    /// Records a diagnostic; a relative `file` is taken relative to `base_directory`.
    void add(const std::string &file, const std::string &base_directory, int line, bool is_error,
             const std::string &message);
    /// The marks of one file, by line.
    std::vector<MarkedLine> marks_for(const std::string &file) const;
    /// Replaces the marks of one file (the editor's own after edits moved or removed them).
    void set_marks(const std::string &file, std::vector<MarkedLine> marks);
    bool empty() const { return files_.empty(); }

    /// The key under which a file's marks are kept.
    static std::string key(const std::string &file, const std::string &base_directory = {});

private:
    std::map<std::string, std::map<int, MarkedLine>> files_;
};

} // namespace bittern
