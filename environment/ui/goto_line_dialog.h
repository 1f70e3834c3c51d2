// The modeless dialog "GotolineDlg": a line number (digits only) and Go.
#pragma once

#include <QDialog>

class QLineEdit;

namespace bittern {

class MainWindow;

class GotoLineDialog : public QDialog {
    Q_OBJECT
public:
    explicit GotoLineDialog(MainWindow *main);
    QLineEdit *field() const { return field_; }
    /// "&Go": moves the caret and closes, or beeps and keeps the dialog when the line
    /// does not exist.
    void go();

private:
    MainWindow *main_;
    QLineEdit *field_;
};

} // namespace bittern
