// marlin: assembles a Z80 source file into a listing and a HEX file from the command line.
#include "assembler.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char *usage =
    "Usage: marlin [-v] [-o DIR] FILE\n"
    "Assembles FILE into FILE.lst and FILE.hex in the current directory.\n"
    "  -o DIR     write the listing and HEX files into DIR\n"
    "  -v         show the progress line\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "Errors and warnings are printed as FILE:LINE: error: TEXT (or warning:), at the\n"
    "line of the file where they arose: an include file by the path that opened it.\n"
    "For a line from a macro expansion the place is the macro call, followed by one\n"
    "line FILE:LINE: note: in expansion of macro 'NAME' per expansion level, at the\n"
    "line of the macro's definition. The listing keeps its own line numbers.\n"
    "Exit status: 0 without errors, 1 with errors or a fatal condition,\n"
    "2 when a file cannot be opened.\n";

// Prints diagnostics in the FILE:LINE: form that editors and CI parse.
class ConsoleHost final : public marlin::AssemblyHost {
public:
    // file_ is the command-line source name, printed only when a report carries no file of its
    // own.
    ConsoleHost(std::string file, bool verbose) : file_(std::move(file)), verbose_(verbose) {}

    void progress(std::string_view text) override {
        // Progress lines go to stdout only when -v was given; otherwise they are dropped.
        if (verbose_) std::printf("%.*s\n", int(text.size()), text.data());
    }
    void diagnostic(const marlin::DiagnosticReport &r) override {
        // The place where the line was read, not the listing's line number, which also
        // counts include and expansion lines.
        print_place(r.place);
        std::printf(" %s: %.*s\n", r.is_error ? "error" : "warning", int(r.text.size()),
                    r.text.data());
        // One note line per expansion level, each placed at the line of that macro's definition
        // rather than at the call.
        for (const marlin::ExpansionPlace &e : r.expansions) {
            print_place(e.definition);
            std::printf(" note: in expansion of macro '%.*s'\n", int(e.macro.size()),
                        e.macro.data());
        }
    }
    // Message boxes have no window here, so their text goes to stderr like the error stream.
    void message_box(std::string_view text) override { error_stream(text); }
    void error_stream(std::string_view text) override {
        // Flushing stdout first keeps diagnostics already printed with printf ahead of this stderr
        // text when both streams share a terminal.
        std::fflush(stdout);
        std::fwrite(text.data(), 1, text.size(), stderr);
        // Appends a newline only when the text lacks one; empty text therefore prints a blank
        // line.
        if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
    }

private:
    void print_place(const marlin::SourcePlace &p) const {
        // Without a file the place is printed as "NAME:" with no line number.
        if (p.file.empty()) std::printf("%s:", file_.c_str()); // not expected: no file read yet
        else std::printf("%.*s:%d:", int(p.file.size()), p.file.data(), p.line);
    }
    std::string file_;
    bool verbose_;
};

} // namespace

int main(int argc, char **argv) {
    std::string file, directory;
    bool verbose = false;
    // Arguments are handled in order, so an error in an earlier argument returns before a later
    // --help or --version is seen.
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (!std::strcmp(a, "--version")) {
            std::puts("marlin, Z80 MACRO ASSEMBLER Version 2.1");
            return 0;
        }
        if (!std::strcmp(a, "-v")) {
            verbose = true;
        } else if (!std::strcmp(a, "-o")) {
            // -o takes the next argument as its directory; with none left the run ends with status
            // 2.
            if (++i >= argc) {
                std::fputs("marlin: -o needs a directory\n", stderr);
                return 2;
            }
            directory = argv[i];
        } else if (a[0] == '-' && a[1] != '\0') {
            std::fprintf(stderr, "marlin: unknown option %s\n%s", a, usage);
            return 2;
        } else if (file.empty()) {
            file = a;
        } else {
            std::fputs("marlin: only one source file\n", stderr);
            return 2;
        }
    }
    if (file.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    ConsoleHost host(file, verbose);
    marlin::AssemblyOptions options;
    options.output_directory = directory;
    marlin::AssemblyOutcome outcome = marlin::assemble(file, host, options);
    // CannotOpen and Fatal return at once with no summary line; only Finished reaches the count.
    switch (outcome.status) {
    case marlin::AssemblyStatus::CannotOpen: return 2;
    case marlin::AssemblyStatus::Fatal: return 1;
    case marlin::AssemblyStatus::Finished: break;
    }
    // Plurals follow the counts, e.g. 1 error and 0 warnings print "1 error, 0 warnings".
    std::printf("%s: %d error%s, %d warning%s\n", file.c_str(), outcome.errors,
                outcome.errors == 1 ? "" : "s", outcome.warnings,
                outcome.warnings == 1 ? "" : "s");
    // Warnings alone leave the exit status at 0.
    return outcome.errors != 0 ? 1 : 0;
}
