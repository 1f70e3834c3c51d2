// Starting tallow detached.
#include "tallow_launcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace bittern {

QString TallowLauncher::program() const {
    // A program set with setProgram is used as given, without checking that it exists.
    if (!program_.isEmpty())
        return program_;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/tallow");
    QFileInfo info(beside);
    if (info.isFile() && info.isExecutable())
        return beside;
    // QProcess looks up the bare name along PATH when starting.
    return QStringLiteral("tallow");
}

bool TallowLauncher::start(const QString &listing) const {
    QStringList arguments;
    if (!listing.isEmpty())
        arguments << listing; // one argument, blanks and all
    // Detached, so the process is not tracked; true means only that it started.
    return QProcess::startDetached(program(), arguments);
}

} // namespace bittern
