// The Properties dialog "STATISTICS": the listing's path, begin, end and entry addresses.
#pragma once

#include <QDialog>
#include <cstdint>

namespace tallow {

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    PropertiesDialog(const QString &path, uint16_t begin, uint16_t end, uint16_t entry,
                     QWidget *parent = nullptr);
};

} // namespace tallow
