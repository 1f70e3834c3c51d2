// The dialog "DefDirsDlg" (title "Directories"): the output directory, with the folder
// browser.
#pragma once

#include <QDialog>

class QLineEdit;

namespace bittern {

class DirectoriesDialog : public QDialog {
    Q_OBJECT
public:
    DirectoriesDialog(const QString &directory, QWidget *parent = nullptr);
    QString directory() const;
    QLineEdit *field() const { return field_; }

private:
    void browse();
    QLineEdit *field_;
};

} // namespace bittern
