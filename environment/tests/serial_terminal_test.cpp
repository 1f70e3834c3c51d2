// The serial terminal as a user drives it: the port dialogs, the terminal window talking to
// a fake board behind socat, F2 file transfer, break, close and reopen, and the failures.
#include "send_file_dialog.h"
#include "serial_fake_board.h"
#include "serial_port_dialog.h"
#include "serial_session.h"
#include "serial_settings_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace bittern;
using serial_test::FakeBoard;

namespace {

// Settings with the given port and speed; every other line field keeps its default.
SerialSettings line_settings(const QString &port, int baud = 9600) {
    SerialSettings s;
    s.port = port.toStdString();
    s.baud = baud;
    return s;
}

// Finds a dialog button by its label with ampersands removed, so "&OK" matches "OK"; returns null
// when no label matches.
QPushButton *dialog_button(QDialog *dialog, const QString &text) {
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text().remove('&') == text)
            return button;
    return nullptr;
}

/// The messages a session showed, with their owners.
struct Messages {
    QStringList texts;
    QList<QWidget *> owners;
    // The returned function captures this, so the Messages must outlive the session it is given
    // to.
    ErrorMessageFunction function() {
        return [this](QWidget *owner, const QString &text) {
            texts << text;
            owners << owner;
        };
    }
};

} // namespace

// These tests need no port: they build the dialogs directly and read their widgets by object name.
class SerialDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The current port differs from the list entry only in letter case. Index 0 is still chosen,
    // and the accepted port takes the list's spelling.
    void portDialogPicksTheCurrentPortIgnoringCase() {
        SerialSettings s = line_settings("/DEV/TTYUSB0", 19200);
        SerialPortDialog dialog(s, nullptr, {"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyS0"});
        QCOMPARE(dialog.objectName(), QString("SerialPortDlg"));
        auto *port = dialog.findChild<QComboBox *>("id_101");
        QVERIFY(port);
        QCOMPARE(port->count(), 3);
        QCOMPARE(port->currentIndex(), 0);
        // The label id_106 summarises the line settings as text.
        QVERIFY(dialog.findChild<QLabel *>("id_106")->text().startsWith("19200 Baud, 8 data bits, no parity"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.settings().port, std::string("/dev/ttyUSB0"));
        QCOMPARE(dialog.settings().baud, 19200);
    }

    // id_105 runs the injected line editor in place of the real line dialog.
    void portDialogTakesATypedPathAndTheLineSettings() {
        SerialSettings s = line_settings("/dev/ttyS0");
        SerialPortDialog dialog(s, nullptr, {"/dev/ttyS0"});
        SerialSettings seen;
        dialog.setLineEditor([&](QWidget *, SerialSettings &line) {
            seen = line;
            line.baud = 4800;
            line.flow = flow_hardware;
            line.port = "ignored"; // the line editor cannot change the port
            return true;
        });
        auto *port = dialog.findChild<QComboBox *>("id_101");
        // Surrounding spaces are trimmed before the line editor sees the port and before the port
        // is stored.
        port->setEditText("  /dev/serial/by-id/usb-board  ");
        QTest::mouseClick(dialog.findChild<QPushButton *>("id_105"), Qt::LeftButton);
        QCOMPARE(seen.port, std::string("/dev/serial/by-id/usb-board"));
        // The summary label is rebuilt from what the editor returned.
        QVERIFY(dialog.findChild<QLabel *>("id_106")->text().contains("4800 Baud"));
        QVERIFY(dialog.findChild<QLabel *>("id_106")->text().contains("RTS/CTS"));
        dialog.accept();
        QCOMPARE(dialog.settings().port, std::string("/dev/serial/by-id/usb-board"));
        QCOMPARE(dialog.settings().baud, 4800);
        QCOMPARE(dialog.settings().flow, int(flow_hardware));
    }

    void portDialogCancelAndEmptyNameChangeNothing() {
        SerialSettings s = line_settings("/dev/ttyS1");
        {
            // An editor that returns false has its changes dropped, so the summary still shows
            // 9600 Baud.
            SerialPortDialog dialog(s, nullptr, {});
            dialog.setLineEditor([](QWidget *, SerialSettings &line) {
                line.baud = 300;
                return false; // the line dialog was cancelled
            });
            QTest::mouseClick(dialog.findChild<QPushButton *>("id_105"), Qt::LeftButton);
            QVERIFY(dialog.findChild<QLabel *>("id_106")->text().startsWith("9600 Baud"));
            dialog.reject();
            // reject leaves the settings exactly as they were given.
            QCOMPARE(dialog.settings(), s);
        }
        SerialPortDialog dialog(s, nullptr, {});
        QCOMPARE(dialog.findChild<QComboBox *>("id_101")->currentText(), QString("/dev/ttyS1"));
        // Shown, so that isVisible tells whether accept closed the dialog.
        dialog.show();
        dialog.findChild<QComboBox *>("id_101")->setEditText("   ");
        dialog.accept();
        QVERIFY2(dialog.isVisible(), "an empty port name is refused");
        QCOMPARE(dialog.settings(), s);
    }

    // In the line dialog, the combo boxes id_201 to id_205 hold speed, byte size, parity, stop
    // bits and flow, and the spin boxes id_206 and id_207 hold the two pauses.
    void lineDialogShowsAndReturnsEveryField() {
        SerialSettings s = line_settings("COM3", 4800);
        s.byte_size = 7;
        s.parity = parity_even;
        s.stop_bits = stop_two;
        s.flow = flow_xon_xoff;
        s.char_delay_ms = 3;
        SerialSettingsDialog dialog(s);
        QCOMPARE(dialog.objectName(), QString("SerialSettingsDlg"));
        auto combo = [&](int id) { return dialog.findChild<QComboBox *>(QString("id_%1").arg(id)); };
        QCOMPARE(combo(201)->currentText(), QString("4800"));
        QCOMPARE(combo(202)->currentText(), QString("7"));
        QCOMPARE(combo(203)->currentText(), QString("Even"));
        QCOMPARE(combo(204)->currentText(), QString("2"));
        QCOMPARE(combo(205)->currentText(), QString("Xon / Xoff"));
        QCOMPARE(dialog.findChild<QSpinBox *>("id_206")->value(), 3);

        combo(201)->setEditText("38400");
        // Index 3 of the byte size list gives 8, as the formatted result below shows.
        combo(202)->setCurrentIndex(3);
        combo(203)->setCurrentText("Mark");
        combo(204)->setCurrentText("1.5");
        combo(205)->setCurrentText("Hardware (RTS/CTS)");
        dialog.findChild<QSpinBox *>("id_206")->setValue(0);
        dialog.findChild<QSpinBox *>("id_207")->setValue(250);
        dialog.accept();
        SerialSettings out = dialog.settings();
        QCOMPARE(out.port, std::string("COM3"));
        // Mark parity gives 3, stop bits "1.5" give 1 and hardware flow gives 1; the port passes
        // through untouched.
        QCOMPARE(format_commport(out), std::string("COM3=38400,8,3,1,1"));
        QCOMPARE(format_serial_delay(out), std::string("0,250"));
    }

    void lineDialogRefusesABadSpeed() {
        SerialSettingsDialog dialog(line_settings("COM1"));
        // An empty or zero speed keeps the dialog open and leaves the speed at its original 9600.
        dialog.show();
        auto *baud = dialog.findChild<QComboBox *>("id_201");
        for (const char *bad : {"", "0"}) {
            baud->setEditText(bad);
            dialog.accept();
            QVERIFY2(dialog.isVisible(), bad);
        }
        QCOMPARE(dialog.settings().baud, 9600);
    }

    // The title is built from the port name as given and the speed.
    void terminalTitleNamesPortAndSpeed() {
        QCOMPARE(SerialSession::title(line_settings("COM3", 4800)), QString("Z80 Terminal Emulator (COM3: 4800 Baud)"));
        QCOMPARE(SerialSession::title(line_settings("/dev/ttyUSB0", 115200)),
                 QString("Z80 Terminal Emulator (/dev/ttyUSB0: 115200 Baud)"));
    }
};

class SerialSessionTest : public QObject {
    Q_OBJECT

    /// A session on the fake board's port, open and ready.
    struct Running {
        // Members are destroyed in reverse order, so the session goes before messages and board:
        // its error function never outlives messages, and the port closes before the board does.
        FakeBoard board;
        Messages messages;
        SerialSession session;
        // Each value runningChanged carried, in order.
        QList<bool> running;
        // The reason start failed, used as the failure text.
        QString why;

        // Starts the board and points the settings at its port, whatever port they named. Then it
        // starts the session and processes events for up to 3 s until the port is open. Returns
        // false, with why set, on any failure.
        bool start(SerialSettings settings = {}) {
            if (!board.start(&why))
                return false;
            settings.port = board.port().toStdString();
            session.setErrorMessage(messages.function());
            QObject::connect(&session, &SerialSession::runningChanged, [this](bool on) { running << on; });
            if (!session.start(settings)) {
                why = "the session does not start";
                return false;
            }
            QElapsedTimer clock;
            clock.start();
            // Processes events in 10 ms slices so that queued signals are delivered while it
            // polls.
            while (!session.portOpen() && clock.elapsed() < 3000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (!session.portOpen())
                why = "the port does not open: " + messages.texts.join("; ");
            return session.portOpen();
        }
        TerminalWindow *window() const { return session.window(); }
    };

private slots:
    void init() {
        if (!FakeBoard::socat_available())
            QSKIP("socat is not installed");
    }

    // The empty port is replaced by the board's port in Running::start.
    void talksToTheBoard() {
        Running run;
        QVERIFY2(run.start(line_settings("", 19200)), qPrintable(run.why));
        TerminalWindow *window = run.window();
        QCOMPARE(window->objectName(), QString("BITTERN_TERMINAL"));
        QCOMPARE(window->windowTitle(), QString("Z80 Terminal Emulator (%1: 19200 Baud)").arg(run.board.port()));

        // Keys as the board receives them; nothing is echoed.
        QTest::keyClick(window, Qt::Key_D);
        QTest::keyClick(window, Qt::Key_Return);
        QTest::keyClick(window, Qt::Key_Backspace);
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::keyClicks(window, "G100");
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier); // ^C to the board, no break
        QTest::keyClick(window, Qt::Key_Tab);
        // Ten bytes: D without Shift gives 'd', Return a CR, Backspace 0x08 and Escape 0x1b. Then
        // come G100, Ctrl+C as 0x03 and Tab as 0x09.
        QCOMPARE(run.board.read(10, 500), std::string("d\r\b\x1bG100\x03\t"));
        // Typed keys are not echoed to the screen.
        QCOMPARE(window->screenText(), QString());

        // The board's answer, with the terminal's control codes and escapes.
        QVERIFY(run.board.write("Z80 monitor\r\n$ \x1b[31mready\x1b[0m\r\n"));
        // The escape sequences set the colour and are not shown; the check waits until the second
        // row arrives.
        QTRY_COMPARE_WITH_TIMEOUT(window->rowText(1), QString("$ ready"), 3000);
        QCOMPARE(window->rowText(0), QString("Z80 monitor"));
        // Cell 2 of row 1 is the 'r' of "ready", drawn in table colour 1, from SGR 31 (31 − 30 =
        // 1).
        QCOMPARE(window->screen().cell(1, 2).text, kestrel::colour_table[1]);

        // F1 emits helpRequested once, carrying 900.
        QSignalSpy help(&run.session, &SerialSession::helpRequested);
        QTest::keyClick(window, Qt::Key_F1);
        QCOMPARE(help.size(), 1);
        QCOMPARE(help.first().first().toInt(), 900);
        QVERIFY(run.messages.texts.isEmpty());
    }

    // Writes a typical monitor session, starting with a form feed, and saves a picture of the
    // window in the temporary folder for a person to look at. It checks only that the sixth row,
    // the final prompt, has arrived.
    void looksLikeATerminal() {
        Running run;
        QVERIFY2(run.start(line_settings("", 9600)), qPrintable(run.why));
        QVERIFY(run.board.write("\x0c" "Z80 board monitor V1.2\r\n"
                                "$ D100\r\n"
                                "0100  3E 41 D3 01 C9 00 00 00  00 00 00 00 00 00 00 00\r\n"
                                "$ \x1b[32mL\x1b[0m\r\n"
                                "Loading ... 2 records\r\n$ "));
        QTRY_VERIFY_WITH_TIMEOUT(run.window()->rowText(5).startsWith("$"), 3000);
        const QString path = QDir::temp().filePath("serial_terminal.png");
        QVERIFY(run.window()->grab().save(path));
        qInfo("terminal picture: %s", qPrintable(path));
    }

    void f2SendsTheHexFileByteForByte() {
        Running run;
        QTemporaryDir dir;
        QByteArray content;
        // Each line is 45 bytes with CR LF, so 35 lines make 1575 bytes; the 13-byte end record
        // brings it to 1588.
        for (int i = 0; i < 35; ++i)
            content += ":10010000214601360121470136007EFE09D2190140\r\n";
        content += ":00000001FF\r\n"; // 1,588 bytes: "2 Kb"
        const QString hex = dir.filePath("prog.hex");
        QFile file(hex);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        // The defaults are set before start, so the F2 dialog opens filled with this path.
        run.session.setSendFileDefaults(hex, dir.path());
        QVERIFY2(run.start(), qPrintable(run.why));

        QTest::keyClick(run.window(), Qt::Key_F2);
        QPointer<SendFileDialog> dialog = run.session.sendFileDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QString("SendFileDlg"));
        QCOMPARE(dialog->windowTitle(), QString("Send file"));
        auto *field = dialog->findChild<QLineEdit *>("id_101");
        QCOMPARE(field->text(), hex);
        QTest::mouseClick(dialog_button(dialog, "OK"), Qt::LeftButton);
        // The transfer may finish and close the dialog before these checks, so they run only while
        // the dialog still exists.
        if (dialog) {
            // What shows while the bytes go.
            QCOMPARE(dialog->findChild<QLabel *>("id_104")->text(), QString("2 Kb"));
            QCOMPARE(dialog->findChild<QLabel *>("id_105")->text(), QString("Transfer in progress ..."));
            QVERIFY(!field->isEnabled());
            QVERIFY(!dialog->findChild<QPushButton *>("id_102")->isEnabled());
            QVERIFY(!dialog_button(dialog, "OK")->isEnabled());
        }
        // The whole file reaches the board byte for byte within 5 s.
        QCOMPARE(run.board.read(content.size(), 5000), content.toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 3000);
        QVERIFY(run.messages.texts.isEmpty());

        // The terminal goes on afterwards.
        QTest::keyClick(run.window(), Qt::Key_X);
        // After the dialog closes, typed keys reach the board again.
        QCOMPARE(run.board.read(1), std::string("x"));
    }

    void sendFileDialogFieldBrowseAndFailures() {
        Running run;
        QVERIFY2(run.start(), qPrintable(run.why));
        QTemporaryDir dir;
        // No HEX path, only an output directory, as for an untitled document.
        run.session.setSendFileDefaults(QString(), dir.path());

        // Untitled document: empty field; OK with it just closes.
        QTest::keyClick(run.window(), Qt::Key_F2);
        QPointer<SendFileDialog> dialog = run.session.sendFileDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit *>("id_101")->text(), QString());
        dialog->accept();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 1000);

        // Browse starts in the output directory and fills the field, selected.
        QTest::keyClick(run.window(), Qt::Key_F2);
        dialog = run.session.sendFileDialog();
        QString started_in;
        const QString missing = dir.filePath("gone.hex");
        // Replaces the file dialog: it records the folder it was started in and returns the path
        // of a file that does not exist.
        dialog->setFileChooser([&](QWidget *, const QString &directory) {
            started_in = directory;
            return missing;
        });
        QTest::mouseClick(dialog->findChild<QPushButton *>("id_102"), Qt::LeftButton);
        QCOMPARE(started_in, dir.path());
        auto *field = dialog->findChild<QLineEdit *>("id_101");
        QCOMPARE(field->text(), missing);
        // The chosen path fills the field and is selected whole.
        QCOMPARE(field->selectedText(), missing);

        // A file that cannot be opened: the message, owned by the dialog, then it closes.
        QWidget *owner_expected = dialog;
        // owner_expected keeps the dialog's address for the owner check after the QPointer clears.
        dialog->accept();
        QCOMPARE(run.messages.texts, QStringList{missing + ": cannot open file"});
        QCOMPARE(run.messages.owners.first(), owner_expected);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 1000);
        // Nothing reached the board within 100 ms of the failed open.
        QVERIFY(run.board.read_available(100).empty());
    }

    // Two rows: one stops the transfer with Cancel, the other by closing the terminal.
    void tenMegabytesNeverHangTheWindows_data() {
        QTest::addColumn<bool>("closeTerminal");
        QTest::newRow("Cancel stops the transfer") << false;
        QTest::newRow("closing the terminal ends it") << true;
    }

    void tenMegabytesNeverHangTheWindows() {
        QFETCH(bool, closeTerminal);
        Running run;
        QTemporaryDir dir;
        const QString hex = dir.filePath("big.hex");
        // A 10 MiB file, which the label shows as 10240 Kb (10 × 1024 × 1024 / 1024).
        QByteArray content(10 * 1024 * 1024, '\0');
        // The value depends on the position, so most lost or repeated bytes break the prefix
        // comparison below.
        for (int i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 7 + (i >> 12));
        QFile file(hex);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        run.session.setSendFileDefaults(hex, QString());
        QVERIFY2(run.start(), qPrintable(run.why));

        // The user interface keeps running while the bytes go: a timer ticks on.
        int ticks = 0;
        // Ticks every 10 ms on the GUI thread; if the transfer blocked the event loop, the count
        // would not rise.
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);

        QTest::keyClick(run.window(), Qt::Key_F2);
        QPointer<SendFileDialog> dialog = run.session.sendFileDialog();
        QVERIFY(dialog);
        dialog->accept();
        QCOMPARE(dialog->findChild<QLabel *>("id_104")->text(), QString("10240 Kb"));
        QCOMPARE(dialog->findChild<QLabel *>("id_105")->text(), QString("Transfer in progress ..."));
        // At least five ticks, about 50 ms of event loop, must pass while the first 512 KiB
        // arrive, or the test fails and shows the count.
        std::string got = run.board.read(512 * 1024, 10000);
        QVERIFY(got.size() == 512 * 1024);
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY(dialog);
        // After half a megabyte the transfer is still going, so Cancel or close meets it mid-file.
        QVERIFY(dialog->transferring());

        // Cancel stops before the next byte, and closing the terminal ends the transfer and
        // the run; what went is the start of the file, unchanged.
        QVERIFY(dialog_button(dialog, "Cancel")->isEnabled());
        if (closeTerminal) {
            run.window()->close();
            QTRY_VERIFY_WITH_TIMEOUT(!run.session.running(), 3000);
        } else {
            QTest::mouseClick(dialog_button(dialog, "Cancel"), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 3000);
        // read_available collects what was already on its way, within 200 ms.
        got += run.board.read_available(200);
        // The transfer stopped early: fewer bytes than the file, and those bytes are exactly its
        // start.
        QVERIFY(got.size() < size_t(content.size()));
        QVERIFY(QByteArray::fromStdString(got) == content.left(int(got.size())));
        QVERIFY(run.messages.texts.isEmpty());
    }

    // Rows: a timed-out write gives a message naming the port, owned by the terminal. A failed
    // write shows the writer's own error text, with no owner.
    void writeFailuresAreShown_data() {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text"); // %1: the port
        QTest::addColumn<bool>("ownedByTerminal");
        QTest::newRow("timeout") << int(SerialLink::WriteOutcome::timed_out)
                                 << "A timeout has occurred when writing to %1" << true;
        QTest::newRow("system error") << int(SerialLink::WriteOutcome::failed) << "Input/output error" << false;
    }

    void writeFailuresAreShown() {
        // A writer that fails stands for a line held by CTS or a broken device; the real
        // full pseudo-terminal is in the port thread's tests.
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(bool, ownedByTerminal);
        Running run;
        QTemporaryDir dir;
        const QString hex = dir.filePath("p.hex");
        QFile file(hex);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(":00000001FF\r\n") == 13);
        file.close();
        run.session.setSendFileDefaults(hex, QString());
        QByteArray written;
        // The writer replaces the real port write. It reports this row's outcome whenever a write
        // asks for a timeout other than 1000 ms or four bytes are already recorded; otherwise it
        // records the byte.
        run.session.setByteWriter([&written, outcome](unsigned char byte, int timeout_ms, QString &error) {
            if (timeout_ms != 1000 || written.size() == 4) {
                error = "Input/output error";
                return SerialLink::WriteOutcome(outcome);
            }
            written += char(byte);
            return SerialLink::WriteOutcome::written;
        });
        QVERIFY2(run.start(line_settings("", 9600)), qPrintable(run.why));

        // A typed key: the one message.
        written = "xxxx";
        // Four bytes are already recorded, so this key's write fails at once.
        QTest::keyClick(run.window(), Qt::Key_A);
        // The one failed key gives exactly one message.
        QTRY_COMPARE_WITH_TIMEOUT(run.messages.texts.size(), 1, 2000);
        QCOMPARE(run.messages.texts.first(), text.arg(run.board.port()));
        QCOMPARE(run.messages.owners.first(), ownedByTerminal ? run.window() : nullptr);

        // A file: four bytes go, the fifth fails, nothing after it is tried; one message.
        written.clear();
        QTest::keyClick(run.window(), Qt::Key_F2);
        QPointer<SendFileDialog> dialog = run.session.sendFileDialog();
        QVERIFY(dialog);
        dialog->accept();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 2000);
        // The record ":00000001FF" stops after ":000": four bytes went, the fifth was refused and
        // no later byte was tried.
        QCOMPARE(written, QByteArray(":000"));
        QTRY_COMPARE_WITH_TIMEOUT(run.messages.texts.size(), 2, 1000);
        QCOMPARE(run.messages.texts.last(), text.arg(run.board.port()));
        // Write failures leave the session running.
        QVERIFY(run.session.running());
    }

    void ctlBreakHoldsTheLineForOneSecond() {
        Running run;
        QVERIFY2(run.start(), qPrintable(run.why));
        // A Key_Cancel press stands for Ctrl+Break; only the press is sent.
        QKeyEvent ctl_break(QEvent::KeyPress, Qt::Key_Cancel, Qt::NoModifier);
        QApplication::sendEvent(run.window(), &ctl_break);
        QTest::keyClick(run.window(), Qt::Key_Q);
        // A key typed during the break is held, not dropped: nothing arrives in the first 700 ms,
        // then the 'q' arrives within the next 1.5 s.
        QVERIFY2(run.board.read(1, 700).empty(), "nothing goes during the break");
        QCOMPARE(run.board.read(1, 1500), std::string("q"));
    }

    void closingReleasesThePortForTheNextRun() {
        Running run;
        QVERIFY2(run.start(), qPrintable(run.why));
        QPointer<TerminalWindow> window = run.window();
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!run.session.running(), 3000);
        QVERIFY(!window);
        // runningChanged fired once each way.
        QCOMPARE(run.running, (QList<bool>{true, false}));

        // The same port opens again at once.
        SerialSettings settings = line_settings(run.board.port());
        // The same session object starts again on the same port.
        QVERIFY(run.session.start(settings));
        QTRY_VERIFY_WITH_TIMEOUT(run.session.portOpen(), 3000);
        QTest::keyClick(run.window(), Qt::Key_R);
        QCOMPARE(run.board.read(1), std::string("r"));
        QVERIFY(run.messages.texts.isEmpty());
    }

    void missingPortIsReportedAndTheRunEnds() {
        Messages messages;
        SerialSession session;
        session.setErrorMessage(messages.function());
        QList<bool> running;
        connect(&session, &SerialSession::runningChanged, [&](bool on) { running << on; });
        // A port name that no device has.
        QVERIFY(session.start(line_settings("/dev/ttyUSB-none")));
        QPointer<TerminalWindow> window = session.window();
        const QWidget *terminal = window.data();
        // The failed open is reported as "Cannot open" followed by the port name.
        QTRY_COMPARE_WITH_TIMEOUT(messages.texts, QStringList{"Cannot open /dev/ttyUSB-none"}, 3000);
        QVERIFY2(messages.owners.first() == terminal, "owned by the terminal window, which then goes");
        QTRY_VERIFY_WITH_TIMEOUT(!session.running(), 2000);
        QVERIFY(!window);
        // running went true, then false.
        QCOMPARE(running, (QList<bool>{true, false}));
    }

    void vanishingPortGivesAMessageNotAHang() {
        Running run;
        QVERIFY2(run.start(), qPrintable(run.why));
        // Removes the board's port while the session has it open.
        run.board.unplug();
        const QString lost = "The port " + run.board.port() + " has been closed or removed";
        QTRY_COMPARE_WITH_TIMEOUT(run.messages.texts, QStringList{lost}, 3000);
        QCOMPARE(run.messages.owners.first(), run.window());
        // The session keeps running with its port closed until the window is closed.
        QVERIFY(run.session.running());
        QVERIFY(!run.session.portOpen());
        // Keys and F2 go nowhere now; closing still ends the run.
        QTest::keyClick(run.window(), Qt::Key_A);
        QTest::keyClick(run.window(), Qt::Key_F2);
        // Without a port, F2 opens no send dialog.
        QVERIFY(!run.session.sendFileDialog());
        run.window()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!run.session.running(), 3000);
        // Closing the window adds no second message.
        QCOMPARE(run.messages.texts, QStringList{lost});
    }
};

// Runs both test objects by default; "terminal" or "dialogs" as the first argument runs only that
// one.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // "terminal" or "dialogs" as the first argument runs one of the two objects only.
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool choose = only == "terminal" || only == "dialogs";
    if (choose) {
        // Moves the program name into argv[1] and advances past the old argv[0], so the filter
        // word is dropped and QTest sees the remaining arguments unchanged.
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    int status = 0;
    if (!choose || only == "dialogs") {
        SerialDialogsTest test;
        // ORing the results gives a non-zero exit status if either object fails.
        status |= QTest::qExec(&test, argc, argv);
    }
    if (!choose || only == "terminal") {
        SerialSessionTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "serial_terminal_test.moc"
