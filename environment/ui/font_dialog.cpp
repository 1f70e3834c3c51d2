// Character set dialog.
#include "font_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bittern {

// Both radio buttons are children of this dialog, so Qt's default auto-exclusive behaviour makes
// them one group: checking one unchecks the other.
FontDialog::FontDialog(int character_set, QWidget *parent)
    : QDialog(parent), ansi_(new QRadioButton(QStringLiteral("ANSI"), this)),
      msdos_(new QRadioButton(QStringLiteral("MS-DOS"), this)) {
    setObjectName(QStringLiteral("FontDlg"));
    setWindowTitle(QStringLiteral("Simulator font"));
    ansi_->setObjectName(QStringLiteral("id_111"));
    msdos_->setObjectName(QStringLiteral("id_112"));
    (character_set == 1 ? msdos_ : ansi_)->setChecked(true);
    auto *note = new QLabel(QStringLiteral("Define characterset for Command-line simulator and Terminal emulation.\n\n"
                                           "Extended characters (128-255) are different."),
                            this);
    note->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ansi_);
    layout->addWidget(msdos_);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// Reads only the MS-DOS button: 1 when it is checked, otherwise 0. The result is therefore always
// 0 or 1, whatever value the dialog was built with.
int FontDialog::character_set() const { return msdos_->isChecked() ? 1 : 0; }

} // namespace bittern
