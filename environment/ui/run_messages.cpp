// The default error message of the run commands: a message box with the error icon.
#include "run_messages.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace bittern {

void showErrorMessage(QWidget *owner, const QString &text) {
    QString caption = QCoreApplication::applicationName();
    if (caption.isEmpty())
        caption = QStringLiteral("Bittern");
    QMessageBox::critical(owner, caption, text);
}

} // namespace bittern
