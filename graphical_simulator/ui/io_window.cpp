// Drawing, scrolling and keyboard input of the I/O window.
#include "io_window.h"

#include "ansi_text.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "io_screen.h"

namespace tallow {

IoWindow::IoWindow(IoConsole &console, QWidget *parent)
    : QAbstractScrollArea(parent), console_(console) {
    setObjectName("PLOVER_IO");
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(font);
    const QFontMetrics metrics(font);
    // Both metrics are at least 1 so that the divisions in visible_rows and visible_columns never
    // divide by zero.
    char_width_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('X')));
    line_height_ = std::max(1, metrics.lineSpacing());
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    horizontalScrollBar()->setPageStep(8);
    update_ranges();
}

int IoWindow::visible_rows() const { return std::max(1, viewport()->height() / line_height_); }
int IoWindow::visible_columns() const { return std::max(1, viewport()->width() / char_width_); }
// The scroll bar value counts from the top, and its maximum puts the cursor row on the bottom
// line. The offset is how many rows the view sits above that position, 0 when at the end.
int IoWindow::offset() const { return verticalScrollBar()->maximum() - verticalScrollBar()->value(); }

void IoWindow::update_ranges() {
    const IoScreen &screen = console_.screen;
    // The maximum is cursor_row − visible_rows + 1. With the cursor on row 30 and 20 visible rows,
    // the range is 0-11 and value 11 shows rows 11-30. Setting the value to the maximum makes
    // every call jump back to the newest line.
    verticalScrollBar()->setRange(0, std::max(0, screen.cursor_row() - visible_rows() + 1));
    verticalScrollBar()->setPageStep(visible_rows());
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    horizontalScrollBar()->setRange(0, std::max(0, screen.highest_column() - visible_columns()));
}

// One beep is sounded per bell taken, even when nothing else changed. Ranges and painting are
// redone only when the screen's generation differs from the last one shown.
void IoWindow::sync() {
    for (int n = console_.take_bells(); n > 0; --n) QApplication::beep();
    if (console_.screen.generation() == shown_generation_) return;
    shown_generation_ = console_.screen.generation();
    update_ranges();
    viewport()->update();
}

// QScrollBar clamps setValue to its range, so stepping past either end stays at that end.
void IoWindow::scroll(ScrollCommand command) {
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    switch (command) {
    case ScrollCommand::line_up: v->setValue(v->value() - 1); break;
    case ScrollCommand::line_down: v->setValue(v->value() + 1); break;
    case ScrollCommand::page_up: v->setValue(v->value() - visible_rows()); break;
    case ScrollCommand::page_down: v->setValue(v->value() + visible_rows()); break;
    case ScrollCommand::top: v->setValue(0); break;
    case ScrollCommand::bottom: v->setValue(v->maximum()); break;
    case ScrollCommand::column_left: h->setValue(h->value() - 1); break;
    case ScrollCommand::column_right: h->setValue(h->value() + 1); break;
    }
}

void IoWindow::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    p.setFont(font());
    p.setPen(palette().color(QPalette::Text));
    const IoScreen &screen = console_.screen;
    const int ascent = QFontMetrics(font()).ascent();
    // Text starts 2 px in and moves one cell left for each column scrolled.
    const int x = 2 - horizontalScrollBar()->value() * char_width_;
    // With the cursor on row 30, 20 visible rows and the bar at value 5 (offset 6), first is 30 −
    // 20 − 6 + 1 = 5. Rows are drawn from first through the cursor row.
    const int first = std::max(0, screen.cursor_row() - visible_rows() - offset() + 1);
    for (int row = first; row <= screen.cursor_row(); ++row) {
        const std::string_view text = screen.row(row);
        p.drawText(x, (row - first) * line_height_ + ascent,
                   ansi_text(text));
    }
    // The caret is a 3 px bar at the cursor column, drawn only while the window has focus; the
    // focus handlers repaint so it appears and disappears.
    if (hasFocus()) {
        const int row = screen.cursor_row() - first;
        p.fillRect(x + screen.cursor_column() * char_width_, row * line_height_, 3, line_height_,
                   palette().color(QPalette::Text));
    }
}

void IoWindow::keyPressEvent(QKeyEvent *event) {
    const QString text = event->text();
    // Keys without text, such as arrows and function keys, and every key while the console is
    // hidden, go to the scroll area. Characters below 256 are queued as bytes, and any others are
    // dropped.
    if (text.isEmpty() || !console_.visible()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    for (QChar c : text)
        if (c.unicode() < 256) console_.keyboard.push(static_cast<uint8_t>(c.unicode()));
}

void IoWindow::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // Resizing changes the visible rows and columns, so the ranges are recomputed and the view
    // snaps to the newest line.
    update_ranges();
}

void IoWindow::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void IoWindow::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void IoWindow::mousePressEvent(QMouseEvent *event) {
    // The focus is taken explicitly on a click so the caret appears and typed keys go to the
    // console.
    setFocus(Qt::MouseFocusReason);
    QAbstractScrollArea::mousePressEvent(event);
}

} // namespace tallow
