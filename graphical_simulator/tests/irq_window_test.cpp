// The main window with the timer, the interrupt buttons, the draw pad and the sound
// device: the commands, the status line, and a HALT ended by a button.
#include <QAction>
#include <QApplication>
#include <QtTest>

#include "assembled_listing.h"
#include "main_window.h"
#include "peripherals.h"
#include "state_windows.h"
#include "timer_dialog.h"
#include "timer_pad_sound.h"

namespace tallow {

class IrqWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void levelButtonsRaiseOnceAndTheStatusFollows();
    void haltInARunWaitsForTheButton();
    void drawPadAndTimerToggle();
    void drawPadReachedThroughTheBus();
    void deviceTrafficAndItsInterrupt();

private:
    /// Assembles `source` and loads it into the window.
    void load(const char *source);
    QAction *action(int id) { return window->action(id); }

    tallow_test::TempDir *dir = nullptr;
    MainWindow *window = nullptr;
    TimerPadSound *extras = nullptr;
};

void IrqWindowTest::init() {
    dir = new tallow_test::TempDir;
    window = new MainWindow;
    window->set_message_hook([](QMessageBox::Icon, const QString &, const QString &,
                                QMessageBox::StandardButtons) { return QMessageBox::Yes; });
    extras = window->findChild<TimerPadSound *>();
    QVERIFY(extras);
    window->show();
}

void IrqWindowTest::cleanup() {
    delete window;
    delete dir;
}

void IrqWindowTest::load(const char *source) {
    const std::string listing = tallow_test::assemble(*dir, "prog", source);
    QVERIFY(!listing.empty());
    QVERIFY(window->load_listing(QString::fromStdString(listing)));
}

// IM 1; EI; then NOPs in a loop; the routine at 0038 re-enables and returns.
const char *const counting_loop =
    "        ORG 0038H\n"
    "        NOP\n"
    "        EI\n"
    "        RETI\n"
    "        ORG 0100H\n"
    "START:  IM 1\n"
    "        EI\n"
    "LOOP:   NOP\n"
    "        JR LOOP\n"
    "        END START\n";

void IrqWindowTest::levelButtonsRaiseOnceAndTheStatusFollows() {
    load(counting_loop);
    RunControl &control = window->run_control();
    action(301)->trigger();   // IM 1
    action(301)->trigger();   // EI
    QCOMPARE(window->status_text(1), QString(" Interrupt: Enabled"));
    QCOMPARE(action(701)->toolTip(), QString("Level 1 interrupt"));
    action(701)->trigger();
    action(702)->trigger();
    QCOMPARE(control.cpu.pending_requests(), uint8_t(0b110));
    action(301)->trigger();   // NOP, then level 2 (the higher) is accepted
    QCOMPARE(control.cpu.state.pc, uint16_t(0x0038));
    QCOMPARE(window->status_text(1), QString(" Interrupt: Disabled"));
    QCOMPARE(control.cpu.pending_requests(), uint8_t(0b010));
    for (int i = 0; i < 3; ++i) action(301)->trigger();   // NOP, EI, RETI: then level 1
    QCOMPARE(control.cpu.state.pc, uint16_t(0x0038));
    QCOMPARE(control.cpu.pending_requests(), uint8_t(0));
    for (int i = 0; i < 3; ++i) action(301)->trigger();
    QCOMPARE(window->status_text(1), QString(" Interrupt: Enabled"));
    QCOMPARE(control.cpu.state.pc, uint16_t(0x0104));     // back in the loop: nothing more waits
}

/// A run that reaches HALT stops with " CPU status: Halt"; the level button ends the HALT
/// and the run goes on (here into the routine, which ends the program).
void IrqWindowTest::haltInARunWaitsForTheButton() {
    load("        ORG 0038H\n"
         "        JP 0\n"
         "        ORG 0100H\n"
         "START:  IM 1\n"
         "        EI\n"
         "        HALT\n"
         "        END START\n");
    action(303)->trigger();
    QCOMPARE(window->status_text(0), QString(" CPU status: Halt"));
    action(701)->trigger();
    QCOMPARE(window->status_text(0), QString(" CPU status: Program terminated"));
    QCOMPARE(window->run_control().cpu.state.pc, uint16_t(0));
}

void IrqWindowTest::drawPadAndTimerToggle() {
    QAction *pad = action(command_draw_pad);
    QAction *timer = action(command_interrupt_timer);
    QCOMPARE(pad->text(), QString("&Draw pad"));
    QCOMPARE(timer->text(), QString("&Interrupt timer"));
    DrawPadWindow *pad_window = window->findChild<DrawPadWindow *>("DRAWPAD");
    TimerDialog *dialog = window->findChild<TimerDialog *>("TIMER");
    QVERIFY(pad_window && dialog);
    QVERIFY(!pad_window->isVisible() && !dialog->isVisible());
    pad->trigger();
    QVERIFY(pad_window->isVisible());
    QVERIFY(pad->isChecked());
    pad_window->close();                 // the close box hides and unchecks
    QVERIFY(!pad_window->isVisible());
    QVERIFY(!pad->isChecked());
    pad->trigger();
    pad->trigger();
    QVERIFY(!pad_window->isVisible());
    timer->trigger();
    QVERIFY(dialog->isVisible());
    QVERIFY(timer->isChecked());
    dialog->start();
    timer->trigger();                    // hidden, still running
    QVERIFY(!dialog->isVisible());
    QVERIFY(dialog->timer().running());
}

void IrqWindowTest::drawPadReachedThroughTheBus() {
    load("        ORG 0100H\n"
         "START:  LD BC,0E021H\n"
         "        LD A,12\n"
         "        OUT (C),A\n"     // X
         "        INC C\n"
         "        OUT (C),A\n"     // Y
         "        INC C\n"
         "        LD A,4\n"
         "        OUT (C),A\n"     // red
         "        INC C\n"
         "        LD A,1\n"
         "        OUT (C),A\n"     // plot
         "        LD A,0E0H\n"
         "        IN A,(24H)\n"    // the pixel back
         "        RST 08H\n"
         "        END START\n");
    action(303)->trigger();
    QCOMPARE(window->status_text(0), QString(" CPU status: Program terminated"));
    QCOMPARE(extras->draw_pad().pixel(12, 12), uint8_t(4));
    QCOMPARE(window->run_control().cpu.state.a, 4);
}

/// The example library, active: a program reads back what it wrote to the device's
/// register, then rings the device's doorbell, whose interrupt ends the program.
void IrqWindowTest::deviceTrafficAndItsInterrupt() {
    Peripherals *peripherals = window->state_windows()->peripherals();
    peripherals->load_library_at_start(EXAMPLE_DEVICE_PATH);
    peripherals->toggle_custom_device();
    QVERIFY(peripherals->device().active());
    load("        ORG 0038H\n"
         "        JP 0\n"
         "        ORG 0100H\n"
         "START:  IM 1\n"
         "        EI\n"
         "        LD A,5AH\n"
         "        OUT (81H),A\n"
         "        XOR A\n"
         "        IN A,(81H)\n"
         "        LD B,A\n"
         "        LD A,3\n"
         "        OUT (83H),A\n"   // the doorbell: level 3
         "LOOP:   JR LOOP\n"
         "        END START\n");
    action(303)->trigger();
    QCOMPARE(window->status_text(0), QString(" CPU status: Program terminated"));
    QCOMPARE(window->run_control().cpu.state.b, 0x5A);
}

} // namespace tallow

QTEST_MAIN(tallow::IrqWindowTest)
#include "irq_window_test.moc"
