// The serial commands of the main window: port settings and the external computer.
#include "main_window.h"

namespace bittern {

void MainWindow::serial_port_settings() {
    show_status(QStringLiteral(" Serial port settings are not available yet"));
}

void MainWindow::run_external() {
    show_status(QStringLiteral(" External computer is not available yet"));
}

} // namespace bittern
