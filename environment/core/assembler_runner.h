// One assembly: libmarlin.so loaded for the call and unloaded after it, its dialog
// entries and true diagnostic positions handed to a receiver.
#pragma once

#include <string>

namespace bittern {

/// A diagnostic at the place in the sources where it arose (the module's report).
struct DiagnosticPosition {
    bool is_error = true;
    int entry_index = 0; ///< row in the error (or warning) list
    std::string file;    ///< as opened during the assembly: relative to the output directory unless absolute
    int line = 0;        ///< that file's own line, from 1
    std::string text;    ///< the message text
};

/// What receives an assembly's reports (the message dialog, the tests).
class AssemblyReceiver {
public:
    virtual ~AssemblyReceiver() = default;
    /// One text for list 107 to 111, as the assembler writes it.
    virtual void add_string(int list_id, const std::string &text) = 0;
    /// "Cannot open %s", "Too many labels.\n" and the like.
    virtual void message_box(const std::string &text) = 0;
    /// The true position of the entry just added to list 108 or 109.
    virtual void diagnostic_position(const DiagnosticPosition &position) = 0;
};

/// How an assembly went.
enum class AssemblerStatus { ran, cannot_load, cannot_run };

struct AssemblerRun {
    AssemblerStatus status = AssemblerStatus::ran;
    /// For the two failures: "Cannot load libmarlin.so" (with a second line naming the
    /// places looked in) or "Cannot run MARLIN".
    std::string message;
    int result = 0; ///< Marlin's own result: 0, or 1 when a file could not be opened
};

/// Loads the assembler module for each call and unloads it when the call returns.
class AssemblerRunner {
public:
    /// `module` is a file name looked for beside the program first, or a path.
    explicit AssemblerRunner(std::string module = "libmarlin.so") : module_(std::move(module)) {}
    AssemblerRun run(const std::string &source_path, AssemblyReceiver &receiver) const;
    const std::string &module() const { return module_; }

private:
    std::string module_;
};

} // namespace bittern
