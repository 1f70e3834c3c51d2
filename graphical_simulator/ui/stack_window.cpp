// The stack window.
#include "stack_window.h"

#include "fixed_font.h"
#include "memory_dump.h"
#include "run_control.h"
#include "spin_control.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace tallow {

StackWindow::StackWindow(RunControl &control, QWidget *parent)
    : QDialog(parent), control_(control) {
    setObjectName("STACK");
    setWindowTitle("Tallow Simulator");
    setModal(false);
    const QFont font = fixed_font();
    const int lh = line_height(font);
    const int cw = char_width(font);

    auto *group = new QGroupBox("Stack", this);
    auto *labels = new QWidget(group);
    // The mark column fits "SP  ==>" plus 8 pixels, and its height matches the list's: stack_rows
    // lines plus 4.
    labels->setFixedSize(QFontMetrics(font).horizontalAdvance("SP  ==>") + 8, stack_rows * lh + 4);
    for (int i = 0; i < stack_rows; ++i) {
        marks_[i] = new QLabel(labels);
        marks_[i]->setObjectName(QString("mark_%1").arg(i));
        marks_[i]->setFont(font);
        // Mark label i is placed at y = 2 + i × lh, level with list row i.
        marks_[i]->setGeometry(0, 2 + i * lh, labels->width(), lh);
    }
    list_ = new QListWidget(group);
    list_->setObjectName("stack_list");
    list_->setFont(font);
    list_->setUniformItemSizes(true);
    // There are no scroll bars; only the spin control moves the view, by changing offset_.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSpacing(0);
    for (int i = 0; i < stack_rows; ++i) {
        auto *item = new QListWidgetItem(list_);
        // The stack_rows items are made once; refresh only replaces their texts.
        item->setSizeHint(QSize(14 * cw, lh));
    }
    list_->setFixedSize(14 * cw + 8, stack_rows * lh + 4);
    spin_ = new SpinControl(group);
    spin_->setObjectName("stack_spin");
    spin_->setFixedHeight(2 * lh);

    auto *row = new QHBoxLayout(group);
    row->addWidget(labels, 0, Qt::AlignTop);
    row->addWidget(list_, 0, Qt::AlignTop);
    row->addWidget(spin_, 0, Qt::AlignVCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(spin_, &SpinControl::stepped, this, &StackWindow::step);
    refresh();
}

// Each row's text is built from memory, the current SP, offset_ and the row index. All marks are
// cleared before the SP mark is placed again.
void StackWindow::refresh() {
    const uint16_t sp = control_.cpu.state.sp;
    for (int i = 0; i < stack_rows; ++i) {
        list_->item(i)->setText(
            QString::fromLatin1(stack_row_text(control_.memory.data(), sp, offset_, i)));
        marks_[i]->clear();
    }
    if (const int row = mark_row(); row >= 0) marks_[row]->setText("SP  ==>");
}

int StackWindow::mark_row() const { return stack_mark_row(offset_); }

void StackWindow::set_running(bool running) { list_->setEnabled(!running); }

void StackWindow::reset_offset() {
    offset_ = 0;
    refresh();
}

void StackWindow::step(int delta) {
    // Each step moves by one word. The up arrow (delta −1) from offset 0 gives −2, and the sum is
    // cast back to int16_t.
    offset_ = static_cast<int16_t>(offset_ + 2 * delta);
    refresh();
}

// Each showing returns to SP and takes the grey state from the run mode, because refresh_stack
// skips a hidden window.
void StackWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    offset_ = 0;
    set_running(control_.mode() == RunMode::running);
    refresh();
}

void StackWindow::closeEvent(QCloseEvent *event) {
    QDialog::closeEvent(event);
    emit closed();
}

} // namespace tallow
