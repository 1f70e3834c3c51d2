// Search, replace and go to line in the main window.
#include "main_window.h"

#include "find_replace_dialog.h"
#include "goto_line_dialog.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace bittern {

namespace {

// The document's text with positions as the editor counts them (blocks apart by one
// separator character, which no search text contains).
QString document_text(const SourceEditor *editor) { return editor->document()->toRawText(); }

} // namespace

void MainWindow::find() { open_search_dialog(false); }

void MainWindow::replace() { open_search_dialog(true); }

void MainWindow::open_search_dialog(bool replacing) {
    if (path_.isEmpty()) return;
    auto *dialog = new FindReplaceDialog(this, replacing);
    set_modeless_dialog(dialog);
    set_searching(false);
    connect(dialog, &QObject::destroyed, this, [this] { set_searching(true); });
    dialog->show();
}

void MainWindow::find_next() {
    if (path_.isEmpty()) return;
    set_modeless_dialog(nullptr);
    set_searching(true);
    if (find_text.isEmpty()) return;
    if (!search_step())
        message(QMessageBox::Warning, QStringLiteral("Search"), QStringLiteral("Text not found.               "));
}

bool MainWindow::search_step() {
    const QTextCursor selection = editor_->textCursor();
    const qsizetype at = find_forward(document_text(editor_), find_text, selection.selectionEnd(), search_options);
    if (at < 0) return false;
    QTextCursor found(editor_->document());
    found.setPosition(int(at));
    found.setPosition(int(at + find_text.size()), QTextCursor::KeepAnchor);
    editor_->setTextCursor(found);
    editor_->ensureCursorVisible();
    return true;
}

bool MainWindow::replace_step() {
    if (editor_->isReadOnly() || !search_step()) return false;
    QTextCursor cursor = editor_->textCursor();
    cursor.insertText(replace_text);
    editor_->setTextCursor(cursor);
    return true;
}

int MainWindow::replace_all_text() {
    if (editor_->isReadOnly() || find_text.isEmpty()) return 0;
    QString text = document_text(editor_);
    const std::vector<Replacement> done = replace_all(text, find_text, replace_text, search_options);
    if (done.empty()) return 0;
    // Each replacement in place, in order, as one undo step: the lines keep their line
    // ends and marks of other lines stay.
    QTextCursor cursor(editor_->document());
    cursor.beginEditBlock();
    for (const Replacement &r : done) {
        cursor.setPosition(int(r.position));
        cursor.setPosition(int(r.position + r.removed), QTextCursor::KeepAnchor);
        cursor.insertText(replace_text);
    }
    cursor.endEditBlock();
    editor_->setTextCursor(cursor);
    return int(done.size());
}

void MainWindow::goto_line_dialog() {
    if (path_.isEmpty()) return;
    auto *dialog = new GotoLineDialog(this);
    set_modeless_dialog(dialog);
    dialog->show();
    dialog->field()->setFocus();
}

void MainWindow::go_to_line(int line) { editor_->go_to_line(line); }

} // namespace bittern
