// The serial port dialog of Options > "Serial port settings": which port, and its line settings.
#pragma once

#include "serial_settings.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;

namespace bittern {

/// "SerialPortDlg": the port as an editable list (101) of the serial ports that exist,
/// where any device path may be typed, a summary of the line settings (106), "&Settings"
/// (105) for them, OK and Cancel. Works on a copy; settings() is the result after OK.
class SerialPortDialog : public QDialog {
    Q_OBJECT
public:
    /// Edits a copy of the line settings (what the "&Settings" dialog returns when accepted).
    using LineEditor = std::function<bool(QWidget *owner, SerialSettings &settings)>;

    /// `ports` lists the choices; by default the ports found on this machine.
    SerialPortDialog(const SerialSettings &settings, QWidget *parent = nullptr,
                     const QStringList &ports = available_ports());

    /// Tests answer the "&Settings" dialog without showing it.
    void setLineEditor(LineEditor editor) { line_editor_ = std::move(editor); }

    /// The settings with the chosen port; valid after OK.
    SerialSettings settings() const { return settings_; }

    /// The serial ports of this machine: /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS* and what
    /// the system reports besides.
    static QStringList available_ports();

public slots:
    void accept() override;

private:
    void edit_line();

    SerialSettings settings_;
    SerialSettings working_;
    QComboBox *port_;
    QLabel *summary_;
    LineEditor line_editor_;
};

} // namespace bittern
