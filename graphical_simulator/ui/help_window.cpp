// The help window and where its pages are found.
#include "help_window.h"

#include <QDir>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app_paths.h"

namespace tallow {

// A directory counts only if index.html is in it. Otherwise the result is an empty string and,
// when tried is non-null, it receives the places that were searched.
QString help_directory(QString *tried) {
    const platform::Located found = platform::find_data_directory("help/tallow", "help/tallow");
    if (found.found()) {
        const QString dir = QString::fromStdString(found.path);
        if (QDir(dir).exists("index.html")) return dir;
    }
    if (tried) *tried = QString::fromStdString(found.tried_text());
    return QString();
}

HelpWindow::HelpWindow(const QString &directory, QWidget *parent)
    : QWidget(parent, Qt::Window), directory_(directory), browser_(new QTextBrowser(this)) {
    setObjectName("TALLOW_HELP");
    setWindowTitle(tr("Tallow Simulator Help"));
    browser_->setObjectName("help_browser");
    browser_->setOpenExternalLinks(true);
    // The search path lets relative links and images in the pages resolve against the help folder.
    browser_->setSearchPaths({directory});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 520);
}

void HelpWindow::show_contents() {
    browser_->setSource(QUrl::fromLocalFile(directory_ + "/index.html"));
    // Raising and activating the window brings it to the front even when it is already open behind
    // others.
    show();
    raise();
    activateWindow();
}

void HelpWindow::show_context(int context) {
    // The context number becomes an anchor in commands.html, so 301 opens commands.html#301.
    browser_->setSource(QUrl::fromLocalFile(directory_ + "/commands.html#" + QString::number(context)));
    show();
    raise();
    activateWindow();
}

} // namespace tallow
