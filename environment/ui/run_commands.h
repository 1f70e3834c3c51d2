// The Run commands of the main window: Assemble with its message dialog, prepare-run,
// the Simulator with its terminal thread, and the Tallow simulator.
#pragma once

#include "compile_dialog.h"
#include "prepare_run.h"
#include "simulator_thread.h"
#include "tallow_launcher.h"

#include <QObject>
#include <QPointer>

namespace bittern {

class MainWindow;

/// The state behind F7, F9 and Ctrl+F9; one per main window (its child).
class RunCommands : public QObject, private RunPreparationHost {
    Q_OBJECT
public:
    explicit RunCommands(MainWindow &main);
    ~RunCommands() override;

    /// F7 (shown) or the hidden assembly before a run.
    AssemblyOutcome assemble(bool show);
    /// Save, assemble when the HEX file is out of date, stop on errors; true to go on.
    bool prepareRun();
    /// F9: prepare, then the simulator thread and its terminal window.
    void runSimulator();
    /// Ctrl+F9: prepare, then tallow on the listing file.
    void runTallow();

    /// The message dialog of the last assembly, while it is open.
    CompileDialog *dialog() const { return dialog_; }
    SimulatorThread &simulator() { return simulator_; }
    TallowLauncher &tallow() { return tallow_; }
    /// The assembler module's file or path (tests use a missing or wrong one).
    void setAssemblerModule(const QString &module) { assembler_module_ = module; }

    /// A double click on an error or warning entry: open its file, show the message,
    /// put the caret on its line, minimise the dialog.
    void jump(const DiagnosticJump &jump);

private:
    // RunPreparationHost
    bool text_modified() const override;
    std::string document_path() const override;
    std::string output_directory() const override;
    bool save_document() override;
    bool save_document_as(bool &cancelled) override;
    AssemblyOutcome assemble_hidden() override { return assemble(false); }
    void show_assembly_dialog() override;
    void close_assembly_dialog() override;

    void showError(QWidget *owner, const QString &text);
    void markLines(const QString &document);

    MainWindow &main_;
    QString assembler_module_ = QStringLiteral("libmarlin.so");
    QPointer<CompileDialog> dialog_;
    SimulatorThread simulator_;
    TallowLauncher tallow_;
};

} // namespace bittern
