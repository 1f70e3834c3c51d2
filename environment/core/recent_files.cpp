// Recent-file list updates.
#include "recent_files.h"

namespace bittern {

bool same_path(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void RecentFiles::update(const QString &old_path, const QString &new_path) {
    // Equal paths, including two empty ones, leave the list unchanged.
    if (same_path(old_path, new_path)) return;
    int index = -1;
    // The `index < 0` condition stops the search at the first match.
    for (int i = 0; i < size && index < 0; ++i) {
        // An empty new path (New) matches the first empty entry.
        if (same_path(entries_[i], new_path)) index = i;
    }
    if (!old_path.isEmpty()) {
        // Entries above `index` shift down one place, which overwrites the new file's slot. If the
        // new file was absent, the last entry falls off. Example: [A,B,C,D] with old X and new C
        // gives [X,A,B,D].
        if (index < 0) index = size - 1;
        for (int i = index; i > 0; --i) entries_[i] = entries_[i - 1];
        entries_[0] = old_path;
        return;
    }
    // With no old file, the new file is only removed: later entries move up and the last slot is
    // emptied.
    if (index < 0 || new_path.isEmpty()) return;
    for (int i = index; i < size - 1; ++i) entries_[i] = entries_[i + 1];
    entries_[size - 1].clear();
}

void RecentFiles::assign(const std::array<QString, size> &entries, const QString &current) {
    entries_ = {};
    int n = 0;
    for (const QString &path : entries) {
        // Empty slots and the current file are skipped.
        if (path.isEmpty() || (!current.isEmpty() && same_path(path, current))) continue;
        bool seen = false;
        // Comparing against the entries already kept drops case-insensitive duplicates, and the
        // survivors are packed from slot 0.
        for (int i = 0; i < n; ++i) seen = seen || same_path(entries_[i], path);
        if (!seen) entries_[n++] = path;
    }
}

QStringList RecentFiles::menu_texts() const {
    QStringList texts;
    for (int i = 0; i < size; ++i)
        if (!entries_[i].isEmpty()) texts << QStringLiteral("&%1: %2").arg(i + 1).arg(entries_[i]);
    return texts;
}

} // namespace bittern
