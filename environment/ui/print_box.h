// The modeless box "PRINTDLG" shown while printing: "Printing %s" and Cancel.
#pragma once

#include <QDialog>

namespace bittern {

class PrintBox : public QDialog {
    Q_OBJECT
public:
    PrintBox(const QString &name, QWidget *parent);
    bool aborted() const { return aborted_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool aborted_ = false;
};

} // namespace bittern
