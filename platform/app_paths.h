// Where the suite's parts live relative to the running program, in the build tree and
// in an installed tree, so that nothing depends on a path compiled in.
#pragma once

#include <string>
#include <vector>

namespace platform {

/// The answer of a search: the directory found (empty when none was) and every place
/// that was looked at, in order, for the message that names them.
struct Located {
    std::string path;
    std::vector<std::string> tried;
    bool found() const { return !path.empty(); }
    /// "a, b and c" of the places tried, for messages.
    std::string tried_text() const;
};

/// A data directory of the suite. Looks beside the program first (the build tree puts
/// `beside_name` there, e.g. "Examples" or "help"), then in the installed tree at
/// <prefix>/share/z80suite/<installed_name>, <prefix> being the program's parent folder.
Located find_data_directory(const std::string &beside_name, const std::string &installed_name);

/// The same from a given program directory; what the function above uses, and tests.
Located find_data_directory_from(const std::string &program_dir, const std::string &beside_name,
                                 const std::string &installed_name);

/// Directories where the loadable modules are looked for, best first: beside the program,
/// then <prefix>/lib/z80suite.
std::vector<std::string> module_directories(const std::string &program_dir);

/// The module directory that holds `file_name` (e.g. "libmarlin.so"), in the order
/// Module::load tries them; `path` is the file itself.
Located find_module_from(const std::string &program_dir, const std::string &file_name);
Located find_module(const std::string &file_name);

/// One part a program needs, with where it was found or looked for.
struct InstalledPart {
    std::string name; ///< "help", "examples", "libmarlin.so", ...
    Located where;
};

/// The report of a program's `--check-install`: "NAME: PATH" on standard output for each
/// part found, "PROGRAM: cannot find NAME (looked in A and B)" on standard error for each
/// part missing. Returns the exit status: 0 when everything was found, 1 otherwise.
int report_installation(const std::string &program, const std::vector<InstalledPart> &parts);

/// `--check-install` of a windowed program in one call: reports its help pages
/// (help/<program>), the examples, and the given modules, as report_installation does.
int check_installation(const std::string &program, const std::vector<std::string> &modules = {});

} // namespace platform
