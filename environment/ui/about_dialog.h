// The About box "AboutDlg".
#pragma once

#include <QDialog>

namespace bittern {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

} // namespace bittern
