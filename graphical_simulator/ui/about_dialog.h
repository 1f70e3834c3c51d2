// The About box "ABOUTDLG".
#pragma once

#include <QDialog>

namespace tallow {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

/// The program's icon, drawn: a chip with "Z80" on it.
QIcon program_icon();

} // namespace tallow
