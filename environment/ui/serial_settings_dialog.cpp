// The line settings of one serial port: speed, data bits, parity, stop bits, flow control, pauses.
#include "serial_settings_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace bittern {
namespace {

// The rates offered in the editable list; any other whole number from 1 to max_baud can still be
// typed into the box.
constexpr std::array<int, 17> standard_bauds = {110,   300,   600,   1200,   2400,   4800,   9600,   14400,  19200,
                                                38400, 57600, 115200, 230400, 460800, 500000, 576000, 921600};
// Indexed by the codes stored in "Commport".
const std::array<const char *, 5> parity_names = {"None", "Odd", "Even", "Mark", "Space"};
// Indexed by the stored stop-bits code, so code 1 is the 1.5 setting and code 2 is two stop bits.
const std::array<const char *, 3> stop_names = {"1", "1.5", "2"};
const std::array<const char *, 3> flow_names = {"None", "Hardware (RTS/CTS)", "Xon / Xoff"};
// The one upper bound for a typed rate: the validator uses it while typing and accept() checks it
// again.
constexpr int max_baud = 4000000;

// Each combo gets the object name "id_" plus its number, so id 201 names the baud box "id_201".
QComboBox *make_combo(QWidget *parent, int id) {
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("id_%1").arg(id));
    return combo;
}

} // namespace

// The controls are filled from the copy in settings_; the port name only appears in the window
// title and is carried through unchanged.
SerialSettingsDialog::SerialSettingsDialog(const SerialSettings &settings, QWidget *parent)
    : QDialog(parent), settings_(settings), baud_(make_combo(this, 201)), data_bits_(make_combo(this, 202)),
      parity_(make_combo(this, 203)), stop_bits_(make_combo(this, 204)), flow_(make_combo(this, 205)),
      char_delay_(new QSpinBox(this)), line_delay_(new QSpinBox(this)) {
    setObjectName(QStringLiteral("SerialSettingsDlg"));
    setWindowTitle(QStringLiteral("Settings of %1").arg(QString::fromStdString(settings.port)));

    // An editable combo lets setCurrentText show a stored rate that is not in the list, such as
    // 31250, as typed text.
    baud_->setEditable(true);
    for (int baud : standard_bauds)
        baud_->addItem(QString::number(baud));
    // The validator only limits what can be typed; an empty box is still allowed, which is why
    // accept() parses the text again.
    baud_->setValidator(new QIntValidator(1, max_baud, baud_));
    baud_->setCurrentText(QString::number(settings.baud));
    for (int bits = 5; bits <= 8; ++bits)
        data_bits_->addItem(QString::number(bits));
    // The list runs 5 to 8, so the index is the bit count minus 5: 7 bits selects index 2. A
    // stored 9 is clamped and shows as 8.
    data_bits_->setCurrentIndex(std::clamp(settings.byte_size, 5, 8) - 5);
    for (const char *name : parity_names)
        parity_->addItem(QString::fromLatin1(name));
    // A stored code outside 0 to parity_space is clamped to the nearest end instead of being
    // rejected.
    parity_->setCurrentIndex(std::clamp(settings.parity, 0, int(parity_space)));
    for (const char *name : stop_names)
        stop_bits_->addItem(QString::fromLatin1(name));
    stop_bits_->setCurrentIndex(std::clamp(settings.stop_bits, 0, int(stop_two)));
    for (const char *name : flow_names)
        flow_->addItem(QString::fromLatin1(name));
    // A stored flow value beyond the three is what the port had; it reads back as none.
    flow_->setCurrentIndex(settings.flow >= 0 && settings.flow <= flow_xon_xoff ? settings.flow : flow_none);

    char_delay_->setObjectName(QStringLiteral("id_206"));
    // Value 0 shows as "None" through the special value text, and it stays 0 when stored.
    char_delay_->setRange(0, max_char_delay_ms);
    char_delay_->setSuffix(QStringLiteral(" ms"));
    char_delay_->setSpecialValueText(QStringLiteral("None"));
    char_delay_->setValue(settings.char_delay_ms);
    line_delay_->setObjectName(QStringLiteral("id_207"));
    line_delay_->setRange(0, max_line_delay_ms);
    // The line pause moves in steps of 10 ms per arrow press; any value in range can still be
    // typed.
    line_delay_->setSingleStep(10);
    line_delay_->setSuffix(QStringLiteral(" ms"));
    line_delay_->setSpecialValueText(QStringLiteral("None"));
    line_delay_->setValue(settings.line_delay_ms);

    auto *line = new QGroupBox(QStringLiteral("Port settings"), this);
    auto *line_form = new QFormLayout(line);
    line_form->addRow(QStringLiteral("&Bits per second:"), baud_);
    line_form->addRow(QStringLiteral("&Data bits:"), data_bits_);
    line_form->addRow(QStringLiteral("&Parity:"), parity_);
    line_form->addRow(QStringLiteral("&Stop bits:"), stop_bits_);
    line_form->addRow(QStringLiteral("&Flow control:"), flow_);

    auto *pacing = new QGroupBox(QStringLiteral("Pauses when sending a file (boards without flow control)"), this);
    auto *pacing_form = new QFormLayout(pacing);
    pacing_form->addRow(QStringLiteral("After each &character:"), char_delay_);
    pacing_form->addRow(QStringLiteral("After each &line:"), line_delay_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes to this class's accept(), which validates the rate first; Cancel uses
    // QDialog::reject directly, so settings_ keeps the values it was built with.
    connect(buttons, &QDialogButtonBox::accepted, this, &SerialSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(line);
    layout->addWidget(pacing);
    layout->addWidget(buttons);
}

// On a rate that is not a number, or that is outside 1 to max_baud, the dialog beeps, selects the
// rate text and stays open, and settings_ is left untouched.
void SerialSettingsDialog::accept() {
    bool ok = false;
    const int baud = baud_->currentText().trimmed().toInt(&ok);
    if (!ok || baud <= 0 || baud > max_baud) {
        QApplication::beep();
        baud_->setFocus();
        baud_->lineEdit()->selectAll();
        return;
    }
    settings_.baud = baud;
    // This reverses the constructor's mapping: index 2 becomes 7 data bits. An out-of-range stored
    // value that was clamped for display is saved as the clamped value.
    settings_.byte_size = data_bits_->currentIndex() + 5;
    settings_.parity = parity_->currentIndex();
    settings_.stop_bits = stop_bits_->currentIndex();
    // Only 0 to 2 can come back here. A stored flow value beyond those was shown as flow_none and
    // is saved as that index once OK is pressed.
    settings_.flow = flow_->currentIndex();
    settings_.char_delay_ms = char_delay_->value();
    settings_.line_delay_ms = line_delay_->value();
    QDialog::accept();
}

// Before the dialog is accepted, this returns the settings it was built with.
SerialSettings SerialSettingsDialog::settings() const { return settings_; }

// Parity and stop bits are clamped as in the dialog, and a flow value outside 0 to 2 gets its own
// phrase. For example, 115200 Baud, 7 bits, parity 2, stop 2, flow 1 and a 5 ms character pause
// gives "115200 Baud, 7 data bits, even parity, 2 stop bits, RTS/CTS, 5 ms pause per character".
QString describe_line(const SerialSettings &s) {
    static const std::array<const char *, 5> parity = {"no parity", "odd parity", "even parity", "mark parity",
                                                       "space parity"};
    static const std::array<const char *, 3> stops = {"1 stop bit", "1.5 stop bits", "2 stop bits"};
    static const std::array<const char *, 3> flows = {"no flow control", "RTS/CTS", "Xon / Xoff"};
    // Unlike the dialog, byte_size is printed as stored, without clamping.
    QString text = QStringLiteral("%1 Baud, %2 data bits, %3, %4, %5")
                       .arg(s.baud)
                       .arg(s.byte_size)
                       .arg(QString::fromLatin1(parity[std::clamp(s.parity, 0, 4)]))
                       .arg(QString::fromLatin1(stops[std::clamp(s.stop_bits, 0, 2)]))
                       .arg(s.flow >= 0 && s.flow <= 2 ? QString::fromLatin1(flows[s.flow])
                                                       : QStringLiteral("flow control as the port has it"));
    // A pause is mentioned only when it is above zero, so a zero pause adds nothing to the text.
    if (s.char_delay_ms > 0)
        text += QStringLiteral(", %1 ms pause per character").arg(s.char_delay_ms);
    if (s.line_delay_ms > 0)
        text += QStringLiteral(", %1 ms pause per line").arg(s.line_delay_ms);
    return text;
}

} // namespace bittern
