// Shared pieces of the window tests: a main window with scripted message boxes and
// file dialogs, and files in a temporary folder.
#pragma once

#include "main_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <deque>

namespace bittern::testing {

/// One message box that was shown.
struct ShownMessage {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
};

/// Records the boxes and answers them from a script (Yes/No/Cancel/Ok); file dialogs
/// answer with the next scripted path (empty: cancelled).
struct ScriptedPrompts {
    std::vector<ShownMessage> shown;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<FileChoice> files;
    std::vector<FileRequest> file_requests;
    int beeps = 0;

    Prompts prompts() {
        Prompts p;
        p.message = [this](QWidget *, QMessageBox::Icon icon, const QString &caption, const QString &text,
                           QMessageBox::StandardButtons buttons) {
            shown.push_back({icon, caption, text});
            if (answers.empty()) return (buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Cancel;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        };
        p.file = [this](QWidget *, const FileRequest &request) {
            file_requests.push_back(request);
            if (files.empty()) return FileChoice{};
            FileChoice c = files.front();
            files.pop_front();
            return c;
        };
        p.beep = [this] { ++beeps; };
        return p;
    }
    QString last_text() const { return shown.empty() ? QString() : shown.back().text; }
};

inline QByteArray read_all(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool write_all(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace bittern::testing
