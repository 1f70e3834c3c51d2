// The help window: the HTML pages shipped with the program in a text browser.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace bittern {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    /// `directory` holds index.html and the other pages.
    explicit HelpWindow(const QString &directory, QWidget *parent = nullptr);
    /// Shows a page of the folder ("index.html", "context_800.html", "x.html#anchor").
    void show_page(const QString &page);
    QTextBrowser *browser() const { return browser_; }

private:
    QString directory_;
    QTextBrowser *browser_;
};

} // namespace bittern
