// The OK / Cancel row of the simulator's small dialogs.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallow {

/// Lays the dialog out as `body` above an OK / Cancel row; the buttons carry the ids 1
/// and 2 of the standard dialog buttons. Returns the row, for a dialog that moves the focus
/// onto a button.
inline QDialogButtonBox *stack_with_ok_cancel(QDialog *dialog, QWidget *body) {
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("id_1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("id_2");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(body);
    layout->addWidget(buttons);
    return buttons;
}

} // namespace tallow
