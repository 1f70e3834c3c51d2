// Runs the assembler module once, bridging its C dialog structure to a receiver.
#include "assembler_runner.h"

#include "marlin_api.h"
#include "module_loader.h"
#include "module_messages.h"

#include <cstring>
#include <vector>

namespace bittern {

namespace {

MarlinDialog dialog_for(AssemblyReceiver &receiver) {
    MarlinDialog dialog{};
    dialog.context = &receiver;
    dialog.add_string = [](void *context, int list_id, const char *text) {
        static_cast<AssemblyReceiver *>(context)->add_string(list_id, text ? text : "");
    };
    dialog.message_box = [](void *context, const char *text) {
        static_cast<AssemblyReceiver *>(context)->message_box(text ? text : "");
    };
    dialog.size = sizeof(MarlinDialog);
    dialog.report = [](void *context, const MarlinDiagnostic *d) {
        if (!d)
            return;
        DiagnosticPosition position;
        position.is_error = d->kind == MARLIN_ERROR;
        position.entry_index = d->entry_index;
        position.file = d->file ? d->file : "";
        position.line = d->line;
        position.text = d->text ? d->text : "";
        static_cast<AssemblyReceiver *>(context)->diagnostic_position(position);
    };
    return dialog;
}

} // namespace

AssemblerRun AssemblerRunner::run(const std::string &source_path, AssemblyReceiver &receiver) const {
    AssemblerRun outcome;
    platform::Module module;
    if (!module.load(module_)) {
        outcome.status = AssemblerStatus::cannot_load;
        outcome.message = cannot_load_message(module_, module);
        return outcome;
    }
    auto marlin = reinterpret_cast<MarlinFunction>(module.symbol("Marlin"));
    if (!marlin) {
        outcome.status = AssemblerStatus::cannot_run;
        outcome.message = "Cannot run MARLIN";
        return outcome;
    }
    // The assembler lower-cases the name in its copy; ours stays as it was.
    std::vector<char> path(source_path.size() + 1, '\0');
    std::memcpy(path.data(), source_path.data(), source_path.size());
    MarlinDialog dialog = dialog_for(receiver);
    outcome.result = marlin(&dialog, path.data());
    return outcome; // the module is unloaded as it goes out of scope
}

} // namespace bittern
