// The interactive message boxes and file dialogs.
#include "prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLayout>

namespace bittern {

QStringList source_file_filters() {
    return {QStringLiteral("Assembly programs (*.asm)"), QStringLiteral("Listfiles (*.lst)"),
            QStringLiteral("All files (*.*)")};
}

namespace {

QMessageBox::StandardButton show_message(QWidget *owner, QMessageBox::Icon icon, const QString &caption,
                                         const QString &text, QMessageBox::StandardButtons buttons) {
    // An empty caption becomes "Bittern"; the button clicked comes back as exec's result.
    QMessageBox box(icon, caption.isEmpty() ? QStringLiteral("Bittern") : caption, text, buttons, owner);
    return QMessageBox::StandardButton(box.exec());
}

FileChoice show_file_dialog(QWidget *owner, const FileRequest &request) {
    QFileDialog dialog(owner, request.title, request.directory);
    dialog.setNameFilters(source_file_filters());
    // Save and Open both add ".asm" to a name typed without a suffix.
    dialog.setDefaultSuffix(QStringLiteral("asm"));
    FileChoice choice;
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // An empty path in the FileChoice means cancelled, which callers check.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            choice.path = dialog.selectedFiles().first();
        return choice;
    }
    // The Open dialog's read-only box: Qt's own dialog offers none, so it is added
    // below the file list.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a missing file is offered to be created
    auto *read_only = new QCheckBox(QStringLiteral("Open as &read-only"), &dialog);
    read_only->setObjectName(QStringLiteral("read_only"));
    // If the dialog has no layout, the box is never shown and read_only stays false.
    if (auto *layout = dialog.layout()) layout->addWidget(read_only);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        choice.path = dialog.selectedFiles().first();
        choice.read_only = read_only->isChecked();
    }
    return choice;
}

} // namespace

// Fills the Prompts callbacks with the real dialogs and the system beep.
Prompts Prompts::interactive() {
    Prompts p;
    p.message = show_message;
    p.file = show_file_dialog;
    p.beep = [] { QApplication::beep(); };
    return p;
}

} // namespace bittern
