// "&Custom device" and "Configure peripherals": loading, activating, resetting and
// closing device libraries, the address fields, and the failures the user sees.
#include "config_dialog.h"
#include "device_library.h"
#include "peripherals_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <fstream>
#include <memory>

using namespace tallow;

namespace {
// Same three counters, in the same order, as the example library returns from
// ExampleDeviceCallCounts.
struct ExampleCalls {
    int init, reset, close;
};

/// Keeps the example library mapped after the simulator releases it, so that its call
/// counters can still be read.
struct KeepMapped {
    // This extra dlopen raises the library's reference count, so the simulator's dlclose does not
    // unmap it and counters read through an earlier pointer stay readable; the destructor drops
    // that reference.
    void *handle = dlopen(EXAMPLE_DEVICE_PATH, RTLD_NOW | RTLD_LOCAL);
    ~KeepMapped() {
        if (handle) dlclose(handle);
    }
};
} // namespace

class DeviceMenuTest : public QObject, PeripheralsFixture {
    Q_OBJECT

    QAction *custom = nullptr;
    // Collects every message show_error would have shown, in order, in place of a dialog, so tests
    // can compare the exact texts.
    QStringList errors;

    // Reads through the library the peripherals currently hold; with no library loaded there is
    // nothing to look up.
    const ExampleCalls &example_calls() {
        auto counts = reinterpret_cast<const ExampleCalls *(*)()>(
            peripherals->device().symbol("ExampleDeviceCallCounts"));
        return *counts();
    }
    /// OK in the dialog with `path` typed into field 109.
    void choose_library(const QString &path) {
        // selectAll makes the typed path replace whatever field 109 held; Apply (112) loads the
        // library and accept then closes the dialog.
        ConfigDialog dialog(*peripherals, main.get());
        auto *field = dialog.findChild<QLineEdit *>("id_109");
        field->selectAll();
        QTest::keyClicks(field, path);
        QTest::mouseClick(dialog.findChild<QPushButton *>("id_112"), Qt::LeftButton); // Apply
        dialog.accept();
    }

private slots:
    void init() {
        make_peripherals();
        custom = new QAction(main.get());
        // Command 409 is the custom device item, so the action's enabled and checked state follow
        // the device from here on.
        peripherals->bind_action(409, custom);
        errors.clear();
        peripherals->show_error = [this](QWidget *, const QString &text) { errors << text; };
    }
    void cleanup() {
        // Closes and unloads any device before the fixture is dropped, so no library carries over
        // into the next test.
        peripherals->close_device_at_exit();
        drop_peripherals();
    }

    void example_library_activates_resets_and_closes() {
        // With no library configured the item starts disabled.
        QVERIFY(!custom->isEnabled());
        choose_library(EXAMPLE_DEVICE_PATH);
        QVERIFY(errors.isEmpty());
        QVERIFY(custom->isEnabled());
        QVERIFY(!custom->isChecked()); // loaded, not active
        QCOMPARE(peripherals->library_path(), QString(EXAMPLE_DEVICE_PATH));
        const ExampleCalls &calls = example_calls();
        const ExampleCalls before = calls;

        // Each command 409 toggles: this one calls InitDevice, the next one at 383 calls
        // CloseDevice.
        peripherals->command(409);
        QVERIFY(custom->isChecked());
        QVERIFY(peripherals->device().active());
        QCOMPARE(peripherals->device().last_address(), 0x83u);
        peripherals->reset_device();
        QCOMPARE(calls.reset - before.reset, 1);
        peripherals->command(409);
        QVERIFY(!custom->isChecked());
        QVERIFY(custom->isEnabled());
        QCOMPARE(calls.close - before.close, 1);
        peripherals->reset_device(); // inactive: no ResetDevice
        QCOMPARE(calls.reset - before.reset, 1);
        QCOMPARE(calls.init - before.init, 1);
    }

    void the_library_switches_itself_off_with_the_user_message() {
        peripherals->load_library_at_start(EXAMPLE_DEVICE_PATH);
        QVERIFY(custom->isEnabled());
        peripherals->toggle_custom_device();
        QVERIFY(custom->isChecked());
        const ExampleCalls before = example_calls();
        // Whatever the library does inside ExampleDeviceSwitchOff must end as the menu command
        // would: item unchecked and CloseDevice counted once.
        auto off = reinterpret_cast<void (*)()>(peripherals->device().symbol("ExampleDeviceSwitchOff"));
        off();
        QVERIFY(!custom->isChecked());
        QCOMPARE(example_calls().close - before.close, 1);
    }

    void closing_the_program_closes_the_active_device() {
        // Declared first so it is destroyed last, after close_device_at_exit has unloaded the
        // library, keeping `calls` readable for the check at 411.
        KeepMapped keep;
        peripherals->load_library_at_start(EXAMPLE_DEVICE_PATH);
        peripherals->toggle_custom_device();
        const ExampleCalls *calls = &example_calls();
        const int closed = calls->close;
        peripherals->close_device_at_exit();
        QCOMPARE(calls->close, closed + 1);
        QVERIFY(!peripherals->device().loaded());
    }

    // A library that loads but fails InitDevice stays configured and enabled, and its message
    // comes only on activation; a missing file fails at Apply with its own message, no path kept
    // and the item disabled.
    void failing_libraries_show_their_message_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("InitDevice returns 0") << FIXTURE_DEVICE_FAILS_PATH << "Device initialisation failed" << true;
        QTest::newRow("no InitDevice") << FIXTURE_DEVICE_NO_INIT_PATH << "Device initialisation failed" << true;
        QTest::newRow("missing file") << "/nonexistent/device.so" << "Cannot load device library" << false;
    }
    void failing_libraries_show_their_message() {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(bool, enabled);
        choose_library(path);
        // For loadable libraries the dialog must report nothing; the message is expected only
        // after the activation attempt.
        if (enabled) {
            QVERIFY(errors.isEmpty());
            peripherals->command(409);
        }
        QCOMPARE(errors, QStringList{message});
        QVERIFY(!custom->isChecked());
        QCOMPARE(custom->isEnabled(), enabled);
        QCOMPARE(peripherals->library_path().isEmpty(), !enabled);
    }

    void a_file_that_is_not_a_library() {
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.so");
        std::ofstream(path.toStdString()) << "plain text\n";
        // The same file that fails silently at start-up gives a message when chosen in the dialog.
        peripherals->load_library_at_start(path); // silently ignored at start
        QVERIFY(errors.isEmpty());
        QVERIFY(peripherals->library_path().isEmpty());
        QVERIFY(!custom->isEnabled());
        choose_library(path);
        QCOMPARE(errors, QStringList{"Cannot load device library"});
    }

    void replacing_an_active_library_closes_it_first() {
        choose_library(FIXTURE_DEVICE_OK_PATH);
        peripherals->command(409);
        QVERIFY(custom->isChecked());
        // The test's own handle keeps the fixture mapped after the simulator releases it, so
        // FixtureClosed can still be called to see that CloseDevice ran during the replacement.
        void *keep = dlopen(FIXTURE_DEVICE_OK_PATH, RTLD_NOW | RTLD_LOCAL);
        auto closed = reinterpret_cast<int (*)()>(dlsym(keep, "FixtureClosed"));
        const int before = closed();
        choose_library(EXAMPLE_DEVICE_PATH);
        QCOMPARE(closed(), before + 1);
        dlclose(keep);
        QVERIFY(!custom->isChecked());
        QVERIFY(custom->isEnabled());
        QVERIFY(peripherals->device().loaded());
    }

    void address_fields_read_hex_and_apply_only_with_ok_or_apply() {
        ConfigDialog dialog(*peripherals, main.get());
        QCOMPARE(dialog.findChild<QLineEdit *>("id_101")->text(), QString("00000002"));
        QCOMPARE(dialog.findChild<QLineEdit *>("id_108")->text(), QString("0000E040"));
        // Room for nine characters, as the cases below use.
        QCOMPARE(dialog.findChild<QLineEdit *>("id_101")->maxLength(), 9);
        const struct {
            int id;
            const char *text;
            uint32_t value;
        } cases[] = {{101, "zz", 0}, {102, "1G", 1}, {103, "0000000FF", 0xFF}, {105, "e0", 0xE0},
                     {108, "FFFFFFFFF", 0xFFFFFFFF}};
        for (const auto &c : cases) dialog.findChild<QLineEdit *>(QString("id_%1").arg(c.id))->setText(c.text);
        QCOMPARE(peripherals->config()[Peripheral::leds], 3u); // not yet
        dialog.apply();
        for (const auto &c : cases)
            QCOMPARE(peripherals->config().address[size_t(c.id - 101)], c.value);
        QCOMPARE(peripherals->config()[Peripheral::bar], 5u); // untouched field
    }

    void default_restores_the_fields_and_unloads_the_library() {
        KeepMapped keep;
        peripherals->load_library_at_start(EXAMPLE_DEVICE_PATH);
        peripherals->toggle_custom_device();
        const ExampleCalls *calls = &example_calls();
        const int closed = calls->close;
        // Moved off its default so the test can tell that Default changes only the fields and OK
        // writes them back.
        peripherals->config()[Peripheral::switches] = 0x40;
        ConfigDialog dialog(*peripherals, main.get());
        QCOMPARE(dialog.findChild<QLineEdit *>("id_109")->text(), QString(EXAMPLE_DEVICE_PATH));
        // Default (110) closes and unloads the active library at once, without waiting for OK, and
        // refills the fields with their defaults.
        QTest::mouseClick(dialog.findChild<QPushButton *>("id_110"), Qt::LeftButton);
        QCOMPARE(calls->close, closed + 1);
        QVERIFY(!peripherals->device().loaded());
        QVERIFY(!custom->isEnabled());
        QVERIFY(!custom->isChecked());
        QCOMPARE(dialog.findChild<QLineEdit *>("id_101")->text(), QString("00000002"));
        QCOMPARE(dialog.findChild<QLineEdit *>("id_105")->text(), QString("0000000A"));
        QCOMPARE(dialog.findChild<QLineEdit *>("id_106")->text(), QString("0000E021"));
        QVERIFY(dialog.findChild<QLineEdit *>("id_109")->text().isEmpty());
        QCOMPARE(peripherals->config()[Peripheral::switches], 0x40u); // until OK
        dialog.show();
        // Writes a picture of the dialog to a fixed file; nothing below reads it.
        dialog.grab().save("/tmp/tallow-CONFIGDLG.png");
        dialog.accept();
        // OK applies the default fields, so the switches return to 2 and the empty path leaves no
        // library configured.
        QCOMPARE(peripherals->config()[Peripheral::switches], 2u);
        QVERIFY(peripherals->library_path().isEmpty());
        QVERIFY(errors.isEmpty());
    }
};

// Creates the test object for whatever runs it; the caller owns it.
std::unique_ptr<QObject> make_device_menu_test() { return std::make_unique<DeviceMenuTest>(); }

#include "device_menu_test.moc"
