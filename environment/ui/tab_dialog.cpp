// Tab settings dialog.
#include "tab_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace bittern {

// stored_ keeps the settings passed in, so the other fields are not lost. result_ also starts as
// those settings, so result() returns them unchanged until OK succeeds. working_width_ remembers
// the fixed width while the list view uses the field for a stop position.
TabDialog::TabDialog(const TabSettings &tabs, std::function<void()> beep, QWidget *parent)
    : QDialog(parent), stored_(tabs), result_(tabs), working_width_(tabs.width), beep_(std::move(beep)) {
    setObjectName(QStringLiteral("TabDlg"));
    setWindowTitle(QStringLiteral("Tabs"));
    fixed_ = new QRadioButton(QStringLiteral("&Fixed width"), this);
    fixed_->setObjectName(QStringLiteral("id_101"));
    variable_ = new QRadioButton(QStringLiteral("&Variable"), this);
    variable_->setObjectName(QStringLiteral("id_102"));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("id_103"));
    field_->setMaxLength(7);
    // The validator accepts only zero to seven digits, including an empty field, which
    // field_number reads as 0.
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), field_));
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("id_104"));
    label_->setBuddy(field_);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("id_105"));
    auto_indent_ = new QCheckBox(QStringLiteral("&Auto Indent"), this);
    auto_indent_->setObjectName(QStringLiteral("id_106"));
    insert_ = new QPushButton(QStringLiteral("&Insert"), this);
    insert_->setObjectName(QStringLiteral("id_107"));
    clear_ = new QPushButton(QStringLiteral("&Clear"), this);
    clear_->setObjectName(QStringLiteral("id_108"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(fixed_, 0, 0);
    grid->addWidget(variable_, 1, 0);
    grid->addWidget(label_, 2, 0);
    grid->addWidget(field_, 3, 0);
    grid->addWidget(auto_indent_, 4, 0);
    grid->addWidget(list_, 0, 1, 5, 1);
    grid->addWidget(insert_, 0, 2);
    grid->addWidget(clear_, 1, 2);
    grid->addWidget(buttons, 5, 0, 1, 3);

    connect(fixed_, &QRadioButton::clicked, this, &TabDialog::show_fixed_view);
    // A valid width typed before switching is kept for the fixed view; for example, a field of
    // "12" gives working_width_ 12. An out-of-range or empty field leaves the earlier width.
    connect(variable_, &QRadioButton::clicked, this, [this] {
        const int n = field_number();
        if (n >= 1 && n <= max_tab_width) working_width_ = n;
        show_list_view();
    });
    connect(insert_, &QPushButton::clicked, this, &TabDialog::insert_stop);
    connect(clear_, &QPushButton::clicked, this, &TabDialog::clear_stop);
    // The dialog closes only when accept_values returns true; a refused width leaves it open with
    // the field selected.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (accept_values()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto_indent_->setChecked(tabs.auto_indent);
    if (tabs.fixed) show_fixed_view();
    else show_list_view();
    field_->selectAll();
    field_->setFocus();
}

// Returns 0 for an empty or non-numeric field, and every caller refuses values below 1.
int TabDialog::field_number() const {
    bool ok = false;
    const int n = field_->text().toInt(&ok);
    return ok ? n : 0;
}

void TabDialog::show_fixed_view() {
    fixed_->setChecked(true);
    field_->setText(QString::number(working_width_));
    list_->clear();
    label_->setText(QStringLiteral("Width"));
    list_->setEnabled(false);
    insert_->setEnabled(false);
    clear_->setEnabled(false);
}

// The list is refilled from stored_.stops, not from earlier edits, so going to the fixed view and
// back drops stops inserted or cleared in between.
void TabDialog::show_list_view() {
    variable_->setChecked(true);
    field_->clear();
    label_->setText(QStringLiteral("Position"));
    list_->setEnabled(true);
    insert_->setEnabled(true);
    clear_->setEnabled(true);
    list_->clear();
    for (int stop : stored_.stops) list_->addItem(QString::number(stop));
}

void TabDialog::insert_stop() {
    const int n = field_number();
    // A stop is a column from 1 (up to what the "TabSet" value takes back), and the list
    // holds at most 16.
    if (n < 1 || n > 10000 || list_->count() >= max_tab_stops) {
        if (beep_) beep_();
        field_->setFocus();
        return;
    }
    // The list stays ascending and without duplicates. With 8, 16, 24 listed, inserting 12 stops
    // at row 1 (16 is not below 12) and goes there. Inserting 16 matches row 1 and adds nothing,
    // but the field is still cleared.
    int row = 0;
    while (row < list_->count() && list_->item(row)->text().toInt() < n) ++row;
    if (row == list_->count() || list_->item(row)->text().toInt() != n)
        list_->insertItem(row, QString::number(n));
    field_->clear();
    field_->setFocus();
}

void TabDialog::clear_stop() {
    // Deleting the current item removes it from the list; with no current item nothing happens.
    delete list_->currentItem();
}

bool TabDialog::accept_values() {
    // Fields the chosen view does not edit keep their stored values: in fixed mode the stops stay
    // as they were.
    TabSettings tabs = stored_;
    tabs.auto_indent = auto_indent_->isChecked();
    tabs.fixed = fixed_->isChecked();
    if (tabs.fixed) {
        const int w = field_number();
        if (w < 1 || w > max_tab_width) { // the Tab key divides by the width
            if (beep_) beep_();
            field_->setFocus();
            field_->selectAll();
            return false;
        }
        tabs.width = w;
    } else {
        // In list mode the width is the remembered working width, and the stops are taken in the
        // list's ascending order.
        tabs.width = working_width_;
        tabs.stops.clear();
        for (int i = 0; i < list_->count(); ++i) tabs.stops.push_back(list_->item(i)->text().toInt());
    }
    // result_ changes only here, after every check has passed.
    result_ = tabs;
    return true;
}

} // namespace bittern
