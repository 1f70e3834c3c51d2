// The memory edit dialog.
#include "memedit_dialog.h"

#include "dialog_buttons.h"
#include "fixed_font.h"
#include "hex_edit.h"
#include "memory_window.h"
#include "run_control.h"
#include "spin_control.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallow {

MemoryEditDialog::MemoryEditDialog(RunControl &control, uint16_t address, MemoryWindow *window,
                                   QWidget *parent)
    : QDialog(parent), control_(control), window_(window) {
    setObjectName("MEMEDITDLG");
    setWindowTitle("Tallow Simulator");
    const QFont font = fixed_font();

    auto *group = new QGroupBox(" Edit memory contents", this);
    auto *grid = new QGridLayout(group);
    // Word-sized hex field of up to 8 characters, 8 characters wide plus 10 pixels; the data field
    // below is the byte-sized, 2-character counterpart.
    address_ = new HexEdit(FieldKind::word, group);
    address_->setObjectName("id_101");
    address_->setMaxLength(8);
    address_->setFont(font);
    address_->set_formats_on_enter(false);
    address_->setFixedWidth(8 * char_width(font) + 10);
    spin_ = new SpinControl(group);
    spin_->setObjectName("id_102");
    data_ = new HexEdit(FieldKind::byte, group);
    data_->setObjectName("id_103");
    data_->setMaxLength(2);
    data_->setFont(font);
    data_->set_formats_on_enter(false);
    data_->setFixedWidth(2 * char_width(font) + 10);
    grid->addWidget(new QLabel("Address", group), 0, 0);
    grid->addWidget(address_, 0, 1);
    grid->addWidget(spin_, 0, 2);
    grid->addWidget(new QLabel("Data", group), 1, 0);
    grid->addWidget(data_, 1, 1);

    QDialogButtonBox *buttons = stack_with_ok_cancel(this, group);

    connect(spin_, &SpinControl::stepped, this, &MemoryEditDialog::step);
    connect(address_, &HexEdit::left, this, &MemoryEditDialog::address_left);
    // A new address makes the byte shown stale.
    connect(address_, &QLineEdit::textEdited, data_, [this] { data_->setText(QString()); });

    show_address(address);
    // Without a listing both fields are disabled and memory is never touched: show_address shows
    // 00 and store_if_modified returns at once.
    if (control_.has_listing()) {
        focus_data();
    } else {
        address_->setEnabled(false);
        data_->setEnabled(false);
        buttons->button(QDialogButtonBox::Ok)->setFocus();
    }
}

void MemoryEditDialog::show_address(uint16_t address) {
    // Four upper-case hex digits padded with zeros: 0x3a gives "003A".
    address_->setText(QString("%1").arg(address, 4, 16, QChar('0')).toUpper());
    const int byte = control_.has_listing() ? control_.memory[address] : 0;
    data_->setText(QString("%1").arg(byte, 2, 16, QChar('0')).toUpper());
    // Clearing the modified flag means only the user's typing marks the byte for storing.
    data_->setModified(false);
}

void MemoryEditDialog::focus_data() {
    data_->selectAll();
    data_->setFocus();
}

void MemoryEditDialog::store_if_modified(uint16_t address) {
    if (!control_.has_listing() || !data_->isModified()) return;
    // Setting memory_modified makes Reset ask about refreshing memory data and makes accept
    // refresh the memory window.
    control_.memory[address] = static_cast<uint8_t>(data_->value());
    control_.memory_modified = true;
    data_->setModified(false);
}

void MemoryEditDialog::step(int delta) {
    const auto address = static_cast<uint16_t>(address_->value());
    store_if_modified(address);
    // Stores the pending byte first so a step loses no edit; the uint16_t cast wraps, so FFFF + 1
    // gives 0000.
    show_address(static_cast<uint16_t>(address + delta));
    focus_data();
}

void MemoryEditDialog::address_left() {
    // A disabled address field, meaning there is no listing, does nothing here.
    if (!address_->isEnabled()) return;
    const auto address = static_cast<uint16_t>(address_->value());
    show_address(address);
    if (window_) {
        // The memory window marks and scrolls to the address just entered.
        window_->set_focus_address(address);
        window_->scroll_to(address);
    }
    focus_data();
}

void MemoryEditDialog::accept() {
    store_if_modified(static_cast<uint16_t>(address_->value()));
    if (window_) {
        window_->set_focus_address(std::nullopt);
        if (control_.memory_modified) {
            // The mode is read before refresh, so a window that is refreshed during a run is
            // greyed again afterwards.
            const bool running = control_.mode() == RunMode::running;
            window_->refresh();
            if (running) window_->set_greyed(true);
        }
    }
    QDialog::accept();
}

} // namespace tallow
