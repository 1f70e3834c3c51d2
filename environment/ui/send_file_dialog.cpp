// F2 in the serial terminal: "SendFileDlg", which sends a HEX file to the board byte by byte.
#include "send_file_dialog.h"

#include "serial_link.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace bittern {

// Every child widget is parented to the dialog. The link's progress and finished signals are
// connected to this dialog, so when the link emits them from another thread they arrive as queued
// calls on the dialog's thread.
SendFileDialog::SendFileDialog(SerialLink *link, const QString &path, const QString &output_directory,
                               const SerialSettings &pacing, QWidget *parent)
    : QDialog(parent), link_(link), output_directory_(output_directory), pacing_(pacing),
      field_(new QLineEdit(path, this)), browse_(new QPushButton(QStringLiteral("&Browse"), this)),
      bar_(new QProgressBar(this)), size_(new QLabel(this)), status_(new QLabel(this)) {
    setObjectName(QStringLiteral("SendFileDlg"));
    setWindowTitle(QStringLiteral("Send file"));
    field_->setObjectName(QStringLiteral("id_101"));
    field_->setMinimumWidth(360);
    browse_->setObjectName(QStringLiteral("id_102"));
    bar_->setObjectName(QStringLiteral("id_103"));
    // The range 0 to 100 matches the percent passed to progress().
    bar_->setRange(0, 100);
    bar_->setValue(0);
    size_->setObjectName(QStringLiteral("id_104"));
    status_->setObjectName(QStringLiteral("id_105"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &SendFileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SendFileDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &SendFileDialog::browse);
    connect(link_, &SerialLink::transferProgress, this, &SendFileDialog::progress);
    connect(link_, &SerialLink::transferFinished, this, &SendFileDialog::finished);

    // The default chooser accepts only an existing file, filtered to *.hex. Cancelling, or
    // accepting with no selection, gives an empty string.
    chooser_ = [](QWidget *owner, const QString &directory) {
        QFileDialog dialog(owner, QStringLiteral("Open file"), directory,
                           QStringLiteral("Hex code files (*.hex)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("hex"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    };

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("&File:"), this), 0, 0);
    // itemAtPosition(0, 0) is the label added on the line above. Its buddy lets Alt+F move focus
    // to the field.
    static_cast<QLabel *>(layout->itemAtPosition(0, 0)->widget())->setBuddy(field_);
    layout->addWidget(field_, 0, 1);
    layout->addWidget(browse_, 0, 2);
    layout->addWidget(bar_, 1, 0, 1, 3);
    layout->addWidget(size_, 2, 0);
    layout->addWidget(status_, 2, 1, 1, 2);
    layout->addWidget(buttons, 3, 0, 1, 3);
    field_->setFocus();
    field_->selectAll();
}

SendFileDialog::~SendFileDialog() {
    // A transfer must never outlive the dialog that follows it.
    if (transfer_)
        transfer_->stop();
}

// Browse starts in the output directory, or in the current directory when none is set. A cancelled
// choice leaves the field unchanged.
void SendFileDialog::browse() {
    QString directory = output_directory_.isEmpty() ? QDir::currentPath() : output_directory_;
    const QString chosen = chooser_(this, directory);
    if (chosen.isEmpty())
        return;
    field_->setText(QDir::toNativeSeparators(chosen));
    field_->setFocus();
    field_->selectAll();
}

void SendFileDialog::accept() {
    // A second OK during a transfer is ignored, so only one transfer runs at a time.
    if (transfer_)
        return;
    // The whole path is taken, however long: a cut path would name another file.
    const QString path = field_->text();
    if (path.isEmpty()) {
        QDialog::reject();
        return;
    }
    auto transfer = std::make_shared<FileTransfer>();
    // encodeName turns the path into the local 8-bit file-name encoding for the transfer's open().
    if (!transfer->open(QFile::encodeName(path).toStdString())) {
        error_message_(this, path + QStringLiteral(": cannot open file"));
        QDialog::reject();
        return;
    }
    transfer->set_pacing(pacing_.char_delay_ms, pacing_.line_delay_ms);
    transfer_ = transfer;

    // The field, Browse and OK are disabled, but Cancel stays enabled so the transfer can still be
    // stopped.
    field_->setEnabled(false);
    browse_->setEnabled(false);
    ok_->setEnabled(false);
    size_->setText(QString::fromStdString(FileTransfer::size_text(transfer->size())));
    status_->setText(QStringLiteral("Transfer in progress ..."));
    setCursor(Qt::WaitCursor);
    // The terminal window behind the dialog gets the wait cursor too, and finished() removes it
    // from both.
    if (parentWidget())
        parentWidget()->setCursor(Qt::WaitCursor);
    // start_transfer runs as a queued call on the link's thread. The lambda holds its own copy of
    // the shared pointer, so the FileTransfer stays alive even if the dialog is deleted first.
    QMetaObject::invokeMethod(link_, [link = link_, transfer] { link->start_transfer(transfer); },
                              Qt::QueuedConnection);
}

void SendFileDialog::reject() {
    if (transfer_) {
        // The dialog closes when the port's thread reports the transfer stopped.
        stopTransfer();
        return;
    }
    QDialog::reject();
}

// Cancel is disabled so it cannot stop the transfer twice. The dialog stays open until finished()
// reports the end.
void SendFileDialog::stopTransfer() {
    if (!transfer_)
        return;
    transfer_->stop();
    cancel_->setEnabled(false);
    status_->setText(QStringLiteral("Transfer stopped"));
}

// Progress that arrives after finished() has cleared transfer_ is ignored.
void SendFileDialog::progress(int percent) {
    if (transfer_)
        bar_->setValue(percent);
}

// A finish report with no transfer in progress is ignored. transfer_ is cleared first so
// transferring() is false. Status done accepts the dialog, and any other status rejects it.
void SendFileDialog::finished(int status) {
    if (!transfer_)
        return;
    transfer_.reset();
    unsetCursor();
    if (parentWidget())
        parentWidget()->unsetCursor();
    if (static_cast<FileTransfer::Status>(status) == FileTransfer::Status::done)
        QDialog::accept();
    else
        QDialog::reject();
}

} // namespace bittern
