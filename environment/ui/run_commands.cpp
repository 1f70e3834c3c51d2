// Assemble, prepare-run, Simulator and Tallow simulator.
#include "run_commands.h"

#include "actions.h"
#include "diagnostic_line.h"
#include "diagnostic_marks.h"
#include "main_window.h"
#include "marlin_api.h"
#include "run_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

namespace bittern {

// The object is a child of the main window, and the simulator thread is built with the main window
// as its owner argument. Simulator errors go through showError, so they appear as the main
// window's critical box. The run commands are disabled while runningChanged reports true and
// enabled again when it reports false. A character-set change in the main window is passed on at
// once: set 1 becomes TerminalCharset(1), and every other value becomes TerminalCharset(0).
RunCommands::RunCommands(MainWindow &main) : QObject(&main), main_(main), simulator_(&main) {
    simulator_.setErrorMessage([this](QWidget *owner, const QString &text) { showError(owner, text); });
    connect(&simulator_, &SimulatorThread::runningChanged, &main_,
            [this](bool running) { main_.set_run_commands_enabled(!running); });
    connect(&simulator_, &SimulatorThread::helpRequested, &main_, &MainWindow::show_help_context);
    connect(&main_, &MainWindow::character_set_changed, this,
            [this](int set) { simulator_.setCharset(TerminalCharset(set == 1 ? 1 : 0)); });
}

// disconnect drops every connection of simulator_, including the lambda that calls
// set_run_commands_enabled on the main window.
RunCommands::~RunCommands() {
    // The main window is going: end a run without telling it.
    simulator_.disconnect();
}

// Every run-command failure appears this way: the Critical icon, an empty caption and only OK,
// through the main window's message.
void RunCommands::showError(QWidget *owner, const QString &text) {
    main_.message(QMessageBox::Critical, QString(), text, QMessageBox::Ok, owner);
}

// Each early return hands back the outcome as default-constructed. Only a completed assembler run
// fills in ran, the counts and file_error.
AssemblyOutcome RunCommands::assemble(bool show) {
    AssemblyOutcome outcome;
    const QString path = main_.document_path();
    // An empty path means an untitled document, so there is nothing to assemble.
    if (path.isEmpty()) {
        showError(&main_, QStringLiteral("No file specified"));
        return outcome;
    }
    if (main_.is_modified() && !main_.save())
        return outcome; // the save failure has been reported; never assemble a stale file

    // Old marks are cleared first, so a run that fails below leaves no marks from the previous
    // assembly.
    main_.clear_line_marks();
    // A new dialog is made for each run, with the main window as its parent. dialog_ is a
    // QPointer, so it becomes null once the dialog is destroyed.
    auto *dialog = new CompileDialog(main_.document_name(), &main_);
    dialog->setErrorMessage([this](QWidget *owner, const QString &text) {
        // "Too many labels." carries the exclamation icon, "Cannot open %s" the error icon.
        const bool capacity = text.startsWith(QStringLiteral("Too many"));
        main_.message(capacity ? QMessageBox::Warning : QMessageBox::Critical, QString(), text,
                      QMessageBox::Ok, owner);
    });
    main_.set_modeless_dialog(dialog);
    dialog_ = dialog;
    connect(dialog, &CompileDialog::jumpRequested, this, &RunCommands::jump);
    connect(dialog, &CompileDialog::activated, &main_,
            [this] { main_.show_status(main_.document_path()); });
    // The title shows the name as the dialog does, lower-cased, from now on.
    main_.set_document_name(main_.document_name().toLower());
    // repaint draws the dialog at once, because the assembler call below blocks this thread and
    // the event loop cannot paint until it returns.
    if (show) {
        dialog->show();
        dialog->repaint();
    }
    main_.show_status(path);

    // Assemble stays disabled for the length of the blocking run, so it cannot be started a second
    // time. The null check covers a window without that action.
    QAction *assemble_action = main_.action(IdAssemble);
    if (assemble_action)
        assemble_action->setEnabled(false);
    // The assembler module named by assembler_module_ is loaded and run on the saved file, and it
    // writes its messages into the dialog.
    const AssemblerRun run = AssemblerRunner(assembler_module_.toStdString()).run(path.toStdString(), *dialog);
    if (assemble_action)
        assemble_action->setEnabled(true);
    // The module could not be used or did not run. The message is shown, the dialog is dropped
    // through set_modeless_dialog(nullptr), and ran stays false.
    if (run.status != AssemblerStatus::ran) {
        showError(&main_, QString::fromStdString(run.message));
        main_.set_modeless_dialog(nullptr);
        return outcome;
    }
    // The counts are read only after finish().
    dialog->finish();
    outcome.ran = true;
    outcome.errors = dialog->errorCount();
    outcome.warnings = dialog->warningCount();
    // Any nonzero result of the run counts as a file error.
    outcome.file_error = run.result != 0;
    markLines(path);
    return outcome;
}

// Diagnostics are collected into DiagnosticMarks, which groups them per file and line, and each
// file's marks are then handed to the main window once.
void RunCommands::markLines(const QString &document) {
    // Grouped per file and line: one mark with every message of the line.
    DiagnosticMarks marks;
    std::vector<std::string> files;
    // Errors are read first, then warnings, so error entries are added to the marks before warning
    // entries.
    for (bool is_error : {true, false}) {
        QListWidget *entries = dialog_->list(is_error ? MARLIN_LIST_ERRORS : MARLIN_LIST_WARNINGS);
        const auto &positions = dialog_->positions(is_error);
        for (int row = 0; row < entries->count(); ++row) {
            std::string file;
            int line;
            std::string text;
            // A row with a recorded position that names a file uses that position. Otherwise the
            // entry's text is parsed, and the diagnostic is taken to belong to the document.
            if (std::size_t(row) < positions.size() && !positions[std::size_t(row)].file.empty()) {
                file = positions[std::size_t(row)].file;
                line = positions[std::size_t(row)].line;
                text = positions[std::size_t(row)].text;
            } else { // a module without true positions: the entry's own line number
                const DiagnosticLine parsed = parse_diagnostic_line(entries->item(row)->text().toStdString());
                file = document.toStdString();
                line = parsed.line;
                text = parsed.message;
            }
            marks.add(file, {}, line, is_error, text);
            // files keeps each file once, in first-seen order, so set_line_marks runs once per
            // file.
            if (std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        }
    }
    for (const std::string &file : files) {
        std::vector<LineMark> lines;
        for (const MarkedLine &m : marks.marks_for(file))
            lines.push_back({m.line - 1, m.is_error ? MarkKind::Error : MarkKind::Warning,
                             QString::fromStdString(m.tooltip)});
        main_.set_line_marks(QString::fromStdString(DiagnosticMarks::key(file)), lines);
    }
}

void RunCommands::jump(const DiagnosticJump &jump) {
    // target stays empty when the diagnostic has no file and its listed file is the open document,
    // compared without regard to letter case. The jump then stays in the current document.
    QString target = jump.file;
    if (target.isEmpty() && jump.listed_file.compare(main_.document_name(), Qt::CaseInsensitive) != 0)
        target = QDir::current().absoluteFilePath(jump.listed_file); // the output directory
    // Files are compared by canonical path. A file that does not exist has an empty canonical
    // path, so the cleaned absolute path is used instead. For example, "./a.asm" and its absolute
    // form compare equal. An empty path never matches anything.
    auto same_file = [](const QString &a, const QString &b) {
        auto key = [](const QString &p) {
            const QFileInfo info(p);
            const QString canonical = info.canonicalFilePath();
            return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
        };
        return !a.isEmpty() && !b.isEmpty() && key(a) == key(b);
    };
    // Another file is opened only when it differs from the current one, and a refused open ends
    // the jump.
    if (!target.isEmpty() && !same_file(target, main_.document_path()) && !main_.open_file(target))
        return; // Cancel at the save prompt
    main_.show_status((jump.is_error ? QStringLiteral("Error: %1") : QStringLiteral("Warning: %1")).arg(jump.message));
    main_.go_to_line(std::max(0, jump.line - 1));
    // dialog_ is null once the dialog has been destroyed.
    if (dialog_)
        dialog_->showMinimized();
    main_.editor()->setFocus();
}

// prepare_run drives the sequence through the RunPreparationHost overrides below.
bool RunCommands::prepareRun() { return prepare_run(*this); }

bool RunCommands::text_modified() const { return main_.is_modified(); }
std::string RunCommands::document_path() const { return main_.document_path().toStdString(); }
std::string RunCommands::output_directory() const { return main_.output_directory().toStdString(); }
bool RunCommands::save_document() { return main_.save(); }

bool RunCommands::save_document_as(bool &cancelled) {
    const bool saved = main_.save();
    // Still untitled: the Save dialog was cancelled (a failed write is reported by save()).
    cancelled = !saved && main_.document_path().isEmpty();
    return saved;
}

// This does nothing when no assembly dialog exists any more.
void RunCommands::show_assembly_dialog() {
    if (dialog_) {
        dialog_->show();
        dialog_->raise();
    }
}

// The dialog is closed through the main window's modeless-dialog slot, not by deleting it here.
void RunCommands::close_assembly_dialog() {
    if (dialog_)
        main_.set_modeless_dialog(nullptr);
}

// A second F9 is ignored while the simulator runs. The start file is the document's HEX path in
// the output directory. An untitled document leaves start_file unset.
void RunCommands::runSimulator() {
    if (simulator_.running())
        return;
    if (!prepareRun())
        return;
    std::optional<QString> start_file;
    const QString path = main_.document_path();
    if (!path.isEmpty())
        start_file = QString::fromStdString(
            output_file_path(main_.output_directory().toStdString(), path.toStdString(), ".hex"));
    // The character set is read from the settings at each start, not only when it changes.
    simulator_.setCharset(main_.settings().character_set == 1 ? TerminalCharset::ms_dos : TerminalCharset::ansi);
    simulator_.start(start_file);
}

// Unlike runSimulator, this does not check for a run in progress. The listing path follows the
// same output-directory rule, with ".lst" as its extension.
void RunCommands::runTallow() {
    if (!prepareRun())
        return;
    const QString path = main_.document_path();
    const QString listing = QString::fromStdString(
        output_file_path(main_.output_directory().toStdString(), path.toStdString(), ".lst"));
    if (!tallow_.start(listing))
        showError(nullptr, QStringLiteral("Cannot run Tallow Simulator"));
}

} // namespace bittern
