// The peripheral windows as the user and the program see them: menu toggles, port
// routing into the windows, and what they draw.
#include "bar_window.h"
#include "leds_window.h"
#include "peripherals_fixture.h"
#include "seg7_window.h"
#include "slider_window.h"
#include "switches_window.h"

#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace tallow;

namespace {

// Pixel checks compare exactly, so lit elements must draw in pure red and unlit ones in dark grey.
const QColor red(255, 0, 0);
const QColor dark(Qt::darkGray);

// Renders the widget into an image with grab(), so the check reads what the window paints rather
// than what is on the screen.
QColor pixel(QWidget *window, QPoint at) { return window->grab().toImage().pixelColor(at); }

// Names the cells ("id_...") of a window that received a paint event.
class PaintLog : public QObject {
public:
    // Watches only the children whose names start with "id_" and that exist when the log is made.
    // Paints of the window itself or of its panel are therefore never logged.
    explicit PaintLog(QWidget *window) {
        for (QWidget *cell : window->findChildren<QWidget *>())
            if (cell->objectName().startsWith("id_")) cell->installEventFilter(this);
    }
    QStringList painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) painted << watched->objectName();
        // Returning false lets the paint event through; the filter only records it.
        return false;
    }
};

} // namespace

// Qt Test calls init() before and cleanup() after each test function. Every test therefore gets
// new peripherals and a new run control, with all windows hidden.
class PeripheralWindowsTest : public QObject, PeripheralsFixture {
    Q_OBJECT

    std::map<int, QAction *> actions;

private slots:
    void init() {
        make_peripherals();
        // Routes the processor's IN and OUT through the peripherals' router, so OUT instructions
        // executed by cpu.step() reach the windows.
        control->set_port_bus(&peripherals->router());
        // Each action is bound to the same id that command() takes, so toggling a window through
        // the command also moves the action's checked state.
        for (int id : {401, 402, 403, 404, 405, 409}) {
            actions[id] = new QAction(main.get());
            peripherals->bind_action(id, actions[id]);
        }
    }
    void cleanup() {
        // The router belongs to the peripherals, which drop_peripherals() destroys with the owner
        // window. Unhooking it first keeps the run control from holding a pointer to a destroyed
        // router.
        control->set_port_bus(nullptr);
        drop_peripherals();
    }

    // Each row gives the menu command, the object name used to find the window, and the expected
    // title, position and size.
    void windows_have_their_titles_places_and_client_sizes_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("client");
        QTest::newRow("switches") << 401 << "SWITCHES" << "Switches" << QPoint(40, 420) << QSize(280, 80);
        QTest::newRow("leds") << 402 << "LEDS" << "LED's" << QPoint(40, 300) << QSize(280, 80);
        QTest::newRow("slider") << 403 << "SLIDER" << "Slider" << QPoint(360, 300) << QSize(100, 200);
        QTest::newRow("bar") << 404 << "BAR" << "Bar display" << QPoint(480, 300) << QSize(100, 200);
        QTest::newRow("seg7") << 405 << "SEG7" << "7 segment display" << QPoint(360, 100) << QSize(350, 130);
    }
    void windows_have_their_titles_places_and_client_sizes() {
        QFETCH(int, command);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QPoint, position);
        QFETCH(QSize, client);
        auto *w = main->findChild<PeripheralWindow *>(name);
        QVERIFY(w);
        // Windows start hidden; each command() call flips visibility, so a second call hides the
        // window again.
        QVERIFY(!w->isVisible());
        QVERIFY(peripherals->command(command));
        QVERIFY(w->isVisible());
        QVERIFY(actions[command]->isChecked());
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->size(), client);
        QCOMPARE(w->pos(), position);
        // Saves a picture for looking at by eye; the test never reads it back.
        w->grab().save(QString("/tmp/tallow-%1.png").arg(name));
        // The close box hides and unchecks; the menu shows again.
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(!actions[command]->isChecked());
        QVERIFY(peripherals->command(command));
        QVERIFY(w->isVisible());
        QVERIFY(peripherals->command(command));
        QVERIFY(!w->isVisible());
        QVERIFY(!actions[command]->isChecked());
    }

    // Showing a window zeroes the latch bytes of the ports it displays: port 3 for the LEDs and
    // 0x0A to 0x0D for the seven-segment display. Port 0x0E lies past the display's four ports and
    // port 2 belongs to the switches, so both keep 0x5A.
    void showing_clears_the_latch_bytes() {
        auto &latch = peripherals->router().latch();
        latch.fill(0x5A);
        peripherals->toggle(Peripheral::leds);
        QCOMPARE(latch[3], uint8_t(0));
        peripherals->toggle(Peripheral::seg7);
        for (int port : {0x0A, 0x0B, 0x0C, 0x0D}) QCOMPARE(latch[port], uint8_t(0));
        QCOMPARE(latch[0x0E], uint8_t(0x5A));
        QCOMPARE(latch[2], uint8_t(0x5A));
    }

    void out_to_the_leds_lights_the_outer_two() {
        peripherals->toggle(Peripheral::leds);
        // LD A,81h / OUT (3),A through the processor.
        control->memory[0] = 0x3E;
        control->memory[1] = 0x81;
        control->memory[2] = 0xD3;
        control->memory[3] = 0x03;
        // Each step executes one instruction, so two steps run the load and the OUT.
        control->cpu.step();
        control->cpu.step();
        LedsWindow *leds = peripherals->leds();
        QCOMPARE(leds->shown(), uint8_t(0x81));
        leds->grab().save("/tmp/tallow-LEDS-81.png");
        for (int i = 0; i < 8; ++i) {
            // LED cells are 32 px apart, starting at x = 16 and y = 18; adding 12 reaches the
            // centre. LED 7's centre is therefore (16 + 224 + 12, 30) = (252, 30). Since 0x81 has
            // bits 0 and 7 set, only the two end LEDs are lit.
            const QPoint centre(16 + 32 * i + 12, 18 + 12);
            QCOMPARE(pixel(leds, centre), (i == 0 || i == 7) ? red : dark);
        }
        QCOMPARE(pixel(leds, QPoint(10, 12)), QColor(Qt::black)); // the panel
    }

    void clicking_switch_0_reads_01_from_port_2() {
        // Counts input_changed emissions; a single click must emit exactly one.
        QSignalSpy changed(peripherals, &Peripherals::input_changed);
        peripherals->toggle(Peripheral::switches);
        auto *zero = peripherals->switches()->findChild<QWidget *>("id_100");
        QVERIFY(zero);
        // Switch 0 sits in slot 7, the rightmost of eight 32 px slots, at x = 10 + 224 = 234.
        QCOMPARE(zero->geometry(), QRect(10 + 32 * 7, 6, 30, 48));
        QTest::mouseClick(zero, Qt::LeftButton);
        QCOMPARE(peripherals->router().port_in(2), uint8_t(0x01));
        QCOMPARE(changed.count(), 1);
        // The knob is red in the set state.
        QCOMPARE(pixel(peripherals->switches(), QPoint(10 + 32 * 7 + 18, 6 + 33)), red);
        // id_107 is bit 7, so after both clicks port 2 reads 0x01 | 0x80 = 0x81.
        QTest::mouseClick(peripherals->switches()->findChild<QWidget *>("id_107"), Qt::LeftButton);
        QCOMPARE(peripherals->router().port_in(2), uint8_t(0x81));
        peripherals->switches()->grab().save("/tmp/tallow-SWITCHES-81.png");
        // A hidden switches window still answers from the latch.
        peripherals->toggle(Peripheral::switches);
        QCOMPARE(peripherals->router().port_in(2), uint8_t(0x81));
    }

    void slider_reads_ff_at_the_top_and_00_at_the_bottom() {
        // The port byte is 255 minus the slider position. Position 0 (the start value 255 is also
        // checked) reads 0xFF, and 55 reads 255 - 55 = 200.
        peripherals->toggle(Peripheral::slider);
        QSlider *slider = peripherals->slider()->slider();
        QCOMPARE(slider->geometry(), QRect(32, 10, 40, 180));
        QCOMPARE(slider->value(), 255);
        // QAbstractSlider::setSliderPosition emits sliderMoved only while the slider is down.
        // Bracketing it with setSliderDown makes it act like a user drag.
        auto drag = [&](int position) {
            slider->setSliderDown(true);
            slider->setSliderPosition(position);
            slider->setSliderDown(false);
        };
        drag(0);
        QCOMPARE(peripherals->router().port_in(4), uint8_t(0xFF));
        drag(255);
        QCOMPARE(peripherals->router().port_in(4), uint8_t(0x00));
        drag(55);
        QCOMPARE(peripherals->router().port_in(4), uint8_t(200));
        // Moves other than a drag leave the byte alone.
        slider->setValue(0);
        QCOMPARE(peripherals->router().port_in(4), uint8_t(200));
    }

    void out_to_port_0b_changes_digit_1() {
        peripherals->toggle(Peripheral::seg7);
        Seg7Window *seg7 = peripherals->seg7();
        peripherals->router().port_out(0x0B, 0x86); // segments 1 and 2 and the point
        QCOMPARE(seg7->shown(0), uint8_t(0));
        QCOMPARE(seg7->shown(1), uint8_t(0x86));
        seg7->grab().save("/tmp/tallow-SEG7-0B.png");
        // Digit 1 is drawn 72 px to the right of digit 0. The same segment offsets plus dx land on
        // digit 1, and without dx they land on digit 0.
        const int dx = 72;
        QCOMPARE(pixel(seg7, QPoint(dx + 82 + 4, 28 + 18)), red);   // upper right
        QCOMPARE(pixel(seg7, QPoint(dx + 82 + 4, 64 + 18)), red);   // lower right
        QCOMPARE(pixel(seg7, QPoint(dx + 50 + 16, 28 + 4)), dark);  // top
        QCOMPARE(pixel(seg7, QPoint(dx + 94 + 8, 88 + 8)), red);    // decimal point
        // The point is a circle inside its square; a pixel near the square's corner stays black.
        QCOMPARE(pixel(seg7, QPoint(dx + 94 + 1, 88 + 1)), QColor(Qt::black)); // outside its circle
        QCOMPARE(pixel(seg7, QPoint(82 + 4, 28 + 18)), dark);       // digit 0 unchanged
        peripherals->router().port_out(0x0E, 0xFF);                  // past the four ports
        // Port 0x0D is digit 3's port, and the write to 0x0E must not touch it.
        QCOMPARE(seg7->shown(3), uint8_t(0));
    }

    void bar_fills_from_the_bottom_data() {
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << 0;
        QTest::newRow("half") << 128;
        QTest::newRow("full") << 255;
    }
    void bar_fills_from_the_bottom() {
        QFETCH(int, value);
        peripherals->toggle(Peripheral::bar);
        peripherals->router().port_out(5, static_cast<uint8_t>(value));
        QCOMPARE(peripherals->bar()->shown(), uint8_t(value));
        peripherals->bar()->grab().save(QString("/tmp/tallow-BAR-%1.png").arg(value));
        auto *cell = peripherals->bar()->findChild<QWidget *>("bar_cell");
        const QImage image = cell->grab().toImage();
        const int h = image.height();
        // The unlit rows at the top number h * (255 - value) / 255, using integer division. Value
        // 0 leaves the whole cell grey and 255 leaves no grey row. If h were 180, value 128 would
        // give 180 * 127 / 255 = 89 grey rows.
        const int grey = h * (255 - value) / 255;
        for (int y = 0; y < h; ++y)
            QCOMPARE(image.pixelColor(image.width() / 2, y), y < grey ? dark : red);
    }

    // Each row gives the window, its port, a first byte, a second byte, and the sorted names of
    // the cells the second byte must repaint. An unchanged byte repaints nothing.
    void an_out_repaints_only_the_changed_elements_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("painted");
        const int leds = int(Peripheral::leds), seg7 = int(Peripheral::seg7);
        QTest::newRow("LED bit 1 lit") << leds << 3 << 0x01 << 0x03 << QStringList{"id_101"};
        QTest::newRow("LED bits 0 and 7 swap") << leds << 3 << 0x01 << 0x80 << QStringList{"id_100", "id_107"};
        QTest::newRow("LEDs same byte") << leds << 3 << 0x81 << 0x81 << QStringList{};
        QTest::newRow("digit 1 point lit") << seg7 << 0x0B << 0x06 << 0x86 << QStringList{"id_207"};
        QTest::newRow("digit 3 same byte") << seg7 << 0x0D << 0x3F << 0x3F << QStringList{};
    }
    void an_out_repaints_only_the_changed_elements() {
        QFETCH(int, which);
        QFETCH(int, port);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QStringList, painted);
        const auto peripheral = Peripheral(which);
        peripherals->toggle(peripheral);
        QWidget *window = peripheral == Peripheral::leds ? static_cast<QWidget *>(peripherals->leds())
                                                         : peripherals->seg7();
        // A window that is not exposed gets no paint events, so the log would stay empty whatever
        // the OUT did.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        PaintLog log(window);
        // The first OUT sets the starting state; processEvents delivers its paints. Clearing the
        // log then leaves only the paints caused by the second OUT.
        peripherals->router().port_out(static_cast<uint16_t>(port), static_cast<uint8_t>(before));
        QCoreApplication::processEvents();
        log.painted.clear();
        peripherals->router().port_out(static_cast<uint16_t>(port), static_cast<uint8_t>(after));
        QCoreApplication::processEvents();
        // Paint order is not fixed, so names are compared in sorted order.
        log.painted.sort();
        QCOMPARE(log.painted, painted);
    }

    // Changing the configured address while the LEDs are visible redirects the router at once. The
    // window, however, keeps the port it took when shown (3) until it is hidden and shown again,
    // after which it reads 0x30.
    void a_visible_window_keeps_its_port_until_shown_again() {
        peripherals->toggle(Peripheral::leds);
        peripherals->config()[Peripheral::leds] = 0x30;
        peripherals->router().port_out(0x30, 0xFF); // the router follows the new address...
        QCOMPARE(peripherals->leds()->shown(), uint8_t(0)); // ...the window reads port 3
        QCOMPARE(peripherals->leds()->port(), 3u);
        peripherals->toggle(Peripheral::leds);
        peripherals->toggle(Peripheral::leds);
        QCOMPARE(peripherals->leds()->port(), 0x30u);
        peripherals->router().port_out(0x30, 0x0F);
        QCOMPARE(peripherals->leds()->shown(), uint8_t(0x0F));
    }
};

// The test class is defined only in this file, so other code creates it through this function.
std::unique_ptr<QObject> make_peripheral_windows_test() { return std::make_unique<PeripheralWindowsTest>(); }

#include "peripheral_windows_test.moc"
