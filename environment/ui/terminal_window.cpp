// The terminal window: screen drawing, caret, keyboard and batched output.
#include "terminal_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

namespace bittern {

namespace {

QColor to_qcolor(kestrel::Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

TerminalWindow::TerminalWindow(const QString &title, TerminalSession *session,
                               TerminalCharset charset)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      session_(session), charset_(charset), feed_(std::make_shared<TerminalFeed>()) {
    setObjectName(QStringLiteral("BITTERN_TERMINAL"));
    setWindowTitle(title);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A terminal left open does not keep the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);

    // The cell size is measured once, when the window is made.
    font_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFontMetrics metrics(font_);
    cell_width_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    line_height_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
    setFixedSize(cell_width_ * kestrel::TerminalScreen::columns,
                 line_height_ * kestrel::TerminalScreen::rows);
    move(50, 50);

    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(false);

    // One queued call per batch: the producer notifies only when the feed stops being empty.
    feed_->set_notify([this] { QMetaObject::invokeMethod(this, &TerminalWindow::drain, Qt::QueuedConnection); });
}

TerminalWindow::~TerminalWindow() {
    // A blocked producer wakes up, and nothing is posted to this window any more.
    feed_->close();
}

void TerminalWindow::setCharset(TerminalCharset charset) {
    charset_ = charset;
    update();
}

void TerminalWindow::putChar(long wparam) {
    interpret(wparam);
    invalidateChanges();
}

void TerminalWindow::drain() {
    std::vector<long> batch = feed_->take();
    if (batch.empty())
        return;
    for (long wparam : batch)
        interpret(wparam);
    invalidateChanges();
}

void TerminalWindow::interpret(long wparam) {
    screen_.put(wparam);
}

void TerminalWindow::invalidateChanges() {
    // One beep per batch: a program that rings without pause must not queue up sounds.
    if (screen_.take_bells() > 0)
        QApplication::beep();
    using S = kestrel::TerminalScreen;
    for (int r = 0; r < S::rows; ++r) {
        int first = -1, last = -1;
        for (int c = 0; c < S::columns; ++c) {
            if (!(screen_.cell(r, c) == shown_.cell(r, c))) {
                if (first < 0)
                    first = c;
                last = c;
            }
        }
        if (first >= 0)
            update(cellRect(r, first, last - first + 1));
    }
    if (screen_.row() != shown_.row() || screen_.column() != shown_.column()) {
        update(cellRect(shown_.row(), shown_.column()));
        update(cellRect(screen_.row(), screen_.column()));
    }
    shown_ = screen_;
}

QRect TerminalWindow::cellRect(int row, int column, int count) const {
    return QRect(column * cell_width_, row * line_height_, count * cell_width_, line_height_);
}

void TerminalWindow::paintEvent(QPaintEvent *event) {
    using S = kestrel::TerminalScreen;
    QPainter painter(this);
    painter.setFont(font_);
    const QRect area = event->rect();
    const int row_first = std::max(0, area.top() / line_height_);
    const int row_last = std::min(S::rows - 1, area.bottom() / line_height_);
    const int col_first = std::max(0, area.left() / cell_width_);
    const int col_last = std::min(S::columns - 1, area.right() / cell_width_);
    painter.fillRect(area, Qt::black); // the part right of or below the cells
    for (int r = row_first; r <= row_last; ++r) {
        for (int c = col_first; c <= col_last; ++c) {
            const kestrel::Cell &cell = screen_.cell(r, c);
            QRect box = cellRect(r, c);
            painter.fillRect(box, to_qcolor(cell.background));
            if (cell.ch != ' ') {
                painter.setPen(to_qcolor(cell.text));
                painter.drawText(box.left(), box.top() + ascent_,
                                 QString(QChar(terminal_char(cell.ch, charset_))));
            }
        }
    }
    // A block caret one cell wide and one line high, while the window has the focus.
    if (hasFocus()) {
        QRect caret = cellRect(screen_.row(), screen_.column());
        if (caret.intersects(area)) {
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(caret, Qt::white);
        }
    }
}

int TerminalWindow::byteFor(QChar c) const {
    char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    for (int b = 0x80; b <= 0xFF; ++b)
        if (terminal_char(static_cast<uint8_t>(b), charset_) == u)
            return b;
    return -1;
}

void TerminalWindow::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (key == Qt::Key_F1) {
        emit helpRequested(session_ ? session_->help_context() : 800);
        return;
    }
    if (!session_) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The session sees keys first: the serial terminal sends Ctrl+C as the character 3.
    if (session_->command_key(key, mods))
        return;
    const bool ctrl = mods & Qt::ControlModifier;
    if (key == Qt::Key_Cancel || (ctrl && (key == Qt::Key_Pause || key == Qt::Key_C))) {
        session_->break_pressed();
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: session_->key_typed(13); return;
    case Qt::Key_Backspace: session_->key_typed(8); return;
    case Qt::Key_Escape: session_->key_typed(27); return;
    case Qt::Key_Tab: session_->key_typed(9); return;
    default: break;
    }
    // Ctrl+letter: its control code, whatever text the platform gives with it.
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z) {
        session_->key_typed(key - Qt::Key_A + 1);
        return;
    }
    const QString text = event->text();
    for (QChar c : text) {
        int b = byteFor(c);
        if (b >= 0)
            session_->key_typed(b);
    }
}

void TerminalWindow::closeEvent(QCloseEvent *event) {
    if (!session_) {
        event->accept();
        return;
    }
    // Closing only asks the session to end; its owner then deletes the window.
    event->ignore();
    session_->close_requested();
}

void TerminalWindow::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    update(cellRect(screen_.row(), screen_.column()));
}

void TerminalWindow::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update(cellRect(screen_.row(), screen_.column()));
}

QString TerminalWindow::rowText(int r) const {
    QString out;
    for (int c = 0; c < kestrel::TerminalScreen::columns; ++c)
        out += QChar(terminal_char(screen_.cell(r, c).ch, charset_));
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

QString TerminalWindow::screenText() const {
    QStringList rows;
    for (int r = 0; r < kestrel::TerminalScreen::rows; ++r)
        rows << rowText(r);
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows.join(QLatin1Char('\n'));
}

} // namespace bittern
