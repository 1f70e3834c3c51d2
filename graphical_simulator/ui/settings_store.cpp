// Reading and writing the simulator's settings.
#include "settings_store.h"

#include <QSettings>
#include <QStringList>

namespace tallow {

namespace {

/// The stored text of `name`, found without regard to case; null when absent.
QString find_value(QSettings &store, const QStringList &keys, const char *name) {
    const QString wanted = QString::fromLatin1(name);
    for (const QString &key : keys)
        if (key.compare(wanted, Qt::CaseInsensitive) == 0) {
            const QVariant v = store.value(key);
            return v.canConvert<QString>() ? v.toString() : QString();
        }
    return QString();
}

} // namespace

Settings read_settings(QSettings &store) {
    Settings settings;
    const QStringList keys = store.childKeys();
    for (int i = 0; i < 8; ++i) {
        const QString text = find_value(store, keys, port_settings[i].name);
        if (const auto value = parse_port(text.toStdString())) settings.ports.address[i] = *value;
    }
    settings.device_library = find_value(store, keys, device_library_name).toStdString();
    if (settings.device_library.size() > device_library_max)
        settings.device_library.resize(device_library_max);
    return settings;
}

void write_settings(QSettings &store, const Settings &settings) {
    // A value stored under another case of its name would otherwise shadow the new one.
    const QStringList keys = store.childKeys();
    auto put = [&](const char *name, const QString &value) {
        const QString wanted = QString::fromLatin1(name);
        for (const QString &key : keys)
            if (key != wanted && key.compare(wanted, Qt::CaseInsensitive) == 0) store.remove(key);
        store.setValue(wanted, value);
    };
    for (int i = 0; i < 8; ++i)
        put(port_settings[i].name, QString::fromStdString(format_port(settings.ports.address[i])));
    put(device_library_name, QString::fromStdString(settings.device_library));
    store.sync();
}

} // namespace tallow
