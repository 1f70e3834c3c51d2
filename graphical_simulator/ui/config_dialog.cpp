// The Configure peripherals dialog.
#include "config_dialog.h"

#include "fixed_font.h"
#include "peripherals.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallow {

namespace {
// Labels in field order: index i labels field id 101 + i and port address slot i.
constexpr const char *field_labels[8] = {"Switches", "LED's", "Slider", "Bar display",
                                         "7 segment display", "Draw pad", "Sound device", "Timer"};

// autoDefault is turned off so that Enter in a field does not press whichever button has focus;
// only OK is made the default afterwards.
QPushButton *button(const QString &text, int id, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString("id_%1").arg(id));
    b->setAutoDefault(false);
    return b;
}
} // namespace

ConfigDialog::ConfigDialog(Peripherals &peripherals, QWidget *parent)
    : QDialog(parent), peripherals_(peripherals) {
    setObjectName("CONFIGDLG");
    setWindowTitle("Tallow Simulator");
    const QFont font = fixed_font();

    auto *addresses = new QGroupBox(" Peripheral addresses ", this);
    auto *grid = new QGridLayout(addresses);
    // Fields 0-3 fill the left label/field pair of columns and fields 4-7 the right pair. For
    // example, i = 5 goes to row 1, columns 2 and 3.
    for (int i = 0; i < 8; ++i) {
        addresses_[i] = new QLineEdit(addresses);
        addresses_[i]->setObjectName(QString("id_%1").arg(101 + i));
        addresses_[i]->setMaxLength(9);
        addresses_[i]->setFont(font);
        // The width fits nine fixed-pitch cells, matching the maximum length, plus 12 px for the
        // frame.
        addresses_[i]->setFixedWidth(9 * char_width(font) + 12);
        addresses_[i]->setText(QString::fromStdString(
            format_port_address(peripherals_.config().address[static_cast<size_t>(i)])));
        grid->addWidget(new QLabel(field_labels[i], addresses), i % 4, 2 * (i / 4));
        grid->addWidget(addresses_[i], i % 4, 2 * (i / 4) + 1);
    }

    auto *device = new QGroupBox(" Custom device file ", this);
    auto *device_row = new QHBoxLayout(device);
    path_ = new QLineEdit(peripherals_.library_path(), device);
    path_->setObjectName("id_109");
    path_->setMaxLength(260);
    path_->setMinimumWidth(260);
    // The flag is cleared after filling the field, so apply reloads the library only after a user
    // edit, Browse or Default.
    path_->setModified(false);
    device_row->addWidget(path_);
    QPushButton *browse_button = button("&Browse", 111, device);
    device_row->addWidget(browse_button);

    QPushButton *ok = button("OK", 1, this);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QPushButton *cancel = button("Cancel", 2, this);
    QPushButton *defaults = button("&Default", 110, this);
    QPushButton *apply_button = button("&Apply", 112, this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(defaults);
    buttons->addWidget(apply_button);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(addresses);
    layout->addWidget(device);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &ConfigDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &ConfigDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &ConfigDialog::set_defaults);
    connect(apply_button, &QPushButton::clicked, this, &ConfigDialog::apply);
    connect(browse_button, &QPushButton::clicked, this, &ConfigDialog::browse);
}

// Ids 101-108 map to the address fields and 109 to the library path; any other id gives null.
QLineEdit *ConfigDialog::field(int id) const {
    if (id >= 101 && id <= 108) return addresses_[id - 101];
    return id == 109 ? path_ : nullptr;
}

// Every address field is parsed again on each apply. After a library replacement the field shows
// the path that Peripherals reports, and the flag is cleared so that a second Apply does not load
// the library again.
void ConfigDialog::apply() {
    for (int i = 0; i < 8; ++i)
        peripherals_.config().address[static_cast<size_t>(i)] =
            parse_hex_prefix(addresses_[i]->text().toStdString());
    if (path_->isModified()) {
        peripherals_.replace_library(path_->text(), this);
        path_->setText(peripherals_.library_path());
        path_->setModified(false);
    }
}

void ConfigDialog::accept() {
    apply();
    QDialog::accept();
}

// Only the fields change here, and the addresses reach the configuration on Apply or OK. The
// library, however, is unloaded at once, and the modified flag makes the next apply call
// replace_library with the empty path.
void ConfigDialog::set_defaults() {
    for (int i = 0; i < 8; ++i)
        addresses_[i]->setText(QString::fromStdString(
            format_port_address(default_port_addresses[static_cast<size_t>(i)])));
    path_->clear();
    path_->setModified(true);
    peripherals_.unload_library();
}

void ConfigDialog::browse() {
    // The start is the path in the field; the process's directory is left as it is.
    const QString chosen = QFileDialog::getOpenFileName(
        this, "Open custom device library", path_->text(), "Custum device libraries (*.so)");
    // On cancel the field and its modified flag stay as they were.
    if (chosen.isEmpty()) return;
    path_->setText(chosen);
    path_->setModified(true);
}

} // namespace tallow
