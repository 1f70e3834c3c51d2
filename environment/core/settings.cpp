// Reading and writing the environment's settings with QSettings.
#include "settings.h"

#include <QSettings>
#include <QStringList>

namespace bittern {

// Character set 1 with show state 3 gives "8".
QString format_window_value(int character_set, int show_state) {
    return QString::number(character_set * 5 + show_state);
}

void parse_window_value(const QString &text, int &character_set, int &show_state) {
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0) return;
    // Only n % 10 counts: "8" gives state 3 (maximised) and character set 1, while "13" gives
    // state 3 and character set 0.
    const int state = int(n % 5);
    // 0 would hide the window and 4 shows it without activating: both start it normal.
    show_state = (state == ShowMinimised || state == ShowMaximised) ? state : ShowNormal;
    character_set = int((n % 10) / 5);
}

QString read_value(QSettings &store, const QString &name) {
    QString key;
    const QStringList keys = store.childKeys();
    // An exact match wins at once; otherwise the first case-insensitive match is kept, because a
    // later one is taken only while key is still empty.
    for (const QString &k : keys) {
        if (k == name) { key = k; break; }
        if (key.isEmpty() && k.compare(name, Qt::CaseInsensitive) == 0) key = k;
    }
    if (key.isEmpty()) return {};
    const QVariant value = store.value(key);
    // The INI format stores a value with commas as a list, so "COM1=9600,8,0,0,0" comes back split
    // and is joined again here.
    if (value.userType() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void write_value(QSettings &store, const QString &name, const QString &value) {
    const QStringList keys = store.childKeys();
    for (const QString &k : keys)
        if (k != name && k.compare(name, Qt::CaseInsensitive) == 0) store.remove(k);
    store.setValue(name, value);
}

namespace {

const QString commport_name = QStringLiteral("Commport");
const std::array<QString, 4> recent_names = {QStringLiteral("File1"), QStringLiteral("File2"),
                                             QStringLiteral("File3"), QStringLiteral("File4")};

// A path value: control characters make it unusable (a hand-edited or damaged store).
QString clean_path(const QString &text) {
    // Any character below 32 (tab and line ends included) empties the whole path rather than
    // trimming it.
    for (QChar c : text)
        if (c.unicode() < 32) return {};
    return text;
}

bool read_flag(QSettings &store, const QString &name, bool fallback) {
    const QString text = read_value(store, name).trimmed();
    // Only exact "1" or "0" counts; anything else, including an absent value, gives the fallback.
    if (text == QLatin1String("1")) return true;
    if (text == QLatin1String("0")) return false;
    return fallback;
}

} // namespace

Settings read_settings(QSettings &machine, QSettings &user, int startup_show) {
    Settings s;
    // This is only the starting value: a usable "Window" value replaces it below.
    s.show_state = (startup_show == ShowMinimised || startup_show == ShowMaximised) ? startup_show
                                                                                    : ShowNormal;
    const QString machine_port = read_value(machine, commport_name);
    const QString user_port = read_value(user, commport_name);
    // The per-user value takes precedence over the machine-wide one whenever both exist.
    const QString port = user_port.isEmpty() ? machine_port : user_port;
    if (!port.isEmpty()) s.commport = port;

    s.output_directory = clean_path(read_value(user, QStringLiteral("Out")));
    s.current_file = clean_path(read_value(user, QStringLiteral("File")));
    for (int i = 0; i < 4; ++i) s.recent_files[i] = clean_path(read_value(user, recent_names[i]));
    const QString tabset = read_value(user, QStringLiteral("Tabset"));
    // An empty "Tabset" keeps the default tab settings instead of parsing nothing.
    if (!tabset.isEmpty()) s.tabs = parse_tabset(tabset);
    parse_window_value(read_value(user, QStringLiteral("Window")), s.character_set, s.show_state);
    s.highlighting = read_flag(user, QStringLiteral("Highlight"), true);
    s.line_numbers = read_flag(user, QStringLiteral("LineNumbers"), true);
    return s;
}

WriteResult write_settings(const Settings &s, QSettings &machine, QSettings &user) {
    WriteResult result;
    if (machine.isWritable()) {
        write_value(machine, commport_name, s.commport);
        machine.sync();
        // The machine-wide write counts only when sync reports no error, not merely because the
        // store was writable.
        result.machine_written = machine.status() == QSettings::NoError;
    }
    if (!user.isWritable()) return result;
    // Once the machine-wide store holds "Commport", every per-user copy in any letter case is
    // removed; otherwise read_settings, which prefers the per-user value, would keep returning the
    // old one.
    if (result.machine_written) {
        user.remove(commport_name);
        for (const QString &k : user.childKeys())
            if (k.compare(commport_name, Qt::CaseInsensitive) == 0) user.remove(k);
    } else {
        write_value(user, commport_name, s.commport);
    }
    write_value(user, QStringLiteral("Window"), format_window_value(s.character_set, s.show_state));
    write_value(user, QStringLiteral("File"), s.current_file);
    // This writes "TabSet" while read_settings asks for "Tabset"; the case-insensitive lookup in
    // read_value finds it, and write_value removes the other spelling.
    write_value(user, QStringLiteral("TabSet"), format_tabset(s.tabs));
    write_value(user, QStringLiteral("Out"), s.output_directory);
    for (int i = 0; i < 4; ++i) write_value(user, recent_names[i], s.recent_files[i]);
    write_value(user, QStringLiteral("Highlight"), s.highlighting ? QStringLiteral("1") : QStringLiteral("0"));
    write_value(user, QStringLiteral("LineNumbers"), s.line_numbers ? QStringLiteral("1") : QStringLiteral("0"));
    user.sync();
    // The per-user write is reported only after sync succeeds.
    result.user_written = user.status() == QSettings::NoError;
    return result;
}

} // namespace bittern
