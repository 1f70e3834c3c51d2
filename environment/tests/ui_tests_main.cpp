// Runs the window tests offscreen.
#include "editor_test.h"
#include "main_window_test.h"

#include <QApplication>
#include <QTest>

int main(int argc, char **argv) {
    // Keeps a platform already chosen in the environment and otherwise runs offscreen. It must be
    // set before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Sums the qExec results of both test objects, so any failure gives exit status 1.
    int failed = 0;
    {
        // Each test object lives in its own scope and is destroyed before the next one runs.
        EditorTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        MainWindowTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed ? 1 : 0;
}
