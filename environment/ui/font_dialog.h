// The dialog "FontDlg" (title "Simulator font"): the terminal's character set.
#pragma once

#include <QDialog>

class QRadioButton;

namespace bittern {

class FontDialog : public QDialog {
    Q_OBJECT
public:
    FontDialog(int character_set, QWidget *parent = nullptr);
    /// 0 ANSI, 1 MS-DOS.
    int character_set() const;

private:
    QRadioButton *ansi_;
    QRadioButton *msdos_;
};

} // namespace bittern
