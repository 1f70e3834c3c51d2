// The modeless message dialog "CompileDlg" of an assembly: the assembler's progress line,
// its error and warning entries with their files, the summary, and the jump to a line.
#pragma once

#include "assembler_runner.h"
#include "run_messages.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace bittern {

/// Where a double-clicked error or warning entry points.
struct DiagnosticJump {
    bool is_error = true;
    QString listed_file; ///< the entry's file at the same index of list 110 or 111
    int line = 0;        ///< the line to show, from 1: the true line when the module gave one
    QString message;     ///< the message text read back from the entry
    /// The true file, absolute; empty when the module gave no position (older module).
    QString file;
};

/// "CompileDlg": buttons 101, 102, 103, 999, headings 104-106, lists 107-111. It is the
/// assembler's dialog structure while Marlin runs (lists filled as the module writes them).
class CompileDialog : public QDialog, public AssemblyReceiver {
    Q_OBJECT
public:
    /// `fileName` is shown lower-cased in the title "Assemble %s".
    CompileDialog(const QString &fileName, QWidget *owner);

    void setErrorMessage(ErrorMessageFunction show) { error_message_ = std::move(show); }

    /// After the call: counts the entries, adds the summary line, enables the buttons,
    /// relabels 101 "OK". Returns the summary.
    QString finish();
    bool done() const { return done_; }
    int errorCount() const;
    int warningCount() const;

    QListWidget *list(int id) const;
    QPushButton *button(int id) const;
    QLabel *heading(int id) const;

    /// The true places the module reported, by row of the error (or warning) list;
    /// files absolute. Rows without a report have an empty file.
    const std::vector<DiagnosticPosition> &positions(bool is_error) const {
        return is_error ? error_positions_ : warning_positions_;
    }
    /// The jump for entry `row` of the error (or warning) list.
    DiagnosticJump jumpFor(bool is_error, int row) const;

    // AssemblyReceiver: what the assembler writes while it runs.
    void add_string(int list_id, const std::string &text) override;
    void message_box(const std::string &text) override;
    void diagnostic_position(const DiagnosticPosition &position) override;

signals:
    /// A double click on an error or warning entry.
    void jumpRequested(const bittern::DiagnosticJump &jump);
    /// The dialog became active: the main window shows the full path in its status bar.
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void toggleErrors();
    void toggleWarnings();
    void showFiles();
    void showOnly(QListWidget *list);
    void setHeadings(const QString &a, const QString &b, const QString &c);
    void itemActivated(bool is_error, QListWidgetItem *item);

    QElapsedTimer repainted_;
    bool done_ = false;
    bool errors_shown_ = false;
    bool warnings_shown_ = false;
    /// The true place of each entry, by row of list 108 and 109.
    std::vector<DiagnosticPosition> error_positions_, warning_positions_;
    ErrorMessageFunction error_message_ = showErrorMessage;
};

} // namespace bittern
