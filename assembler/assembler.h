// The assembler's entry: one two-pass assembly of a source file into listing and HEX files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace marlin {

/// A line in an input file: the file as it was opened (the main source by the path given
/// to assemble(), an include file by the path that opened it) and its own line number.
struct SourcePlace {
    std::string_view file;
    int line = 0;
};

/// One level of a macro expansion: the macro and where its expanded body line is defined.
struct ExpansionPlace {
    std::string_view macro;
    SourcePlace definition;
};

/// One error or warning as it is reported after its listing line.
struct DiagnosticReport {
    bool is_error = true;
    int code = 0;
    int line = 0;                 // the pass-2 line number it is listed under
    std::string_view text;        // "Opcode illegal." and the like
    std::string_view entry;       // "%-20s\t%d\t%s": file name, line, text
    std::string_view file_name;   // the main source's file name, lower-cased
    /// Where the diagnostic arose; for a line of a macro expansion the call that started
    /// the outermost expansion. A diagnostic held back by LIST OFF keeps this place.
    SourcePlace place;
    /// The expansions the line came from, outermost first; empty for a file line.
    std::span<const ExpansionPlace> expansions;
};

/// What an assembly reports to whoever runs it (the module's dialog, the tool, tests).
class AssemblyHost {
public:
    /// The progress line "Assembling %s" (list 107).
    virtual void progress(std::string_view text) = 0;
    /// An error (lists 108 and 110) or a warning (lists 109 and 111).
    virtual void diagnostic(const DiagnosticReport &report) = 0;
    /// "Cannot open %s" and "Too many labels.\n".
    virtual void message_box(std::string_view text) = 0;
    /// The other fatal texts ("Too many macros.\n", ...), meant for standard error.
    virtual void error_stream(std::string_view text) = 0;

protected:
    ~AssemblyHost() = default;
};

/// Settings of one assembly; the defaults are those of the library's export.
struct AssemblyOptions {
    /// Where the listing and HEX files go; empty for the current directory.
    std::string output_directory;
    /// Fixed texts in place of the local clock (tests); empty to use the clock.
    std::string date_text;
    std::string time_text;
};

enum class AssemblyStatus {
    Finished,   // ran to its end, whatever the number of errors
    CannotOpen, // the source, listing or HEX file could not be opened
    Fatal,      // a capacity limit ended the assembly (HEX file deleted)
};

struct AssemblyOutcome {
    AssemblyStatus status = AssemblyStatus::Finished;
    int32_t errors = 0;
    int32_t warnings = 0;
    std::string listing_path; // as created ("" when it could not be)
    std::string hex_path;     // as created; deleted again when errors occurred
};

/// Runs a complete assembly. Every call starts from fresh state.
AssemblyOutcome assemble(const std::string &source_path, AssemblyHost &host,
                         const AssemblyOptions &options = {});

} // namespace marlin
