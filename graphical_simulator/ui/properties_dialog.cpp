// The Properties dialog.
#include "properties_dialog.h"

#include "dialog_buttons.h"
#include "fixed_font.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallow {

// Builds a form of read-only fields inside a group: the path first, then the three addresses, and
// stack_with_ok_cancel puts the buttons under the group.
PropertiesDialog::PropertiesDialog(const QString &path, uint16_t begin, uint16_t end,
                                   uint16_t entry, QWidget *parent)
    : QDialog(parent) {
    setObjectName("STATISTICS");
    setWindowTitle("Tallow Simulator");
    auto *group = new QGroupBox(" Properties ", this);
    auto *form = new QFormLayout(group);
    auto *file = new QLineEdit(path, group);
    file->setObjectName("file");
    file->setReadOnly(true);
    file->setMinimumWidth(300);
    // Putting the cursor at position 0 shows the start of a path that is longer than the field.
    file->setCursorPosition(0);
    form->addRow("File", file);
    const QFont font = fixed_font();
    const struct {
        const char *label, *name;
        uint16_t value;
    } rows[] = {{"Begin address", "begin", begin}, {"End address", "end", end},
                {"Entry point", "entry", entry}};
    for (const auto &r : rows) {
        // Each address is padded to four hex digits and upper-cased; for example, 0x1a0 becomes
        // "01a0" and then "01A0".
        auto *edit = new QLineEdit(QString("%1").arg(r.value, 4, 16, QChar('0')).toUpper(), group);
        edit->setObjectName(r.name);
        edit->setReadOnly(true);
        edit->setFont(font);
        // The field is exactly four characters of the fixed font wide, plus 12 pixels.
        edit->setFixedWidth(4 * char_width(font) + 12);
        form->addRow(r.label, edit);
    }
    stack_with_ok_cancel(this, group);
}

} // namespace tallow
