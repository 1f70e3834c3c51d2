// Help window.
#include "help_window.h"

#include <QDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace bittern {

// Qt::Window makes this child a separate top-level window. The search path lets relative links in
// the pages resolve inside the help folder, and links to other sites open in the system browser.
HelpWindow::HelpWindow(const QString &directory, QWidget *parent)
    : QWidget(parent, Qt::Window), directory_(directory), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Bittern Help"));
    browser_->setSearchPaths({directory});
    browser_->setOpenExternalLinks(true);
    auto *bar = new QToolBar(this);
    bar->addAction(QStringLiteral("Contents"), this, [this] { show_page(QStringLiteral("index.html")); });
    bar->addAction(QStringLiteral("Back"), browser_, &QTextBrowser::backward);
    bar->addAction(QStringLiteral("Forward"), browser_, &QTextBrowser::forward);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(browser_);
    resize(640, 560);
}

void HelpWindow::show_page(const QString &page) {
    // A page like "x.html#anchor" is split at its first '#': the file "x.html" in the help folder
    // and the fragment "anchor". Without a '#' the whole text is the file name.
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    QUrl url = QUrl::fromLocalFile(QDir(directory_).filePath(hash < 0 ? page : page.left(hash)));
    if (hash >= 0) url.setFragment(page.mid(hash + 1));
    browser_->setSource(url);
}

} // namespace bittern
