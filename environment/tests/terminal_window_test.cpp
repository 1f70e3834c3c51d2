// The terminal window and the simulator thread, on screen (offscreen platform).
#include "simulator_thread.h"
#include "terminal_window.h"
#include "assembler_runner.h"

#include <QDir>
#include <QImage>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace bittern;

namespace {

// Records what the window hands to its session.
struct RecordingSession : TerminalSession {
    // These fields record the calls the window makes. context is returned as the help context, and
    // take_f2 makes command_key claim F2 and C.
    QList<int> keys;
    int breaks = 0, closes = 0;
    int context = 800;
    bool take_f2 = false;
    int f2 = 0;
    void key_typed(int ch) override { keys << ch; }
    void break_pressed() override { ++breaks; }
    void close_requested() override { ++closes; }
    int help_context() const override { return context; }
    // Returning true marks the key as handled. In closeBoxOnlyAsksTheSession, Ctrl+C claimed this
    // way reaches neither break_pressed nor key_typed.
    bool command_key(int key, Qt::KeyboardModifiers) override {
        if (take_f2 && (key == Qt::Key_F2 || key == Qt::Key_C)) {
            ++f2;
            return true;
        }
        return false;
    }
};

// Collects the areas the window repaints.
struct PaintSpy : QObject {
    QRegion painted;
    // Returning false lets every event, paint included, still reach the window. painted
    // accumulates the union over all paint events seen.
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

// Each char is cast to unsigned char first, so bytes from 0x80 up reach putChar as 128–255, not as
// negative values.
void put(TerminalWindow &w, const QByteArray &bytes) {
    for (char c : bytes)
        w.putChar(static_cast<unsigned char>(c));
}

// An AssemblyReceiver that discards all output. hex() only needs the file the assembler writes.
struct Assembler : AssemblyReceiver {
    void add_string(int, const std::string &) override {}
    void message_box(const std::string &) override {}
    void diagnostic_position(const DiagnosticPosition &) override {}
};

} // namespace

// QTest runs these private slots in the order declared, between initTestCase and cleanupTestCase.
// A slot with a _data partner runs once per data row.
class TerminalWindowTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString hex(const QString &name, const QByteArray &source);
    QString previous_cwd_;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sizedToTheScreenInCells();
    void keysReachTheSession_data();
    void keysReachTheSession();
    void closeBoxOnlyAsksTheSession();
    void drawsColoursAndCaret();
    void repaintsOnlyChangedCells();
    void charsetChangesTheDrawnCharacter();
    void floodFromAnotherThreadArrivesInOrder();
    void simulatorRunsAProgram();
    void closingTheWindowEndsTheThread();
    void missingModuleMessages_data();
    void missingModuleMessages();
    void printingWithoutPauseKeepsTheWindowResponsive();
};

void TerminalWindowTest::initTestCase() {
    QVERIFY(dir_.isValid());
    // Saved so cleanupTestCase can restore the working directory.
    previous_cwd_ = QDir::currentPath();
    QDir::setCurrent(dir_.path()); // the output directory
}

void TerminalWindowTest::cleanupTestCase() { QDir::setCurrent(previous_cwd_); }

// Writes the source as name.asm, assembles it and returns the path name.hex. It does not check
// that the file appeared; simulatorRunsAProgram checks that with QFile::exists.
QString TerminalWindowTest::hex(const QString &name, const QByteArray &source) {
    QString asm_path = dir_.filePath(name + ".asm");
    QFile f(asm_path);
    f.open(QIODevice::WriteOnly);
    f.write(source);
    f.close();
    Assembler a;
    AssemblerRunner().run(asm_path.toStdString(), a);
    return dir_.filePath(name + ".hex");
}

void TerminalWindowTest::sizedToTheScreenInCells() {
    TerminalWindow w(QStringLiteral("Z80 Simulator"), nullptr);
    QCOMPARE(w.objectName(), QStringLiteral("BITTERN_TERMINAL"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Z80 Simulator"));
    QSize cell = w.cellSize();
    // The window must be exactly 80 by 25 cells.
    QCOMPARE(w.size(), QSize(cell.width() * 80, cell.height() * 25));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.minimumSize(), w.maximumSize()); // no sizing frame
}

void TerminalWindowTest::keysReachTheSession_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("breaks");
    // Columns per row: the key, modifiers, event text, character set (0 in the ANSI rows, 1 in the
    // MS-DOS row), the key codes expected at the session, and the expected break count.
    QTest::newRow("letter") << int(Qt::Key_G) << 0 << "G" << 0 << QList<int>{'G'} << 0;
    QTest::newRow("enter") << int(Qt::Key_Return) << 0 << "\r" << 0 << QList<int>{13} << 0;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 0 << QList<int>{13} << 0;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "" << 0 << QList<int>{8} << 0;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "" << 0 << QList<int>{27} << 0;
    QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << "\t" << 0 << QList<int>{9} << 0;
    // Ctrl+C must become a break and not code 3, while Ctrl+A does give code 1.
    QTest::newRow("ctrl+c is CTL-BREAK") << int(Qt::Key_C) << int(Qt::ControlModifier) << "" << 0 << QList<int>{} << 1;
    QTest::newRow("ctrl+break") << int(Qt::Key_Pause) << int(Qt::ControlModifier) << "" << 0 << QList<int>{} << 1;
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << int(Qt::ControlModifier) << "" << 0 << QList<int>{1} << 0;
    QTest::newRow("e acute, ANSI") << int(Qt::Key_Eacute) << 0 << QString(QChar(0xE9)) << 0 << QList<int>{0xE9} << 0;
    // The same é is sent as 0xE9 under ANSI but 0x82 under MS-DOS.
    QTest::newRow("e acute, MS-DOS") << int(Qt::Key_Eacute) << 0 << QString(QChar(0xE9)) << 1 << QList<int>{0x82} << 0;
    // A character with no code in the current set sends nothing.
    QTest::newRow("not in the set") << int(Qt::Key_unknown) << 0 << QString(QChar(0x4E2D)) << 0 << QList<int>{} << 0;
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "" << 0 << QList<int>{} << 0;
}

void TerminalWindowTest::keysReachTheSession() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, charset);
    QFETCH(QList<int>, keys);
    QFETCH(int, breaks);
    RecordingSession session;
    TerminalWindow w(QStringLiteral("t"), &session, TerminalCharset(charset));
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    // sendEvent delivers the key synchronously, so the window need not be shown.
    QApplication::sendEvent(&w, &event);
    QCOMPARE(session.keys, keys);
    QCOMPARE(session.breaks, breaks);
}

void TerminalWindowTest::closeBoxOnlyAsksTheSession() {
    RecordingSession session;
    session.context = 900;
    session.take_f2 = true;
    TerminalWindow w(QStringLiteral("t"), &session);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.close()); // refused: the session ends the run, its owner the window
    QVERIFY(w.isVisible());
    QCOMPARE(session.closes, 1);
    // F1 must emit helpRequested carrying the session's help_context(), 900 here.
    QSignalSpy help(&w, &TerminalWindow::helpRequested);
    QTest::keyClick(&w, Qt::Key_F1);
    QCOMPARE(help.count(), 1);
    QCOMPARE(help.at(0).at(0).toInt(), 900);
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(session.f2, 1);
    // A session that takes Ctrl+C itself gets it instead of CTL-BREAK.
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(session.f2, 2);
    QCOMPARE(session.breaks, 0);
    QVERIFY(session.keys.isEmpty());
}

void TerminalWindowTest::drawsColoursAndCaret() {
    RecordingSession session;
    TerminalWindow w(QStringLiteral("t"), &session);
    w.show();
    w.activateWindow();
    w.setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // ESC[31;44m sets red on blue. Per the check on the second cell, ESC[0m does not reset it.
    // After CR LF, ESC[32m changes only the foreground, so the G cell is expected green on the
    // same blue.
    put(w, "\x1b[31;44mX\x1b[0mY\r\n\x1b[32mG");
    QCOMPARE(w.rowText(0), QStringLiteral("XY"));
    QImage image = w.grab().toImage();
    image.save(QStringLiteral("/tmp/bittern-terminal-colours.png"));
    const QSize cell = w.cellSize();
    auto cellColours = [&](int row, int col) {
        QSet<QRgb> colours;
        // Collects the distinct RGB values inside one cell's pixel rectangle, with the alpha byte
        // masked off.
        for (int y = row * cell.height(); y < (row + 1) * cell.height(); ++y)
            for (int x = col * cell.width(); x < (col + 1) * cell.width(); ++x)
                colours.insert(image.pixel(x, y) & 0xFFFFFF);
        return colours;
    };
    // Glyph edges are blended, so text is "mostly red", the background exact.
    auto hasReddish = [](const QSet<QRgb> &colours) {
        for (QRgb c : colours)
            if (qRed(c) > 160 && qGreen(c) < 60 && qBlue(c) < 120)
                return true;
        return false;
    };
    auto hasGreenish = [](const QSet<QRgb> &colours) {
        for (QRgb c : colours)
            if (qGreen(c) > 160 && qRed(c) < 60 && qBlue(c) < 120)
                return true;
        return false;
    };
    QSet<QRgb> x = cellColours(0, 0);
    QVERIFY(x.contains(0x0000FF));            // blue background
    QVERIFY(hasReddish(x));                   // red text
    QSet<QRgb> y = cellColours(0, 1);         // ESC[0m is not a colour code: still red on blue
    QVERIFY(y.contains(0x0000FF));
    QSet<QRgb> g = cellColours(1, 0);
    QVERIFY(g.contains(0x0000FF));
    QVERIFY(hasGreenish(g));
    QSet<QRgb> empty = cellColours(0, 5);
    // Column 5 lies past "XY" and must hold nothing but black.
    QCOMPARE(empty, QSet<QRgb>{0x000000});
    // The caret is checked only when the window actually got focus.
    if (w.hasFocus()) {
        // The caret after "G", on the blank (black) cell at row 1, column 1: a white block.
        QCOMPARE(cellColours(1, 1), QSet<QRgb>{0xFFFFFF});
    }
}

void TerminalWindowTest::repaintsOnlyChangedCells() {
    TerminalWindow w(QStringLiteral("t"), nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    put(w, "hello");
    // Lets the paints for "hello" finish before the filter is installed, so the spy sees only the
    // repaint caused by '!'.
    QCoreApplication::processEvents();
    PaintSpy spy;
    w.installEventFilter(&spy);
    w.putChar('!');
    // QTRY_VERIFY spins the event loop until the paint event arrives.
    QTRY_VERIFY(!spy.painted.isEmpty());
    const QSize cell = w.cellSize();
    // The new character's cell and the caret's new cell, nothing else.
    QRegion expected = QRegion(5 * cell.width(), 0, cell.width(), cell.height()) +
                       QRegion(6 * cell.width(), 0, cell.width(), cell.height());
    QCOMPARE(spy.painted, expected);
}

void TerminalWindowTest::charsetChangesTheDrawnCharacter() {
    TerminalWindow w(QStringLiteral("t"), nullptr, TerminalCharset::ms_dos);
    // Under MS-DOS, 0xC4 and 0xB3 draw U+2500 and U+2502. After setCharset(ansi) the same stored
    // bytes redraw as U+00C4 and U+00B3, so each cell keeps the byte, not the drawn character.
    w.putChar(0xC4);
    w.putChar(static_cast<long>(static_cast<signed char>(0xB3))); // sign-extended as it may arrive
    QCOMPARE(w.rowText(0), QString::fromUtf16(u"\u2500\u2502"));
    w.setCharset(TerminalCharset::ansi);
    QCOMPARE(w.rowText(0), QString::fromUtf16(u"\u00C4\u00B3"));
}

void TerminalWindowTest::floodFromAnotherThreadArrivesInOrder() {
    TerminalWindow w(QStringLiteral("t"), nullptr);
    w.show();
    // The feed is shared with the producer thread, which calls put() on it directly instead of
    // putChar().
    std::shared_ptr<TerminalFeed> feed = w.feed();
    // 26 lines per letter block: the last screen shows the end of the stream exactly.
    const int lines = 20000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        char text[16];
        for (int i = 0; i < lines; ++i) {
            int n = std::snprintf(text, sizeof text, "%06d\r\n", i);
            feed->put(text, static_cast<std::size_t>(n));
        }
        feed->put("end", 3);
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done.load() && w.rowText(24) == QStringLiteral("end"), 20000);
    producer.join();
    for (int r = 0; r < 24; ++r)
        QCOMPARE(w.rowText(r), QString::asprintf("%06d", lines - 24 + r));
    // The producer put 160003 bytes, yet the feed's recorded peak must not exceed 16384.
    QVERIFY(feed->high_water() <= 16384);
}

void TerminalWindowTest::simulatorRunsAProgram() {
    // EXAMPLES_DIR comes from the build as a string literal.
    QFile::copy(QStringLiteral(EXAMPLES_DIR "/hello.asm"), dir_.filePath("hello.asm"));
    QFile src(dir_.filePath("hello.asm"));
    QVERIFY(src.open(QIODevice::ReadOnly));
    QString hexPath = hex(QStringLiteral("hello"), src.readAll());
    QVERIFY(QFile::exists(hexPath));

    QWidget main;
    SimulatorThread sim(&main);
    QStringList messages;
    // The error callback stands in for a message box, so any error text is collected and must be
    // empty at the end.
    sim.setErrorMessage([&](QWidget *, const QString &t) { messages << t; });
    QSignalSpy running(&sim, &SimulatorThread::runningChanged);
    QVERIFY(sim.start(hexPath));
    // Starting must emit runningChanged(true) exactly once, before the program prints anything.
    QCOMPARE(running.count(), 1);
    QCOMPARE(running.at(0).at(0).toBool(), true);
    QPointer<TerminalWindow> w = sim.window();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Z80 Simulator"));
    QVERIFY(!sim.start(hexPath)); // one run at a time
    // "$" at the end of the screen is treated as the prompt. The screen must also show "0100".
    QTRY_VERIFY_WITH_TIMEOUT(w->screenText().endsWith(QStringLiteral("$")), 10000);
    QVERIFY(w->screenText().contains(QStringLiteral("0100")));
    QTest::keyClicks(w, QStringLiteral("G"));
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(w->screenText().contains(QStringLiteral("Hello, world!")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(w->screenText().endsWith(QStringLiteral("$")), 10000);
    w->grab().save(QStringLiteral("/tmp/bittern-terminal-hello.png"));
    // Q and Return end the run: the window is destroyed, the QPointer becomes null and
    // runningChanged(false) follows.
    QTest::keyClicks(w, QStringLiteral("Q"));
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!sim.running(), 10000);
    QVERIFY(!w); // the window is gone
    QCOMPARE(running.count(), 2);
    QCOMPARE(running.at(1).at(0).toBool(), false);
    QVERIFY(messages.isEmpty());
}

void TerminalWindowTest::closingTheWindowEndsTheThread() {
    QWidget main;
    SimulatorThread sim(&main);
    QVERIFY(sim.start(std::nullopt)); // untitled: no start file
    QPointer<TerminalWindow> w = sim.window();
    QTRY_VERIFY_WITH_TIMEOUT(w->screenText().endsWith(QStringLiteral("$")), 10000);
    // Unlike closeBoxOnlyAsksTheSession, whose recording session leaves the window open, here
    // closing the window must end the run and the window.
    w->close();
    QTRY_VERIFY_WITH_TIMEOUT(!sim.running(), 10000);
    QVERIFY(!w);
}

void TerminalWindowTest::missingModuleMessages_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("message");
    // One row points at a missing file. The other has libmarlin.so copied under the name
    // libkestrel.so; each must give its own first message line.
    QTest::newRow("missing") << dir_.filePath("none/libkestrel.so") << "Cannot load libkestrel.so";
    QTest::newRow("assembler in its place") << dir_.filePath("wrong/libkestrel.so") << "Cannot run KESTREL";
}

void TerminalWindowTest::missingModuleMessages() {
    QFETCH(QString, module);
    QFETCH(QString, message);
    QDir().mkpath(dir_.filePath("wrong"));
    // QFile::copy does not overwrite, so on the second data row the copy from the first row stays
    // in place.
    QFile::copy(QCoreApplication::applicationDirPath() + "/libmarlin.so", dir_.filePath("wrong/libkestrel.so"));
    QWidget main;
    SimulatorThread sim(&main);
    sim.setModule(module);
    QStringList messages;
    QList<QWidget *> owners;
    sim.setErrorMessage([&](QWidget *owner, const QString &t) {
        messages << t;
        owners << owner;
    });
    QSignalSpy running(&sim, &SimulatorThread::runningChanged);
    QVERIFY(sim.start(std::nullopt));
    QTRY_VERIFY_WITH_TIMEOUT(!sim.running(), 10000);
    QCOMPARE(messages.size(), 1);
    // Only the first line of the message is compared; later lines may add details.
    QCOMPARE(messages.at(0).section('\n', 0, 0), message);
    // The message must be owned by the widget given to SimulatorThread.
    QCOMPARE(owners.at(0), &main);
    QCOMPARE(running.count(), 2); // disabled, then enabled again
}

void TerminalWindowTest::printingWithoutPauseKeepsTheWindowResponsive() {
    // The program stores '#' in A, outputs it to port 1 and jumps back, never ending.
    QString hexPath = hex(QStringLiteral("flood"),
                          "        ORG 100H\nL:      LD A,'#'\n        OUT (1),A\n        JR L\n        END L\n");
    QWidget main;
    SimulatorThread sim(&main);
    QVERIFY(sim.start(hexPath));
    QPointer<TerminalWindow> w = sim.window();
    QTRY_VERIFY_WITH_TIMEOUT(w->screenText().endsWith(QStringLiteral("$")), 10000);
    QTest::keyClicks(w, QStringLiteral("G"));
    QTest::keyClick(w, Qt::Key_Return);
    // Row 10 is filled with 80 '#' characters once the flood has scrolled the screen.
    QTRY_VERIFY_WITH_TIMEOUT(w->rowText(10) == QString(80, QLatin1Char('#')), 10000);
    // The event loop still runs: a timer fires and the close box is heard.
    bool fired = false;
    // A zero-delay timer fires only if the event loop gets to run between updates from the feed.
    QTimer::singleShot(0, [&] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 10000);
    QVERIFY(w->feed()->high_water() <= 16384);
    // CTL-BREAK resets: the flood stops, the banner and the prompt come back.
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(w->rowText(0).startsWith(QStringLiteral("Z80 SIMULATOR")) &&
                                 w->screenText().endsWith(QStringLiteral("$")), 10000);
    // After the reset no '#' may remain anywhere on the screen.
    QVERIFY(!w->screenText().contains(QLatin1Char('#')));
    w->close();
    QTRY_VERIFY_WITH_TIMEOUT(!sim.running(), 10000);
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TerminalWindowTest)
#include "terminal_window_test.moc"
