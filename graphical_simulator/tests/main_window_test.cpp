// The main window as a user meets it: menus, toolbar, status bar, loading, running, the
// I/O window, the program view's colours, accelerators and settings. Runs offscreen.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "actions.h"
#include "assembled_listing.h"
#include "io_window.h"
#include "main_window.h"
#include "program_view.h"
#include "settings_store.h"

using namespace tallow;

namespace {

// One message-box request the window made: the icon, title and text, recorded by the hook
// installed in init instead of opening a real dialog.
struct Shown {
    QMessageBox::Icon icon;
    QString title, text;
};

} // namespace

// Qt Test fixture: init builds a fresh window before each test function and cleanup destroys it,
// so window state never carries from one test to the next. The fixture object itself lives for the
// whole run, so dir and the files written into it are shared by all tests.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // Every message the window raised during the current test, in order; init clears it, so each
    // size check counts only that test's messages.
    QList<Shown> messages;
    // The button the message hook hands back to the window; init resets it to Yes, and tests that
    // need the decline branch of a question set it to No before the key that asks.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // The directory passed to tallow_test::assemble and dir.write, holding the listings and raw
    // files that the tests load.
    tallow_test::TempDir dir;

    // Turns source text into a listing with tallow_test::assemble and returns its path. An empty
    // path aborts the whole run with qFatal, because every check after it depends on that listing.
    QString assemble(const char *name, const std::string &source) {
        const std::string path = tallow_test::assemble(dir, name, source);
        if (path.empty()) qFatal("marlin failed on %s", name);
        return QString::fromStdString(path);
    }
    // Sends one key click to the given widget, so shortcuts go through the real event path from
    // that widget rather than through direct slot calls.
    void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(target, key, mods);
    }

private slots:
    // Runs before each test. The hook stands in for modal message boxes, so no test blocks on a
    // dialog and each can inspect exactly what would have been shown. The window is shown and
    // exposed before returning because focus, geometry and grabbed pixels are checked later.
    void init() {
        messages.clear();
        answer = QMessageBox::Yes;
        window = std::make_unique<MainWindow>();
        // The hook reads answer when it is called, not when it is installed, so a test may change
        // answer at any point after init.
        window->set_message_hook([this](QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons) {
            messages.append({icon, title, text});
            return answer;
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Destroys the window after each test so that the next init starts from a newly built one.
    void cleanup() { window.reset(); }

    // Each row names a top-level menu by its exact text, & mnemonic included, and lists its items
    // in order with the tab-separated shortcut text.
    void menusMatchTheCommandTable_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        // "-" stands for a separator; "!" before an item for "initially disabled".
        QTest::newRow("File") << "&File" << QStringList{"&Open ...\tCtrl + O", "-", "E&xit\tAlt + F4"};
        QTest::newRow("Execute") << "E&xecute"
                                 << QStringList{"!&Single-step\tF5", "!&Auto-step\tShift + F5",
                                                "!&Run\tCtrl + F5", "-", "!Rese&t\tCtrl + Break"};
        QTest::newRow("Peripherals")
            << "&Peripherals"
            << QStringList{"&Switches", "&LED's", "Sl&ider", "&Bar display", "&7 segment display",
                           "&Draw pad", "&Interrupt timer", "-", "!&Custom device", "-",
                           "&Configure peripherals ..."};
        QTest::newRow("View") << "&View"
                              << QStringList{"&I/O window\tF4", "!&Stack\tF7", "-", "!&List file", "-",
                                             "!&Properties ..."};
        QTest::newRow("Help") << "&Help" << QStringList{"&Help\tF1", "-", "&About"};
    }
    // Finds the menu bar by object name, then the menu whose action text matches exactly; if two
    // matched, the last one would win. Items are encoded as in the data rows, so one comparison
    // covers order, separators, labels, shortcuts and enabled state.
    void menusMatchTheCommandTable() {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QMenuBar *bar = window->findChild<QMenuBar *>("MAINMENU");
        QVERIFY(bar);
        QMenu *found = nullptr;
        for (QAction *a : bar->actions())
            if (a->text() == menu) found = a->menu();
        QVERIFY2(found, qPrintable(menu));
        QStringList seen;
        for (QAction *a : found->actions())
            seen << (a->isSeparator() ? QString("-") : (a->isEnabled() ? "" : "!") + a->text());
        QCOMPARE(seen, items);
    }

    // State before any listing is loaded: toolbar layout, commands off, the four status parts,
    // title, size, the default Open directory, the status-part edges and the four named panels.
    void toolbarAndStatusBarAtStart() {
        QToolBar *bar = window->findChild<QToolBar *>("toolbar");
        QVERIFY(bar);
        QStringList layout;
        // Separators appear as "-" and every other action by its tool tip, so the expected list
        // fixes both order and spacing.
        for (QAction *a : bar->actions()) layout << (a->isSeparator() ? "-" : a->toolTip());
        QCOMPARE(layout, (QStringList{"-", "Open file", "-", "-", "-", "Single-step", "-", "Auto-step",
                                      "-", "Run", "-", "Reset", "-", "-", "Level 1 interrupt", "-",
                                      "Level 2 interrupt", "-"}));
        // These are the same ids that loadEnablesCommandsAndTitles expects to be enabled once a
        // listing loads.
        for (int id : {301, 302, 303, 304}) QVERIFY(!window->action(id)->isEnabled());
        QCOMPARE(window->status_text(0), " CPU status: Reset");
        QCOMPARE(window->status_text(1), " Interrupt: Disabled");
        QCOMPARE(window->status_text(2), " Cycles: 0");
        QCOMPARE(window->status_text(3), "");
        QCOMPARE(window->windowTitle(), "Tallow Simulator - [untitled]");
        QCOMPARE(window->size(), QSize(770, 550));
        // Without a listing the Open dialog starts among the examples beside the program.
        QCOMPARE(QString::fromStdString(window->run_control().last_directory()),
                 QCoreApplication::applicationDirPath() + "/Examples");
        // Part edges at 12/20, 15/20 and 19/20 of the width.
        QLabel *part1 = window->findChild<QLabel *>("status_1");
        QLabel *part0 = window->findChild<QLabel *>("status_0");
        // The edges use integer division like the expected values: for a parent 770 pixels wide
        // they fall at 770*12/20 = 462 and 770*15/20 = 577, the .5 truncated.
        const int width = part0->parentWidget()->width();
        QCOMPARE(part0->geometry().right() + 1, width * 12 / 20);
        QCOMPARE(part1->geometry().right() + 1, width * 15 / 20);
        // Each named panel must exist; QVERIFY2 prints the name that is missing.
        for (const char *name : {"PLOVER_CPU", "PLOVER_MEM", "PLOVER_PROG", "PLOVER_IO"})
            QVERIFY2(window->findChild<QWidget *>(name), name);
        QCOMPARE(window->findChild<QWidget *>("PLOVER_CPU")->width(), 255);
    }

    // The program starts at 100H with NOP, LD, PUSH, POP and JP 0. The END operand supplies the
    // entry point, so loading raises no message.
    void loadEnablesCommandsAndTitles() {
        const QString path = assemble("demo", "\tORG 100H\n\tNOP\n\tLD BC,1234H\n\tPUSH BC\n"
                                              "\tPOP BC\n\tJP 0\n\tEND 100H\n");
        QVERIFY(window->load_listing(path));
        QVERIFY(messages.isEmpty());
        QCOMPARE(window->windowTitle(), "Tallow Simulator - demo.lst");
        for (int id : {301, 302, 303, 304, 502, 504, 505}) QVERIFY(window->action(id)->isEnabled());
        QCOMPARE(window->status_text(0), " CPU status: Ready");
        for (int i = 0; i < 4; ++i) press(window->program_view(), Qt::Key_F5);
        QCOMPARE(window->status_text(0), " CPU status: Single-stepping");
        QCOMPARE(window->status_text(2), " Cycles: 9");
        QCOMPARE(window->program_view()->current_line(), 5);
        // Ctrl+F5 runs the rest of the program, and the status must then read Program terminated.
        press(window->program_view(), Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(window->status_text(0), " CPU status: Program terminated");
    }

    // Three failing loads in turn, each with its own message, followed by checks that the title
    // and the Run command still belong to the good listing loaded first.
    void badFilesShowTheirMessageAndKeepThePreviousListing() {
        const QString good = assemble("good", "\tORG 100H\n\tNOP\n\tJP 0\n\tEND 100H\n");
        QVERIFY(window->load_listing(good));
        // A path that does not exist is rejected with Cannot open file and a Critical icon.
        QVERIFY(!window->load_listing(dir.path().c_str() + QString("/does not exist.lst")));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, "Cannot open file");
        QCOMPARE(messages[0].icon, QMessageBox::Critical);
        // An empty file that exists takes a different branch from a missing one: Error reading
        // file.
        QVERIFY(!window->load_listing(QString::fromStdString(dir.write("empty.lst", ""))));
        QCOMPARE(messages.last().text, "Error reading file");
        // The string is built with an explicit length of 5 so that its embedded zero byte is kept
        // in the file.
        QVERIFY(!window->load_listing(QString::fromStdString(dir.write("bin.lst", std::string("\0\1\2\xff\n", 5)))));
        QCOMPARE(messages.last().text, "Illegal file format");
        QCOMPARE(window->windowTitle(), "Tallow Simulator - good.lst");
        QVERIFY(window->action(cmd_run)->isEnabled());
    }

    // END without an operand leaves the program with no entry point. Loading still succeeds, but a
    // Warning is shown and stepping stays off until the PC is given.
    void noEntryPointWarnsAndPcByHandEnables() {
        const QString path = assemble("noentry", "\tORG 100H\n\tNOP\n\tJP 0\n\tEND\n");
        QVERIFY(window->load_listing(path));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].title, "Warning");
        QCOMPARE(messages[0].text, "No entrypoint specified in program\n\nManually set PC before running program");
        QVERIFY(!window->action(cmd_single_step)->isEnabled());
        QCOMPARE(window->windowTitle(), "Tallow Simulator - noentry.lst");
        window->run_control().cpu.state.pc = 0x100;
        window->pc_set_by_hand();
        QVERIFY(window->action(cmd_single_step)->isEnabled());
        QCOMPARE(window->program_view()->current_line(), 1);
        // Reset loads the same listing again: the same warning, the commands off again.
        press(window->program_view(), Qt::Key_Pause, Qt::ControlModifier);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[1].title, "Warning");
        QVERIFY(!window->action(cmd_single_step)->isEnabled());
    }

    // The program sends the bytes of Hello, then 13 and 10, to port 1 until it reaches the zero
    // byte, then executes RST 8. The first output opens the I/O window at split 7000 and focuses
    // it. F4 then switches between 10000, hidden, and 7000.
    void portOneShowsTheIoWindowAndF4Toggles() {
        const QString path = assemble("hello", "\tORG 100H\n\tLD HL,T\nN:\tLD A,(HL)\n\tOR A\n\tJR Z,D\n"
                                               "\tOUT (1),A\n\tINC HL\n\tJR N\nD:\tRST 8\n"
                                               "T:\tDEFM 'Hello'\n\tDEFB 13,10,0\n\tEND 100H\n");
        QVERIFY(window->load_listing(path));
        // A split of 10000 goes with an unchecked menu item and an I/O window of zero height.
        QCOMPARE(window->split(), 10000);
        QVERIFY(!window->action(cmd_io_window)->isChecked());
        QCOMPARE(window->io_window()->height(), 0);
        press(window->program_view(), Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(window->status_text(0), " CPU status: Program terminated");
        QCOMPARE(window->split(), 7000);
        QVERIFY(window->action(cmd_io_window)->isChecked());
        QVERIFY(window->io_window()->hasFocus());
        // The first six cells of screen row 0 hold the five letters and then a blank.
        QCOMPARE(QByteArray(window->console().screen.row(0).data(), 6), QByteArray("Hello "));
        const QList<int> sizes = window->splitter()->sizes();
        // The splitter's real pane sizes must give split() in ten-thousandths within 50. Example:
        // panes of 350 and 150 give 350*10000/500 = 7000.
        QVERIFY(qAbs(sizes[0] * 10000 / (sizes[0] + sizes[1]) - 7000) < 50);
        press(window->io_window(), Qt::Key_F4);
        QCOMPARE(window->split(), 10000);
        QCOMPARE(window->splitter()->sizes()[1], 0);
        press(window->io_window(), Qt::Key_F4);
        QCOMPARE(window->split(), 7000);
    }

    // Writes 40 lines straight to the console, more than the 24 screen rows the offsets below
    // assume, so the output has scrolled.
    void ctrlKeysScrollTheIoWindow() {
        window->show_io_window();
        for (int i = 0; i < 40; ++i)
            for (char c : QByteArray("line ") + QByteArray::number(i) + "\r\n") window->console().console_out(uint8_t(c));
        // sync brings the widget up to date with the output written directly to the console before
        // visible_rows and offset are read.
        window->io_window()->sync();
        IoWindow *io = window->io_window();
        const int rows = io->visible_rows();
        // The widget must show fewer rows than the screen holds, or there would be nothing to
        // scroll.
        QVERIFY(rows < 24);
        QCOMPARE(io->offset(), 0);  // the cursor row is the bottom row shown
        // The Ctrl keys are sent to the program view but scroll the I/O window, so they work
        // regardless of which of the two has focus.
        press(window->program_view(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(io->offset(), 1);
        press(window->program_view(), Qt::Key_Home, Qt::ControlModifier);
        // Ctrl+Home scrolls to the top of the 24-row screen. With 10 visible rows, the offset
        // becomes 24 - 10 + 1 = 15.
        QCOMPARE(io->offset(), 24 - rows + 1);
        press(window->program_view(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(io->offset(), 0);
        // More output brings the view back to the cursor.
        press(window->program_view(), Qt::Key_PageUp, Qt::ControlModifier);
        QVERIFY(io->offset() > 0);
        window->console().console_out('x');
        io->sync();
        QCOMPARE(io->offset(), 0);
    }

    // Drags handle 1 from near its top edge up by half the splitter height. This must land within
    // 300 of split 5000 and count as showing the I/O window.
    void draggingTheSplitter() {
        QSplitterHandle *handle = window->splitter()->handle(1);
        const int total = window->splitter()->height();
        // From the bottom up to the middle: the I/O window shows and takes keys.
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 1));
        QTest::mouseMove(handle, QPoint(10, 1 - total / 2));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(10, 1 - total / 2));
        QVERIFY(window->io_window()->height() > 0);
        QVERIFY(qAbs(window->split() - 5000) < 300);
        QVERIFY(window->action(cmd_io_window)->isChecked());
        // A typed k reaches the console keyboard buffer, which shows the dragged-open window takes
        // keys.
        QTest::keyClicks(window->io_window(), "k");
        QCOMPARE(window->console().keyboard.size(), 1);
        // F4 now hides it, F4 again shows it at 7000.
        press(window->io_window(), Qt::Key_F4);
        QCOMPARE(window->split(), 10000);
        press(window->program_view(), Qt::Key_F4);
        QCOMPARE(window->split(), 7000);
    }

    // The program polls port 1 until it reads a value other than 0FFH, copies that value to B and
    // stops at RST 8. B must then hold 41H, the code of the typed A.
    void keysTypedInTheIoWindowReachTheProgram() {
        const QString path = assemble("echo", "\tORG 100H\nW:\tIN A,(1)\n\tCP 0FFH\n\tJR Z,W\n"
                                              "\tLD B,A\n\tRST 8\n\tEND 100H\n");
        QVERIFY(window->load_listing(path));
        window->show_io_window();
        // The run empties the buffer at its start, so the key comes while it runs.
        QTimer::singleShot(20, this, [this] { QTest::keyClicks(window->io_window(), "A"); });
        press(window->program_view(), Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(window->status_text(0), " CPU status: Program terminated");
        QCOMPARE(window->run_control().cpu.state.b, 0x41);
    }

    // An endless INC HL loop. The timer checks the running state from inside the run, then presses
    // F5 in the I/O window to end it.
    void aRunStaysResponsiveAndF5EndsIt() {
        const QString path = assemble("loop", "\tORG 100H\nL:\tINC HL\n\tJR L\n\tEND 100H\n");
        QVERIFY(window->load_listing(path));
        QTimer::singleShot(30, this, [this] {
            QVERIFY(window->program_view()->greyed());
            QCOMPARE(window->status_text(0), " CPU status: Running");
            // While running, the view is greyed and has no current line.
            QVERIFY(!window->program_view()->current_line());
            press(window->io_window(), Qt::Key_F5);
        });
        press(window->program_view(), Qt::Key_F5, Qt::ControlModifier);
        // The F5 that stopped the run leaves the CPU single-stepping with a current line shown
        // again.
        QCOMPARE(window->status_text(0), " CPU status: Single-stepping");
        QVERIFY(!window->program_view()->greyed());
        QVERIFY(window->program_view()->current_line());
        // HL above 0 shows that instructions actually executed before the stop.
        QVERIFY(window->run_control().cpu.state.hl() > 0);
    }

    // HALT ends the run with status Halt and no message. A later single step then raises a
    // Critical message instead of executing.
    void haltAndResetQuestions() {
        const QString path = assemble("halt", "\tORG 100H\n\tLD A,1\n\tLD (200H),A\n\tHALT\n\tEND 100H\n");
        QVERIFY(window->load_listing(path));
        press(window->program_view(), Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(window->status_text(0), " CPU status: Halt");
        QVERIFY(messages.isEmpty());
        press(window->program_view(), Qt::Key_F5);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, "CPU is halted\n\nReset to continue");
        QCOMPARE(messages[0].title, "Tallow Simulator");
        QCOMPARE(messages[0].icon, QMessageBox::Critical);
        // Reset without user edits asks nothing; with them it asks, and No keeps memory.
        QSignalSpy resets(window.get(), &MainWindow::resetDone);
        press(window->program_view(), Qt::Key_Pause, Qt::ControlModifier);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(window->status_text(0), " CPU status: Ready");
        // Setting memory_modified is what makes the next reset ask. Answering No keeps the 55H
        // written at 200H.
        window->run_control().memory[0x200] = 0x55;
        window->run_control().memory_modified = true;
        answer = QMessageBox::No;
        press(window->program_view(), Qt::Key_Pause, Qt::ControlModifier);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[1].text, "Refresh memory data ?");
        QCOMPARE(window->run_control().memory[0x200], 0x55);
    }

    // The field named id_1004 takes the PC. 0101 is the operand byte of LD A,1 at 0100, not the
    // start of a line, and stepping from there asks the question. No leaves PC at 101H.
    void outsideProgramQuestionAndNo() {
        const QString path = assemble("out", "\tORG 100H\n\tLD A,1\n\tJP 0\n\tEND 100H\n");
        QVERIFY(window->load_listing(path));
        // PC typed into the register window and entered.
        auto *pc = window->findChild<QLineEdit *>("id_1004");
        pc->setText("0101");
        QTest::keyClick(pc, Qt::Key_Return);
        answer = QMessageBox::No;
        press(window->program_view(), Qt::Key_F5);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, "PC points to location outside program area\n\nContinue?");
        QCOMPARE(messages[0].title, "Warning");
        QCOMPARE(window->run_control().cpu.state.pc, 0x101);
    }

    void accelaratorsWinOverTheFocusedField() {
        // A field of the register window keeps no arrow keys: they scroll the program view.
        std::string source = "\tORG 100H\n";
        for (int i = 0; i < 200; ++i) source += "\tNOP\n";
        source += "\tJP 0\n\tEND 100H\n";
        QVERIFY(window->load_listing(assemble("many", source)));
        // A plain QLineEdit in the CPU panel takes focus; the 200 NOPs make the listing longer
        // than the view, so scrolling has room.
        auto *field = new QLineEdit("1234", window->findChild<QWidget *>("PLOVER_CPU"));
        field->show();
        field->setFocus();
        field->setCursorPosition(2);
        ProgramView *view = window->program_view();
        const int top = view->top_line();
        press(field, Qt::Key_Down);
        QCOMPARE(view->top_line(), top + 1);
        press(field, Qt::Key_PageDown);
        // PageDown moves by one full page of visible rows after the earlier single-line step.
        QCOMPARE(view->top_line(), top + 1 + view->visible_rows());
        press(field, Qt::Key_End);
        // End puts the last line on the bottom row, at top = line_count - visible_rows + 1. For
        // example, 203 lines and 20 rows give 184.
        QCOMPARE(view->top_line(), window->run_control().listing().line_count() - view->visible_rows() + 1);
        press(field, Qt::Key_Left);
        // Left is taken by the view as well, so the field's cursor stays at 2.
        QCOMPARE(field->cursorPosition(), 2);
        press(field, Qt::Key_Home);
        QCOMPARE(view->top_line(), 0);
        // F5 from the field steps.
        press(field, Qt::Key_F5);
        // F5 is caught as an accelerator even from the field and steps the first NOP once.
        QCOMPARE(window->status_text(2), " Cycles: 1");
    }

    // Breakpoint lines are drawn yellow, the current line in the palette highlight colour, a
    // breakpoint stopped at dark green, and an undefined opcode's line red. Each colour is sampled
    // at x=1 in the middle row of its line in the grabbed viewport.
    void programViewColours() {
        const QString path = assemble("colours", "\tORG 100H\n\tNOP\n\tNOP\n\tNOP\n\tJP 0\n\tEND 100H\n");
        QVERIFY(window->load_listing(path));
        ProgramView *view = window->program_view();
        const int h = view->line_height();
        // Line 3 (the third NOP) gets the breakpoint by double-click.
        const QPoint third(40, (3 - view->top_line()) * h + h / 2);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third);
        QCOMPARE(window->run_control().breakpoint(), 0x102);
        QImage image = view->viewport()->grab().toImage();
        auto colour_of_line = [&](int line) { return image.pixelColor(1, (line - view->top_line()) * h + h / 2); };
        QCOMPARE(colour_of_line(3), QColor(255, 255, 0));
        QCOMPARE(colour_of_line(1), view->palette().color(QPalette::Highlight));
        press(view, Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(window->status_text(0), " CPU status: Program Breakpoint");
        image = view->viewport()->grab().toImage();
        QCOMPARE(colour_of_line(3), QColor(0, 127, 0));
        // Double-click again clears it.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third);
        QCOMPARE(window->run_control().breakpoint(), 0);
        // An undefined opcode draws the current line red.
        window->run_control().memory[0x103] = 0xED;
        window->run_control().memory[0x104] = 0x00;
        press(view, Qt::Key_F5);
        press(view, Qt::Key_F5);
        QVERIFY(window->run_control().cpu.state.illegal_seen);
        image = view->viewport()->grab().toImage();
        const auto line = view->current_line();
        // The red line is checked only when the view still has a current line.
        if (line) QCOMPARE(colour_of_line(*line), QColor(255, 0, 0));
    }

    // Holding the right button over a code line shows a label with that line's address. Moving
    // onto a line without code hides it, and releasing the button removes the label.
    void rightButtonShowsTheAddress() {
        QVERIFY(window->load_listing(assemble("label", "\tORG 100H\n\tLD A,1\n\tNOP\n\tJP 0\n\tEND 100H\n")));
        ProgramView *view = window->program_view();
        const int h = view->line_height();
        auto row_point = [&](int line) { return QPoint(60, (line - view->top_line()) * h + h / 2); };
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, row_point(2));
        QLabel *label = view->findChild<QLabel *>("address_label");
        QVERIFY(label);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), "0102");
        // Above and to the left of the pointer.
        const QPoint pointer = view->viewport()->mapTo(view, row_point(2));
        // In view coordinates, the label's right and bottom edges must lie left of and above the
        // pointer.
        QVERIFY(label->geometry().right() < pointer.x() && label->geometry().bottom() < pointer.y());
        // Over the ORG line, which has no code, it hides; it follows the pointer back.
        QMouseEvent away(QEvent::MouseMove, QPointF(row_point(0)), view->viewport()->mapToGlobal(QPointF(row_point(0))),
                         Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &away);
        QVERIFY(!label->isVisible());
        QMouseEvent back(QEvent::MouseMove, QPointF(row_point(1)), view->viewport()->mapToGlobal(QPointF(row_point(1))),
                         Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &back);
        QCOMPARE(label->text(), "0100");
        QVERIFY(label->isVisible());
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, row_point(1));
        // After release, no address_label child is left at all, not just a hidden one.
        QVERIFY(!view->findChild<QLabel *>("address_label"));
    }

    void listFileToggleKeepsBreakpointLine() {
        const QString path = assemble("toggle", "\tORG 100H\n\tNOP\n\tDEFM 'ABCDEFGH'\n\tNOP\n\tJP 0\n\tEND 100H\n");
        QVERIFY(window->load_listing(path));
        window->run_control().toggle_breakpoint_line(3);
        QCOMPARE(window->run_control().breakpoint(), 0x109);
        window->action(cmd_list_file)->trigger();
        QVERIFY(window->run_control().full_view());
        QCOMPARE(window->run_control().breakpoint_line(), window->run_control().listing().line_of(0x109));
        QCOMPARE(window->program_view()->current_line(), window->run_control().listing().line_of(0x100));
    }

    // Arguments after the program name are joined with single spaces into one path, so a path with
    // spaces that was split into pieces comes back whole.
    void commandLineArgumentsAreOnePath() {
        QCOMPARE(listing_path_from_arguments({"tallow"}), "");
        QCOMPARE(listing_path_from_arguments({"tallow", "/tmp/My", "Work/demo.lst"}), "/tmp/My Work/demo.lst");
        // Such a path loads verbatim.
        QDir(dir.path().c_str()).mkpath("My  Work");
        const std::string text = "\tORG 100H\n\tNOP\n\tJP 0\n\tEND 100H\n";
        const std::string lst = tallow_test::assemble(dir, "spaced", text);
        const QString target = QString::fromStdString(dir.path().string()) + "/My  Work/demo.lst";
        QVERIFY(QFile::copy(QString::fromStdString(lst), target));
        // The empty argument yields a second space: "/My", "" and "Work/demo.lst" join to "/My
        // Work/demo.lst", matching the directory made above.
        QVERIFY(window->load_listing(listing_path_from_arguments(
            {"tallow", QString::fromStdString(dir.path().string()) + "/My", "", "Work/demo.lst"})));
        QCOMPARE(window->windowTitle(), "Tallow Simulator - demo.lst");
        // After the load, last_directory is the listing's folder, the part of target before its
        // last slash.
        QCOMPARE(QString::fromStdString(window->run_control().last_directory()), target.left(target.lastIndexOf('/')));
    }

    // Ctrl+O in the I/O window opens a modal dialog and types nothing. The timer closes the active
    // modal, which is what lets press return. Afterwards a, b, Tab and Return queue as four bytes.
    void ctrlOInTheIoWindowOpensInsteadOfTyping() {
        window->show_io_window();
        bool dialog_seen = false;
        QTimer::singleShot(100, this, [&dialog_seen] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                dialog_seen = true;
                modal->close();
            }
        });
        press(window->io_window(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(dialog_seen);
        QCOMPARE(window->console().keyboard.size(), 0);
        QTest::keyClicks(window->io_window(), "ab");
        press(window->io_window(), Qt::Key_Tab);
        press(window->io_window(), Qt::Key_Return);
        QCOMPARE(window->console().keyboard.size(), 4);
        // Tab and Return arrive as the bytes \t and \r and are popped in typing order.
        for (uint8_t expected : {'a', 'b', '\t', '\r'}) QCOMPARE(window->console().keyboard.pop(), expected);
    }

    // The window is closed from a timer during an endless run. The trigger returns, closing fires
    // once, the window is hidden and the run mode is back to single_step.
    void closingDuringARunEndsIt() {
        QVERIFY(window->load_listing(assemble("forever", "\tORG 100H\nL:\tJR L\n\tEND 100H\n")));
        QSignalSpy closing(window.get(), &MainWindow::closing);
        QTimer::singleShot(30, window.get(), [this] { window->close(); });
        window->action(cmd_run)->trigger();
        QCOMPARE(closing.count(), 1);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->run_control().mode(), RunMode::single_step);
    }

    // F1 opens a visible top-level window named TALLOW_HELP whose browser shows index.html.
    // commands.html beside it must hold a name= anchor for the id of each command-table row.
    void helpPagesHaveAnAnchorPerCommand() {
        press(window->program_view(), Qt::Key_F1);
        QTextBrowser *browser = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == "TALLOW_HELP" && top->isVisible()) browser = top->findChild<QTextBrowser *>();
        QVERIFY(browser);
        QVERIFY(browser->source().toString().endsWith("index.html"));
        QVERIFY(browser->toPlainText().contains("Contents"));
        QFile commands(QFileInfo(browser->source().toLocalFile()).dir().filePath("commands.html"));
        QVERIFY(commands.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(commands.readAll());
        for (const ActionRow &spec : action_table())
            if (*spec.text) QVERIFY2(html.contains(QString("name=\"%1\"").arg(spec.id)), spec.text);
    }

    // The About dialog is modal, so the checks run in a timer that fires while it is open. seen
    // collects the object name, a Z80 tag only when the processor label is 18-pixel italic, and
    // the two title labels, and then the id_1 button closes the dialog.
    void aboutBox() {
        QString seen;
        QTimer::singleShot(50, this, [&seen] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) return;
            seen = modal->objectName();
            QLabel *processor = modal->findChild<QLabel *>("about_processor");
            if (processor && processor->text() == "Z80" && processor->font().pixelSize() == 18 &&
                processor->font().italic())
                seen += " Z80";
            for (QLabel *label : modal->findChildren<QLabel *>())
                if (label->text() == "version 1.00" || label->text() == "Tallow Simulator") seen += " " + label->text();
            modal->findChild<QPushButton *>("id_1")->click();
        });
        window->action(cmd_about)->trigger();
        QCOMPARE(seen, "ABOUTDLG Z80 Tallow Simulator version 1.00");
    }

    void fullViewTooLongKeepsTheSourceView() {
        // 6000 numbered lines fit the source view; with 6000 blank lines the full view
        // would need 12000.
        std::string text = "Z80 MACRO ASSEMBLER    Version 2.1\r\n";
        // Each pass adds one numbered line and one blank line, so the 6000 numbered lines plus the
        // END line give the 6001 source-view lines checked below.
        for (int i = 0; i < 6000; ++i) text += "0100  00               1   NOP\r\n\r\n";
        text += "      00 01            2   END 100H\r\n";
        QVERIFY(window->load_listing(QString::fromStdString(dir.write("big.lst", text))));
        // Switching to the full view fails with a message, and both the menu check and the view
        // mode stay as they were.
        window->action(cmd_list_file)->trigger();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, "List file too long");
        QVERIFY(!window->action(cmd_list_file)->isChecked());
        QVERIFY(!window->run_control().full_view());
        QCOMPARE(window->run_control().listing().line_count(), 6001);
    }

    // After 20 steps the current line is 21, and the main view keeps it on its third row with top
    // 19. A second view only two rows high puts it on its last row instead.
    void currentLineOnTheLastRowWhenFewerThanThree() {
        std::string source = "\tORG 100H\n";
        for (int i = 0; i < 40; ++i) source += "\tNOP\n";
        source += "\tJP 0\n\tEND 100H\n";
        QVERIFY(window->load_listing(assemble("rows", source)));
        for (int i = 0; i < 20; ++i) press(window->program_view(), Qt::Key_F5);
        QCOMPARE(window->program_view()->current_line(), 21);
        QCOMPARE(window->program_view()->top_line(), 21 - 2);  // third row
        // A second view of the same program, two rows high.
        ProgramView view(window->run_control());
        view.resize(300, 200);
        view.show();
        const int frame = view.height() - view.viewport()->height();
        // Height is the frame plus two line heights plus one pixel, so exactly two whole rows fit.
        view.resize(300, frame + 2 * view.line_height() + 1);
        QCOMPARE(view.visible_rows(), 2);
        view.follow_pc();
        QCOMPARE(view.current_line(), 21);
        QCOMPARE(view.top_line(), 21 - 1);  // the last of the two rows
    }

    void settingsWrittenAndReadBack() {
        QTemporaryDir temp;
        // QSettings is redirected to a temporary directory so the test neither reads nor changes
        // the user's real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp.path());
        {
            QSettings store("Tallow", "1.0");
            const Settings defaults = read_settings(store);
            // A store with no values yields the defaults, which format_port prints as eight hex
            // digits.
            QCOMPARE(QString::fromStdString(format_port(defaults.ports[Peripheral::switches])), "00000002");
            QCOMPARE(QString::fromStdString(format_port(defaults.ports[Peripheral::timer])), "0000E040");
            Settings s;
            s.ports[Peripheral::leds] = 0x1234;
            s.device_library = "/tmp/dev.so";
            write_settings(store, s);
        }
        {
            QSettings store("Tallow", "1.0");
            // Values are stored as eight-digit uppercase hex strings under the peripheral names:
            // 0x1234 becomes "00001234".
            QCOMPARE(store.value("LEDs").toString(), "00001234");
            QCOMPARE(store.value("7 segment display").toString(), "0000000A");
            const Settings back = read_settings(store);
            QCOMPARE(back.ports[Peripheral::leds], 0x1234u);
            QCOMPARE(back.device_library, std::string("/tmp/dev.so"));
            // Garbage, a missing value and another letter case.
            store.setValue("Switches", "zz9");
            store.remove("Slider");
            store.remove("LEDs");
            store.setValue("leds", "00000077");
            store.setValue("Drawpad", QStringList{"a", "b"});
            store.setValue("Bar display", "123456789ABC");
            const Settings odd = read_settings(store);
            QCOMPARE(odd.ports[Peripheral::switches], 2u);
            QCOMPARE(odd.ports[Peripheral::slider], 4u);
            QCOMPARE(odd.ports[Peripheral::leds], 0x77u);
            QCOMPARE(odd.ports[Peripheral::draw_pad], 0xE021u);
            QCOMPARE(odd.ports[Peripheral::bar], 5u);
        }
        {
            // A settings file that is not one at all.
            QFile file(temp.path() + "/Tallow/1.0.conf");
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The length is given explicitly so the embedded zero byte is written. Even from this
            // file, read_settings must return the defaults.
            file.write(QByteArray("\x00\xff[[[=\n==\nSwitches=\x01\x02\n", 28));
            file.close();
            QSettings store("Tallow", "1.0");
            const Settings garbage = read_settings(store);
            QCOMPARE(garbage.ports[Peripheral::switches], 2u);
            QCOMPARE(garbage.ports[Peripheral::timer], 0xE040u);
        }
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test. The moc include
// supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
