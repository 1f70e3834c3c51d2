// Fuzzes a whole assembly: the main source and up to three include files from one input.
//
// Input: the main source, then optionally "\n@@\n" and the text of a.inc, again for
// b.inc and c.inc (a fourth separator stays in c.inc). Files are written to a scratch
// directory beside main.asm, where INCL 'a.inc' finds them.
#include "assembler.h"
#include "scratch_dir.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

class QuietHost final : public marlin::AssemblyHost {
public:
    void progress(std::string_view) override {}
    void diagnostic(const marlin::DiagnosticReport &report) override {
        // Every diagnostic carries a text and a line; touching them lets ASan see
        // a view that outlived its storage.
        if (report.text.empty() || report.entry.empty() || report.line < 0)
            std::abort();
        // Every diagnostic arises on a line read from a file; each expansion level names
        // its macro and the file line of its body line.
        if (report.place.file.empty() || report.place.line < 1 || report.expansions.size() > 9)
            std::abort();
        for (const marlin::ExpansionPlace &e : report.expansions)
            if (e.macro.empty() || e.definition.file.empty() || e.definition.line < 1)
                std::abort();
    }
    void message_box(std::string_view text) override { check(text); }
    void error_stream(std::string_view text) override { check(text); }

private:
    static void check(std::string_view text) {
        if (text.empty())
            std::abort();
    }
};

constexpr std::string_view separator = "\n@@\n";
constexpr const char *include_names[] = {"a.inc", "b.inc", "c.inc"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const std::string &dir = fuzz::scratch_dir();
    std::string_view rest(reinterpret_cast<const char *>(data), size);

    std::string_view parts[4];
    int count = 0;
    while (count < 3) {
        const std::size_t at = rest.find(separator);
        if (at == std::string_view::npos)
            break;
        parts[count++] = rest.substr(0, at);
        rest.remove_prefix(at + separator.size());
    }
    parts[count++] = rest;

    const auto bytes = [](std::string_view s) { return reinterpret_cast<const uint8_t *>(s.data()); };
    fuzz::write_file(dir + "/main.asm", bytes(parts[0]), parts[0].size());
    for (int i = 0; i < 3; ++i) {
        const std::string path = dir + "/" + include_names[i];
        if (i + 1 < count)
            fuzz::write_file(path, bytes(parts[i + 1]), parts[i + 1].size());
        else
            fuzz::remove_file(path);
    }

    QuietHost host;
    marlin::AssemblyOptions options;
    options.output_directory = dir;
    options.date_text = "01 Jan 2026";
    options.time_text = "12:00:00";
    const marlin::AssemblyOutcome outcome = marlin::assemble(dir + "/main.asm", host, options);
    if (outcome.errors < 0 || outcome.warnings < 0)
        std::abort();
    return 0;
}
