// Starts the graphical simulator `tallow` as a separate process on a listing file.
#pragma once

#include <QString>

namespace bittern {

/// Finds `tallow` beside the running program first, then along PATH, and starts it
/// detached; the environment keeps no connection to it.
class TallowLauncher {
public:
    /// The program to start: a path, or a name looked for along PATH. Empty: the default.
    void setProgram(const QString &program) { program_ = program; }
    /// `tallow` beside this program when it is there, otherwise "tallow".
    QString program() const;
    /// Starts the program with the listing path as its one argument, or with none when
    /// `listing` is empty (an untitled document). False when it cannot be started.
    bool start(const QString &listing) const;

private:
    QString program_;
};

} // namespace bittern
