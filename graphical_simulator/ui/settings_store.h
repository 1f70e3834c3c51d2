// The settings kept with QSettings under organisation "Tallow", application "1.0".
#pragma once

#include "port_settings.h"

class QSettings;

namespace tallow {

/// Reads the nine values; each one missing or unreadable keeps its default. Value names
/// are matched whatever their letter case.
Settings read_settings(QSettings &store);
/// Writes all nine values as strings, the addresses as "%08X".
void write_settings(QSettings &store, const Settings &settings);

} // namespace tallow
