// File commands of the main window: New, Open, Save, Save As, recent files, loading and
// writing byte for byte, the save prompt.
#include "main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

namespace bittern {
namespace {

// Gives the name used in message texts, so a window with no file still fills a format's %1 with
// readable text instead of an empty string.
QString untitled_or(const QString &name) { return name.isEmpty() ? QStringLiteral("(untitled)") : name; }

// Keys file_marks_ by the absolute, cleaned path, so two spellings of one file share an entry: for
// example "src/../prog.asm" and "prog.asm", both relative to the same working directory, give the
// same key. Links are not resolved, so two linked names still make two keys.
QString marks_key(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The editor's text limit.
constexpr qint64 text_limit = 268435456;

} // namespace

bool MainWindow::is_modified() const { return editor_->document()->isModified(); }

// The format's %1 is filled from name_, so the path has to be set before the call; load calls
// set_path first, so its errors name the file being opened.
void MainWindow::file_error(const QString &format) {
    message(QMessageBox::Critical, QStringLiteral("Bittern"), format.arg(untitled_or(name_)));
}

// Stores the editor's marks under the current path before that path is replaced. An untitled
// window stores nothing, and an empty mark list removes the entry instead of keeping an empty one.
void MainWindow::remember_marks() {
    if (path_.isEmpty()) return;
    std::vector<LineMark> marks = editor_->marks();
    if (marks.empty()) file_marks_.remove(marks_key(path_));
    else file_marks_.insert(marks_key(path_), std::move(marks));
}

// remember_marks must run while path_ still holds the old file, since it keys the marks by path_.
// name_ keeps only the last part, so "dir/prog.asm" gives "prog.asm", and an empty path gives an
// empty name.
void MainWindow::set_path(const QString &path) {
    remember_marks();
    path_ = path;
    name_ = path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

// Returns true when the caller may throw the text away: the text is unchanged, the answer is No,
// or the save worked. It returns false on Cancel or when the save does not finish.
bool MainWindow::ask_save_changes() {
    if (!is_modified()) return true;
    const auto answer = message(QMessageBox::Question, QStringLiteral("Bittern"),
                                QStringLiteral("File has changed\n\nSave changes in %1?").arg(untitled_or(name_)),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return false;
    // A save that fails or whose Save dialog is cancelled stops the caller too, so the
    // text is not thrown away unsaved.
    if (answer == QMessageBox::Yes) return save();
    return true;
}

void MainWindow::file_new() {
    if (!ask_save_changes()) return;
    // The file being closed is passed to the recent list before set_path clears path_.
    recent_.update(path_, QString());
    rebuild_recent_menu();
    set_path(QString());
    editor_->clear_text();
    editor_->setReadOnly(false);
    set_searching(false);
    update_title();
}

void MainWindow::file_open() {
    if (!ask_save_changes()) return;
    const FileChoice choice =
        prompts_.file(this, {QStringLiteral("Open file"), settings_.output_directory, false});
    if (choice.path.isEmpty()) return; // the path stays as it was
    // The recent list is updated before load runs, whatever the load then does.
    recent_.update(path_, choice.path);
    rebuild_recent_menu();
    load(choice.path, choice.read_only);
}

void MainWindow::open_recent(int index) {
    // Bad indexes and empty slots return before the save prompt, so such an entry asks nothing.
    if (index < 0 || index >= RecentFiles::size || recent_.at(index).isEmpty()) return;
    if (!ask_save_changes()) return;
    // Read before recent_.update runs, so the file loaded is the one the menu entry showed.
    const QString path = recent_.at(index);
    recent_.update(path_, path);
    rebuild_recent_menu();
    load(path);
}

// Returns false only when the save prompt stops the open; a load that fails still returns true.
bool MainWindow::open_file(const QString &path) {
    if (!ask_save_changes()) return false;
    recent_.update(path_, path);
    rebuild_recent_menu();
    load(path);
    return true;
}

// set_path runs first, so the error messages and the create prompt name this file. Every failure
// goes through become_untitled, which drops the path again, leaves an empty writable editor and
// returns false. A loaded file or a newly created one returns true.
bool MainWindow::load(const QString &path, bool read_only_box) {
    set_path(path);
    auto become_untitled = [this] {
        set_path(QString());
        editor_->clear_text();
        editor_->setReadOnly(false);
        set_searching(false);
        update_title();
        return false;
    };
    QFile file(path);
    const QFileInfo info(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (info.exists()) {
            // There but unreadable: offering to create it could empty it.
            file_error(QStringLiteral("Error reading file %1"));
            return become_untitled();
        }
        // Only a path that does not exist reaches this prompt.
        const auto answer = message(QMessageBox::Question, QStringLiteral("Open file"),
                                    QStringLiteral("File %1 does not exist\n\nOK to create this file?").arg(name_),
                                    QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::No) return become_untitled();
        QFile created(path);
        // NewOnly fails if a file with this name appeared after the first open failed, so an
        // existing file is never truncated here.
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file_error(QStringLiteral("Cannot create file %1"));
            return become_untitled();
        }
        created.close();
        // The created file is empty, so the editor is cleared instead of read, and path_ stays on
        // the new file.
        editor_->clear_text();
        editor_->setReadOnly(false);
        set_searching(false);
        update_title();
        return true;
    }
    // Directories and files over text_limit, which is 256 MiB, are refused before readAll tries to
    // take them in.
    if (info.isDir() || file.size() > text_limit) {
        file_error(QStringLiteral("Error reading file %1"));
        return become_untitled();
    }
    const QByteArray bytes = file.readAll();
    // readAll does not report a failure through its result, so the device's error is checked here.
    if (file.error() != QFileDevice::NoError) {
        file_error(QStringLiteral("Error reading file %1"));
        return become_untitled();
    }
    const FileText text = decode_file(bytes);
    // Large files take seconds to take in: the wait cursor says so.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    editor_->load(text);
    QGuiApplication::restoreOverrideCursor();
    // The editor is read-only when the box was ticked or the file cannot be written.
    editor_->setReadOnly(read_only_box || !info.isWritable());
    set_searching(true);
    update_title();
    // Marks kept for this path from an earlier visit are restored only after the new text is in
    // the editor.
    auto marks = file_marks_.constFind(marks_key(path_));
    if (marks != file_marks_.constEnd()) editor_->set_marks(*marks);
    return true;
}

// Returns true only when every byte was written and committed. On success the document is marked
// unchanged, but path_ is left as it is, so file_save_as sets the path itself.
bool MainWindow::write(const QString &path) {
    const QString name = QFileInfo(path).fileName();
    qsizetype unmapped = 0;
    const QByteArray bytes = editor_->file_bytes(&unmapped);
    if (unmapped > 0) {
        const auto answer = message(
            QMessageBox::Warning, QStringLiteral("Bittern"),
            QStringLiteral("%1 character(s) of %2 are not in the character set and would be written as \"?\".\n\n"
                           "Write the file anyway?").arg(unmapped).arg(name),
            QMessageBox::Yes | QMessageBox::No);
        // Any answer but Yes stops before the file is opened, so the file on disk is untouched.
        if (answer != QMessageBox::Yes) return false;
    }
    QSaveFile file(path);
    // Writes beside the file and renames, so a failed write leaves the old file whole;
    // where the folder does not allow that, writes in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        message(QMessageBox::Critical, QStringLiteral("Bittern"), QStringLiteral("Cannot open file %1").arg(name));
        return false;
    }
    // A short write counts as a failure just as a failed commit does.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        message(QMessageBox::Critical, QStringLiteral("Bittern"), QStringLiteral("Error writing file %1").arg(name));
        return false;
    }
    editor_->document()->setModified(false);
    return true;
}

bool MainWindow::save() {
    // Untitled text goes through Save As. The title is refreshed whether or not the write worked.
    if (path_.isEmpty()) return file_save_as();
    const bool written = write(path_);
    update_title();
    return written;
}

bool MainWindow::file_save_as() {
    const FileChoice choice = prompts_.file(this, {QStringLiteral("Save file"), settings_.output_directory, true});
    if (choice.path.isEmpty()) return false;
    // The path changes only after a write that worked, so a failed Save As leaves the window on
    // its old file.
    if (!write(choice.path)) return false;
    set_path(choice.path);
    // The file was just written, so any earlier read-only state is dropped.
    editor_->setReadOnly(false);
    set_searching(true);
    update_title();
    return true;
}

// Marks are stored for any file, open or not. The editor shows them only when the key matches the
// open file, and an empty list removes the entry.
void MainWindow::set_line_marks(const QString &file_path, const std::vector<LineMark> &marks) {
    const QString key = marks_key(file_path);
    if (marks.empty()) file_marks_.remove(key);
    else file_marks_.insert(key, marks);
    if (!path_.isEmpty() && marks_key(path_) == key) editor_->set_marks(marks);
}

void MainWindow::clear_line_marks() {
    file_marks_.clear();
    editor_->clear_marks();
}

} // namespace bittern
