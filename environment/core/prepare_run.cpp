// Prepare-run: save, assemble hidden when out of date, stop on errors.
#include "prepare_run.h"

#include "run_paths.h"

namespace bittern {

bool prepare_run(RunPreparationHost &host) {
    if (host.text_modified()) {
        if (!host.document_path().empty()) {
            // A named document that fails to save stops the run.
            if (!host.save_document())
                return false;
        } else {
            bool cancelled = false;
            // For an untitled text, a cancelled Save dialog goes on, but a failed save stops the
            // run.
            if (!host.save_document_as(cancelled) && !cancelled)
                return false;
        }
    }
    std::string source = host.document_path();
    // A still-untitled document has no HEX file to check.
    if (source.empty())
        return true;
    std::string hex = output_file_path(host.output_directory(), source, ".hex");
    if (!hex_out_of_date(hex, source))
        return true;
    AssemblyOutcome outcome = host.assemble_hidden();
    // When the assembler could not be loaded, the existing HEX file is run.
    if (!outcome.ran)
        return true;
    // Warnings alone do not stop the run.
    if (outcome.errors > 0 || outcome.file_error) {
        host.show_assembly_dialog();
        return false;
    }
    host.close_assembly_dialog();
    return true;
}

} // namespace bittern
