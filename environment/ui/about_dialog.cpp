// About box.
#include "about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace bittern {

// The object name lets the dialog be found by name.
AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("About Bittern"));
    // The product name is enlarged to 18 pixels, bold and italic.
    auto *product = new QLabel(QStringLiteral("Bittern"), this);
    QFont font = product->font();
    font.setPixelSize(18);
    font.setBold(true);
    font.setItalic(true);
    product->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(product, 0, Qt::AlignHCenter);
    for (const char *line : {"Integrated Development Environment", "version 1.00",
                             "Copyright \u00a9 2026 the Bittern developers"})
        layout->addWidget(new QLabel(QString::fromUtf8(line), this), 0, Qt::AlignHCenter);
    // The only button is OK, which accepts and closes the dialog.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace bittern
