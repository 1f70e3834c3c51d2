// The state windows and peripherals inside the main window: menus, the run's moments,
// Reset, settings and the device library configured at start.
#include "assembled_listing.h"
#include "leds_window.h"
#include "main_window.h"
#include "memory_window.h"
#include "peripherals.h"
#include "register_window.h"
#include "stack_window.h"
#include "state_windows.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <dlfcn.h>

#include <memory>

using namespace tallow;

// Each slot builds a complete main window around a listing assembled into a temporary directory,
// then drives it through its menu actions and fields. The window is created by make_window and
// destroyed in cleanup, so no slot sees another's window.
class StateIntegrationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // Assembled listings are written here and shared by every slot of the class.
    tallow_test::TempDir dir;
    // Collects the text of every message box the window raises; the settings slots check that it
    // stays empty.
    QStringList messages;

    void make_window(const Settings &settings = Settings()) {
        window = std::make_unique<MainWindow>(settings);
        // Every message box is answered Yes at once and only its text is kept, so no modal dialog
        // can stall a slot waiting for a click.
        window->set_message_hook([this](QMessageBox::Icon, const QString &, const QString &text,
                                        QMessageBox::StandardButtons) {
            messages << text;
            return QMessageBox::Yes;
        });
        window->show();
        window->activateWindow();
        // Focus is a convenience here: the offscreen platform may not activate windows.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get(), 1000);
    }
    // Assembles the source into the temporary directory and loads the resulting listing; an empty
    // path means the assembly failed.
    void load(const char *name, const char *source) {
        const std::string path = tallow_test::assemble(dir, name, source);
        QVERIFY(!path.empty());
        QVERIFY(window->load_listing(QString::fromStdString(path)));
    }

private slots:
    void init() { messages.clear(); }
    // Destroying the window after each slot means a device library or open state window never
    // carries over into the next slot.
    void cleanup() { window.reset(); }

    void a_program_lights_the_leds_shown_from_the_menu() {
        make_window();
        // The program writes 81H to port 3, reads port 2 into A and copies it to B, then jumps to
        // 0.
        load("leds", "\tORG 100H\n\tLD A,81H\n\tOUT (3),A\n\tIN A,(2)\n\tLD B,A\n\tJP 0\n\tEND 100H\n");
        QAction *leds = window->action(402);
        QVERIFY(leds->isCheckable());
        leds->trigger();
        QVERIFY(leds->isChecked());
        Peripherals *p = window->state_windows()->peripherals();
        QVERIFY(p->leds()->isVisible());
        // The latch is indexed by port number, so this is the byte that IN A,(2) reads.
        p->router().latch()[2] = 0x5A; // the switches' byte, answered even while hidden
        window->action(303)->trigger(); // Run
        // 81H is the byte that OUT (3),A sent.
        QCOMPARE(p->leds()->shown(), uint8_t(0x81));
        // Field 1001 shows B, which received the 5A read from port 2; field 1004 shows PC after JP
        // 0.
        QCOMPARE(window->register_window()->field(1001)->text(), QString("5A"));
        QCOMPARE(window->register_window()->field(1004)->text(), QString("0000"));
        window->grab().save("/tmp/tallow-PLOVER_MAIN.png");
    }

    void the_watch_set_in_the_memory_window_stops_the_run() {
        make_window();
        // The program stores 7 at 0180, which is where the watch set below trips.
        load("watch", "\tORG 100H\n\tLD A,7\n\tLD (180H),A\n\tNOP\n\tJP 0\n\tEND 100H\n");
        MemoryWindow *memory = window->memory_window();
        // The entry point is 0100 and rows hold 16 bytes, so its row is 0100 / 16 = 0x10.
        QCOMPARE(memory->top_row(), 0x10); // the entry point's row on top after the load
        QTest::mouseDClick(memory->viewport(), Qt::LeftButton, {}, memory->byte_position(0x180) + QPoint(3, 3));
        QVERIFY(window->run_control().watch_set());
        window->action(303)->trigger();
        // The run stops at the store, after LD A,7 has already put 07 into A (field 1000).
        QCOMPARE(window->status_text(0), QString(" CPU status: Memory Watch"));
        QCOMPARE(window->register_window()->field(1000)->text(), QString("07"));
        QVERIFY(!window->register_window()->field(1000)->isReadOnly()); // ungreyed at the stop
        QVERIFY(!memory->greyed());
    }

    void stack_menu_reset_and_register_edits() {
        make_window();
        load("stack", "\tORG 100H\n\tLD SP,2000H\n\tLD HL,1234H\n\tPUSH HL\n\tJP 0\n\tEND 100H\n");
        QAction *stack_action = window->action(502);
        stack_action->trigger();
        StackWindow *stack = window->state_windows()->stack();
        QVERIFY(stack->isVisible());
        // Three triggers carry out LD SP,2000H, LD HL,1234H and PUSH HL, so SP ends at 1FFE. The
        // pushed word is stored low byte first, which gives the row "1FFE - 34 12".
        for (int i = 0; i < 3; ++i) window->action(301)->trigger();
        QCOMPARE(stack->list()->item(0)->text(), QString("1FFE - 34 12"));
        // Stepping by -1 shows one word towards lower addresses, so the list starts at 1FFC and
        // SP's mark moves down to row 1.
        stack->step(-1);
        QCOMPARE(stack->mark_row(), 1);
        // SP typed into its field and left moves the stack list at once.
        QLineEdit *sp = window->register_window()->field(1005);
        sp->setFocus();
        sp->setText("1FFC");
        // Moving the focus away commits the typed SP value without Enter.
        window->register_window()->field(1000)->setFocus();
        QCOMPARE(window->run_control().cpu.state.sp, 0x1FFC);
        // The list now starts one word below the new SP, at 1FFA, so row 1 is 1FFC; those bytes
        // were never written and read 00.
        QCOMPARE(stack->list()->item(1)->text(), QString("1FFC - 00 00"));
        // Enter gives the keyboard back to the main window.
        QLineEdit *a = window->register_window()->field(1000);
        a->setFocus();
        a->selectAll();
        // A is two digits wide, so typing 1FF leaves FF.
        QTest::keyClicks(a, "1FF");
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(a->text(), QString("FF"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window.get()));
        window->action(304)->trigger(); // Reset
        // Reset brings the stack offset back to 0 and SP back to 0000.
        QCOMPARE(stack->offset(), int16_t(0));
        QCOMPARE(window->register_window()->field(1005)->text(), QString("0000"));
        // Closing the stack window unchecks its menu action as well.
        stack->close();
        QVERIFY(!stack_action->isChecked());
    }

    void settings_and_the_device_library_of_the_last_session() {
        // Holding a handle of our own keeps the library and its counters loaded while the window
        // loads and unloads it.
        void *keep = dlopen(EXAMPLE_DEVICE_PATH, RTLD_NOW | RTLD_LOCAL);
        struct Calls {
            int init, reset, close;
        };
        // The counters accumulate over the whole process, so the checks compare against this
        // snapshot instead of against zero.
        auto calls = reinterpret_cast<const Calls *(*)()>(dlsym(keep, "ExampleDeviceCallCounts"))();
        const Calls before = *calls;
        Settings settings;
        // The LEDs are moved to port 0x40; both the window and the settings written back at close
        // must keep that port.
        settings.ports[Peripheral::leds] = 0x40;
        settings.device_library = EXAMPLE_DEVICE_PATH;
        make_window(settings);
        QAction *custom = window->action(409);
        QVERIFY(custom->isEnabled());
        QVERIFY(!custom->isChecked());
        custom->trigger();
        QVERIFY(custom->isChecked());
        load("reset", "\tORG 100H\n\tNOP\n\tJP 0\n\tEND 100H\n");
        // Reset reaches the library's reset counter exactly once.
        window->action(304)->trigger();
        QCOMPARE(calls->reset - before.reset, 1);
        window->action(402)->trigger();
        QCOMPARE(window->state_windows()->peripherals()->leds()->port(), 0x40u);
        window->close();
        // Closing the window reaches the library's close counter exactly once, and the library
        // path is kept in the settings.
        QCOMPARE(calls->close - before.close, 1);
        QCOMPARE(window->settings().device_library, std::string(EXAMPLE_DEVICE_PATH));
        QCOMPARE(window->settings().ports[Peripheral::leds], 0x40u);
        QVERIFY(messages.isEmpty());
        dlclose(keep);
    }

    void a_library_that_fails_at_start_is_forgotten_silently() {
        Settings settings;
        // The path cannot be opened: the device action stays disabled, the path is dropped from
        // the settings at close, and no message box is raised.
        settings.device_library = "/nonexistent/libdevice.so";
        make_window(settings);
        QVERIFY(!window->action(409)->isEnabled());
        window->close();
        QCOMPARE(window->settings().device_library, std::string());
        QVERIFY(messages.isEmpty());
    }
};

QTEST_MAIN(StateIntegrationTest)
#include "state_integration_test.moc"
