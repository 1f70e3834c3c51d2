// The interrupt timer dialog, the draw pad window and the sound output, under the
// offscreen platform.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <vector>

#include "draw_pad_window.h"
#include "sound_output.h"
#include "timer_dialog.h"

namespace tallow {

// Keeps every level handed to raise, so a test can check whether the timer raised anything and at
// which level.
struct RecordingLine : InterruptLine {
    std::vector<int> raised;
    void raise(int level) override { raised.push_back(level); }
};

// Each private slot is run as one test by QTEST_MAIN, in declaration order.
class IrqUiTest : public QObject {
    Q_OBJECT
private slots:
    void timerDialogControls();
    void timerDialogStartsAndStops();
    void drawPadShowsTheSurface();
    void drawPadReportsThePointer();
    void soundWithoutSpeakerDrains();
};

// Widgets are found by object name: id_101 and id_102 are the level and interval spin boxes, and
// id_103 and id_104 are the Start and Stop buttons. Before any start, the dialog shows level 7 and
// 10 seconds, allows levels 1 to 7, and only Start can be clicked.
void IrqUiTest::timerDialogControls() {
    RecordingLine line;
    TimerDialog dialog(line, nullptr);
    QCOMPARE(dialog.objectName(), QString("TIMER"));
    QCOMPARE(dialog.windowTitle(), QString("Interrupt timer"));
    QVERIFY(!dialog.isModal());
    auto *level = dialog.findChild<QSpinBox *>("id_101");
    auto *interval = dialog.findChild<QSpinBox *>("id_102");
    QVERIFY(level && interval);
    QCOMPARE(level->value(), 7);
    QCOMPARE(interval->value(), 10);
    QCOMPARE(level->minimum(), 1);
    QCOMPARE(level->maximum(), 7);
    QCOMPARE(interval->minimum(), 1);
    auto *start = dialog.findChild<QPushButton *>("id_103");
    auto *stop = dialog.findChild<QPushButton *>("id_104");
    QCOMPARE(start->text(), QString("Start"));
    QCOMPARE(stop->text(), QString("Stop"));
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    // The field labels as the user reads them.
    QStringList labels;
    for (auto *label : dialog.findChildren<QLabel *>()) labels << label->text();
    QVERIFY(labels.contains("Interrupt level"));
    QVERIFY(labels.contains("Timer interval (seconds)"));
}

// Start takes the spin box values, here level 2 and 3 seconds. It then disables Start and the
// level field and enables Stop, and Stop reverses those states. Stop comes immediately after
// Start, well before 3 seconds have passed, so the line must have nothing raised.
void IrqUiTest::timerDialogStartsAndStops() {
    RecordingLine line;
    TimerDialog dialog(line, nullptr);
    dialog.findChild<QSpinBox *>("id_101")->setValue(2);
    dialog.findChild<QSpinBox *>("id_102")->setValue(3);
    auto *start = dialog.findChild<QPushButton *>("id_103");
    auto *stop = dialog.findChild<QPushButton *>("id_104");
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(dialog.timer().running());
    QCOMPARE(dialog.timer().level(), 2);
    QCOMPARE(dialog.timer().interval_seconds(), 3);
    QVERIFY(!start->isEnabled());
    QVERIFY(stop->isEnabled());
    QVERIFY(!dialog.findChild<QSpinBox *>("id_101")->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(!dialog.timer().running());
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    QVERIFY(line.raised.empty());
}

// The window is twice the pad's size in each direction. So pad pixel (10, 20) covers window pixels
// 20 to 21 across and 40 to 41 down.
void IrqUiTest::drawPadShowsTheSurface() {
    DrawPad pad;
    DrawPadWindow window(pad, nullptr);
    QCOMPARE(window.objectName(), QString("DRAWPAD"));
    QCOMPARE(window.windowTitle(), QString("Draw pad"));
    QCOMPARE(window.size(), QSize(DrawPad::width * 2, DrawPad::height * 2));
    window.show();
    pad.write(DrawPad::port_x, 10);
    pad.write(DrawPad::port_y, 20);
    pad.write(DrawPad::port_colour, 4);   // red
    pad.write(DrawPad::port_command, DrawPad::plot);
    const QImage image = window.grab().toImage();
    // (21, 41) lies inside the red pad pixel. (23, 41) falls on pad pixel (11, 20), which is still
    // white.
    QCOMPARE(image.pixelColor(21, 41), QColor(0xAA, 0, 0));
    QCOMPARE(image.pixelColor(23, 41), QColor(Qt::white));
}

// Window coordinates are halved: the press at (101, 61) becomes (50, 30). The colour port reads
// back the buttons held.
void IrqUiTest::drawPadReportsThePointer() {
    DrawPad pad;
    DrawPadWindow window(pad, nullptr);
    window.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(101, 61), QPointF(101, 61),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    QCOMPARE(pad.read(DrawPad::port_x), uint8_t(50));
    QCOMPARE(pad.read(DrawPad::port_y), uint8_t(30));
    QCOMPARE(pad.read(DrawPad::port_colour), uint8_t(DrawPad::left_button));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(399, 299), QPointF(399, 299),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Halving 399 gives 199, which is read back as width - 1. After the release no button is held,
    // so the colour port reads 0.
    QApplication::sendEvent(&window, &release);
    QCOMPARE(pad.read(DrawPad::port_x), uint8_t(DrawPad::width - 1));
    QCOMPARE(pad.read(DrawPad::port_colour), uint8_t(0));
}

// A 100 ms tone at 440 Hz and a 50 ms silence are queued. The queue is polled for up to 3000 ms
// until it is empty.
void IrqUiTest::soundWithoutSpeakerDrains() {
    SoundDevice device;
    SoundOutput output(device);
    device.queue_tone(440, 100);
    device.queue_tone(0, 50);
    QCOMPARE(device.queued(), size_t(2));
    // Audible or not, the tones play out in about their own time.
    QTRY_COMPARE_WITH_TIMEOUT(device.queued(), size_t(0), 3000);
}

} // namespace tallow

// QTEST_MAIN supplies main, which creates the application and runs the slots. The .moc include
// provides the meta-object code that Q_OBJECT needs for a class declared in this .cpp file.
QTEST_MAIN(tallow::IrqUiTest)
#include "irq_ui_test.moc"
