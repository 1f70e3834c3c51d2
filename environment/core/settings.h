// The environment's options, and how they are read from and written to the two stores
// (machine-wide and per-user) under "Software\\Bittern\\1.0".
#pragma once

#include "tab_stops.h"

#include <QString>
#include <array>

class QSettings;
class QVariant;

namespace bittern {

/// The window show commands as the "Window" value counts them.
enum ShowState { ShowNormal = 1, ShowMinimised = 2, ShowMaximised = 3 };
/// Terminal character sets: bytes 128-255 as Windows-1252 or as code page 437.
enum CharacterSet { CharsetAnsi = 0, CharsetMsDos = 1 };

inline const QString default_commport = QStringLiteral("COM1=9600,8,0,0,0");

struct Settings {
    /// The raw "Commport" value, "%s=%d,%d,%d,%d,%d" (port, baud, byte size, parity, stop
    /// bits, flow control); parsing it belongs to the serial settings.
    QString commport = default_commport;
    QString output_directory;
    QString current_file;
    std::array<QString, 4> recent_files;
    TabSettings tabs;
    int show_state = ShowNormal;
    int character_set = CharsetAnsi;
    bool highlighting = true;  ///< "Highlight": Z80 syntax colours in the editor
    bool line_numbers = true;  ///< "LineNumbers": the gutter's line numbers

    bool operator==(const Settings &) const = default;
};

/// "Window": character set × 5 + show state.
QString format_window_value(int character_set, int show_state);
/// Reads "Window"; an empty or unusable value leaves both as they are.
void parse_window_value(const QString &text, int &character_set, int &show_state);

/// Reads both stores. `startup_show` is the show state when "Window" is empty. Value
/// names are matched ignoring letter case. Every value is checked: garbage gives the
/// default of that value only.
Settings read_settings(QSettings &machine, QSettings &user, int startup_show = ShowNormal);

/// What a write reached.
struct WriteResult {
    bool machine_written = false;
    bool user_written = false;
};

/// Writes "Commport" to the machine-wide store and the rest to the per-user store. When
/// the machine-wide store cannot be written, "Commport" goes to the per-user store and
/// the per-user values are written all the same.
WriteResult write_settings(const Settings &settings, QSettings &machine, QSettings &user);

/// A value by name, ignoring the letter case of the name; lists (INI values with commas)
/// are joined back with ",". Empty when absent.
QString read_value(QSettings &store, const QString &name);
/// Writes a value under exactly `name`, removing any spelling of it in another case.
void write_value(QSettings &store, const QString &name, const QString &value);

} // namespace bittern
