// The help window: the HTML pages shipped with the program in a QTextBrowser.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace tallow {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    /// `directory`: the folder of the pages (help/tallow beside the program).
    explicit HelpWindow(const QString &directory, QWidget *parent = nullptr);

    /// The contents and index page, or the place of a context number (an anchor).
    void show_contents();
    void show_context(int context);
    QTextBrowser *browser() const { return browser_; }

private:
    QString directory_;
    QTextBrowser *browser_;
};

/// Where the help pages are: help/tallow beside the program or in the installed tree;
/// empty when they are nowhere, with the places looked at in `tried`.
QString help_directory(QString *tried = nullptr);

} // namespace tallow
