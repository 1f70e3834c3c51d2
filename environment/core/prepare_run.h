// The step before every run command: save the text, assemble when the HEX file is out
// of date, and stop when the assembly reported errors.
#pragma once

#include <string>

namespace bittern {

/// The result of an assembly as the run commands see it.
struct AssemblyOutcome {
    bool ran = false; ///< false when the assembler module could not be loaded or bound
    long errors = 0;
    long warnings = 0;
    /// The assembler could not open the source, listing or HEX file (it said so).
    bool file_error = false;
};

/// What prepare-run needs from the environment; the main window implements it.
class RunPreparationHost {
public:
    virtual ~RunPreparationHost() = default;
    virtual bool text_modified() const = 0;
    /// The edited file's full path; empty for an untitled document.
    virtual std::string document_path() const = 0;
    virtual std::string output_directory() const = 0;
    /// Saves under the current name; false when writing failed (the host has said so).
    virtual bool save_document() = 0;
    /// Asks for a name with the Save dialog and saves; false when cancelled or failed.
    virtual bool save_document_as(bool &cancelled) = 0;
    /// Assembles with the message dialog hidden.
    virtual AssemblyOutcome assemble_hidden() = 0;
    /// Shows the message dialog of the last assembly (errors were reported).
    virtual void show_assembly_dialog() = 0;
    /// Destroys the message dialog of a successful hidden assembly.
    virtual void close_assembly_dialog() = 0;
};

/// Runs the step; true when the run command goes on. A text that could not be saved, or
/// an assembly that could not open its files, stops the run, so that a stale file is
/// never run in place of the one the user sees. An untitled
/// text whose Save dialog was cancelled goes on untitled (the simulator then starts
/// without a file); a missing assembler goes on with whatever HEX file exists.
bool prepare_run(RunPreparationHost &host);

} // namespace bittern
