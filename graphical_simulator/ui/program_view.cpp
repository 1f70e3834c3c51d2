// Painting, following PC, scrolling and the mouse of the program view.
#include "program_view.h"

#include "ansi_text.h"

#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "run_control.h"

namespace tallow {

namespace {
const QColor breakpoint_background(255, 255, 0);
const QColor breakpoint_text(255, 0, 0);
const QColor current_on_breakpoint(0, 127, 0);
const QColor illegal_background(255, 0, 0);
} // namespace

ProgramView::ProgramView(RunControl &control, QWidget *parent)
    : QAbstractScrollArea(parent), control_(control) {
    setObjectName("PLOVER_PROG");
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(font);
    viewport()->setFont(font);
    const QFontMetrics metrics(font);
    // Both metrics are at least 1, so the divisions in visible_rows() and visible_columns() never
    // divide by zero.
    char_width_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('X')));
    line_height_ = std::max(1, metrics.lineSpacing());
    // The bars stay visible when not needed.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    update_scroll_bars();
}

// Unlike the memory window, this can be 0 for a viewport shorter than one line.
int ProgramView::visible_rows() const { return viewport()->height() / line_height_; }
int ProgramView::visible_columns() const { return viewport()->width() / char_width_; }

// In full view the widest line is widened by Listing::source_column.
int ProgramView::horizontal_range() const {
    return control_.listing().widest_line() + (control_.full_view() ? Listing::source_column : 0);
}

void ProgramView::update_scroll_bars() {
    // setRange() and setValue() can clamp a bar and call scrollContentsBy(); the flag stops that
    // call from overwriting top_ and left_ while the bars are set.
    updating_bars_ = true;
    const int count = control_.listing().line_count();
    const int rows = visible_rows(), columns = visible_columns();
    // A range of 0..count with a page of `rows` leaves count - rows + 1 positions.
    verticalScrollBar()->setRange(0, std::max(0, count - rows + 1));
    verticalScrollBar()->setPageStep(std::max(1, rows));
    verticalScrollBar()->setValue(top_);
    // Like the vertical bar: a range of 0..width - columns + 1 with a page of 8.
    horizontalScrollBar()->setRange(0, std::max(0, horizontal_range() - columns + 1));
    horizontalScrollBar()->setPageStep(8);
    horizontalScrollBar()->setValue(left_);
    updating_bars_ = false;
}

void ProgramView::follow_pc() {
    // While the processor runs, the view keeps its position and its greying.
    if (control_.mode() == RunMode::running) return;
    const int count = control_.listing().line_count();
    current_ = control_.current_line();
    if (current_) {
        const int rows = visible_rows();
        // The current line goes to the third row, so top = current - 2, or to the last of 1 or 2
        // rows. For example, current 10 with 20 rows and 100 lines gives top 8; with only 15
        // lines, the clamp to count - rows gives 0.
        const int d = rows > 2 ? 3 : rows;
        top_ = std::min(std::max(0, *current_ + 1 - d), std::max(0, count - rows));
    }
    greyed_ = false;
    update_scroll_bars();
    viewport()->update();
}

void ProgramView::grey() {
    greyed_ = true;
    // Without a current line, no highlight is painted until the next follow_pc().
    current_.reset();
    viewport()->update();
}

void ProgramView::listing_changed() {
    top_ = left_ = 0;
    follow_pc();
}

void ProgramView::scroll(ScrollCommand command) {
    const int count = control_.listing().line_count();
    int top = top_, left = left_;
    // The scrolled_left() and scrolled_top() helpers clamp to the ranges; a command that moves
    // nothing returns early, without repainting.
    if (command == ScrollCommand::column_left || command == ScrollCommand::column_right)
        left = scrolled_left(command, left_, visible_columns(), horizontal_range());
    else
        top = scrolled_top(command, top_, visible_rows(), count);
    if (top == top_ && left == left_) return;
    top_ = top;
    left_ = left;
    update_scroll_bars();
    viewport()->update();
}

// The bars' values are read directly and the deltas are ignored, so top_ and left_ always equal
// the bars outside update_scroll_bars().
void ProgramView::scrollContentsBy(int, int) {
    if (updating_bars_) return;
    top_ = verticalScrollBar()->value();
    left_ = horizontalScrollBar()->value();
    viewport()->update();
}

void ProgramView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // When the whole listing fits, the offset returns to 0 so that no content stays hidden off the
    // edge.
    if (horizontal_range() <= visible_columns()) left_ = 0;
    if (control_.listing().line_count() <= visible_rows()) top_ = 0;
    update_scroll_bars();
}

void ProgramView::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    p.setFont(font());
    const Listing &listing = control_.listing();
    const QPalette &pal = palette();
    const bool full = control_.full_view();
    const auto breakpoint = control_.breakpoint_line();
    const int rows = visible_rows() + 1;  // the partly visible row at the bottom too
    const int ascent = QFontMetrics(font()).ascent();
    for (int r = 0; r < rows; ++r) {
        const int line = top_ + r;
        if (line >= listing.line_count()) break;
        QColor background = pal.color(QPalette::Base);
        QColor text = greyed_ ? QColor(Qt::gray) : pal.color(QPalette::Text);
        // The current line beats a breakpoint on the same line, which turns the highlight green;
        // an illegal instruction turns it red over both. When greyed there is no current
        // highlight, but breakpoints still show.
        if (!greyed_ && current_ && *current_ == line) {
            background = pal.color(QPalette::Highlight);
            text = pal.color(QPalette::HighlightedText);
            if (breakpoint && *breakpoint == line) background = current_on_breakpoint;
            if (control_.cpu.state.illegal_seen) background = illegal_background;
        } else if (breakpoint && *breakpoint == line) {
            background = breakpoint_background;
            text = breakpoint_text;
        }
        const QString shown = ansi_text(listing.display_line(line, full));
        const int y = r * line_height_;
        const int x = 2 - left_ * char_width_;
        // The first fill colours the margin cell at the left edge, so a marked line stays visible
        // when it is scrolled right past its text; the second fills only the text's width.
        p.fillRect(0, y, char_width_, line_height_, background);
        p.fillRect(x, y, int(shown.size()) * char_width_, line_height_, background);
        p.setPen(text);
        p.drawText(x, y + ascent, shown);
    }
}

std::optional<int> ProgramView::line_at(int y) const {
    if (y < 0) return std::nullopt;
    // Rows past the end of the listing give no line.
    const int line = top_ + y / line_height_;
    if (line >= control_.listing().line_count()) return std::nullopt;
    return line;
}

void ProgramView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return;
    const auto line = line_at(int(event->position().y()));
    if (!line) return;
    const uint16_t before = control_.breakpoint();
    const auto before_line = control_.breakpoint_line();
    control_.toggle_breakpoint_line(*line);
    // The signal is emitted only if the toggle changed the breakpoint's address or line.
    if (control_.breakpoint() != before || control_.breakpoint_line() != before_line) {
        viewport()->update();
        emit breakpointChanged();
    }
}

void ProgramView::place_address_label(const QPoint &pos) {
    const auto line = line_at(pos.y());
    const auto address = line ? control_.listing().address_of_line(*line) : std::nullopt;
    if (!address) {
        address_label_->hide();
        return;
    }
    address_label_->setText(QStringLiteral("%1").arg(*address, 4, 16, QLatin1Char('0')).toUpper());
    address_label_->adjustSize();
    // Just above and to the left of the pointer.
    const QPoint corner = pos - QPoint(address_label_->width(), address_label_->height());
    // pos is in viewport coordinates, while the label is a child of the scroll area itself, so the
    // corner is mapped.
    address_label_->move(viewport()->mapTo(this, corner));
    address_label_->show();
    address_label_->raise();
}

void ProgramView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::RightButton) return;
    // Each right press creates a new label, and the release deletes it.
    delete address_label_;
    address_label_ = new QLabel(this);
    address_label_->setObjectName("address_label");
    address_label_->setFont(font());
    address_label_->setAlignment(Qt::AlignCenter);
    address_label_->setFrameShape(QFrame::Box);
    address_label_->setAutoFillBackground(true);
    address_label_->setMargin(1);
    place_address_label(event->position().toPoint());
}

void ProgramView::mouseMoveEvent(QMouseEvent *event) {
    // Moves only while the right button is held and a label exists.
    if (address_label_ && (event->buttons() & Qt::RightButton)) place_address_label(event->position().toPoint());
}

void ProgramView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::RightButton) return;
    delete address_label_;
    address_label_ = nullptr;
}

} // namespace tallow
