// bittern: the development environment's program.
#include "app_paths.h"
#include "main_window.h"
#include "recent_files.h"
#include "settings.h"
#include "tool_icons.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

#include <cstring>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bittern"));
    QApplication::setWindowIcon(bittern::application_icon());
    const QString start_directory = QDir::currentPath();

    // System-wide and per-user settings are both read, and read_settings combines them. With
    // fallbacks off, the user object sees only user-scope values and does not silently pick up
    // system-scope ones.
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Bittern"), QStringLiteral("1.0"));
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Bittern"), QStringLiteral("1.0"));
    user.setFallbacksEnabled(false);
    bittern::Settings settings = bittern::read_settings(machine, user);
    // This check runs only when --check-install is the single argument. It comes before any change
    // to the settings, so nothing is written.
    if (argc == 2 && std::strcmp(argv[1], "--check-install") == 0) {
        // The window is built, so Qt really starts, but never shown; settings stay untouched.
        bittern::MainWindow window(settings);
        return platform::check_installation("bittern", {"libmarlin.so", "libkestrel.so"});
    }
    // A file named on the command line is opened in place of the one last edited.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        // The path is resolved against the directory that was current at start-up, before the
        // window exists.
        const QString path = QDir::current().absoluteFilePath(args.at(1));
        bittern::RecentFiles recent;
        recent.assign(settings.recent_files, settings.current_file);
        // The previous current file and the new path go through RecentFiles, and its entries
        // become the stored list.
        recent.update(settings.current_file, path);
        settings.recent_files = recent.entries();
        settings.current_file = path;
    }

    bittern::MainWindow window(settings);
    window.start();
    // The show state is read back from the window after start(), not from the local settings copy.
    switch (window.settings().show_state) {
    case bittern::ShowMaximised: window.showMaximized(); break;
    case bittern::ShowMinimised: window.showMinimized(); break;
    default: window.show(); break;
    }
    const int code = app.exec();
    // The settings are saved once the event loop ends. The working directory is then restored to
    // the one captured at start.
    window.save_settings();
    QDir::setCurrent(start_directory);
    return code;
}
