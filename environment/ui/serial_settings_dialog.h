// The line settings of one serial port: speed, data bits, parity, stop bits, flow control, pauses.
#pragma once

#include "serial_settings.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace bittern {

/// "SerialSettingsDlg": edits a copy of the line settings (the port name is not touched).
/// Controls: baud rate 201, data bits 202, parity 203, stop bits 204, flow control 205,
/// pause per character 206 and per line 207 (milliseconds).
class SerialSettingsDialog : public QDialog {
    Q_OBJECT
public:
    SerialSettingsDialog(const SerialSettings &settings, QWidget *parent = nullptr);

    /// The settings as edited; valid after the dialog was accepted.
    SerialSettings settings() const;

public slots:
    /// OK: refuses a baud rate that is not a positive number.
    void accept() override;

private:
    SerialSettings settings_;
    QComboBox *baud_;
    QComboBox *data_bits_;
    QComboBox *parity_;
    QComboBox *stop_bits_;
    QComboBox *flow_;
    QSpinBox *char_delay_;
    QSpinBox *line_delay_;
};

/// A one-line summary of the line settings: "9600 Baud, 8 data bits, no parity, 1 stop bit,
/// no flow control", and the pauses that are set.
QString describe_line(const SerialSettings &settings);

} // namespace bittern
