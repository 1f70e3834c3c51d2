// F2 in the serial terminal: "SendFileDlg", which sends a HEX file to the board byte by byte.
#pragma once

#include "run_messages.h"
#include "serial_settings.h"
#include "serial_transfer.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace bittern {

class SerialLink;

/// "SendFileDlg" (title "Send file"): the file field (101), "&Browse" (102), OK, Cancel,
/// the progress bar (103), the size (104) and the status (105). OK opens the file and hands
/// it to the port's thread; the dialog follows the transfer and closes when it ends. Cancel
/// stays usable meanwhile and stops the transfer before its next byte.
class SendFileDialog : public QDialog {
    Q_OBJECT
public:
    /// Asks for a file to send: the chosen path, or empty.
    using FileChooser = std::function<QString(QWidget *owner, const QString &directory)>;

    /// `link` sends the bytes; `path` is the document's HEX path (empty for an untitled
    /// document); Browse starts in `output_directory` when it is set. The pauses of
    /// `pacing` apply to the transfer.
    SendFileDialog(SerialLink *link, const QString &path, const QString &output_directory,
                   const SerialSettings &pacing, QWidget *parent = nullptr);
    ~SendFileDialog() override;

    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void setErrorMessage(ErrorMessageFunction show) { error_message_ = std::move(show); }

    bool transferring() const { return transfer_ != nullptr; }
    /// Ends a transfer in progress (the terminal is closing); the dialog closes when the
    /// port's thread has stopped it.
    void stopTransfer();

public slots:
    /// OK: opens the file and starts sending it; an empty field just closes the dialog.
    void accept() override;
    /// Cancel: closes the dialog, or stops a transfer in progress.
    void reject() override;

private:
    void browse();
    void progress(int percent);
    void finished(int status);

    SerialLink *link_;
    QString output_directory_;
    SerialSettings pacing_;
    QLineEdit *field_;
    QPushButton *browse_;
    QPushButton *ok_;
    QPushButton *cancel_;
    QProgressBar *bar_;
    QLabel *size_;
    QLabel *status_;
    std::shared_ptr<FileTransfer> transfer_;
    FileChooser chooser_;
    ErrorMessageFunction error_message_ = showErrorMessage;
};

} // namespace bittern
