// Runs the state-window, peripheral and device-menu test classes in one program.
#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

// Each factory returns a new test object; make_state_windows_test is defined with
// StateWindowsTest.
std::unique_ptr<QObject> make_peripheral_windows_test();
std::unique_ptr<QObject> make_state_windows_test();
std::unique_ptr<QObject> make_device_menu_test();

int main(int argc, char **argv) {
    // The offscreen platform is the default; a platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Tallow Simulator");
    int failed = 0;
    // All three classes share one QApplication. Failures are summed and any failure gives exit
    // code 1.
    for (auto make : {make_peripheral_windows_test, make_state_windows_test, make_device_menu_test}) {
        std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed != 0;
}
