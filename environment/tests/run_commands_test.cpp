// The Run commands in the main window: Assemble with its dialog and jumps, gutter marks,
// prepare-run, the Simulator with its terminal, and the Tallow simulator.
#include "actions.h"
#include "help_window.h"
#include "main_window.h"
#include "marlin_api.h"
#include "run_commands.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTextBrowser>


using namespace bittern;

namespace {

const QByteArray main_source =
    "        ORG 100H\n"
    "START:  LD A,B\n"
    "        FOO\n"              // 3: Opcode illegal.
    "        INCL 'inc.asm'\n"
    "        PUSH HL,DE\n"       // 5: Too many operands. (listing line 7)
    "        RET\n"
    "        END START\n";
// Its first line is valid, so the error falls on its second line, which is block 1 once the file
// is opened in the editor.
const QByteArray include_source =
    "        NOP\n"
    "        LD A,(\n";          // 2: an error in the include file

// Starts at 0100, which the simulator prints as the entry point. It sends each byte of the text to
// port 1 until the zero byte ends the loop. The tests look for "Hi there" on the terminal and a
// fresh prompt after it.
const QByteArray hello_source =
    "        ORG 100H\n"
    "START:  LD HL,TEXT\n"
    "NEXT:   LD A,(HL)\n"
    "        OR A\n"
    "        JR Z,DONE\n"
    "        OUT (1),A\n"
    "        INC HL\n"
    "        JR NEXT\n"
    "DONE:   RST 08H\n"
    "TEXT:   DEFM 'Hi there'\n"
    "        DEFB 13,10,0\n"
    "        END START\n";

// True only when the file opened and every byte was written. WriteOnly truncates a file that is
// already there, so a rewrite replaces the old text.
bool write_file(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Opens the file so its modification time can be set. Both results are ignored, so a failure shows
// only as a wrong age in a later check.
void set_mtime(const QString &path, const QDateTime &when) {
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

// Each test function gets fresh src and out folders from init and a window from open. cleanup ends
// any simulator run before the window goes. Message boxes and file dialogs are answered through
// the recorded prompts, so nothing waits for a user.
class RunCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // src_ and out_ sit inside tmp_, which lives as long as the test object. start_cwd_ is
    // restored in cleanup, since missingOutputDirectory changes the current directory.
    QString src_, out_, start_cwd_;
    std::unique_ptr<MainWindow> w_;
    // Holds the text of every message box the window shows, in order. Tests count these to see
    // which failures were reported.
    QStringList messages_;
    // Replies for file dialogs, used front first. With none left, the dialog gets a default
    // FileChoice, which untitledRuns treats as a cancelled Save.
    QList<FileChoice> save_answers_;

    QString srcFile(const QString &name) const { return src_ + QLatin1Char('/') + name; }
    QString outFile(const QString &name) const { return out_ + QLatin1Char('/') + name; }

    // A main window with the output directory `out` editing `file` (empty: untitled).
    MainWindow &open(const QString &file, const QString &output_directory = QString()) {
        Settings settings;
        // A null argument means the usual out_. Any other value, even a folder that does not
        // exist, is passed on as the setting.
        settings.output_directory = output_directory.isNull() ? out_ : output_directory;
        settings.current_file = file;
        Prompts prompts;
        // Message boxes never block: the text is kept and Ok is the answer.
        prompts.message = [this](QWidget *, QMessageBox::Icon, const QString &, const QString &text,
                                 QMessageBox::StandardButtons) {
            messages_ << text;
            return QMessageBox::Ok;
        };
        prompts.file = [this](QWidget *, const FileRequest &) {
            return save_answers_.isEmpty() ? FileChoice{} : save_answers_.takeFirst();
        };
        prompts.beep = [] {};
        // Assigning w_ destroys any window from an earlier open. tallowGetsTheListing relies on
        // this when it opens an untitled window after a titled one.
        w_ = std::make_unique<MainWindow>(settings, prompts);
        w_->start();
        w_->show();
        return *w_;
    }
    // Null when the run commands hold no dialog. Several tests check exactly that after a failure
    // or a clean hidden assembly.
    CompileDialog *dialog() { return w_->run_commands().dialog(); }
    QListWidget *list(int id) { return dialog()->list(id); }
    // Row texts of one dialog list, top to bottom.
    QStringList items(int id) {
        QStringList out;
        for (int i = 0; i < list(id)->count(); ++i)
            out << list(id)->item(i)->text();
        return out;
    }
    // Needs the dialog shown and the list visible, so callers bring a minimized dialog back with
    // showNormal first. A failed check records the failure and returns from this helper only.
    void doubleClick(int list_id, int row) {
        QListWidget *l = list(list_id);
        QVERIFY(QTest::qWaitForWindowExposed(dialog()));
        QVERIFY(l->isVisible());
        QCoreApplication::processEvents(); // the list's layout after it was shown
        QListWidgetItem *item = l->item(row);
        // Brings the row into view so its rectangle lies inside the viewport. manyErrors clicks
        // row 4999, far below the first screen.
        l->scrollToItem(item);
        // As a user does: the first click selects, the second one is the double click.
        const QPoint at = l->visualItemRect(item).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mousePress(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    // Null when no simulator window is open.
    TerminalWindow *terminal() { return w_->run_commands().simulator().window(); }
    // Counts prompts on the screen. Each "$ " counts, plus one when the text ends in "$", so a
    // prompt at the very end counts without its trailing blank. After start one prompt is there;
    // after G and the program's output there are two. Polls for up to ten seconds.
    void waitForPrompt(int count = 1) {
        QTRY_VERIFY_WITH_TIMEOUT(terminal() && terminal()->screenText().count(QStringLiteral("$ ")) +
                                               (terminal()->screenText().endsWith(QLatin1Char('$')) ? 1 : 0) >= count,
                                 10000);
    }
    // Types a command and presses Return; the tests send G and Q.
    void type(const QString &line) {
        QTest::keyClicks(terminal(), line);
        QTest::keyClick(terminal(), Qt::Key_Return);
    }
    void quitSimulator() {
        // A QPointer, since closing the terminal may delete it. Waiting for running() to turn
        // false keeps the next run, or the window's destruction, from meeting a live simulator.
        QPointer<TerminalWindow> t = terminal();
        if (!t)
            return;
        t->close();
        QTRY_VERIFY_WITH_TIMEOUT(!w_->run_commands().simulator().running(), 10000);
    }

private slots:
    // Runs before each test function. Since tmp_ is shared by all of them, the old src and out are
    // removed and made empty again, and the recorded messages and queued replies are cleared.
    void init() {
        QVERIFY(tmp_.isValid());
        start_cwd_ = QDir::currentPath();
        src_ = tmp_.filePath(QStringLiteral("src"));
        out_ = tmp_.filePath(QStringLiteral("out"));
        QDir(src_).removeRecursively();
        QDir(out_).removeRecursively();
        QDir().mkpath(src_);
        QDir().mkpath(out_);
        messages_.clear();
        save_answers_.clear();
    }
    void cleanup() {
        // The simulator is stopped before the window is destroyed. Write permission on src_ is
        // given back because sourceInAReadOnlyDirectory takes it away, and the next init must
        // remove the folder.
        if (w_)
            quitSimulator();
        w_.reset();
        QFile::setPermissions(src_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir::setCurrent(start_cwd_);
    }

    // Each _data function supplies the rows that the test of the same name runs once per row.
    void assembleFillsTheDialog();
    void summaries_data();
    void summaries();
    void listsToggle();
    void doubleClickGoesToTheTruePlace();
    void gutterMarksFollowTheAssembly();
    void assembleNeedsAFileAndAModule_data();
    void assembleNeedsAFileAndAModule();
    void runStopsOnErrors();
    void hexAgeDecidesTheHiddenAssembly();
    void simulatorRunsTheProgram();
    void simulatorWithoutAssemblerUsesTheExistingHex();
    void simulatorModuleMissing();
    void untitledRuns();
    void tallowGetsTheListing();
    void sourceInAReadOnlyDirectory();
    void missingOutputDirectory();
    void listingCannotBeWritten();
    void closingTheMainWindowEndsTheRun();
    void manyErrors();
};

// The Assemble action opens a dialog that is neither modal nor hidden, and the window holds it as
// its modeless dialog. The title uses the lower-case name although the file is Main.asm. An error
// row is the file name padded with blanks, a tab, the line, and a tab before the message. With
// errors and a warning, 102 is enabled and 103 shown, while 999 stays hidden.
void RunCommandsTest::assembleFillsTheDialog() {
    QVERIFY(write_file(srcFile("Main.asm"), main_source));
    QVERIFY(write_file(srcFile("inc.asm"), include_source));
    MainWindow &w = open(srcFile("Main.asm"));
    w.action(IdAssemble)->trigger();
    CompileDialog *d = dialog();
    QVERIFY(d);
    QCOMPARE(d->objectName(), QStringLiteral("CompileDlg"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Assemble main.asm"));
    QVERIFY(d->isVisible() && !d->isModal());
    QCOMPARE(w.modeless_dialog(), d);
    QCOMPARE(items(MARLIN_LIST_PROGRESS).last(), QStringLiteral("2 errors, 1 warning"));
    QCOMPARE(items(MARLIN_LIST_ERRORS).size(), 2);
    QCOMPARE(items(MARLIN_LIST_ERRORS).first(), QStringLiteral("main.asm            \t3\tOpcode illegal."));
    QCOMPARE(items(MARLIN_LIST_WARNINGS).size(), 1);
    QCOMPARE(items(MARLIN_LIST_ERROR_FILES), (QStringList{"main.asm", "main.asm"}));
    QCOMPARE(d->button(101)->text(), QStringLiteral("OK"));
    QVERIFY(d->button(102)->isEnabled());
    QVERIFY(d->button(103)->isVisible() && d->button(103)->isEnabled());
    QVERIFY(!d->button(999)->isVisible());
    QCOMPARE(w.status_text(0), srcFile("Main.asm"));
    QVERIFY(w.action(IdAssemble)->isEnabled());
    // Enter closes the dialog once the assembly is done.
    QPointer<CompileDialog> guard(d);
    QTest::keyClick(d, Qt::Key_Return);
    // QTRY_VERIFY keeps the event loop running until the dialog, watched through the QPointer, has
    // been deleted after Enter.
    QTRY_VERIFY(!guard);
}

// Each row gives a one-line or two-line source, the summary line, whether button 102 is enabled
// and whether 103 is visible.
void RunCommandsTest::summaries_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("errors_button");
    QTest::addColumn<bool>("warnings_button");
    QTest::newRow("clean") << QByteArray("        NOP\n") << "No errors" << false << false;
    QTest::newRow("one error") << QByteArray("        FOO\n") << "1 error" << true << false;
    QTest::newRow("warnings only") << QByteArray("        PUSH HL,DE\n        PUSH BC,DE\n")
                                   << "No errors, 2 warnings" << false << true;
}

void RunCommandsTest::summaries() {
    QFETCH(QByteArray, source);
    QFETCH(QString, summary);
    QFETCH(bool, errors_button);
    QFETCH(bool, warnings_button);
    QVERIFY(write_file(srcFile("s.asm"), source));
    MainWindow &w = open(srcFile("s.asm"));
    w.assemble();
    QCOMPARE(items(MARLIN_LIST_PROGRESS).size(), 2); // the progress line and the summary
    QCOMPARE(items(MARLIN_LIST_PROGRESS).last(), summary);
    QCOMPARE(dialog()->button(102)->isEnabled(), errors_button);
    QCOMPARE(dialog()->button(103)->isVisible(), warnings_button);
    // A HEX file is written exactly when there is no error; warnings alone still produce one.
    QCOMPARE(QFile::exists(outFile("s.hex")), !errors_button);
}

// Only one of the lists 107 to 111 is visible at a time, and the three headings change with it.
// 102 and 103 switch to the errors and warnings lists and take the label &Messages while their
// list is shown. Pressing 103 again goes back to list 107, whose heading now reads "Message"
// rather than the first "Messages". The grabbed images are only saved, never compared.
void RunCommandsTest::listsToggle() {
    QVERIFY(write_file(srcFile("main.asm"), main_source));
    QVERIFY(write_file(srcFile("inc.asm"), include_source));
    open(srcFile("main.asm"));
    w_->assemble();
    CompileDialog *d = dialog();
    auto shown = [&] {
        QList<int> ids;
        for (int id = 107; id <= 111; ++id)
            if (list(id)->isVisible()) ids << id;
        return ids;
    };
    auto headings = [&] {
        return QStringList{d->heading(104)->text(), d->heading(105)->text(), d->heading(106)->text()};
    };
    QCOMPARE(shown(), QList<int>{107});
    QCOMPARE(headings(), (QStringList{"Messages", "", ""}));
    d->grab().save(QStringLiteral("/tmp/bittern-compile-messages.png"));
    QTest::mouseClick(d->button(102), Qt::LeftButton);
    QCOMPARE(shown(), QList<int>{108});
    QCOMPARE(headings(), (QStringList{"File", "Line", "Error"}));
    QCOMPARE(d->button(102)->text(), QStringLiteral("&Messages"));
    d->grab().save(QStringLiteral("/tmp/bittern-compile-errors.png"));
    QTest::mouseClick(d->button(103), Qt::LeftButton);
    QCOMPARE(shown(), QList<int>{109});
    QCOMPARE(headings(), (QStringList{"File", "Line", "Warning"}));
    QCOMPARE(d->button(103)->text(), QStringLiteral("&Messages"));
    QCOMPARE(d->button(102)->text(), QStringLiteral("&Errors"));
    QTest::mouseClick(d->button(103), Qt::LeftButton);
    QCOMPARE(shown(), QList<int>{107});
    QCOMPARE(headings(), (QStringList{"Message", "", ""}));
    QCOMPARE(d->button(103)->text(), QStringLiteral("&Warnings"));
    d->button(999)->click();
    QCOMPARE(shown(), QList<int>{110});
    QCOMPARE(headings(), (QStringList{"", "", ""}));
}

void RunCommandsTest::doubleClickGoesToTheTruePlace() {
    QVERIFY(write_file(srcFile("main.asm"), main_source));
    QVERIFY(write_file(srcFile("inc.asm"), include_source));
    MainWindow &w = open(srcFile("main.asm"));
    w.assemble();
    CompileDialog *d = dialog();
    d->button(102)->click();

    // An error in the edited file: the caret moves, nothing is reloaded.
    w.editor()->document()->setModified(true); // a reload would ask to save first
    doubleClick(MARLIN_LIST_ERRORS, 0);
    QCOMPARE(w.editor()->textCursor().blockNumber(), 2);
    QVERIFY(!w.editor()->textCursor().hasSelection());
    QCOMPARE(w.status_text(0), QStringLiteral("Error: Opcode illegal."));
    QVERIFY(d->isMinimized());
    QVERIFY(messages_.isEmpty());
    w.editor()->document()->setModified(false);

    // An error in the include file: that file is opened at its own line.
    d->showNormal();
    doubleClick(MARLIN_LIST_ERRORS, 1);
    QCOMPARE(w.document_path(), srcFile("inc.asm"));
    QCOMPARE(w.editor()->textCursor().blockNumber(), 1);
    QVERIFY(w.status_text(0).startsWith(QStringLiteral("Error: ")));

    // The warning after the include: back in the main file at line 5, not the listing's 7.
    d->showNormal();
    d->button(103)->click();
    QVERIFY(items(MARLIN_LIST_WARNINGS).first().contains(QStringLiteral("\t7\t")));
    doubleClick(MARLIN_LIST_WARNINGS, 0);
    QCOMPARE(w.document_path(), srcFile("main.asm"));
    QCOMPARE(w.editor()->textCursor().blockNumber(), 4);
    QCOMPARE(w.status_text(0), QStringLiteral("Warning: Too many operands."));
}

void RunCommandsTest::gutterMarksFollowTheAssembly() {
    QVERIFY(write_file(srcFile("main.asm"), main_source));
    QVERIFY(write_file(srcFile("inc.asm"), include_source));
    MainWindow &w = open(srcFile("main.asm"));
    w.assemble();
    std::vector<LineMark> marks = w.editor()->marks();
    QCOMPARE(marks.size(), std::size_t(2));
    QCOMPARE(marks[0].line, 2);
    QCOMPARE(marks[0].kind, MarkKind::Error);
    QCOMPARE(marks[0].text, QStringLiteral("Error: Opcode illegal."));
    QCOMPARE(marks[1].line, 4);
    QCOMPARE(marks[1].kind, MarkKind::Warning);
    // The include file's mark appears when it is opened.
    QVERIFY(w.open_file(srcFile("inc.asm")));
    marks = w.editor()->marks();
    QCOMPARE(marks.size(), std::size_t(1));
    QCOMPARE(marks[0].line, 1);
    // Fixed and assembled again: the marks go.
    QVERIFY(write_file(srcFile("inc.asm"), "        NOP\n        LD A,B\n"));
    QVERIFY(w.open_file(srcFile("main.asm")));
    QTextCursor c(w.editor()->document()->findBlockByNumber(2));
    c.select(QTextCursor::LineUnderCursor);
    c.insertText(QStringLiteral("        NOP"));
    QCOMPARE(w.editor()->marks().size(), std::size_t(1)); // the changed line lost its mark
    w.assemble(); // saves first
    QCOMPARE(items(MARLIN_LIST_PROGRESS).last(), QStringLiteral("No errors, 1 warning"));
    marks = w.editor()->marks();
    QCOMPARE(marks.size(), std::size_t(1));
    QCOMPARE(marks[0].line, 4);
    QVERIFY(w.open_file(srcFile("inc.asm")));
    QVERIFY(w.editor()->marks().empty());
}

// An empty document opens an untitled window, and an empty module leaves the module setting as it
// was. Module paths lie under tmp_: "none" does not exist, "text" holds a text file under the
// module's name, and "wrong" holds a copy of libkestrel.so, which gives its own message.
void RunCommandsTest::assembleNeedsAFileAndAModule_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("message");
    QTest::newRow("untitled") << "" << "" << "No file specified";
    QTest::newRow("module missing") << "p.asm" << "none/libmarlin.so" << "Cannot load libmarlin.so";
    QTest::newRow("not a module") << "p.asm" << "text/libmarlin.so" << "Cannot load libmarlin.so";
    QTest::newRow("the simulator in its place") << "p.asm" << "wrong/libmarlin.so" << "Cannot run MARLIN";
}

void RunCommandsTest::assembleNeedsAFileAndAModule() {
    QFETCH(QString, document);
    QFETCH(QString, module);
    QFETCH(QString, message);
    QDir().mkpath(tmp_.filePath("text"));
    write_file(tmp_.filePath("text/libmarlin.so"), "text");
    QDir().mkpath(tmp_.filePath("wrong"));
    // QFile::copy does not overwrite, so a copy left by an earlier row is removed first.
    QFile::remove(tmp_.filePath("wrong/libmarlin.so"));
    QFile::copy(QCoreApplication::applicationDirPath() + "/libkestrel.so", tmp_.filePath("wrong/libmarlin.so"));
    QVERIFY(write_file(srcFile("p.asm"), "        NOP\n"));
    MainWindow &w = open(document.isEmpty() ? QString() : srcFile(document));
    if (!module.isEmpty())
        w.run_commands().setAssemblerModule(tmp_.filePath(module));
    w.assemble();
    QCOMPARE(messages_.size(), 1);
    // Only the message's first line is compared.
    QCOMPARE(messages_.first().section('\n', 0, 0), message);
    QTRY_VERIFY(!dialog()); // destroyed
    // No HEX file is left behind in any of these rows.
    QVERIFY(!QFile::exists(outFile("p.hex")));
}

// Both Simulator and Tallow assemble first and stop on the errors. Tallow is pointed at a program
// that does not exist, so had it been started, a message would have been recorded; the empty
// message list shows it was not.
void RunCommandsTest::runStopsOnErrors() {
    QVERIFY(write_file(srcFile("main.asm"), main_source));
    QVERIFY(write_file(srcFile("inc.asm"), include_source));
    MainWindow &w = open(srcFile("main.asm"));
    for (int id : {IdSimulator, IdTallow}) {
        w.run_commands().tallow().setProgram(tmp_.filePath("no-such-tallow"));
        w.action(id)->trigger();
        QVERIFY(!w.run_commands().simulator().running());
        QVERIFY(dialog() && dialog()->isVisible());
        QCOMPARE(items(MARLIN_LIST_PROGRESS).last(), QStringLiteral("2 errors, 1 warning"));
        QVERIFY(messages_.isEmpty()); // tallow was not started either
    }
}

// The HEX name is lower case although the source is Hello.asm. When the HEX file is newer than the
// source, the run starts without assembling and the file's time is unchanged. When it is older, it
// is rebuilt, and a clean hidden assembly opens no dialog. An edit is saved before the age check,
// which makes the source the newer file.
void RunCommandsTest::hexAgeDecidesTheHiddenAssembly() {
    QVERIFY(write_file(srcFile("Hello.asm"), hello_source));
    MainWindow &w = open(srcFile("Hello.asm"));
    w.assemble();
    QVERIFY(QFile::exists(outFile("hello.hex"))); // named as the assembler names it
    const QDateTime now = QDateTime::currentDateTime();
    set_mtime(srcFile("Hello.asm"), now.addSecs(-100));
    set_mtime(outFile("hello.hex"), now.addSecs(-50)); // newer than the source
    // Clears the dialog left by assemble, so the dialog checks below see only what the run itself
    // opens.
    w.set_modeless_dialog(nullptr);
    w.run_simulator();
    QVERIFY(w.run_commands().simulator().running());
    QVERIFY(!dialog()); // not assembled
    // Compared in whole seconds, so the file system's precision for file times does not matter.
    QCOMPARE(QFileInfo(outFile("hello.hex")).lastModified().toSecsSinceEpoch(), now.addSecs(-50).toSecsSinceEpoch());
    quitSimulator();

    set_mtime(outFile("hello.hex"), now.addSecs(-200)); // older than the source
    w.run_simulator();
    QVERIFY(w.run_commands().simulator().running());
    // A time within the last ten seconds means the file was written during this run.
    QVERIFY(QFileInfo(outFile("hello.hex")).lastModified() > now.addSecs(-10)); // rebuilt
    QVERIFY(!dialog()); // a clean hidden assembly leaves no dialog
    quitSimulator();

    // An edit is saved first; the source is then newer and is assembled.
    set_mtime(outFile("hello.hex"), now.addSecs(-50));
    w.editor()->appendPlainText(QStringLiteral("; more"));
    w.run_simulator();
    QVERIFY(!w.is_modified());
    QVERIFY(QFileInfo(outFile("hello.hex")).lastModified() > now.addSecs(-10));
    quitSimulator();
}

// The Simulator action opens the terminal window. While it runs, Simulator and External are
// disabled, and a second trigger keeps the same terminal. The test runs the program with G, checks
// its output and the help page opened by F1, then ends it with Q, which closes the window and
// enables both actions again.
void RunCommandsTest::simulatorRunsTheProgram() {
    QVERIFY(write_file(srcFile("h.asm"), hello_source));
    MainWindow &w = open(srcFile("h.asm"));
    w.action(IdSimulator)->trigger();
    QPointer<TerminalWindow> t = terminal();
    QVERIFY(t);
    QCOMPARE(t->objectName(), QStringLiteral("BITTERN_TERMINAL"));
    QCOMPARE(t->windowTitle(), QStringLiteral("Z80 Simulator"));
    // While it runs: F9 and Alt+F9 are off, Assemble and Ctrl+F9 stay on.
    QVERIFY(!w.action(IdSimulator)->isEnabled());
    QVERIFY(!w.action(IdExternal)->isEnabled());
    QVERIFY(w.action(IdAssemble)->isEnabled());
    QVERIFY(w.action(IdTallow)->isEnabled());
    w.action(IdSimulator)->trigger();
    QCOMPARE(terminal(), t.data()); // still the one run

    waitForPrompt();
    QVERIFY(t->screenText().startsWith(QStringLiteral("Z80 SIMULATOR")));
    QVERIFY(t->screenText().contains(QStringLiteral("Entry point  : 0100")));
    type(QStringLiteral("G"));
    QTRY_VERIFY_WITH_TIMEOUT(t->screenText().contains(QStringLiteral("Hi there")), 10000);
    waitForPrompt(2);
    // F1 in the terminal: the simulator's help page.
    QTest::keyClick(t, Qt::Key_F1);
    auto *help = w.findChild<HelpWindow *>();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->browser()->source().fileName(), QStringLiteral("context_800.html"));
    // The character set follows the setting while the window is open.
    w.set_character_set(1);
    // Character set 1 reaches the open terminal as ms_dos.
    QCOMPARE(t->charset(), TerminalCharset::ms_dos);
    t->grab().save(QStringLiteral("/tmp/bittern-simulator.png"));
    type(QStringLiteral("Q"));
    // QTRY, since the window goes away only after the simulator has handled Q.
    QTRY_VERIFY_WITH_TIMEOUT(!t, 10000);
    QVERIFY(w.action(IdSimulator)->isEnabled());
    QVERIFY(w.action(IdExternal)->isEnabled());
    QVERIFY(messages_.isEmpty());
}

// With the assembler module missing, the out-of-date HEX file cannot be rebuilt. One Cannot load
// message is shown, and the run goes on with the old file, whose begin address the simulator
// prints. cleanup ends this run.
void RunCommandsTest::simulatorWithoutAssemblerUsesTheExistingHex() {
    QVERIFY(write_file(srcFile("h.asm"), hello_source));
    MainWindow &w = open(srcFile("h.asm"));
    w.assemble();
    set_mtime(outFile("h.hex"), QDateTime::currentDateTime().addSecs(-500)); // out of date
    w.run_commands().setAssemblerModule(tmp_.filePath("none/libmarlin.so"));
    w.run_simulator();
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_.first().startsWith(QStringLiteral("Cannot load libmarlin.so")));
    QVERIFY(w.run_commands().simulator().running());
    waitForPrompt();
    QVERIFY(terminal()->screenText().contains(QStringLiteral("Begin address: 0100")));
}

// The run ends by itself when the simulator module cannot be loaded. The one message names the
// module, and the Simulator action is enabled again.
void RunCommandsTest::simulatorModuleMissing() {
    MainWindow &w = open(QString());
    w.run_commands().simulator().setModule(tmp_.filePath("none/libkestrel.so"));
    w.run_simulator();
    QTRY_VERIFY_WITH_TIMEOUT(!w.run_commands().simulator().running(), 10000);
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_.first().startsWith(QStringLiteral("Cannot load libkestrel.so")));
    QVERIFY(w.action(IdSimulator)->isEnabled());
}

// Two untitled runs. Unmodified, the monitor starts without loading anything. Modified, a Save
// dialog comes; with save_answers_ empty it gets a default choice, and the run still goes on with
// no message.
void RunCommandsTest::untitledRuns() {
    MainWindow &w = open(QString());
    w.run_simulator(); // no file: the monitor prompt and nothing loaded
    waitForPrompt();
    QVERIFY(!terminal()->screenText().contains(QStringLiteral("Loading")));
    quitSimulator();
    // Modified and untitled: the Save dialog comes; cancelled, the run goes on untitled.
    w.editor()->setPlainText(QStringLiteral("        NOP\n"));
    w.run_simulator();
    QVERIFY(w.run_commands().simulator().running());
    quitSimulator();
    QVERIFY(messages_.isEmpty());
}

void RunCommandsTest::tallowGetsTheListing() {
    QVERIFY(write_file(srcFile("My Prog.asm"), "        NOP\n"));
    const QString record = tmp_.filePath("args.txt");
    const QString stand_in = tmp_.filePath("bin/tallow-stand-in");
    QDir().mkpath(tmp_.filePath("bin"));
    // The script writes its argument count and each argument, every one followed by '|', to a
    // .part file and then renames it. The record therefore appears only when complete, and the
    // polling below never reads half of it.
    QVERIFY(write_file(stand_in, QStringLiteral("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '%1.part'\nmv '%1.part' '%1'\n")
                                     .arg(record).toUtf8()));
    QFile::setPermissions(stand_in, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    MainWindow &w = open(srcFile("My Prog.asm"));
    // Looked for along PATH when named without a directory.
    const QByteArray old_path = qgetenv("PATH");
    // PATH is extended only around the trigger, since the program is looked up when it starts.
    qputenv("PATH", tmp_.filePath("bin").toUtf8() + ":" + old_path);
    w.run_commands().tallow().setProgram(QStringLiteral("tallow-stand-in"));
    w.action(IdTallow)->trigger();
    qputenv("PATH", old_path);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // One argument: the listing's path in the output directory, in lower case, with the blank kept
    // inside the single argument.
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("1|%1|").arg(outFile("my prog.lst")));
    QVERIFY(QFile::exists(outFile("my prog.lst"))); // assembled first, the HEX being missing
    f.close();
    QFile::remove(record);

    // Untitled: no argument.
    open(QString());
    // The untitled window from open has replaced the first one, and the program is now given by
    // its full path.
    w_->run_commands().tallow().setProgram(stand_in);
    w_->run_tallow();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("0|"));

    // A program that cannot start.
    w_->run_commands().tallow().setProgram(tmp_.filePath("bin/none"));
    w_->run_tallow();
    // Exactly one message, and nothing else was reported.
    QCOMPARE(messages_, QStringList{QStringLiteral("Cannot run Tallow Simulator")});
}

// With src_ read-only, the hidden assembly writes only into out_, and afterwards src_ holds just
// the source.
void RunCommandsTest::sourceInAReadOnlyDirectory() {
    QVERIFY(write_file(srcFile("h.asm"), hello_source));
    QVERIFY(QFile::setPermissions(src_, QFile::ReadOwner | QFile::ExeOwner));
    MainWindow &w = open(srcFile("h.asm"));
    w.run_simulator(); // assembled into the output directory; nothing written beside the source
    waitForPrompt();
    QVERIFY(terminal()->screenText().contains(QStringLiteral("Entry point  : 0100")));
    QCOMPARE(QDir(src_).entryList(QDir::Files), QStringList{"h.asm"});
    quitSimulator();
    // A text that cannot be saved is not run in its stale form. (The folder is replaced by a
    // plain file, so that the save fails even for root, who writes into read-only folders.)
    w.editor()->appendPlainText(QStringLiteral("; edit"));
    // Write permission comes back first, since removing the folder needs it.
    QVERIFY(QFile::setPermissions(src_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir(src_).removeRecursively());
    QVERIFY(write_file(src_, "a file where the folder was"));
    w.run_simulator();
    QVERIFY(!messages_.isEmpty()); // the save failure, reported by the save itself
    QVERIFY(!w.run_commands().simulator().running());
    QVERIFY(!dialog());
    // init makes src_ a folder again for the next test.
    QFile::remove(src_);
}

// The output directory given does not exist. The window reports that once when it starts, and the
// run still goes ahead.
void RunCommandsTest::missingOutputDirectory() {
    QVERIFY(write_file(srcFile("h.asm"), hello_source));
    QDir::setCurrent(out_); // where the assembler writes when the directory cannot be made current
    MainWindow &w = open(srcFile("h.asm"), tmp_.filePath("missing"));
    QCOMPARE(messages_, QStringList{QStringLiteral("Cannot set output directory")});
    w.run_simulator();
    waitForPrompt();
    // The simulator reports the HEX file it cannot find; nothing hangs.
    QVERIFY(terminal()->screenText().contains(QStringLiteral("MISSING/H.HEX")));
    quitSimulator();
}

// A folder named h.lst stands where the listing would be written, so the assembler cannot open it.
// The result is one Cannot open message, no run, and a dialog that stays visible.
void RunCommandsTest::listingCannotBeWritten() {
    QVERIFY(write_file(srcFile("h.asm"), hello_source));
    QVERIFY(QDir().mkpath(outFile("h.lst"))); // a folder where the listing goes, even root cannot write it
    MainWindow &w = open(srcFile("h.asm"));
    w.run_simulator();
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_.first().startsWith(QStringLiteral("Cannot open ")));
    QVERIFY(!w.run_commands().simulator().running()); // nothing stale is run
    QVERIFY(dialog() && dialog()->isVisible());
}

void RunCommandsTest::closingTheMainWindowEndsTheRun() {
    MainWindow &w = open(QString());
    w.run_simulator();
    waitForPrompt();
    QPointer<TerminalWindow> t = terminal();
    // An open terminal does not keep the program alive: closing the main window is the
    // last window closed, on which the program's event loop ends (a guard ends the loop
    // after a while and fails the test) ...
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    auto quit = connect(qApp, &QGuiApplication::lastWindowClosed, [] { QCoreApplication::exit(0); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    // exec returns the code passed to exit: 0 when the queued close makes the last window go, 1
    // from the guard.
    const int code = QCoreApplication::exec();
    // Disconnected so that a later last-window-closed signal does not end some other event loop.
    disconnect(quit);
    QCOMPARE(code, 0);
    // ... and the main window going away ends the thread and takes the terminal with it.
    w_.reset();
    // The QPointer is null once the terminal has been deleted.
    QVERIFY(!t);
}

// Each of the 5000 lines is one illegal opcode, so the summary is "5000 errors", and the error
// files list and the marks hold 5000 entries each. The last row's double click must scroll down to
// row 4999 and land on block 4999, the source's last line.
void RunCommandsTest::manyErrors() {
    // Thousands of entries fill the lists and the marks (and the dialog keeps up).
    QByteArray source;
    for (int i = 0; i < 5000; ++i)
        source += "        FOO\n";
    QVERIFY(write_file(srcFile("many.asm"), source));
    MainWindow &w = open(srcFile("many.asm"));
    w.assemble();
    QCOMPARE(items(MARLIN_LIST_PROGRESS).last(), QStringLiteral("5000 errors"));
    QCOMPARE(list(MARLIN_LIST_ERROR_FILES)->count(), 5000);
    QCOMPARE(w.editor()->marks().size(), std::size_t(5000));
    dialog()->button(102)->click();
    doubleClick(MARLIN_LIST_ERRORS, 4999);
    QCOMPARE(w.editor()->textCursor().blockNumber(), 4999);
}

QTEST_MAIN(RunCommandsTest)
#include "run_commands_test.moc"
