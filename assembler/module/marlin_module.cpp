// libmarlin.so: the C export Marlin, reporting into the host's dialog structure.
#include "assembler.h"
#include "marlin_api.h"

#include <cstdio>
#include <string>

namespace {

// Forwards the assembly's reports to the lists of the caller's dialog.
class DialogHost final : public marlin::AssemblyHost {
public:
    explicit DialogHost(MarlinDialog *dialog) : dialog_(dialog) {}

    void progress(std::string_view text) override { add(MARLIN_LIST_PROGRESS, text); }
    void diagnostic(const marlin::DiagnosticReport &r) override {
        add(r.is_error ? MARLIN_LIST_ERRORS : MARLIN_LIST_WARNINGS, r.entry);
        add(r.is_error ? MARLIN_LIST_ERROR_FILES : MARLIN_LIST_WARNING_FILES, r.file_name);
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
    void add(int list, std::string_view text) {
        if (dialog_ && dialog_->add_string)
            dialog_->add_string(dialog_->context, list, std::string(text).c_str());
    }
    MarlinDialog *dialog_;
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
