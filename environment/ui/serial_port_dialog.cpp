// The serial port dialog of Options > "Serial port settings": which port, and its line settings.
#include "serial_port_dialog.h"

#include "serial_ports.h"
#include "serial_settings_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace bittern {

// On Windows the ports reported by the system are used as they are. Elsewhere list_serial_ports
// combines them with what it finds under /dev.
QStringList SerialPortDialog::available_ports() {
    std::vector<std::string> detected;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        detected.push_back(info.systemLocation().toStdString());
    QStringList ports;
#ifdef _WIN32
    for (const std::string &port : detected)
        ports << QString::fromStdString(port);
#else
    for (const std::string &port : list_serial_ports("/dev", detected))
        ports << QString::fromStdString(port);
#endif
    return ports;
}

// settings_ and working_ both start as copies. working_ takes the Settings edits, and settings_ is
// changed only by accept().
SerialPortDialog::SerialPortDialog(const SerialSettings &settings, QWidget *parent, const QStringList &ports)
    : QDialog(parent), settings_(settings), working_(settings), port_(new QComboBox(this)),
      summary_(new QLabel(this)) {
    setObjectName(QStringLiteral("SerialPortDlg"));
    setWindowTitle(QStringLiteral("Serial port"));

    port_->setObjectName(QStringLiteral("id_101"));
    port_->setEditable(true);
    // NoInsert keeps a typed port name out of the list itself.
    port_->setInsertPolicy(QComboBox::NoInsert);
    port_->setMinimumContentsLength(24);
    port_->addItems(ports);
    // The current port is chosen when it is in the list (letter case ignored), else typed in.
    const QString current = QString::fromStdString(settings.port);
    // The list is matched without regard to letter case, so a saved "COM3" selects a listed
    // "com3". A port not in the list, for example one that is unplugged, is shown as typed text.
    int index = -1;
    for (int i = 0; i < port_->count() && index < 0; ++i)
        if (port_->itemText(i).compare(current, Qt::CaseInsensitive) == 0)
            index = i;
    if (index >= 0)
        port_->setCurrentIndex(index);
    else
        port_->setEditText(current);

    summary_->setObjectName(QStringLiteral("id_106"));
    summary_->setWordWrap(true);
    summary_->setText(describe_line(working_));

    auto *settings_button = new QPushButton(QStringLiteral("&Settings"), this);
    settings_button->setObjectName(QStringLiteral("id_105"));
    connect(settings_button, &QPushButton::clicked, this, &SerialPortDialog::edit_line);

    // The default editor shows the settings dialog modally. If it is rejected, the line stays
    // unchanged and the result is false.
    line_editor_ = [](QWidget *owner, SerialSettings &line) {
        SerialSettingsDialog dialog(line, owner);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        line = dialog.settings();
        return true;
    };

    auto *port_row = new QHBoxLayout;
    port_row->addWidget(port_, 1);
    port_row->addWidget(settings_button);
    auto *form = new QFormLayout;
    auto *port_label = new QLabel(QStringLiteral("&Port:"), this);
    port_label->setBuddy(port_);
    form->addRow(port_label, port_row);
    form->addRow(QString(), summary_);
    summary_->setMinimumWidth(360);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SerialPortDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The typed port is passed in so the settings dialog sees it, but working_.port is restored
// afterwards. The port is taken only when OK is pressed.
void SerialPortDialog::edit_line() {
    SerialSettings line = working_;
    line.port = port_->currentText().trimmed().toStdString();
    if (line_editor_(this, line)) {
        line.port = working_.port;
        working_ = line;
        summary_->setText(describe_line(working_));
    }
}

void SerialPortDialog::accept() {
    const QString port = port_->currentText().trimmed();
    // A name must be there and fit on the one line of "Commport".
    bool control = std::any_of(port.begin(), port.end(), [](QChar c) { return c.unicode() < 32; });
    if (port.isEmpty() || control) {
        QApplication::beep();
        port_->setFocus();
        port_->lineEdit()->selectAll();
        return;
    }
    // On OK the working line settings are copied and the typed port is applied to them.
    settings_ = working_;
    settings_.port = port.toStdString();
    QDialog::accept();
}

} // namespace bittern
