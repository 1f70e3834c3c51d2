// Options, help and About of the main window.
#include "main_window.h"

#include "about_dialog.h"
#include "actions.h"
#include "app_paths.h"
#include "directories_dialog.h"
#include "font_dialog.h"
#include "help_window.h"
#include "tab_dialog.h"

#include <QDir>
#include <QFileInfo>

namespace bittern {

// The working directory changes before the last file loads, so a relative current_file is resolved
// against the output directory.
void MainWindow::start() {
    if (!settings_.output_directory.isEmpty() && !QDir::setCurrent(settings_.output_directory))
        message(QMessageBox::Information, QString(), QStringLiteral("Cannot set output directory"), QMessageBox::Ok, this);
    if (!settings_.current_file.isEmpty()) load(settings_.current_file);
    update_title();
}

// settings_ keeps the new directory even when setCurrent fails. An empty directory leaves the
// working directory as it was.
void MainWindow::set_output_directory(const QString &directory) {
    settings_.output_directory = directory;
    if (!directory.isEmpty() && !QDir::setCurrent(directory))
        message(QMessageBox::Critical, QString(), QStringLiteral("Cannot set output directory"), QMessageBox::Ok, this);
}

void MainWindow::directories_dialog() {
    DirectoriesDialog dialog(settings_.output_directory, this);
    if (dialog.exec() == QDialog::Accepted) set_output_directory(dialog.directory());
}

void MainWindow::tab_dialog() {
    TabDialog dialog(editor_->tab_settings(), prompts_.beep, this);
    if (dialog.exec() != QDialog::Accepted) return;
    settings_.tabs = dialog.result();
    editor_->set_tab_settings(settings_.tabs);
}

void MainWindow::set_character_set(int character_set) {
    // Any value but CharsetMsDos becomes CharsetAnsi, so settings never hold an unknown set, and
    // listeners get the value after this mapping.
    settings_.character_set = character_set == CharsetMsDos ? CharsetMsDos : CharsetAnsi;
    emit character_set_changed(settings_.character_set);
}

void MainWindow::font_dialog() {
    FontDialog dialog(settings_.character_set, this);
    if (dialog.exec() == QDialog::Accepted) set_character_set(dialog.character_set());
}

// Keeps the setting, the editor and the menu check mark in step, whether the call comes from the
// menu or from code.
void MainWindow::set_highlighting(bool on) {
    settings_.highlighting = on;
    editor_->set_highlighting(on);
    actions_[IdHighlighting]->setChecked(on);
}

void MainWindow::set_line_numbers(bool on) {
    settings_.line_numbers = on;
    editor_->set_line_numbers(on);
    actions_[IdLineNumbers]->setChecked(on);
}

void MainWindow::about_dialog() {
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::show_help(const QString &page) {
    const platform::Located found = platform::find_data_directory("help", "help");
    const QString directory = QString::fromStdString(found.path) + QStringLiteral("/bittern");
    // The help pages must be in "bittern" under the found data directory and include index.html;
    // otherwise the message lists every place that was searched.
    if (!found.found() || !QFileInfo(directory + QStringLiteral("/index.html")).exists()) {
        message(QMessageBox::Critical, QString(),
                QStringLiteral("Cannot open the help pages: looked in %1")
                    .arg(QString::fromStdString(found.tried_text())));
        return;
    }
    // Made once with this window as parent and reused, so repeated requests only change the page
    // and bring it forward.
    if (!help_) help_ = new HelpWindow(directory, this);
    help_->show_page(page);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void MainWindow::show_help_context(int context) {
    // A context number such as 12 opens "context_12.html".
    show_help(QStringLiteral("context_%1.html").arg(context));
}

} // namespace bittern
