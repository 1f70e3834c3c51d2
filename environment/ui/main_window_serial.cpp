// The serial commands of the main window: port settings and the external computer.
#include "main_window.h"
#include "run_commands.h"
#include "run_paths.h"
#include "serial_port_dialog.h"
#include "serial_session.h"
#include "serial_settings.h"
#include "settings.h"

#include <QSettings>

namespace bittern {
namespace {

const QString serial_delay_name = QStringLiteral("SerialDelay");

/// The per-user store, where the pauses of file transfers are kept beside the other options.
QSettings user_store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Bittern"), QStringLiteral("1.0"));
}

/// The serial settings: "Commport" as the main window's settings hold it, and the pauses.
SerialSettings stored_serial_settings(const Settings &settings) {
    SerialSettings serial;
    QSettings user = user_store();
    parse_serial_delay(read_value(user, serial_delay_name).toStdString(), serial);
    parse_commport(settings.commport.toStdString(), serial);
    return serial;
}

/// "Commport" goes with the other settings at exit and Options > Save; the pauses, which
/// only this dialog changes, are stored at once.
void store_serial_settings(Settings &settings, const SerialSettings &serial) {
    settings.commport = QString::fromStdString(format_commport(serial));
    QSettings user = user_store();
    write_value(user, serial_delay_name, QString::fromStdString(format_serial_delay(serial)));
}

} // namespace

SerialSession &MainWindow::serial_session() {
    if (!serial_) {
        serial_ = new SerialSession(this, this);
        serial_->setCharset(static_cast<TerminalCharset>(settings().character_set));
        serial_->setErrorMessage([this](QWidget *owner, const QString &text) {
            message(QMessageBox::Critical, QString(), text, QMessageBox::Ok, owner);
        });
        // One run at a time: the Simulator and External computer commands wait for its end.
        connect(serial_, &SerialSession::runningChanged, this,
                [this](bool running) { set_run_commands_enabled(!running); });
        connect(serial_, &SerialSession::helpRequested, this, &MainWindow::show_help_context);
        connect(this, &MainWindow::character_set_changed, serial_,
                [this](int charset) { serial_->setCharset(static_cast<TerminalCharset>(charset)); });
    }
    return *serial_;
}

void MainWindow::serial_port_settings() {
    SerialPortDialog dialog(stored_serial_settings(settings()), this);
    if (dialog.exec() == QDialog::Accepted)
        store_serial_settings(settings(), dialog.settings());
}

void MainWindow::run_external() {
    SerialSession &session = serial_session();
    if (session.running() || run_commands().simulator().running())
        return;
    if (!run_commands().prepareRun())
        return;
    const QString hex = QString::fromStdString(
        output_file_path(output_directory().toStdString(), document_path().toStdString(), ".hex"));
    session.setSendFileDefaults(hex, output_directory());
    session.start(stored_serial_settings(settings()));
}

} // namespace bittern
