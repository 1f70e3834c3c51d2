// The printing box.
#include "print_box.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bittern {

// Cancel sets aborted_, which print_to checks before each line, and hides the box.
PrintBox::PrintBox(const QString &name, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PRINTDLG"));
    setWindowTitle(QStringLiteral("Bittern"));
    setModal(false);
    // No close box: only Cancel ends the printing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Printing %1").arg(name), this);
    label->setAlignment(Qt::AlignCenter);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(label);
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    connect(cancel, &QPushButton::clicked, this, [this] {
        aborted_ = true;
        hide();
    });
}

// A close request from the window system is ignored, so only Cancel sets aborted_.
void PrintBox::closeEvent(QCloseEvent *event) { event->ignore(); }

} // namespace bittern
