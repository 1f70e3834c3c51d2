// The listing line of pass 2 and the reporting of a line's diagnostics.
#include "assembly.h"

#include <algorithm>
#include <cctype>

namespace marlin {

// Writes pass 2's listing rows and hands each line's diagnostics to the host. listing_line() picks
// what a line shows: nothing under LIST OFF, where the diagnostics wait for the next listed line;
// nothing for an expansion line when MEXP is off; an error row; a continuation row with more bytes
// of a line already listed; or a full row. It then calls report_pending(), which sends each
// pending code to the host and into the listing after the row, and empties the lists. fatal()
// shows a text and throws FatalCondition to end the run.
void Assembly::listing_line(int count) {
    if (!list_on_) {
        // Nothing is written; the diagnostics stay pending for the next listed line.
        for (ColumnText &b : bytes_) b.clear();
        return;
    }
    if (!mexp_on_ && flag_char_ == '+') {
        diagnostics_.clear_pending(); // counted, never reported
        for (ColumnText &b : bytes_) b.clear();
        return;
    }
    for (int i = 0; i < count; ++i) bytes_[i].set_byte(code_[i]);
    std::string_view text(line_text_, size_t(line_length_));
    if (diagnostics_.has_pending_errors()) {
        listing_.error_line(line_number_, flag_char_, text);
    } else if (line_number_ == last_full_line_) {
        if (!bytes_[0].empty()) listing_.continuation(address_, bytes_);
    } else {
        listing_.full_line(address_, bytes_, line_number_, flag_char_, text);
        last_full_line_ = line_number_;
    }
    report_pending();
    for (ColumnText &b : bytes_) b.clear();
}

void Assembly::report_pending() {
    const int errors = diagnostics_.pending_error_count();
    const int warnings = diagnostics_.pending_warning_count();
    if (errors == 0 && warnings == 0) return;
    if (!file_name_lowered_) {
        for (char &c : file_name_)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        file_name_lowered_ = true;
    }
    std::string entry;
    std::array<ExpansionPlace, LineOrigin::max_steps> steps;
    // Each DiagnosticReport holds views into entry, text and steps, so they are valid only during
    // the host call.
    auto report = [&](bool is_error, int code, const LineOrigin &origin) {
        std::string text = is_error ? error_text(code) : warning_text(code);
        entry = file_name_;
        // The name is padded to 20 characters: "prog.asm" gets twelve spaces before the tab.
        if (entry.size() < 20) entry.append(20 - entry.size(), ' ');
        entry += '\t';
        entry += std::to_string(line_number_);
        entry += '\t';
        entry += text;
        DiagnosticReport report;
        report.is_error = is_error;
        report.code = code;
        report.line = line_number_;
        report.text = text;
        report.entry = entry;
        report.file_name = file_name_;
        report.place = source_place(origin.place);
        const int depth = std::min(origin.depth, LineOrigin::max_steps);
        for (int i = 0; i < depth; ++i) {
            const ExpansionStep &step = origin.steps[size_t(i)];
            steps[size_t(i)] = {step.macro ? std::string_view(step.macro->name) : std::string_view(),
                                source_place(step.definition)};
        }
        report.expansions = std::span<const ExpansionPlace>(steps.data(), size_t(depth));
        host_.diagnostic(report);
        if (is_error) listing_.error(text);
        else listing_.warning(text);
    };
    // Errors are reported before warnings, each kind in the order it was recorded.
    for (int i = 0; i < errors; ++i)
        report(true, diagnostics_.pending_error(i), diagnostics_.pending_error_origin(i));
    for (int i = 0; i < warnings; ++i)
        report(false, diagnostics_.pending_warning(i), diagnostics_.pending_warning_origin(i));
    diagnostics_.clear_pending();
}

void Assembly::fatal(std::string_view text, bool message_box) {
    if (message_box) host_.message_box(text);
    else host_.error_stream(text);
    throw FatalCondition{};
}

} // namespace marlin
