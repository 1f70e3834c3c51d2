// tallow: the graphical Z80 simulator. All arguments, joined by blanks, name the listing.
#include <QApplication>
#include <QSettings>

#include "main_window.h"
#include "settings_store.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tallow Simulator");

    QSettings store("Tallow", "1.0");
    tallow::MainWindow window(tallow::read_settings(store));
    window.show();

    const QString path = tallow::listing_path_from_arguments(QApplication::arguments());
    if (!path.isEmpty()) window.load_listing(path);

    const int code = app.exec();
    tallow::write_settings(store, window.settings());
    return code;
}
