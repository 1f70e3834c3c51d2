// The memory window: painting rows, scrolling, watch and address label.
#include "memory_window.h"

#include "fixed_font.h"
#include "memory_dump.h"
#include "run_control.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace tallow {

// char_width_ and line_height_ have to be set before update_ranges() runs, because visible_rows()
// and visible_columns() divide by them.
MemoryWindow::MemoryWindow(RunControl &control, QWidget *parent)
    : QAbstractScrollArea(parent), control_(control) {
    setObjectName("PLOVER_MEM");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFont font = fixed_font();
    viewport()->setFont(font);
    viewport()->setBackgroundRole(QPalette::Base);
    // The advance of '0' is the width of every column, and it is kept as a qreal so that
    // multiplying it by a column index does not pile up rounding error along a row.
    char_width_ = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    line_height_ = line_height(font);
    horizontalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setPageStep(8);
    verticalScrollBar()->setSingleStep(1);
    // Painting reads top_row() and left_column() straight from the scroll bars, so a change of
    // either bar only needs a repaint; no offset is stored elsewhere.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));

    // The label is a child of the viewport, so it moves in the same coordinates as the mouse
    // positions passed to place_label().
    address_label_ = new QLabel(viewport());
    address_label_->setObjectName("address_label");
    address_label_->setFont(font);
    address_label_->setFrameStyle(QFrame::Box | QFrame::Plain);
    address_label_->setAlignment(Qt::AlignCenter);
    address_label_->setAutoFillBackground(true);
    // Room for four hex digits, plus 8 pixels across and 4 down for the frame and margin.
    address_label_->setFixedSize(qRound(4 * char_width_) + 8, line_height_ + 4);
    address_label_->hide();
    update_ranges();
}

// The result is at least 1, so a viewport shorter than one line still gets a page step of 1; for
// example, a height of 10 with a line height of 16 gives 0 and then 1.
int MemoryWindow::visible_rows() const { return std::max(1, viewport()->height() / line_height_); }
int MemoryWindow::visible_columns() const {
    return std::max(1, static_cast<int>(viewport()->width() / char_width_));
}
int MemoryWindow::top_row() const { return verticalScrollBar()->value(); }
int MemoryWindow::left_column() const { return horizontalScrollBar()->value(); }

// The ranges depend on the viewport size, so the constructor and resizeEvent() both call this; a
// page step of visible_rows() makes page up and page down move one screen.
void MemoryWindow::update_ranges() {
    verticalScrollBar()->setRange(0, memory_vertical_range(visible_rows()));
    verticalScrollBar()->setPageStep(visible_rows());
    horizontalScrollBar()->setRange(0, memory_horizontal_range(visible_columns()));
}

void MemoryWindow::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    update_ranges(); // the scroll bars clamp their positions
}

// focus_ is not cleared here, so each later refresh scrolls back to the same address until
// set_focus_address(std::nullopt) is called.
void MemoryWindow::refresh() {
    greyed_ = false;
    if (focus_) verticalScrollBar()->setValue(memory_top_row_for(*focus_, visible_rows()));
    viewport()->update();
    emit refreshed();
}

void MemoryWindow::set_greyed(bool greyed) {
    greyed_ = greyed;
    viewport()->update();
}

void MemoryWindow::scroll_to(uint16_t address) {
    verticalScrollBar()->setValue(memory_top_row_for(address, visible_rows()));
}

// Indexes outside 0..7 do nothing; each action changes a bar's value, and valueChanged then
// repaints.
void MemoryWindow::scroll_command(int index) {
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    switch (index) {
    case 0: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case 1: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case 2: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case 3: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case 4: v->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case 5: v->triggerAction(QAbstractSlider::SliderToMaximum); break;
    case 6: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case 7: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    default: break;
    }
}

std::optional<uint16_t> MemoryWindow::address_at(QPoint pos) const {
    // Negative points are rejected before dividing, because integer division truncates toward
    // zero: x = -3 would otherwise land in column 0.
    if (pos.x() < 0 || pos.y() < 0) return std::nullopt;
    return memory_address_at(static_cast<int>(pos.x() / char_width_) + left_column(),
                             pos.y() / line_height_ + top_row());
}

QPoint MemoryWindow::byte_position(uint16_t address) const {
    // Sixteen bytes per row; the row is negative or past the viewport for a byte that is scrolled
    // out of sight, and the 2-pixel left margin matches paintEvent().
    const int row = address / 16 - top_row();
    const int column = memory_byte_column(address % 16) - left_column();
    return QPoint(qRound(2 + column * char_width_), row * line_height_);
}

void MemoryWindow::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    const QPalette &pal = palette();
    p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
    p.setPen(greyed_ ? QColor(Qt::gray) : pal.color(QPalette::Text));
    const int ascent = QFontMetrics(viewport()->font()).ascent();
    const qreal x = 2 - left_column() * char_width_;
    const int top = top_row();
    // One extra row for the partly visible bottom line, but never past the last row of the image.
    const int rows = std::min(visible_rows() + 1, memory_rows - top);
    const uint8_t *memory = control_.memory.data();
    for (int r = 0; r < rows; ++r)
        p.drawText(QPointF(x, r * line_height_ + ascent),
                   QString::fromLatin1(memory_row_text(memory, top + r)));

    // Draws one byte's two digits again over a filled cell; bytes on rows that are not painted are
    // skipped, and the pen stays set to the last colour.
    auto mark = [&](uint16_t address, QColor text, QColor back) {
        const int row = address / 16 - top;
        if (row < 0 || row >= rows) return;
        const int row_y = row * line_height_;
        const qreal at_x = 2 + (memory_byte_column(address % 16) - left_column()) * char_width_;
        p.fillRect(QRectF(at_x, row_y, 2 * char_width_, line_height_), back);
        p.setPen(text);
        p.drawText(QPointF(at_x, row_y + ascent), QString("%1").arg(memory[address], 2, 16, QChar('0')).toUpper());
    };
    // Bytes the last instruction wrote, shown once it has stopped.
    const auto &cpu = control_.cpu;
    if (!greyed_) {
        // Capped at 16 bytes per painted row; the uint16_t cast wraps the address, so a start of
        // FFFF with a count of 2 marks FFFF and 0000.
        const int count = std::min<int>(cpu.last_write_count, 16 * rows);
        for (int k = 0; k < count; ++k)
            mark(static_cast<uint16_t>(cpu.last_write_start + k),
                 pal.color(QPalette::HighlightedText), pal.color(QPalette::Highlight));
    }
    // The watch is drawn last, so it covers a last-write highlight on the same byte.
    if (control_.watch_set())
        mark(control_.watch_address(), QColor(255, 0, 0), QColor(255, 255, 0));
}

// The label's bottom-right corner is put at the pointer; outside the bytes it is hidden.
void MemoryWindow::place_label(QPoint pos) {
    const auto address = address_at(pos);
    if (!address) {
        address_label_->hide();
        return;
    }
    address_label_->setText(QString("%1").arg(*address, 4, 16, QChar('0')).toUpper());
    address_label_->move(pos.x() - address_label_->width(), pos.y() - address_label_->height());
    address_label_->show();
    address_label_->raise();
}

void MemoryWindow::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) place_label(event->position().toPoint());
}

void MemoryWindow::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons() & Qt::RightButton) place_label(event->position().toPoint());
}

void MemoryWindow::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) address_label_->hide();
}

// A left double-click on the watched byte clears the watch, and on any other byte it moves the
// watch there; a right double-click hides the label first and then asks for the edit dialog.
void MemoryWindow::mouseDoubleClickEvent(QMouseEvent *event) {
    const auto address = address_at(event->position().toPoint());
    if (!address) return;
    if (event->button() == Qt::LeftButton) {
        if (control_.watch_set() && control_.watch_address() == *address) control_.clear_watch();
        else control_.set_watch(*address);
        viewport()->update();
        emit watch_changed();
    } else if (event->button() == Qt::RightButton) {
        address_label_->hide();
        emit edit_requested(*address);
    }
}

} // namespace tallow
