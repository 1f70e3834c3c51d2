// "Configure peripherals" ("CONFIGDLG"): the eight port addresses and the device library.
#pragma once

#include <QDialog>

class QLineEdit;

namespace tallow {

class Peripherals;

class ConfigDialog : public QDialog {
    Q_OBJECT
public:
    ConfigDialog(Peripherals &peripherals, QWidget *parent = nullptr);

    /// OK and Apply: the fields into the configuration; a changed path replaces the library.
    void apply();
    /// "&Default": default addresses into the fields, the path emptied, the library unloaded.
    void set_defaults();
    /// "&Browse": a library file into field 109.
    void browse();
    void accept() override;

    QLineEdit *field(int id) const;

private:
    Peripherals &peripherals_;
    QLineEdit *addresses_[8];
    QLineEdit *path_;
};

} // namespace tallow
