// The main window: commands, status bar, files, save prompt, recent files, search, go
// to line, printing, settings, marks.
#include "main_window_test.h"

#include "about_dialog.h"
#include "actions.h"
#include "help_window.h"
#include "goto_line_dialog.h"
#include "find_replace_dialog.h"
#include "tab_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QTextBrowser>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <unistd.h>

using namespace bittern;
using bittern::testing::read_all;
using bittern::testing::write_all;

// Each test gets its own temporary folder and main window, and the folder must be valid before
// anything is written into it.
void MainWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The settings stores live in the temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->filePath("user"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir_->filePath("system"));
    // Clearing the script before the window is built means queued answers, file choices, shown
    // messages and beeps never carry over from an earlier test; the window takes the prompts of
    // this fresh script.
    script_ = {};
    window_ = std::make_unique<MainWindow>(Settings{}, script_.prompts());
}

void MainWindowTest::cleanup() {
    // Clearing the modified flag first means the window is torn down with no unsaved changes; the
    // window is reset before the folder its files live in.
    window_->editor()->document()->setModified(false);
    window_.reset();
    dir_.reset();
}

// Writes the bytes to a file of that name inside the temporary folder and returns its full path.
QString MainWindowTest::file(const QString &name, const QByteArray &bytes) {
    const QString path = dir_->filePath(name);
    write_all(path, bytes);
    return path;
}

// Queues the path and the read-only choice as the answer to the next file prompt, then runs the
// Open command, which takes that answer instead of showing a dialog.
void MainWindowTest::open(const QString &path, bool read_only) {
    script_.files.push_back({path, read_only});
    window_->file_open();
}

void MainWindowTest::command_table() {
    // An empty key means no shortcut, an empty tooltip skips the tooltip check, and a null help
    // text only requires some non-empty status tip, while an empty help text must match exactly.
    struct Row {
        int id;
        const char *key;
        const char *tooltip;
        const char *help;
    };
    const Row rows[] = {
        {10, "Ctrl+N", "New file", "Clear the edit window and start new file"},
        {11, "Ctrl+O", "Open file", "Open an existing file in the edit window"},
        {12, "Ctrl+S", "Save file", "Save the contents of the edit window to a file"},
        {13, "", "", "Save the contents of the edit window to a file under a new name"},
        {14, "Ctrl+P", "", "Print the contents of the edit window"},
        {80, "", "Print", nullptr},
        {15, "Alt+F4", "", nullptr},
        {20, "", "Undo", "Undo the previous editing operation"},
        {21, "", "Cut", "Remove the selected text and copy to Clipboard"},
        {22, "", "Copy", "Copy the selected text to the Clipboard"},
        {23, "", "Paste", "Insert text from the Clipboard at the cursor position"},
        {24, "Ctrl+Del", "Delete", "Delete the selected text"},
        {25, "", "", "Select all text in the edit window"},
        {30, "Ctrl+F", "Find", "Search for specified text"},
        {32, "Ctrl+R", "Replace", "Search for text and replace with new text"},
        {31, "F3", "", "Repeat the last Find or Replace operation"},
        {33, "Ctrl+J", "", "Place cursor at the begin of the specified line"},
        {40, "", "", "Enter default, library (Assembler) and include (C compiler) directories"},
        {41, "", "", "Set properties of Tab key"},
        {42, "", "", "Set serial port and parameters for Terminal emulation"},
        {44, "", "", ""},
        {43, "", "", "Save options"},
        {50, "F7", "Assemble", "Rebuild all files for the current project"},
        {60, "F9", "Run simulator", nullptr},
        {61, "Ctrl+F9", "", ""},
        {62, "Alt+F9", "Run external", nullptr},
        {70, "F1", "Help", nullptr},
        {71, "", "", "Display version and copyright information"},
    };
    for (const Row &row : rows) {
        // Actions are found by the object name "action_" followed by the id, e.g. "action_31" for
        // the F3 row.
        QAction *a = window_->findChild<QAction *>(QStringLiteral("action_%1").arg(row.id));
        QVERIFY2(a, qPrintable(QString::number(row.id)));
        QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(row.key)));
        if (*row.tooltip) QCOMPARE(a->toolTip(), QString::fromLatin1(row.tooltip));
        if (row.help) QCOMPARE(a->statusTip(), QString::fromLatin1(row.help));
        else QVERIFY(!a->statusTip().isEmpty());
    }
    QVERIFY(window_->menuBar()->objectName() == "MENU1");
    QCOMPARE(window_->objectName(), QString("BITTERN_MAIN"));
    // The toolbar, left to right, with its gaps.
    auto *toolbar = window_->findChild<QToolBar *>("toolbar");
    QStringList order;
    // mid(7) drops the seven characters of "action_", so "action_80" becomes "80"; separators are
    // written as "|".
    for (QAction *a : toolbar->actions()) order << (a->isSeparator() ? QString("|") : a->objectName().mid(7));
    QCOMPARE(order.join(' '), QString("| 10 11 12 80 | 20 21 22 23 24 | 30 32 | 50 61 60 62"));
    // The editor is reachable under the object name id_100.
    QCOMPARE(window_->findChild<QPlainTextEdit *>("id_100"), window_->editor());
}

void MainWindowTest::status_bar_and_title() {
    QCOMPARE(window_->windowTitle(), QString("Bittern - (untitled)"));
    QCOMPARE(window_->status_text(0), QString(" Ready"));
    // The position part shows one-based line and column, so a fresh window shows 1, 1.
    QCOMPARE(window_->status_text(1), QString(" 1, 1"));
    QCOMPARE(window_->status_text(2), QString(" Insert"));
    const QString path = file("prog.asm", "NOP\n  HALT\n");
    open(path);
    QCOMPARE(window_->windowTitle(), QString("Bittern - prog.asm"));
    QCOMPARE(window_->status_text(0), " " + path);
    // go_to_line counts from zero here: 1 is the line "  HALT", whose six characters put End at
    // column 7, giving " 2, 7".
    window_->go_to_line(1);
    QTest::keyClick(window_->editor(), Qt::Key_End);
    QCOMPARE(window_->status_text(1), QString(" 2, 7"));
    QTest::keyClick(window_->editor(), Qt::Key_Insert);
    QCOMPARE(window_->status_text(2), QString(" Overwrite"));
    // A menu item's help text shows in part 0 while it is highlighted.
    QStatusTipEvent tip("Save options");
    QApplication::sendEvent(window_.get(), &tip);
    QCOMPARE(window_->status_text(0), QString("Save options"));
    QStatusTipEvent none("");
    // An empty tip puts the file path back into part 0.
    QApplication::sendEvent(window_.get(), &none);
    QCOMPARE(window_->status_text(0), " " + path);
    // The six parts' right edges at 18/40, 23/40, ... of the width.
    window_->resize(800, 600);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    auto *part0 = window_->findChild<QLabel *>("status_0");
    auto *part1 = window_->findChild<QLabel *>("status_1");
    // Part 0 spans 18/40 of the bar and part 1 spans 5/40, so 5 times the first width should equal
    // 18 times the second; at about 800 pixels that is roughly 360 and 100, giving 1800 on both
    // sides. The bound 18 × 8 lets part 1 be off by up to about 8 pixels.
    QVERIFY(qAbs(part0->width() * 5 - part1->width() * 18) < 18 * 8);
}

// Each row gives whether the document has a file name, the answer to the save question, whether
// the Save dialog returns a name, whether File New then clears the editor, and whether the file
// ends up holding the edit.
void MainWindowTest::save_prompt_paths_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("dialog_gives_name");
    QTest::addColumn<bool>("goes_on");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Cancel stays") << true << int(QMessageBox::Cancel) << false << false << false;
    QTest::newRow("No goes on without saving") << true << int(QMessageBox::No) << false << true << false;
    QTest::newRow("Yes saves, then goes on") << true << int(QMessageBox::Yes) << false << true << true;
    QTest::newRow("Yes untitled: Save dialog") << false << int(QMessageBox::Yes) << true << true << true;
    QTest::newRow("Yes untitled, dialog cancelled: stays") << false << int(QMessageBox::Yes) << false << false
                                                           << false;
}

void MainWindowTest::save_prompt_paths() {
    QFETCH(bool, named);
    QFETCH(int, answer);
    QFETCH(bool, dialog_gives_name);
    QFETCH(bool, goes_on);
    QFETCH(bool, saved);
    // An untitled case still needs a path for the Save dialog to return; that file is not created
    // beforehand.
    const QString path = named ? file("a.asm", "old\n") : dir_->filePath("new.asm");
    if (named) open(path);
    // Typing one character at the caret makes the document modified, and a saved file then starts
    // with "X".
    QTest::keyClicks(window_->editor(), "X");
    QVERIFY(window_->is_modified());
    script_.answers.push_back(QMessageBox::StandardButton(answer));
    // A file choice is queued only when the untitled Yes case should get a name; with none queued,
    // the Save dialog gives no name and the row expects nothing to be saved.
    if (dialog_gives_name) script_.files.push_back({path, false});
    window_->file_new();
    // The first message shown must be the save question naming the file, or "(untitled)".
    QCOMPARE(script_.shown.front().text,
             QString("File has changed\n\nSave changes in %1?").arg(named ? "a.asm" : "(untitled)"));
    QCOMPARE(script_.shown.front().caption, QString("Bittern"));
    QCOMPARE(script_.shown.front().icon, QMessageBox::Question);
    // When New goes on, the editor is empty and unmodified; otherwise both the text and the
    // modified flag stay.
    QCOMPARE(window_->editor()->toPlainText().isEmpty(), goes_on);
    QCOMPARE(window_->is_modified(), !goes_on);
    QCOMPARE(read_all(path).startsWith("X"), saved);
}

void MainWindowTest::close_asks_to_save() {
    const QString path = file("c.asm", "x\n");
    open(path);
    window_->show();
    QTest::keyClicks(window_->editor(), "Y");
    script_.answers = {QMessageBox::Cancel};
    // With Cancel, close() returns false and the window stays visible; with No it closes without
    // writing the file.
    QVERIFY(!window_->close());
    QVERIFY(window_->isVisible());
    script_.answers = {QMessageBox::No};
    QVERIFY(window_->close());
    QCOMPARE(read_all(path), QByteArray("x\n")); // not saved
}

void MainWindowTest::files_round_trip_byte_for_byte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray high;
    // Every byte from 128 to 255 appears once, to catch any character-set conversion that does not
    // map each byte back to itself.
    for (int b = 128; b < 256; ++b) high += char(b);
    QByteArray binary;
    // 70000 bytes, past 64 KiB, of a varying byte pattern with no regular line structure.
    for (int i = 0; i < 70000; ++i) binary += char((i * 7919) >> 3);
    QTest::newRow("CR LF, LF, tabs, 128-255") << QByteArray("\tLD A,B\r\nX:\tNOP\n" + high + "\r\n\r\nend");
    // A lone CR counts as a line end of its own here, and the text has no final line end.
    QTest::newRow("CR alone and no end") << QByteArray("a\rb\r\n\rc");
    // The explicit length of 8 keeps the embedded NUL bytes that a plain string literal would cut
    // off at the first NUL.
    QTest::newRow("NUL bytes") << QByteArray("LD\0A\n\0\0\n", 8);
    QTest::newRow("binary") << binary;
    QTest::newRow("no-break space and form feed") << QByteArray("a\xa0 b\n\fPAGE\n");
}

void MainWindowTest::files_round_trip_byte_for_byte() {
    QFETCH(QByteArray, bytes);
    const QString path = file("r.asm", bytes);
    open(path);
    // Opening must raise no prompt and leave the document unmodified, whatever the bytes are.
    QVERIFY(script_.shown.empty());
    QVERIFY(!window_->is_modified());
    const QString copy = dir_->filePath("copy.asm");
    script_.files.push_back({copy, false});
    // Save As writes to the queued copy path and makes it the document's file, so the later Save
    // also writes to the copy.
    QVERIFY(window_->file_save_as());
    QCOMPARE(read_all(copy), bytes);
    // And Save over the original after an edit that is undone.
    QTest::keyClicks(window_->editor(), "Z");
    // Ctrl+Z undoes the typed Z, so the text is back to what was loaded, and Save must still
    // reproduce the original bytes.
    QTest::keyClick(window_->editor(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(window_->save());
    QCOMPARE(read_all(copy), bytes);
}

void MainWindowTest::missing_file_asks_to_create() {
    const QString path = dir_->filePath("fresh.asm");
    // After Yes to the create question, the empty file is made and becomes the current document.
    script_.answers = {QMessageBox::Yes};
    open(path);
    QCOMPARE(script_.shown.back().text, QString("File fresh.asm does not exist\n\nOK to create this file?"));
    QCOMPARE(script_.shown.back().caption, QString("Open file"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(window_->document_path(), path);
    QCOMPARE(window_->windowTitle(), QString("Bittern - fresh.asm"));

    // After No, nothing is written to disk and the window is untitled.
    script_.answers = {QMessageBox::No};
    open(dir_->filePath("other.asm"));
    QVERIFY(!QFile::exists(dir_->filePath("other.asm")));
    QVERIFY(window_->document_path().isEmpty());
    QCOMPARE(window_->windowTitle(), QString("Bittern - (untitled)"));

    // Even with Yes, a file inside folders that do not exist cannot be created, and the window
    // stays untitled.
    script_.answers = {QMessageBox::Yes};
    open(dir_->filePath("no/such/dir/x.asm"));
    QCOMPARE(script_.last_text(), QString("Cannot create file x.asm"));
    QVERIFY(window_->document_path().isEmpty());
}

void MainWindowTest::unreadable_and_read_only_files() {
    const QString ro = file("ro.asm", "NOP\n");
    // Passing true ticks the dialog's read-only box, which makes the editor read-only.
    open(ro, true); // the read-only box
    QVERIFY(window_->editor()->isReadOnly());
    const QString rw = file("rw.asm", "NOP\n");
    // Opening a file without the box makes the editor writable again.
    open(rw);
    QVERIFY(!window_->editor()->isReadOnly());
    // A folder named like a source cannot be read as one.
    QVERIFY(QDir(dir_->path()).mkdir("folder.asm"));
    open(dir_->filePath("folder.asm"));
    QCOMPARE(script_.last_text(), QString("Error reading file folder.asm"));
    QVERIFY(window_->document_path().isEmpty());
    // Root is not bound by file permissions, so the remaining checks would not hold for it.
    if (geteuid() == 0) QSKIP("permissions do not bind root");
    // With only read permission, the file opens read-only even though the box is not ticked.
    QFile::setPermissions(ro, QFile::ReadOwner);
    open(ro);
    QVERIFY(window_->editor()->isReadOnly());
    const QString secret = file("secret.asm", "NOP\n");
    // With only write permission, opening fails with the read error, and the failed open must
    // neither remove the file nor truncate it.
    QFile::setPermissions(secret, QFile::WriteOwner);
    open(secret);
    QCOMPARE(script_.last_text(), QString("Error reading file secret.asm"));
    QCOMPARE(read_all(secret).size(), 0); // unreadable; still there, not emptied
    QVERIFY(QFile::exists(secret));
}

void MainWindowTest::failed_save_keeps_the_text_modified() {
    const QString path = file("s.asm", "A\n");
    open(path);
    QTest::keyClicks(window_->editor(), "B");
    // Save As into a folder that does not exist fails with a critical message, leaving the text
    // modified and the document on its old path.
    script_.files.push_back({dir_->filePath("missing/dir/t.asm"), false});
    QVERIFY(!window_->file_save_as());
    QCOMPARE(script_.last_text(), QString("Cannot open file t.asm"));
    QCOMPARE(script_.shown.back().icon, QMessageBox::Critical);
    QVERIFY(window_->is_modified());
    QCOMPARE(window_->document_path(), path);
    // A character outside the character set is not written without asking.
    window_->editor()->insertPlainText(QString::fromUtf8("\u263A"));
    // No to the question about the unwritable character refuses the save: save() returns false,
    // the text stays modified and the file keeps "A\n".
    script_.answers = {QMessageBox::No};
    QVERIFY(!window_->save());
    QVERIFY(window_->is_modified());
    QCOMPARE(read_all(path), QByteArray("A\n"));
}

void MainWindowTest::recent_files_through_the_menu() {
    const QString a = file("a.asm", "a\n"), b = file("b.asm", "b\n"), c = file("c.asm", "c\n");
    // Collects, in menu order, the texts of the recent-file actions that exist, at most four, from
    // IdRecent1 to IdRecent4.
    auto menu_texts = [this] {
        QStringList texts;
        for (int id = IdRecent1; id <= IdRecent4; ++id)
            if (auto *act = window_->findChild<QAction *>(QStringLiteral("action_%1").arg(id)))
                texts << act->text();
        return texts;
    };
    // The file being left is the one that enters the list, so after opening a and then b only a is
    // listed.
    open(a);
    open(b);
    QCOMPARE(menu_texts(), QStringList{"&1: " + a});
    open(c);
    QCOMPARE(menu_texts(), (QStringList{"&1: " + b, "&2: " + a}));
    window_->file_new(); // the current file goes on top
    QCOMPARE(menu_texts(), (QStringList{"&1: " + c, "&2: " + b, "&3: " + a}));
    // Index 1 is the second entry, b. Nothing is added because the document being left was
    // untitled, and the chosen entry leaves the list.
    window_->open_recent(1); // untitled: b leaves the list
    QCOMPARE(window_->document_path(), b);
    QCOMPARE(menu_texts(), (QStringList{"&1: " + c, "&2: " + a}));
    // An entry whose file is gone asks to create it.
    QFile::remove(a);
    script_.answers = {QMessageBox::No};
    // Index 1 is now a, whose file was removed. After No, b, the document that was left, heads the
    // stored list.
    window_->open_recent(1);
    QCOMPARE(script_.last_text(), QString("File a.asm does not exist\n\nOK to create this file?"));
    QCOMPARE(window_->settings().recent_files[0], b);
}

void MainWindowTest::untitled_document_ignores_edit_commands() {
    window_->editor()->setPlainText("text");
    // With no file name, Select all makes no selection and Go to line opens no dialog, even though
    // the editor holds text; after a file is opened, Select all works.
    window_->action(IdSelectAll)->trigger();
    QVERIFY(!window_->editor()->textCursor().hasSelection());
    window_->action(IdGotoLine)->trigger();
    QVERIFY(!window_->modeless_dialog());
    open(file("n.asm", "text\n"));
    window_->action(IdSelectAll)->trigger();
    QVERIFY(window_->editor()->textCursor().hasSelection());
}

void MainWindowTest::find_and_replace() {
    // The first line ends in CR LF and the others in LF; the editor counts each line end as one
    // character.
    open(file("f.asm", "LD A,B\r\nLD HL,LD\nld c,d\n"));
    SourceEditor *editor = window_->editor();
    // Find next with an empty find text does nothing.
    window_->find_next();
    QVERIFY(script_.shown.empty());
    window_->find_text = "LD";
    window_->search_options = {true, true};
    // With these options "LD" first matches at 0, and the next match is at 7, the start of the
    // second line, because "LD A,B" and one line-end character take seven positions.
    window_->find_next();
    QCOMPARE(editor->textCursor().selectionStart(), 0);
    window_->find_next();
    QCOMPARE(editor->textCursor().selectionStart(), 7);
    // Replace after Find next replaces the following occurrence, not the selected one.
    window_->replace_text = "XY";
    // The selection is the "LD" at 7, so the replace goes to the next match, the "LD" at the end
    // of "LD HL,LD".
    QVERIFY(window_->replace_step());
    QCOMPARE(editor->document()->findBlockByNumber(1).text(), QString("LD HL,XY"));
    QVERIFY(!window_->replace_step()); // "ld" differs in case
    window_->find_next();
    // When no further match exists, a warning captioned Search is shown with exactly this padded
    // text.
    QCOMPARE(script_.shown.back().text, QString("Text not found.               "));
    QCOMPARE(script_.shown.back().caption, QString("Search"));
    QCOMPARE(script_.shown.back().icon, QMessageBox::Warning);
    // Replace All with a replacement that holds the searched text: each once, and the
    // lines keep their own line ends.
    window_->find_text = "ld";
    window_->replace_text = "ld ld";
    // With default options "ld" matches all three lines, whatever the case.
    window_->search_options = {};
    // There are three replacements, one per line, so the inserted "ld ld" is not searched again.
    QCOMPARE(window_->replace_all_text(), 3);
    QCOMPARE(editor->toPlainText(), QString("ld ld A,B\nld ld HL,XY\nld ld c,d\n"));
    // file_bytes keeps each line's own end: CR LF on the first line and LF on the rest.
    QCOMPARE(editor->file_bytes(), QByteArray("ld ld A,B\r\nld ld HL,XY\nld ld c,d\n"));
    // One undo step takes it all back.
    editor->undo();
    QCOMPARE(editor->toPlainText(), QString("LD A,B\nLD HL,XY\nld c,d\n"));
}

void MainWindowTest::find_and_replace_dialogs_share_the_slot() {
    open(file("g.asm", "AB AB AB\n"));
    window_->find();
    // The dialog is held as the window's single modeless dialog.
    auto *find = qobject_cast<FindReplaceDialog *>(window_->modeless_dialog());
    QVERIFY(find);
    QCOMPARE(find->objectName(), QString("FindDlg"));
    QCoreApplication::processEvents();
    window_->replace();
    // Opening Replace removes the Find dialog, so only one of the two exists at a time.
    QVERIFY(!window_->findChild<FindReplaceDialog *>("FindDlg"));
    auto *replace = qobject_cast<FindReplaceDialog *>(window_->modeless_dialog());
    QCOMPARE(replace->objectName(), QString("ReplaceDlg"));
    replace->find_field()->setText("AB");
    replace->replace_field()->setText("c");
    replace->findChild<QPushButton *>("find_next")->click();
    // Find next selects the first AB.
    QCOMPARE(window_->editor()->textCursor().selectedText(), QString("AB"));
    replace->findChild<QPushButton *>("replace")->click(); // replaces the second AB
    QCOMPARE(window_->editor()->toPlainText(), QString("AB c AB\n"));
    replace->findChild<QPushButton *>("replace_all")->click(); // from the start of the text
    // Replace All starts again at the top of the text and replaces every remaining match,
    // including the first AB.
    QCOMPARE(window_->editor()->toPlainText(), QString("c c c\n"));
    QVERIFY(script_.shown.empty());
    // With no AB left, Replace shows a message captioned Replace and the dialog then closes; the
    // check polls for up to one second.
    replace->findChild<QPushButton *>("replace")->click();
    QCOMPARE(script_.shown.back().caption, QString("Replace"));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->modeless_dialog(), 1000); // closed after the message
}

void MainWindowTest::goto_line() {
    open(file("l.asm", "one\ntwo\nthree\nfour\n"));
    // The editor's go_to_line counts from zero: 2 puts the caret on "three", and EndOfBlock moves
    // it to the end of that line.
    window_->editor()->go_to_line(2);
    QTextCursor c = window_->editor()->textCursor();
    c.movePosition(QTextCursor::EndOfBlock);
    window_->editor()->setTextCursor(c);
    window_->goto_line_dialog();
    auto *dialog = qobject_cast<GotoLineDialog *>(window_->modeless_dialog());
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QString("GotolineDlg"));
    QLineEdit *field = dialog->findChild<QLineEdit *>("id_110");
    // Non-digits are dropped as they are typed.
    QTest::keyClicks(field, "9x"); // digits only
    QCOMPARE(field->text(), QString("9"));
    dialog->go();
    QCOMPARE(script_.beeps, 1);
    QVERIFY(window_->modeless_dialog() == dialog);
    field->clear(); // empty: the caret's own line, to its start
    dialog->go();
    // 8 is the start of "three", because "one\n" and "two\n" take four characters each.
    QCOMPARE(window_->editor()->textCursor().position(), 8);
    window_->goto_line_dialog();
    dialog = qobject_cast<GotoLineDialog *>(window_->modeless_dialog());
    dialog->field()->setText("2");
    dialog->go();
    QCOMPARE(window_->editor()->caret_line(), 2);
    QCOMPARE(window_->editor()->caret_column(), 1);
    QVERIFY(!window_->editor()->textCursor().hasSelection());
}

namespace {

// Counts page objects by the character after "/Type /Page": a newline, space, ">" or "/".
// Requiring one of these leaves out "/Type /Pages", the page tree, whose next character is "s".
int pdf_pages(const QByteArray &pdf) {
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>") +
               pdf.count("/Type /Page/"));
}

} // namespace

void MainWindowTest::printing_to_pdf() {
    QByteArray text;
    // 200 lines end in CR LF. Chopping the last two bytes leaves no final line end, so the text
    // has exactly 200 lines and no empty 201st.
    for (int i = 1; i <= 200; ++i) text += "line " + QByteArray::number(i) + "\r\n";
    text.chop(2);
    open(file("p.asm", text));
    const QString pdf = dir_->filePath("p.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(window_->print_to(printer));
    }
    std::vector<int> sizes;
    for (const auto &page : window_->last_printed_pages) sizes.push_back(int(page.size()));
    // At 61 lines a page, three full pages take 183 lines, leaving 17 for the fourth.
    QCOMPARE(sizes, (std::vector<int>{61, 61, 61, 17}));
    QCOMPARE(pdf_pages(read_all(pdf)), 4);

    // The selection, twice: each copy from a new page.
    QTextCursor c = window_->editor()->textCursor();
    c.setPosition(window_->editor()->document()->findBlockByNumber(10).position() + 2);
    c.setPosition(window_->editor()->document()->findBlockByNumber(12).position() + 1, QTextCursor::KeepAnchor);
    window_->editor()->setTextCursor(c);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // true prints the selection and 2 is the copy count; last_printed_pages holds the pages of
        // one copy, and the PDF gets two pages because each copy starts on a new page.
        QVERIFY(window_->print_to(printer, true, 2));
    }
    QCOMPARE(window_->last_printed_pages.size(), size_t(1));
    QCOMPARE(window_->last_printed_pages[0], (QStringList{"line 11", "line 12", "line 13"}));
    QCOMPARE(pdf_pages(read_all(pdf)), 2);

    // Cancel in the "Printing" box ends the job with the message.
    QTimer::singleShot(0, window_.get(), [this] {
        if (auto *box = window_->findChild<QDialog *>("PRINTDLG"))
            box->findChild<QPushButton *>("cancel")->click();
    });
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(!window_->print_to(printer));
    }
    QCOMPARE(script_.last_text(), QString("Error or abort while printing p.asm"));
    // Cleared so the next check sees a new message rather than this one.
    script_.shown.clear();

    // An empty selection is an invalid one.
    c.clearSelection();
    window_->editor()->setTextCursor(c);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Asking to print the selection when there is none fails with the same message.
    QVERIFY(!window_->print_to(printer, true));
    QCOMPARE(script_.last_text(), QString("Error or abort while printing p.asm"));
}

void MainWindowTest::settings_saved_and_output_directory() {
    // Tab width 4, stops at 5 and 12, and two flags, which Save options stores as the text
    // "4,5,12,VA".
    TabSettings tabs{4, {5, 12}, false, true};
    window_->editor()->set_tab_settings(tabs);
    window_->set_character_set(CharsetMsDos);
    window_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Maximizing goes through the window system, so the state is polled for up to a second before
    // the options are saved.
    QTRY_VERIFY_WITH_TIMEOUT(window_->isMaximized(), 1000);
    // Save options writes into the user store inside the temporary folder.
    window_->action(IdSaveOptions)->trigger();
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, "Bittern", "1.0");
    QCOMPARE(user.value("TabSet").toString(), QString("4,5,12,VA"));
    QCOMPARE(user.value("Window").toString(), QString("8"));
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, "Bittern", "1.0");
    // Without fallbacks the user store does not read through to the system store, so read_settings
    // gets the two stores separately and must rebuild the same tab settings.
    user.setFallbacksEnabled(false);
    QCOMPARE(read_settings(machine, user).tabs, tabs);

    // A directory that cannot be made current is reported and kept.
    const QString before = QDir::currentPath();
    window_->set_output_directory(dir_->filePath("not/there"));
    QCOMPARE(script_.last_text(), QString("Cannot set output directory"));
    // The refused directory is still kept as the setting, and the working directory is unchanged.
    QCOMPARE(window_->output_directory(), dir_->filePath("not/there"));
    QCOMPARE(QDir::currentPath(), before);
    window_->set_output_directory(dir_->path());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QDir(QDir::currentPath()).canonicalPath(), QDir(dir_->path()).canonicalPath());
    // Restoring the working directory keeps later tests independent of this one.
    QDir::setCurrent(before);
    // At start it is an information box, and the stored file is loaded.
    Settings s;
    s.output_directory = dir_->filePath("gone");
    s.current_file = file("start.asm", "NOP\n");
    script_.shown.clear();
    // In a second window whose stored output directory is gone, start() reports the problem once,
    // as an information box, and still loads the stored current file.
    MainWindow started(s, script_.prompts());
    started.start();
    QCOMPARE(script_.shown.size(), size_t(1));
    QCOMPARE(script_.shown[0].icon, QMessageBox::Information);
    QCOMPARE(started.editor()->toPlainText(), QString("NOP\n"));
}

void MainWindowTest::marks_are_kept_per_file() {
    const QString main_file = file("main.asm", "INCL 'inc.asm'\nNOP\n");
    const QString inc = file("inc.asm", "LD A,\nNOP\n");
    open(main_file);
    // Marks are set by file path, even for a file that is not open.
    window_->set_line_marks(main_file, {{1, MarkKind::Warning, "w"}});
    window_->set_line_marks(inc, {{0, MarkKind::Error, "Error 2"}});
    // While main.asm is open, only its one mark is shown.
    QCOMPARE(window_->editor()->marks().size(), size_t(1));
    // Opening inc.asm brings up the marks stored for it.
    window_->open_file(inc);
    QCOMPARE(window_->editor()->marks(), (std::vector<LineMark>{{0, MarkKind::Error, "Error 2"}}));
    window_->open_file(main_file);
    QCOMPARE(window_->editor()->marks(), (std::vector<LineMark>{{1, MarkKind::Warning, "w"}}));
    // Clearing removes the stored marks of every file, not only the open one, so inc.asm later
    // opens with none.
    window_->clear_line_marks();
    QVERIFY(window_->editor()->marks().empty());
    window_->open_file(inc);
    QVERIFY(window_->editor()->marks().empty());
}

void MainWindowTest::tab_dialog_refuses_bad_values() {
    int beeps = 0;
    // The dialog is built on its own, with a beep callback that counts calls.
    TabDialog dialog(TabSettings{8, {5, 12}, false, false}, [&] { ++beeps; });
    auto *list = dialog.findChild<QListWidget *>("id_105");
    auto *field = dialog.findChild<QLineEdit *>("id_103");
    // Variable stops at 5 and 12 fill the list with two items.
    QCOMPARE(list->count(), 2);
    // To fixed width and back: each stop once.
    dialog.findChild<QRadioButton *>("id_101")->click();
    QCOMPARE(list->count(), 0);
    QCOMPARE(field->text(), QString("8"));
    dialog.findChild<QRadioButton *>("id_102")->click();
    QCOMPARE(list->count(), 2);
    // Insert keeps the list ascending without duplicates, and takes 16 stops at most.
    for (int stop : {7, 5, 3}) {
        field->setText(QString::number(stop));
        dialog.insert_stop();
    }
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    QCOMPARE(items, (QStringList{"3", "5", "7", "12"}));
    // Stops from 20 upward fill the list to 16 entries, 12 more, without a beep.
    for (int stop = 20; list->count() < 16; ++stop) {
        field->setText(QString::number(stop));
        dialog.insert_stop();
    }
    QCOMPARE(beeps, 0);
    field->setText("99");
    // A 17th stop is refused with a beep, and the list stays at 16.
    dialog.insert_stop();
    QCOMPARE(list->count(), 16);
    QCOMPARE(beeps, 1);
    // A width of 0 is refused.
    dialog.findChild<QRadioButton *>("id_101")->click();
    field->setText("0");
    // accept_values refuses a width of 0 and beeps.
    QVERIFY(!dialog.accept_values());
    QCOMPARE(beeps, 2);
    field->setText("3");
    // With the width 3 and id_106 ticked, the values are accepted and give the asserted result.
    dialog.findChild<QCheckBox *>("id_106")->setChecked(true);
    QVERIFY(dialog.accept_values());
    QCOMPARE(dialog.result(), (TabSettings{3, {5, 12}, true, true}));
}

void MainWindowTest::large_file() {
    // 50 MB of source lines: opens, saves back unchanged.
    QByteArray line = "LABEL:  LD      A,(IX+12H)      ; \xe9 comment text to fill the line\r\n";
    QByteArray big;
    // Reserving one line more than 50 MiB covers the last append, which can pass the limit by up
    // to one line.
    big.reserve(50 * 1024 * 1024 + line.size());
    while (big.size() < 50 * 1024 * 1024) big += line;
    const QString path = file("big.asm", big);
    open(path);
    QVERIFY(script_.shown.empty());
    // A typed and then deleted character marks the document modified, so Save writes the file
    // again.
    QTest::keyClicks(window_->editor(), "X");
    QTest::keyClick(window_->editor(), Qt::Key_Backspace);
    QVERIFY(window_->save());
    QVERIFY(read_all(path) == big);
}

void MainWindowTest::help_about_and_the_open_dialog() {
    window_->action(IdHelp)->trigger();
    auto *help = window_->findChild<HelpWindow *>("help");
    // If the help window is missing, the last message text is given as the failure reason.
    QVERIFY2(help, qPrintable(script_.last_text()));
    QVERIFY(help->isVisible());
    QVERIFY(help->browser()->source().path().endsWith("/bittern/index.html"));
    QVERIFY(help->browser()->toPlainText().contains("Tab settings"));
    // A context number selects the page context_<n>.html, here context_800.html.
    window_->show_help_context(800);
    QVERIFY(help->browser()->source().path().endsWith("/bittern/context_800.html"));

    AboutDialog about;
    QCOMPARE(about.objectName(), QString("AboutDlg"));
    QStringList texts;
    QLabel *product = nullptr;
    // Gathers every label text and picks out the label reading Bittern so its font can be checked.
    for (QLabel *label : about.findChildren<QLabel *>()) {
        texts << label->text();
        if (label->text() == "Bittern") product = label;
    }
    QVERIFY(texts.contains("Integrated Development Environment"));
    QVERIFY(texts.contains("version 1.00"));
    QVERIFY(product && product->font().bold() && product->font().italic() && product->font().pixelSize() == 18);

    // The real Open dialog: its filters and the read-only box.
    const QString path = file("o.asm", "NOP\n");
    QStringList filters;
    // With no context object, this runs once the modal Open dialog's event loop turns; it records
    // the filters, ticks the read-only box, selects the file and accepts the dialog.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        filters = dialog->nameFilters();
        dialog->findChild<QCheckBox *>("read_only")->setChecked(true);
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // Prompts::interactive() shows the real file dialog instead of the scripted prompts the window
    // was given.
    const FileChoice choice = Prompts::interactive().file(window_.get(), {"Open file", dir_->path(), false});
    QCOMPARE(filters, (QStringList{"Assembly programs (*.asm)", "Listfiles (*.lst)", "All files (*.*)"}));
    QCOMPARE(choice.path, path);
    QVERIFY(choice.read_only);
}

// Opens the example program with one error mark and one warning mark, shows the window at a fixed
// size and saves a picture of it to a file; the only assertion is that highlighting is on.
void MainWindowTest::picture_of_the_window() {
    const QString example = QStringLiteral(EXAMPLES_DIR "/hello.asm");
    open(example);
    window_->set_line_marks(example, {{6, MarkKind::Error, "Error 1: example"}, {9, MarkKind::Warning, "w"}});
    window_->resize(900, 560);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->grab().save("/tmp/bittern_main.png");
    QVERIFY(window_->editor()->highlighting());
}
