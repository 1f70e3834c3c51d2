// tallow: the graphical Z80 simulator. All arguments, joined by blanks, name the listing.
#include <QApplication>
#include <QSettings>

#include <cstring>

#include "app_paths.h"
#include "main_window.h"
#include "settings_store.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tallow Simulator");

    QSettings store("Tallow", "1.0");
    tallow::MainWindow window(tallow::read_settings(store));
    // The installation check starts Qt and the window, reports where the help pages and
    // the examples were found, and ends without showing anything or writing settings.
    if (argc == 2 && std::strcmp(argv[1], "--check-install") == 0)
        return platform::check_installation("tallow");
    window.show();

    const QString path = tallow::listing_path_from_arguments(QApplication::arguments());
    if (!path.isEmpty()) window.load_listing(path);

    const int code = app.exec();
    tallow::write_settings(store, window.settings());
    return code;
}
