// Timing of the editor on large sources, offscreen: opening (decode, text, colours),
// scrolling, and single keystrokes. Prints milliseconds; run it with a display or with
// QT_QPA_PLATFORM=offscreen.
#include "main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>

using namespace bittern;

namespace {

QByteArray source_lines(int count) {
    static const char *lines[] = {
        "LOOP%d:  LD      A,(IX+12H)      ; load the next byte\r\n",
        "        CALL    NZ,PRINT        ; print it\r\n",
        "        DEFM    'Text with ''quotes'' and 0FFH'\r\n",
        "        DJNZ    LOOP%d\r\n",
    };
    QByteArray out;
    for (int i = 0; i < count; ++i) out += QByteArray(lines[i % 4]).replace("%d", QByteArray::number(i / 4));
    return out;
}

// Prompts that never wait for a user: each message is printed and answered Ok, a file request gets
// a default FileChoice, and beeps do nothing. This lets the benchmark run unattended.
Prompts quiet() {
    Prompts p;
    p.message = [](QWidget *, QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
        std::printf("  message: %s\n", qPrintable(text));
        return QMessageBox::Ok;
    };
    p.file = [](QWidget *, const FileRequest &) { return FileChoice{}; };
    p.beep = [] {};
    return p;
}

// Reads without stopping the timer and converts nanoseconds to milliseconds, e.g. 2,500,000 ns
// gives 2.5.
double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Times one window through a fixed sequence: open, scroll, keystrokes, find, save. Each stage
// starts from the state the previous one left, so the keystrokes land mid-text after the scroll
// stage has moved there.
void open_file(const QString &path, qint64 size) {
    Settings settings;
    MainWindow window(settings, quiet());
    window.resize(1000, 700);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) std::printf("  (window not exposed)\n");
    QElapsedTimer t;
    t.start();
    window.open_file(path);
    // Processing pending events here counts work queued by the open in the open time.
    QApplication::processEvents();
    const double open_ms = ms(t);
    std::printf("%-34s %9.1f ms  (%lld bytes, %d lines, colours %s)\n", "open", open_ms, size,
                window.editor()->blockCount(), window.editor()->highlighting() ? "on" : "off");

    // Scrolling: a page at a time through the first 200 pages, painting each.
    QScrollBar *bar = window.editor()->verticalScrollBar();
    // worst holds the slowest single page, while t covers all 200.
    double worst = 0;
    t.start();
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer one;
        one.start();
        // setValue clamps at the maximum, so in a short text the later pages repaint the same
        // view.
        bar->setValue(bar->value() + bar->pageStep());
        // repaint paints at once, so the painting cost falls inside this page's timer.
        window.editor()->viewport()->repaint();
        worst = std::max(worst, ms(one));
    }
    std::printf("%-34s %9.1f ms  (worst page %.1f ms)\n", "scroll 200 pages", ms(t), worst);
    bar->setValue(bar->maximum() / 2);
    window.editor()->go_to_line(window.editor()->blockCount() / 2);

    // Keystrokes in the middle of the text, each followed by a repaint.
    const int keys[] = {Qt::Key_A, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Backtab};
    const char *key_names[] = {"A", "Tab", "Enter", "Backspace", "Shift+Tab"};
    // Indexed like keys and key_names; all three must keep the same five entries in the same
    // order.
    double worst_of[5] = {}, total_of[5] = {};
    const int rounds = 20;
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 5; ++k) {
            QElapsedTimer one;
            one.start();
            // Key_Backtab is sent with Shift held, as a real Shift+Tab arrives.
            QTest::keyClick(window.editor(), Qt::Key(keys[k]),
                            keys[k] == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            window.editor()->viewport()->repaint();
            const double t_key = ms(one);
            worst_of[k] = std::max(worst_of[k], t_key);
            total_of[k] += t_key;
        }
    // The average is total / rounds, e.g. 10 ms over 20 rounds prints 0.50 ms.
    for (int k = 0; k < 5; ++k)
        std::printf("  key %-28s %9.2f ms  (worst %.2f ms of %d)\n", key_names[k], total_of[k] / rounds,
                    worst_of[k], rounds);
    t.start();
    // No generated line contains this text, so the search runs through the whole document.
    window.find_text = QStringLiteral("NOSUCHTEXT");
    window.search_step();
    std::printf("%-34s %9.1f ms\n", "find through the whole text", ms(t));
    t.start();
    window.save();
    std::printf("%-34s %9.1f ms\n", "save", ms(t));
    window.editor()->document()->setModified(false);
}

} // namespace

// Writes each generated source into a temporary directory and times it in its own window.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // An argument picks one size of source (lines); without one, all of them run.
    const int only = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    // Only 50000 or 200000 selects a size; any other nonzero argument runs neither size and skips
    // the 50 MB file too.
    for (int lines : {50000, 200000}) {
        if (only && lines != only) continue;
        const QByteArray bytes = source_lines(lines);
        const QString path = dir.filePath(QStringLiteral("src%1.asm").arg(lines));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        std::printf("--- %d-line source\n", lines);
        open_file(path, bytes.size());
    }
    if (!only) {
        QByteArray big;
        const QByteArray line = "LABEL:  LD      A,(IX+12H)      ; comment text to fill the line\r\n";
        while (big.size() < 50 * 1024 * 1024) big += line;
        const QString path = dir.filePath(QStringLiteral("big.asm"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(big);
        f.close();
        std::printf("--- 50 MB file\n");
        open_file(path, big.size());
    }
    return 0;
}
