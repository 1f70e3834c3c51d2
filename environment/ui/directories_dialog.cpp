// Directories dialog.
#include "directories_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bittern {

// Builds the dialog around one line edit seeded with `directory`. OK and Cancel only end the
// dialog with the matching result, so the caller reads the value through directory() after an
// accepted exec().
DirectoriesDialog::DirectoriesDialog(const QString &directory, QWidget *parent)
    : QDialog(parent), field_(new QLineEdit(directory, this)) {
    setObjectName(QStringLiteral("DefDirsDlg"));
    setWindowTitle(QStringLiteral("Directories"));
    field_->setObjectName(QStringLiteral("id_101"));
    // Typed input stops at 260 characters, which also limits what the folder browser can put into
    // the field.
    field_->setMaxLength(260);
    field_->setMinimumWidth(320);
    auto *browse_button = new QPushButton(QStringLiteral("..."), this);
    browse_button->setObjectName(QStringLiteral("id_102"));
    connect(browse_button, &QPushButton::clicked, this, &DirectoriesDialog::browse);
    auto *group = new QGroupBox(QStringLiteral("Default directory"), this);
    auto *row = new QHBoxLayout(group);
    row->addWidget(field_);
    row->addWidget(browse_button);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

// Surrounding blanks are dropped, so a field holding only spaces yields an empty string.
QString DirectoriesDialog::directory() const { return field_->text().trimmed(); }

void DirectoriesDialog::browse() {
    // An empty field starts the folder browser at the file-system root; otherwise it starts at
    // whatever text the field holds.
    const QString start = field_->text().isEmpty() ? QDir::rootPath() : field_->text();
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Default directory"), start,
                                                             QFileDialog::ShowDirsOnly);
    // An empty result means the browser was cancelled and the field keeps its text; a chosen
    // folder is shown with the platform's separators, for example backslashes on Windows.
    if (!chosen.isEmpty()) field_->setText(QDir::toNativeSeparators(chosen));
}

} // namespace bittern
