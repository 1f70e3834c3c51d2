// The Run commands Assemble, Simulator and Tallow simulator of the main window.
#include "main_window.h"
#include "run_commands.h"

namespace bittern {

RunCommands &MainWindow::run_commands() {
    if (!run_)
        run_ = new RunCommands(*this);
    return *run_;
}

void MainWindow::assemble() { run_commands().assemble(true); }

void MainWindow::run_simulator() { run_commands().runSimulator(); }

void MainWindow::run_tallow() { run_commands().runTallow(); }

} // namespace bittern
