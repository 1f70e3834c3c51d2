// The message boxes and file dialogs of the main window, behind functions that tests
// replace, so that no test waits on a modal box.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace bittern {

/// What a file dialog asks for.
struct FileRequest {
    QString title;
    QString directory;
    bool save = false;
};

/// The answer of a file dialog: the path (empty when cancelled) and the read-only box.
struct FileChoice {
    QString path;
    bool read_only = false;
};

struct Prompts {
    /// A message box: the button pressed, from `buttons` (QMessageBox::Ok for a box with
    /// only OK).
    std::function<QMessageBox::StandardButton(QWidget *owner, QMessageBox::Icon icon,
                                              const QString &caption, const QString &text,
                                              QMessageBox::StandardButtons buttons)>
        message;
    /// The Open or Save dialog.
    std::function<FileChoice(QWidget *owner, const FileRequest &request)> file;
    /// A short sound (a line number beyond the last line).
    std::function<void()> beep;

    /// The real boxes and dialogs.
    static Prompts interactive();
};

/// The filters of the Open and Save dialogs.
QStringList source_file_filters();

} // namespace bittern
