// Golden files: each golden/<feature>/<name>.asm is assembled and its listing, HEX file
// and reports are compared byte for byte with name.lst, name.hex and name.diag beside it.
// A .asm without a .lst beside it is an include file of its folder's cases.
// MARLIN_UPDATE_GOLDEN=1 writes the actual files instead (review them before committing).
#include "assembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the file byte for byte; a file that cannot be opened reads as an empty string.
std::string read_file(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode writes line ends exactly as produced, so updated golden files match the
// byte-for-byte comparison.
void write_file(const fs::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Records every report as one line: "107 ...", "108 ...", "109 ...", "box ...", "stderr ...".
class RecordingHost final : public marlin::AssemblyHost {
public:
    // Each report is tagged by its kind: progress "107", errors "108", warnings "109", message
    // boxes "box", error stream "stderr". add appends a newline only when the text lacks one, so
    // every report takes exactly one line of the log.
    void progress(std::string_view text) override { add("107", text); }
    void diagnostic(const marlin::DiagnosticReport &r) override {
        add(r.is_error ? "108" : "109", r.entry);
    }
    void message_box(std::string_view text) override { add("box", text); }
    void error_stream(std::string_view text) override { add("stderr", text); }
    std::string log;

private:
    void add(std::string_view list, std::string_view text) {
        log.append(list).append(" ").append(text);
        if (log.back() != '\n') log += '\n';
    }
};

// Collects every .asm under MARLIN_GOLDEN_DIR that has a .lst beside it, as a path relative to
// that directory. Sorting keeps the test order stable across file systems.
std::vector<std::string> golden_cases() {
    std::vector<std::string> cases;
    for (const auto &entry : fs::recursive_directory_iterator(MARLIN_GOLDEN_DIR)) {
        const fs::path &p = entry.path();
        if (p.extension() == ".asm" && fs::exists(fs::path(p).replace_extension(".lst")))
            cases.push_back(fs::relative(p, MARLIN_GOLDEN_DIR).string());
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, ListingHexAndReportsMatch) {
    const fs::path source = fs::path(MARLIN_GOLDEN_DIR) / GetParam();
    // The work directory name carries the process id, folder and stem, so concurrent runs and
    // same-named cases in different folders do not share it. It is emptied first in case an
    // earlier run left files behind.
    const fs::path work = fs::temp_directory_path() /
                          ("marlin_golden_" + std::to_string(getpid()) + "_" +
                           source.parent_path().filename().string() + "_" +
                           source.stem().string());
    fs::remove_all(work);
    fs::create_directories(work);
    // Every .asm and .inc of the case's folder is copied, so include files are found relative to
    // the work directory.
    for (const auto &entry : fs::directory_iterator(source.parent_path()))
        if (entry.path().extension() == ".asm" || entry.path().extension() == ".inc")
            fs::copy_file(entry.path(), work / entry.path().filename());

    const fs::path old_dir = fs::current_path();
    // The assembler runs with the work directory as current directory, so its output lands there.
    // The fixed date and time texts keep the listing identical from run to run. The old directory
    // is restored before any comparison.
    fs::current_path(work);
    RecordingHost host;
    marlin::AssemblyOptions options;
    options.date_text = "01 Jan 2026";
    options.time_text = "12:00:00";
    const std::string name = source.filename().string();
    marlin::assemble(name, host, options);
    fs::current_path(old_dir);

    const fs::path lst = fs::path(source).replace_extension(".lst");
    const fs::path hex = fs::path(source).replace_extension(".hex");
    const fs::path diag = fs::path(source).replace_extension(".diag");
    // Output names come from the lower-cased source name.
    std::string lower = name;
    for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const fs::path out_lst = work / fs::path(lower).replace_extension(".lst");
    const fs::path out_hex = work / fs::path(lower).replace_extension(".hex");
    const std::string actual_lst = read_file(out_lst);
    // Whether a HEX file was written is itself part of the expectation; it is compared with the
    // presence of the golden .hex.
    const bool hex_written = fs::exists(out_hex);
    const std::string actual_hex = hex_written ? read_file(out_hex) : std::string();

    // When the variable starts with "1", the golden files are overwritten before the comparisons,
    // so those comparisons pass. A golden .hex is deleted when the run wrote none.
    if (const char *update = std::getenv("MARLIN_UPDATE_GOLDEN"); update && *update == '1') {
        write_file(lst, actual_lst);
        if (hex_written) {
            write_file(hex, actual_hex);
        } else {
            fs::remove(hex);
        }
        write_file(diag, host.log);
    }
    EXPECT_EQ(actual_lst, read_file(lst)) << "listing of " << GetParam();
    EXPECT_EQ(hex_written, fs::exists(hex)) << "HEX file of " << GetParam();
    if (hex_written && fs::exists(hex)) {
        EXPECT_EQ(actual_hex, read_file(hex));
    }
    EXPECT_EQ(host.log, read_file(diag)) << "reports of " << GetParam();
    // The work directory is removed only after all comparisons. EXPECT failures do not stop the
    // test, so it is cleaned up on failure too.
    fs::remove_all(work);
}

// Test names are the relative source paths with every non-alphanumeric character replaced by "_".
INSTANTIATE_TEST_SUITE_P(Files, Golden, testing::ValuesIn(golden_cases()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             std::string n = info.param;
                             for (char &c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
