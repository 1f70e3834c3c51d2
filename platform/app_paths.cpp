// Finds the suite's data and module directories relative to the running program.
#include "app_paths.h"

#include "module_loader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

namespace {

// Uses stat, which follows symbolic links, so a link to a directory counts. A missing path gives
// false.
bool is_directory(const std::string &path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// With no slash the parent is "..". For example, "/usr" gives "/" and "/opt/z/bin" gives "/opt/z".
std::string parent_of(const std::string &dir) {
    auto slash = dir.find_last_of('/');
    if (slash == std::string::npos) return "..";
    return slash == 0 ? "/" : dir.substr(0, slash);
}

// Avoids "//name" when dir is the root.
std::string join(const std::string &dir, const std::string &name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

} // namespace

// For example, {"a","b","c"} gives "a, b and c", two entries give "a and b", one entry gives
// itself, and an empty list gives "".
std::string Located::tried_text() const {
    std::string text;
    for (size_t i = 0; i < tried.size(); ++i) {
        if (i) text += i + 1 == tried.size() ? " and " : ", ";
        text += tried[i];
    }
    return text;
}

// Candidates are tried in order and the search stops at the first directory. `tried` holds each
// candidate up to and including the one found. For example, program_dir "/opt/z/bin" with
// installed name "examples" tries "/opt/z/bin/<beside_name>", then
// "/opt/z/share/z80suite/examples".
Located find_data_directory_from(const std::string &program_dir, const std::string &beside_name,
                                 const std::string &installed_name) {
    Located result;
    for (const std::string &candidate :
         {join(program_dir, beside_name),
          join(join(join(parent_of(program_dir), "share"), "z80suite"), installed_name)}) {
        result.tried.push_back(candidate);
        if (is_directory(candidate)) {
            result.path = candidate;
            break;
        }
    }
    return result;
}

Located find_data_directory(const std::string &beside_name, const std::string &installed_name) {
    return find_data_directory_from(executable_directory(), beside_name, installed_name);
}

// For example, "/opt/z/bin" gives {"/opt/z/bin", "/opt/z/lib/z80suite"}.
std::vector<std::string> module_directories(const std::string &program_dir) {
    return {program_dir, join(join(parent_of(program_dir), "lib"), "z80suite")};
}

// `tried` records directories, not file paths. Only a regular file that this process can read is
// accepted.
Located find_module_from(const std::string &program_dir, const std::string &file_name) {
    Located result;
    for (const std::string &dir : module_directories(program_dir)) {
        result.tried.push_back(dir);
        std::string candidate = join(dir, file_name);
        struct stat st{};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), R_OK) == 0) {
            result.path = candidate;
            break;
        }
    }
    return result;
}

Located find_module(const std::string &file_name) {
    return find_module_from(executable_directory(), file_name);
}

// Every part is reported even after one is missing. Standard output is flushed before each error
// line, so the two streams keep their order when they share a terminal or file.
int report_installation(const std::string &program, const std::vector<InstalledPart> &parts) {
    int status = 0;
    for (const InstalledPart &part : parts) {
        if (part.where.found()) {
            std::printf("%s: %s\n", part.name.c_str(), part.where.path.c_str());
        } else {
            std::fflush(stdout);
            std::fprintf(stderr, "%s: cannot find %s (looked in %s)\n", program.c_str(),
                         part.name.c_str(), part.where.tried_text().c_str());
            status = 1;
        }
    }
    std::fflush(stdout);
    return status;
}

// Help uses the same relative name in both places it searches.
int check_installation(const std::string &program, const std::vector<std::string> &modules) {
    std::vector<InstalledPart> parts{
        {"help", find_data_directory("help/" + program, "help/" + program)},
        {"examples", find_data_directory("Examples", "examples")}};
    for (const std::string &module : modules) parts.push_back({module, find_module(module)});
    return report_installation(program, parts);
}

} // namespace platform
