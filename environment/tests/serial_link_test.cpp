// The port thread against a fake board on a pseudo-terminal: bytes both ways, file transfer,
// timeouts on a stuck line, break and purge, close and reopen, a vanishing port.
#include "serial_fake_board.h"
#include "serial_link.h"

#include <QElapsedTimer>

#include <atomic>
#include <QTemporaryFile>
#include <QThread>
#include <QtTest>

#include <pty.h>
#include <sys/ioctl.h>

using namespace bittern;
using serial_test::FakeBoard;

namespace {

/// A SerialLink in a thread of its own, with everything it reports gathered on the test's thread.
class LinkInThread : public QObject {
public:
    // The link belongs to thread from here on and is deleted there when the thread finishes. Every
    // report is queued back to this object's thread, where processEvents or the QTRY macros
    // deliver it.
    explicit LinkInThread(const SerialSettings &settings) : link(new SerialLink(settings)) {
        link->moveToThread(&thread);
        connect(&thread, &QThread::finished, link, &QObject::deleteLater);
        auto q = Qt::QueuedConnection;
        connect(link, &SerialLink::opened, this, [this] { opened = true; }, q);
        connect(link, &SerialLink::openFailed, this, [this](const QString &m) { messages << m; }, q);
        connect(link, &SerialLink::writeFailed, this, [this](const QString &m) { messages << m; }, q);
        connect(link, &SerialLink::writeError, this, [this](const QString &m) { messages << m; }, q);
        connect(link, &SerialLink::portLost, this, [this](const QString &m) { messages << m; }, q);
        connect(link, &SerialLink::received, this, [this](const QByteArray &b) { received += b; }, q);
        connect(link, &SerialLink::breakChanged, this, [this](bool on) { breaks << on; }, q);
        // Timed where the break happens, not where the test hears of it.
        connect(link, &SerialLink::breakChanged, link, [this](bool on) {
            (on ? break_on_ms : break_off_ms).store(clock.elapsed());
        }, Qt::DirectConnection);
        connect(link, &SerialLink::transferProgress, this, [this](int p) { progress << p; }, q);
        connect(link, &SerialLink::transferFinished, this, [this](int s) { finished << s; }, q);
        connect(link, &SerialLink::closed, this, [this] { closed = true; }, q);
        // The clock starts before the thread does, so break_on_ms and break_off_ms are measured
        // from construction.
        clock.start();
        thread.start();
    }
    // If the test did not close the port, the close is queued on the link's thread before the
    // thread is told to quit.
    ~LinkInThread() override {
        if (!closed)
            call([](SerialLink *l) { l->close(); });
        thread.quit();
        thread.wait();
    }

    // Runs f with the link on the link's thread. The test never calls the link directly, because
    // the link belongs to that other thread.
    template <typename F>
    void call(F f) {
        QMetaObject::invokeMethod(link, [l = link, f] { f(l); }, Qt::QueuedConnection);
    }
    // Waits up to three seconds for either opened or any message. It returns opened, so a failure
    // message makes it return false without waiting out the time.
    bool open() {
        call([](SerialLink *l) { l->open(); });
        QElapsedTimer t;
        t.start();
        while (!opened && messages.isEmpty() && t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return opened;
    }
    // Returns null when the file cannot be opened, before anything is queued. The shared_ptr keeps
    // the transfer alive on both threads, so the test can still read sent() and size().
    std::shared_ptr<FileTransfer> send_file(const QString &path) {
        auto transfer = std::make_shared<FileTransfer>();
        if (!transfer->open(path.toStdString()))
            return nullptr;
        call([transfer](SerialLink *l) { l->start_transfer(transfer); });
        return transfer;
    }

    QThread thread;
    SerialLink *link;
    QElapsedTimer clock;
    bool opened = false, closed = false;
    QStringList messages;
    QByteArray received;
    QList<bool> breaks;
    // These are atomic because they are written on the link's thread through the DirectConnection
    // above and read on the test's thread.
    std::atomic<qint64> break_on_ms{-1}, break_off_ms{-1};
    QList<int> progress, finished;
};

// Uses 9600 baud, with no flow control unless the caller asks for it.
SerialSettings settings_for(const QString &port, int flow = flow_none) {
    SerialSettings s;
    s.port = port.toStdString();
    s.baud = 9600;
    s.flow = flow;
    return s;
}

// QTemporaryFile removes the file when the object is destroyed, so the caller's file must outlive
// the transfer that reads the path.
QString write_temp_file(QTemporaryFile &file, const QByteArray &bytes) {
    file.open();
    file.write(bytes);
    file.flush();
    return file.fileName();
}

/// A file of `lines` Intel HEX data records of 16 bytes and an end record, CR LF ended.
QByteArray hex_records(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        // Builds the count, address and type bytes from one number written as eight hex digits.
        // For example, i = 2 gives 0x10000000 + 0x2000 = 10002000, which is count 0x10, address
        // 0x0020 and type 00.
        QByteArray record = QByteArray::fromHex(QByteArray::number(0x10000000 + i * 16 * 256, 16).right(8));
        // Sets the count byte back to 0x10 in case a large address ran into it.
        record[0] = 0x10;
        for (int b = 0; b < 16; ++b)
            record += char(i + b);
        unsigned char sum = 0;
        for (char c : record)
            sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(c));
        // Two's-complement checksum: all record bytes plus this one sum to 0 modulo 256.
        record += char(-sum);
        text += ":" + record.toHex().toUpper() + "\r\n";
    }
    return text + ":00000001FF\r\n";
}

} // namespace

class SerialLinkTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and skips it when socat cannot be found.
    void init() {
        if (!FakeBoard::socat_available())
            QSKIP("socat is not installed");
    }

    void typedCharactersAndAnswersTravelInOrder() {
        FakeBoard board;
        QString why;
        QVERIFY2(board.start(&why), qPrintable(why));
        LinkInThread link(settings_for(board.port()));
        QVERIFY(link.open());

        for (int ch : {int('L'), int('\r'), 8, 27, 0x1FF}) // only the low byte of a character goes out
            link.call([ch](SerialLink *l) { l->write_char(ch); });
        QCOMPARE(board.read(5), std::string("L\r\b\x1b\xff"));
        // Nothing more may follow, such as an echo or a line-ending translation.
        QVERIFY(board.read_available(50).empty());

        std::string all;
        for (int i = 0; i < 256; ++i)
            all.push_back(static_cast<char>(i));
        // Every byte value, twice, must arrive unchanged and in order, with none dropped or
        // translated.
        QVERIFY(board.write(all + all));
        QTRY_COMPARE_WITH_TIMEOUT(link.received.size(), 512, 3000);
        QCOMPARE(link.received, QByteArray::fromStdString(all + all));
        QVERIFY(link.messages.isEmpty());
    }

    void hexFileGoesByteForByte() {
        FakeBoard board;
        QString why;
        QVERIFY2(board.start(&why), qPrintable(why));
        LinkInThread link(settings_for(board.port()));
        QVERIFY(link.open());

        QTemporaryFile file;
        QByteArray content = hex_records(200) + QByteArray("\n\0\x80\xff", 4); // as stored, odd bytes too
        auto transfer = link.send_file(write_temp_file(file, content));
        QVERIFY(transfer);
        // The bytes arrive exactly as stored, including the trailing bytes that are no valid
        // record.
        QCOMPARE(board.read(content.size(), 5000), content.toStdString());
        QTRY_COMPARE_WITH_TIMEOUT(link.finished, QList<int>{int(FileTransfer::Status::done)}, 3000);
        QVERIFY(!link.progress.isEmpty());
        // Progress starts at 0, never goes down and ends at 100.
        QCOMPARE(link.progress.first(), 0);
        QVERIFY(std::is_sorted(link.progress.begin(), link.progress.end()));
        QCOMPARE(link.progress.last(), 100);
        QVERIFY(link.messages.isEmpty());
    }

    void pacingSpacesTheBytes() {
        FakeBoard board;
        QString why;
        QVERIFY2(board.start(&why), qPrintable(why));
        SerialSettings settings = settings_for(board.port());
        LinkInThread link(settings);
        QVERIFY(link.open());
        QTemporaryFile file;
        auto transfer = std::make_shared<FileTransfer>();
        QVERIFY(transfer->open(write_temp_file(file, "AB\nC").toStdString()));
        transfer->set_pacing(20, 100);
        // The clock starts before the transfer is queued, so the lower bound holds however soon
        // the first byte goes out.
        QElapsedTimer clock;
        clock.start();
        link.call([transfer](SerialLink *l) { l->start_transfer(transfer); });
        QCOMPARE(board.read(4, 3000), std::string("AB\nC"));
        QTRY_VERIFY_WITH_TIMEOUT(!link.finished.isEmpty(), 2000);
        // 3 x 20 ms after A, B, LF plus 100 ms after the LF, at least.
        QVERIFY2(clock.elapsed() >= 160, qPrintable(QString::number(clock.elapsed())));
    }

    void missingPortCannotBeOpened() {
        LinkInThread link(settings_for("/dev/ttyUSB-none"));
        QVERIFY(!link.open());
        // A failed open gives exactly one message, and opened stays false.
        QCOMPARE(link.messages, QStringList{"Cannot open /dev/ttyUSB-none"});
    }

    void portIsExclusiveAndReleasedOnClose() {
        FakeBoard board;
        QString why;
        QVERIFY2(board.start(&why), qPrintable(why));
        // This is held in a unique_ptr so it can be destroyed, freeing its thread and port, before
        // the third link opens.
        auto first = std::make_unique<LinkInThread>(settings_for(board.port()));
        QVERIFY(first->open());
        {
            LinkInThread second(settings_for(board.port()));
            // While the first link holds the port, a second open of the same device is refused.
            QVERIFY(!second.open());
            QCOMPARE(second.messages, QStringList{"Cannot open " + board.port()});
        }
        first->call([](SerialLink *l) { l->close(); });
        // The close must be confirmed before the first link is destroyed, so the port is free for
        // the next open.
        QTRY_VERIFY_WITH_TIMEOUT(first->closed, 2000);
        first.reset();

        LinkInThread again(settings_for(board.port()));
        QVERIFY(again.open());
        again.call([](SerialLink *l) { l->write_char('Z'); });
        QCOMPARE(board.read(1), std::string("Z"));
    }

    void stuckLineTimesOutThenBreakPurgesIt() {
        FakeBoard board;
        QString why;
        QVERIFY2(board.start(&why), qPrintable(why));
        LinkInThread link(settings_for(board.port(), flow_hardware));
        QVERIFY(link.open());
        // From here on, the program's output queue fills up as if the board held CTS.
        board.stop_reading();

        // A transfer far larger than the pseudo-terminal's queue fills it; the byte that
        // finds no room within a second ends the transfer with the timeout message.
        QTemporaryFile file;
        // The file is 2 MiB (2 << 20 bytes).
        auto transfer = link.send_file(write_temp_file(file, QByteArray(2 << 20, 'x')));
        QVERIFY(transfer);
        QTRY_COMPARE_WITH_TIMEOUT(link.finished, QList<int>{int(FileTransfer::Status::failed)}, 15000);
        const QString timeout = "A timeout has occurred when writing to " + board.port();
        QCOMPARE(link.messages, QStringList{timeout});
        // The transfer stopped part way through, so it must not report every byte as sent.
        QVERIFY(transfer->sent() < transfer->size());
        qInfo("queued before the line stuck: %llu bytes", (unsigned long long)transfer->sent());

        // A typed character meets the same full line.
        QElapsedTimer clock;
        clock.start();
        link.call([](SerialLink *l) { l->write_char('k'); });
        QTRY_COMPARE_WITH_TIMEOUT(link.messages.size(), 2, 3000);
        QCOMPARE(link.messages.last(), timeout);
        // At least 900 ms, because the character waited out the write timeout before failing.
        QVERIFY(clock.elapsed() >= 900);

        // CTL-BREAK discards the queued output: the same character then goes at once,
        // after the one-second break, although the board still reads nothing.
        link.call([](SerialLink *l) {
            // The break and the character are queued in one call, so nothing else runs on the
            // link's thread between them.
            l->send_break();
            l->write_char('k');
        });
        QTRY_COMPARE_WITH_TIMEOUT(link.breaks, (QList<bool>{true, false}), 3000);
        // Both times are taken on the link's thread where breakChanged is emitted, so the delay of
        // queued delivery does not shorten or stretch the gap.
        const qint64 held = link.break_off_ms - link.break_on_ms;
        QVERIFY2(held >= 995, qPrintable(QString("the break lasts one second, not %1 ms").arg(held)));
        QTest::qWait(1200);
        // No new message means the 'k' went out after the purge, even with the board still frozen.
        QCOMPARE(link.messages.size(), 2);
    }

    void breakHoldsTypedCharactersUntilTheLineIsBack() {
        FakeBoard board;
        QString why;
        QVERIFY2(board.start(&why), qPrintable(why));
        LinkInThread link(settings_for(board.port()));
        QVERIFY(link.open());
        link.call([](SerialLink *l) {
            l->send_break();
            l->write_char('a');
            l->write_char('b');
        });
        // Nothing may arrive within 700 ms while the break is on.
        QVERIFY(board.read(2, 700).empty());
        // After the break, both held characters arrive in their original order.
        QCOMPARE(board.read(2, 1500), std::string("ab"));
        QTRY_COMPARE_WITH_TIMEOUT(link.breaks, (QList<bool>{true, false}), 1000);
    }

    void vanishingPortIsReportedOnce() {
        FakeBoard board;
        QString why;
        QVERIFY2(board.start(&why), qPrintable(why));
        LinkInThread link(settings_for(board.port()));
        QVERIFY(link.open());
        // socat ends, and both pseudo-terminals close under the open link.
        board.unplug();
        const QString lost = "The port " + board.port() + " has been closed or removed";
        QTRY_COMPARE_WITH_TIMEOUT(link.messages, QStringList{lost}, 3000);
        // Typing on afterwards neither hangs nor repeats the message.
        link.call([](SerialLink *l) { l->write_char('x'); });
        QTest::qWait(200);
        // The loss is reported only once, even after a further write.
        QCOMPARE(link.messages, QStringList{lost});
        link.call([](SerialLink *l) { l->close(); });
        QTRY_VERIFY_WITH_TIMEOUT(link.closed, 2000);
    }
};

/// Purge seen from the board's side: in packet mode the other end of a pseudo-terminal is
/// told when the port discards its queues. No socat here, the test holds the master end.
class SerialPurgeTest : public QObject {
    Q_OBJECT
private slots:
    void breakDiscardsBothDirections() {
        int master = -1, slave = -1;
        char name[256] = {};
        // The test holds the master end and the link opens the slave end by its name.
        QVERIFY(openpty(&master, &slave, name, nullptr, nullptr) == 0);
        int on = 1;
        // Packet mode turns each read on the master into a packet whose first byte carries flush
        // notices from the slave side.
        QVERIFY(ioctl(master, TIOCPKT, &on) == 0);
        {
            LinkInThread link(settings_for(QString::fromLocal8Bit(name)));
            QVERIFY(link.open());
            ::close(slave); // the link holds its own descriptor
            link.call([](SerialLink *l) { l->send_break(); });
            QTRY_COMPARE_WITH_TIMEOUT(link.breaks.size(), 1, 2000);
            unsigned char flags = 0;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 2000) {
                pollfd p{master, POLLIN, 0};
                unsigned char packet[64];
                // A read of exactly one byte is a status-only packet whose single byte holds the
                // TIOCPKT flags; data packets are longer.
                if (::poll(&p, 1, 20) > 0 && ::read(master, packet, sizeof packet) == 1) {
                    flags |= packet[0];
                    // The flags are collected across several packets, since the read and write
                    // flushes may be reported separately.
                    if ((flags & (TIOCPKT_FLUSHREAD | TIOCPKT_FLUSHWRITE)) == (TIOCPKT_FLUSHREAD | TIOCPKT_FLUSHWRITE))
                        break;
                }
            }
            QVERIFY(flags & TIOCPKT_FLUSHREAD);
            QVERIFY(flags & TIOCPKT_FLUSHWRITE);
        }
        ::close(master);
    }
};

// Runs both test classes under one QCoreApplication, which QProcess and the event loops need. The
// exit status is nonzero if either run reports failures.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        SerialLinkTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        SerialPurgeTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "serial_link_test.moc"
