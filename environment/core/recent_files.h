// The four most recently used files of the File menu, most recent first.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace bittern {

class RecentFiles {
public:
    static constexpr int size = 4;

    /// The file left behind is `old_path`, the file now current `new_path` (empty for an
    /// untitled document). The old file goes on top, the new one leaves the list, so the
    /// current file never stands in it. Names compare ignoring letter case.
    void update(const QString &old_path, const QString &new_path);

    const QString &at(int i) const { return entries_[i]; }
    /// Sets all four entries at once (from the settings); duplicates and `current` are
    /// dropped and the rest moved up, so a hand-edited list cannot show a file twice.
    void assign(const std::array<QString, size> &entries, const QString &current);
    std::array<QString, size> entries() const { return entries_; }

    /// The File menu's texts "&%d: %s" of the non-empty entries with their indexes.
    QStringList menu_texts() const;

private:
    std::array<QString, size> entries_;
};

/// Whether two paths name the same file for the list: equal ignoring letter case.
bool same_path(const QString &a, const QString &b);

} // namespace bittern
