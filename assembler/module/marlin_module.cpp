// libmarlin.so: the C export Marlin, reporting into the host's dialog structure.
#include "assembler.h"
#include "marlin_api.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Forwards the assembly's reports to the lists of the caller's dialog.
class DialogHost final : public marlin::AssemblyHost {
public:
    explicit DialogHost(MarlinDialog *dialog) : dialog_(dialog) {
        // A host of the first form has no size member; it reads as 0 only when the host
        // zero-initialised the structure, which the header asks for.
        constexpr size_t needed = offsetof(MarlinDialog, report) + sizeof(dialog->report);
        if (dialog_ && dialog_->size >= needed) report_ = dialog_->report;
    }

    void progress(std::string_view text) override { add(MARLIN_LIST_PROGRESS, text); }
    void diagnostic(const marlin::DiagnosticReport &r) override {
        add(r.is_error ? MARLIN_LIST_ERRORS : MARLIN_LIST_WARNINGS, r.entry);
        add(r.is_error ? MARLIN_LIST_ERROR_FILES : MARLIN_LIST_WARNING_FILES, r.file_name);
        const int index = r.is_error ? errors_++ : warnings_++;
        if (report_) report(r, index);
    }
    void message_box(std::string_view text) override {
        if (dialog_ && dialog_->message_box)
            dialog_->message_box(dialog_->context, std::string(text).c_str());
    }
    void error_stream(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stderr);
        if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
    }

private:
    void report(const marlin::DiagnosticReport &r, int index) {
        // The texts are copied so that each ends in a NUL.
        const std::string text(r.text), file(r.place.file);
        std::vector<std::string> names;
        names.reserve(2 * r.expansions.size());
        std::vector<MarlinExpansion> steps;
        for (const marlin::ExpansionPlace &e : r.expansions) {
            names.emplace_back(e.macro);
            const char *macro = names.back().c_str();
            names.emplace_back(e.definition.file);
            steps.push_back({macro, names.back().c_str(), e.definition.line});
        }
        MarlinDiagnostic d{};
        d.kind = r.is_error ? MARLIN_ERROR : MARLIN_WARNING;
        d.code = r.code;
        d.text = text.c_str();
        d.file = file.c_str();
        d.line = r.place.line;
        d.listing_line = r.line;
        d.entry_index = index;
        if (!steps.empty()) {
            d.macro = steps.back().macro;
            d.definition_file = steps.back().file;
            d.definition_line = steps.back().line;
            d.expansion_count = int(steps.size());
            d.expansions = steps.data();
        }
        report_(dialog_->context, &d);
    }
    void add(int list, std::string_view text) {
        if (dialog_ && dialog_->add_string)
            dialog_->add_string(dialog_->context, list, std::string(text).c_str());
    }
    MarlinDialog *dialog_;
    void (*report_)(void *, const MarlinDiagnostic *) = nullptr;
    int errors_ = 0;
    int warnings_ = 0;
};

} // namespace

extern "C" __attribute__((visibility("default"))) int Marlin(MarlinDialog *dialog,
                                                             char *source_path) {
    if (!source_path) return 1;
    DialogHost host(dialog);
    try {
        marlin::AssemblyOutcome outcome = marlin::assemble(source_path, host);
        return outcome.status == marlin::AssemblyStatus::Finished ? 0 : 1;
    } catch (...) { // nothing may escape into a C caller
        host.error_stream("Insufficient memory.");
        return 1;
    }
}
