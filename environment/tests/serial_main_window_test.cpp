// The serial commands in bittern's main window: Options > Serial port settings and
// Run > External computer, from the stored settings to the board.
#include "actions.h"
#include "main_window.h"
#include "send_file_dialog.h"
#include "serial_fake_board.h"
#include "serial_port_dialog.h"
#include "serial_session.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace bittern;
using serial_test::FakeBoard;

namespace {

/// Prompts that record every message instead of showing it.
struct RecordedPrompts {
    // Message texts in the order they were shown; owners holds the parent widget passed with each
    // one, index for index.
    QStringList messages;
    QList<QWidget *> owners;
    // Builds a Prompts whose message hook records the text and owner and answers Ok without
    // showing anything, whose file hook returns an empty FileChoice and whose beep does nothing.
    // The lambdas capture this, so the RecordedPrompts must outlive every window that is given the
    // result.
    Prompts prompts() {
        Prompts p;
        p.message = [this](QWidget *owner, QMessageBox::Icon, const QString &, const QString &text,
                           QMessageBox::StandardButtons) {
            messages << text;
            owners << owner;
            return QMessageBox::Ok;
        };
        p.file = [](QWidget *, const FileRequest &) { return FileChoice{}; };
        p.beep = [] {};
        return p;
    }
};

/// Runs `answer` on the next modal dialog, once it is shown.
void on_next_modal(std::function<void(QWidget *)> answer) {
    // Polls every 10 ms because the action that opens the dialog blocks in its modal loop until
    // the dialog closes, so the timer must be armed before the trigger.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        // activeModalWidget is null until the dialog is shown, so earlier ticks do nothing. The
        // first tick that finds one stops the timer, schedules its deletion and then answers, so
        // only one dialog is answered.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

} // namespace

class SerialMainWindowTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir store_;

private slots:
    void initTestCase() {
        // Points both native-format settings scopes at the temporary folder, so the values the
        // tests store and read through QSettings go there.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store_.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, store_.path());
    }

    void portDialogStoresCommportAndTheNextRunUsesIt() {
        RecordedPrompts recorded;
        MainWindow main(Settings{}, recorded.prompts());
        // Answers the port dialog. The id_105 button runs the injected line editor, which sets
        // 4800 Baud and a 30 ms line pause. Then id_101 gets COM99 and accept closes the dialog.
        on_next_modal([](QWidget *modal) {
            auto *dialog = qobject_cast<SerialPortDialog *>(modal);
            QVERIFY(dialog);
            dialog->setLineEditor([](QWidget *, SerialSettings &line) {
                line.baud = 4800;
                line.line_delay_ms = 30;
                return true;
            });
            dialog->findChild<QComboBox *>("id_101")->setEditText("COM99");
            QTest::mouseClick(dialog->findChild<QPushButton *>("id_105"), Qt::LeftButton);
            dialog->accept();
        });
        // Returns only after the modal port dialog has closed, which the timer armed above
        // arranges.
        main.action(IdSerialSettings)->trigger();
        // The line fields the editor left alone keep their defaults, so the stored value is the
        // port, the speed 4800 and then 8,0,0,0.
        QCOMPARE(main.settings().commport, QString("COM99=4800,8,0,0,0"));
        QSettings user(QSettings::NativeFormat, QSettings::UserScope, "Bittern", "1.0");
        // The character pause stays at its default 0 and the line pause from the editor is 30,
        // giving "0,30".
        QCOMPARE(user.value("SerialDelay").toString(), QString("0,30"));

        // Untitled document: the terminal opens on COM99 at 4800 Baud; no machine has a
        // /dev/ttyS98, so the port does not open and the run ends.
        main.action(IdExternal)->trigger();
        // A QPointer, because the failed run deletes the window by itself; terminal keeps the
        // plain address so it can be compared with the message owner afterwards.
        QPointer<TerminalWindow> window = main.serial_session().window();
        QVERIFY(window);
        const QWidget *terminal = window.data();
        QCOMPARE(window->windowTitle(), QString("Z80 Terminal Emulator (COM99: 4800 Baud)"));
        // While the terminal runs, both the simulator action and the external-computer action are
        // disabled.
        QVERIFY(!main.action(IdSimulator)->isEnabled());
        QVERIFY(!main.action(IdExternal)->isEnabled());
        // The failed open ends the session asynchronously, so the test waits up to 3 s for it.
        QTRY_VERIFY_WITH_TIMEOUT(!main.serial_session().running(), 3000);
        QCOMPARE(recorded.messages, QStringList{"Cannot open COM99"});
        // The single message is owned by the terminal window that was open when the port failed.
        QVERIFY(recorded.owners.first() == terminal);
        QVERIFY(main.action(IdSimulator)->isEnabled());
        QVERIFY(main.action(IdExternal)->isEnabled());
    }

    void externalComputerAssemblesAndF2SendsTheDocumentsHexFile() {
        // FakeBoard needs socat to provide its port; without it the test is skipped rather than
        // failed.
        if (!FakeBoard::socat_available())
            QSKIP("socat is not installed");
        FakeBoard board;
        QString why;
        QVERIFY2(board.start(&why), qPrintable(why));
        QTemporaryDir work;
        const QString source = work.filePath("Hello.asm");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A short assembler source; the HEX file it assembles to is what F2 must send.
        file.write("\tORG\t100H\n\tLD\tA,41H\n\tOUT\t(1),A\n\tRST\t8\n\tEND\n");
        file.close();

        Settings settings;
        settings.output_directory = work.path();
        // Flow value 1 at the end is the one the line dialog shows as Hardware (RTS/CTS).
        settings.commport = board.port() + "=19200,8,0,0,1";
        RecordedPrompts recorded;
        MainWindow main(settings, recorded.prompts());
        main.start(); // the output directory becomes current: the assembler writes there
        QVERIFY(main.open_file(source));

        // The trigger assembles the open document and then opens the terminal on the board's port.
        main.action(IdExternal)->trigger();
        SerialSession &session = main.serial_session();
        QVERIFY(session.running());
        QTRY_VERIFY_WITH_TIMEOUT(session.portOpen(), 3000);
        QCOMPARE(session.window()->windowTitle(), QString("Z80 Terminal Emulator (%1: 19200 Baud)").arg(board.port()));
        QVERIFY(!main.action(IdSimulator)->isEnabled());

        // Prepare-run made the HEX file; F2 offers it and sends it as it is on disk.
        const QString hex = work.filePath("hello.hex");
        QFile made(hex);
        // If the HEX file is missing, the failure text lists whatever messages the run produced.
        QVERIFY2(made.open(QIODevice::ReadOnly), qPrintable(recorded.messages.join("; ")));
        const QByteArray content = made.readAll();
        QVERIFY(content.startsWith(":"));
        // F2 opens the send-file dialog already filled with the document's HEX path, in lower
        // case.
        QTest::keyClick(session.window(), Qt::Key_F2);
        QPointer<SendFileDialog> dialog = session.sendFileDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit *>("id_101")->text(), hex);
        dialog->accept();
        // The board must receive exactly the file's bytes, unchanged, within 3 s.
        QCOMPARE(board.read(content.size(), 3000), content.toStdString());
        // The dialog deletes itself once the transfer is done, which clears the QPointer.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 2000);

        // Data from the board appears as the terminal's first row, without its CR LF ending.
        QVERIFY(board.write("OK\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(session.window()->rowText(0), QString("OK"), 2000);

        // Alt+F9 again does nothing while the terminal is open; closing it re-enables it.
        QVERIFY(!main.action(IdExternal)->isEnabled());
        // Closing the terminal window ends the run, asynchronously.
        session.window()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!session.running(), 3000);
        QVERIFY(main.action(IdExternal)->isEnabled());
        // The whole run, from assembling to sending, showed no message.
        QVERIFY(recorded.messages.isEmpty());
    }

    void closingTheProgramEndsTheRunAndReleasesThePort() {
        if (!FakeBoard::socat_available())
            QSKIP("socat is not installed");
        FakeBoard board;
        QString why;
        QVERIFY2(board.start(&why), qPrintable(why));
        Settings settings;
        settings.commport = board.port() + "=9600,8,0,0,0";
        RecordedPrompts recorded;
        // Held in a unique_ptr so the test can destroy the main window mid-run with reset.
        auto main = std::make_unique<MainWindow>(settings, recorded.prompts());
        main->action(IdExternal)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(main->serial_session().portOpen(), 3000);
        QPointer<TerminalWindow> window = main->serial_session().window();
        // More output than the window may hold unread: the port's thread waits for room
        // while the program closes.
        QVERIFY(!board.write(std::string(1 << 20, 'x'), 300));
        // Destroying the main window must end the session and delete the terminal even though the
        // port's thread is waiting.
        main.reset();
        QVERIFY(!window);

        // A fresh session opening the same port without any message shows that the old one
        // released it.
        SerialSession again;
        again.setErrorMessage([&](QWidget *, const QString &text) { recorded.messages << text; });
        // The lambda runs at once and builds settings with only the port set; every other field
        // stays at its default.
        QVERIFY(again.start([&] {
            SerialSettings s;
            s.port = board.port().toStdString();
            return s;
        }()));
        QTRY_VERIFY_WITH_TIMEOUT(again.portOpen(), 3000);
        QVERIFY(recorded.messages.isEmpty());
    }
};

QTEST_MAIN(SerialMainWindowTest)
#include "serial_main_window_test.moc"
