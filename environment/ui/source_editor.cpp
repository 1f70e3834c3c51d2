// The editor control with the environment's keyboard additions and its gutter.
#include "source_editor.h"

#include "line_gutter.h"
#include "z80_highlighter.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

namespace bittern {
namespace {

// The pixel width kept at the gutter's right edge for the mark symbol; the gutter is never
// narrower than this.
constexpr int mark_column = 14;
constexpr int editor_tab_size = 8; // tab characters in a file show at every eighth column

// This is null for a block with no user data. The cast relies on every user data set in this file
// being a LineData.
LineData *line_data(const QTextBlock &block) { return static_cast<LineData *>(block.userData()); }

// A new LineData starts with end None, which means the block uses default_end_. setUserData gives
// the block's document ownership of it.
LineData *line_data_for_writing(QTextBlock block) {
    if (auto *data = line_data(block)) return data;
    auto *data = new LineData;
    data->end = LineEnd::None;
    block.setUserData(data);
    return data;
}

} // namespace

SourceEditor::SourceEditor(QWidget *parent) : QPlainTextEdit(parent), gutter_(new LineGutter(this)) {
    setObjectName(QStringLiteral("id_100"));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * editor_tab_size);
    setCenterOnScroll(false);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { update_gutter_width(); });
    // A scroll moves the gutter's pixels by dy; any other update repaints only the matching strip
    // of the gutter.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy) gutter_->scroll(0, dy);
        else gutter_->update(0, rect.y(), gutter_->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { emit caret_moved(caret_line(), caret_column()); });
    connect(document(), &QTextDocument::contentsChange, this, &SourceEditor::on_contents_change);
    update_gutter_width();
}

SourceEditor::~SourceEditor() = default;

// loading_ keeps on_contents_change from clearing marks and states while setPlainText runs.
void SourceEditor::load(const FileText &file) {
    loading_ = true;
    default_end_ = file.dominant;
    setPlainText(file.text);
    // Only lines whose end differs from the first one keep their own; the rest take the
    // document's, so a uniform file costs nothing per line.
    const size_t count = file.line_ends.size();
    QTextBlock block = document()->begin();
    // The last entry is skipped because file_bytes never writes an end after the last line. For
    // ends [CRLF, LF, None] with CRLF dominant, only the second line gets its own LineData.
    for (size_t i = 0; i + 1 < count && block.isValid(); ++i, block = block.next()) {
        if (file.line_ends[i] != default_end_) line_data_for_writing(block)->end = file.line_ends[i];
    }
    document()->setModified(false);
    loading_ = false;
    update_gutter_width();
}

void SourceEditor::clear_text(LineEnd end) {
    loading_ = true;
    default_end_ = end;
    setPlainText(QString());
    document()->setModified(false);
    loading_ = false;
}

// The reserve is only an estimate of the output size. Every line but the last is written with its
// own end or default_end_, and the last is written with none.
QByteArray SourceEditor::file_bytes(qsizetype *unmapped) const {
    QByteArray out;
    out.reserve(document()->characterCount() + document()->blockCount());
    qsizetype count = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        LineEnd end = LineEnd::None;
        if (block.next().isValid()) {
            const LineData *data = line_data(block);
            end = (data && data->end != LineEnd::None) ? data->end : default_end_;
        }
        encode_line(out, block.text(), end, count);
    }
    if (unmapped) *unmapped = count;
    return out;
}

int SourceEditor::caret_line() const { return textCursor().blockNumber() + 1; }
int SourceEditor::caret_column() const { return textCursor().positionInBlock() + 1; }

// Each character is sent as a key event to the base class's handler, so overwrite mode applies. A
// tab in the text bypasses this class's Tab handling and goes in as a tab character.
void SourceEditor::type_text(const QString &text) {
    for (QChar c : text) {
        const int key = c == QLatin1Char('\t') ? Qt::Key_Tab : Qt::Key_Space;
        QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QPlainTextEdit::keyPressEvent(&typed);
    }
}

void SourceEditor::tab_forward() {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) cursor.removeSelectedText();
    const QString line = cursor.block().text();
    // For example, caret at visual column 3 with the next stop at 8 means five blanks go in.
    const int column = visual_column(line, cursor.positionInBlock(), editor_tab_size);
    const int target = next_tab_column(tabs_, column);
    // When no stop lies to the right of the caret, the key does nothing.
    if (target <= column) return;
    // The blanks go in as one edit, as typed characters would: over the next characters
    // of the line in overwrite mode.
    const int blanks = target - column;
    // In overwrite mode the next min(blanks, rest) characters are selected so the blanks replace
    // them; at the end of a line, rest is 0 and nothing is replaced.
    if (overwriteMode()) {
        const int rest = int(line.size()) - cursor.positionInBlock();
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, std::min(blanks, rest));
    }
    cursor.insertText(QString(blanks, QLatin1Char(' ')));
    setTextCursor(cursor);
}

void SourceEditor::tab_back() {
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    const QString line = cursor.block().text();
    const int position = cursor.positionInBlock();
    const int target = previous_tab_column(tabs_, visual_column(line, position, editor_tab_size));
    // As many characters as Backspace would take until the caret stands on the stop (or
    // before it, when a tab character jumps over it), removed in one edit.
    int keep = position;
    while (keep > 0 && visual_column(line, keep, editor_tab_size) > target) --keep;
    if (keep == position) return;
    cursor.setPosition(cursor.block().position() + keep, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

// The keypad modifier is masked out, so keypad Enter acts like Return. In a read-only editor, Tab
// and Backtab are taken and do nothing.
void SourceEditor::keyPressEvent(QKeyEvent *event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
        if (modifiers == Qt::NoModifier) {
            if (!isReadOnly()) tab_forward();
            return;
        }
        if (modifiers == Qt::ShiftModifier) {
            if (!isReadOnly()) tab_back();
            return;
        }
        break;
    case Qt::Key_Backtab:
        if (!isReadOnly()) tab_back();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (tabs_.auto_indent && !isReadOnly() && !(modifiers & Qt::ControlModifier)) {
            // The indent is read from the line before the newline is inserted, then typed into the
            // new line. Ctrl+Return gets no indent.
            const QString prefix = auto_indent_prefix(textCursor().block().text());
            QPlainTextEdit::keyPressEvent(event);
            type_text(prefix);
            return;
        }
        break;
    case Qt::Key_Insert:
        if (modifiers == Qt::NoModifier) {
            // Insert toggles overwrite mode itself and reports the new state; Insert with
            // modifiers goes to the base class.
            setOverwriteMode(!overwriteMode());
            emit overwrite_changed(overwriteMode());
            return;
        }
        break;
    default:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// --- gutter and marks ----------------------------------------------------------------

int SourceEditor::gutter_width() const {
    int width = mark_column;
    if (line_numbers_) {
        int digits = 1;
        // For example, 1234 lines give 4 digits, so the width is 14 + 6 + four widths of '9'.
        // Below 100 lines the space for three digits is still kept.
        for (int n = std::max(1, blockCount()); n >= 10; n /= 10) ++digits;
        width += 6 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
    }
    return width;
}

// The text starts after a left margin as wide as the gutter, and the gutter is painted into that
// margin.
void SourceEditor::update_gutter_width() { setViewportMargins(gutter_width(), 0, 0, 0); }

void SourceEditor::resizeEvent(QResizeEvent *event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    gutter_->setGeometry(QRect(r.left(), r.top(), gutter_width(), r.height()));
}

void SourceEditor::set_line_numbers(bool on) {
    line_numbers_ = on;
    update_gutter_width();
    const QRect r = contentsRect();
    // No resize event comes when numbers are switched on or off, so the geometry is set here.
    gutter_->setGeometry(QRect(r.left(), r.top(), gutter_width(), r.height()));
    gutter_->update();
}

// A block's user state tells whether its colours are current: coloured_state after
// colouring, anything else (-1 for a new or changed line) when it needs colouring.
constexpr int coloured_state = 1;

void SourceEditor::set_highlighting(bool on) {
    // On: only a repaint is needed, since paintEvent colours the visible lines. Off: only coloured
    // blocks are reset, to -1 with their formats cleared and layouts marked dirty, so turning it
    // back on colours them again.
    if (on == (highlighter_ != nullptr)) return;
    if (on) {
        highlighter_ = std::make_unique<Z80Highlighter>();
        viewport()->update();
        return;
    }
    highlighter_.reset();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.userState() != coloured_state) continue;
        block.setUserState(-1);
        block.layout()->clearFormats();
        document()->markContentsDirty(block.position(), block.length());
    }
}

void SourceEditor::colour_visible_lines() {
    if (!highlighter_) return;
    const int height = viewport()->height();
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    // The lines in view and a page beyond, so that scrolling finds them ready.
    while (block.isValid() && top <= 2 * height) {
        if (block.userState() != coloured_state) {
            block.setUserState(coloured_state);
            block.layout()->setFormats(highlighter_->ranges(block.text()));
            document()->markContentsDirty(block.position(), block.length());
        }
        top += blockBoundingRect(block).height();
        block = block.next();
    }
}

void SourceEditor::paintEvent(QPaintEvent *event) {
    // Colouring comes before the base paint so the lines in view are drawn with their formats.
    colour_visible_lines();
    QPlainTextEdit::paintEvent(event);
}

void SourceEditor::paint_gutter(QPaintEvent *event) {
    QPainter painter(gutter_);
    const QPalette &pal = palette();
    painter.fillRect(event->rect(), pal.color(QPalette::Window));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int line_height = fontMetrics().height();
    const int width = gutter_->width();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            if (line_numbers_) {
                painter.setPen(pal.color(QPalette::PlaceholderText));
                // Numbers are right-aligned and end mark_column + 2 pixels before the edge,
                // leaving the mark area free.
                painter.drawText(0, top, width - mark_column - 2, line_height, Qt::AlignRight,
                                 QString::number(block.blockNumber() + 1));
            }
            if (const LineData *data = line_data(block); data && data->marked) {
                // The symbol is square, min(mark_column - 4, line_height - 4) on a side: a
                // 16-pixel line gives 10. Errors get a circle and any other kind a triangle.
                const int size = std::min(mark_column - 4, line_height - 4);
                const QRectF box(width - mark_column + 2, top + (line_height - size) / 2.0, size, size);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                if (data->mark_kind == MarkKind::Error) {
                    painter.setBrush(QColor(0xd0, 0x20, 0x20));
                    painter.drawEllipse(box);
                } else {
                    painter.setBrush(QColor(0xe0, 0xa0, 0x00));
                    const QPointF triangle[3] = {{box.center().x(), box.top()}, box.bottomRight(), box.bottomLeft()};
                    painter.drawPolygon(triangle, 3);
                }
                painter.setRenderHint(QPainter::Antialiasing, false);
            }
        }
        block = block.next();
        top += height;
    }
}

// This walks the blocks from the first visible one until it reaches the one under pos. It gives
// empty text for a line with no mark or a point below the last line.
QString SourceEditor::mark_at(const QPoint &pos) const {
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= pos.y()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (pos.y() < top + height) {
            const LineData *data = line_data(block);
            return data && data->marked ? data->mark_text : QString();
        }
        block = block.next();
        top += height;
    }
    return {};
}

// Mark lines are 0-based block numbers, and numbers beyond the document are skipped. A warning
// that comes before an error on the same line is replaced by the error.
void SourceEditor::set_marks(const std::vector<LineMark> &marks) {
    clear_marks();
    for (const LineMark &mark : marks) {
        QTextBlock block = document()->findBlockByNumber(mark.line);
        if (!block.isValid()) continue;
        LineData *data = line_data_for_writing(block);
        // An error outranks a warning on the same line; texts of one kind add up.
        if (data->marked && data->mark_kind == MarkKind::Error && mark.kind == MarkKind::Warning) continue;
        if (data->marked && data->mark_kind == mark.kind) {
            data->mark_text += QLatin1Char('\n') + mark.text;
        } else {
            data->marked = true;
            data->mark_kind = mark.kind;
            data->mark_text = mark.text;
        }
    }
    gutter_->update();
}

// Only the flag and the text are cleared; the LineData stays, because it may also hold the line's
// own end.
void SourceEditor::clear_marks() {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (LineData *data = line_data(block); data && data->marked) {
            data->marked = false;
            data->mark_text.clear();
        }
    gutter_->update();
}

std::vector<LineMark> SourceEditor::marks() const {
    std::vector<LineMark> result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (const LineData *data = line_data(block); data && data->marked)
            result.push_back({block.blockNumber(), data->mark_kind, data->mark_text});
    return result;
}

// The blocks from position through the end of the added text lose their colour state and their
// marks. removed is not needed, because the removed text no longer has blocks.
void SourceEditor::on_contents_change(int position, int removed, int added) {
    Q_UNUSED(removed);
    if (loading_) return;
    QTextBlock block = document()->findBlock(position);
    const QTextBlock last = document()->findBlock(position + added);
    bool changed = false;
    while (block.isValid()) {
        block.setUserState(-1); // colour it again
        if (LineData *data = line_data(block); data && data->marked) {
            data->marked = false;
            data->mark_text.clear();
            changed = true;
        }
        if (block == last) break;
        block = block.next();
    }
    if (changed) gutter_->update();
}

// The line is 0-based, as in set_marks; a number beyond the document is ignored.
void SourceEditor::go_to_line(int line) {
    QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    setTextCursor(cursor);
    ensureCursorVisible();
    setFocus();
}

} // namespace bittern
