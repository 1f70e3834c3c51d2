// The Run commands Assemble, Simulator and Tallow simulator of the main window.
#include "main_window.h"

namespace bittern {

void MainWindow::assemble() {
    show_status(QStringLiteral(" Assemble is not available yet"));
}

void MainWindow::run_simulator() {
    show_status(QStringLiteral(" Simulator is not available yet"));
}

void MainWindow::run_tallow() {
    show_status(QStringLiteral(" Tallow simulator is not available yet"));
}

} // namespace bittern
