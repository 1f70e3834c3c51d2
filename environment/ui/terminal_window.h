// The 80 x 25 character terminal window "BITTERN_TERMINAL" of the simulator and the
// serial terminal: draws a terminal screen and hands the keyboard to a session.
#pragma once

#include "terminal_charset.h"
#include "terminal_feed.h"
#include "terminal_screen.h"

#include <QFont>
#include <QWidget>

#include <memory>

namespace bittern {

/// The other end of a terminal window: the simulator thread or the serial line.
/// Every function is called on the window's (the GUI) thread.
class TerminalSession {
public:
    virtual ~TerminalSession() = default;
    /// A typed character as a byte of the terminal's character set (Enter 13,
    /// Backspace 8, Esc 27, Tab 9, Ctrl+letter its control code).
    virtual void key_typed(int ch) = 0;
    /// CTL-BREAK: Ctrl+Break, or Ctrl+C.
    virtual void break_pressed() = 0;
    /// The close box (or Alt+F4): the session should end; the owner then deletes the window.
    virtual void close_requested() = 0;
    /// The help context F1 opens: 800 for the simulator, 900 for the serial terminal.
    virtual int help_context() const = 0;
    /// Any key but F1, before the window looks at it (the serial terminal's F2, and its
    /// Ctrl+C, which it sends as a character); true when the session took it.
    virtual bool command_key(int /*qt_key*/, Qt::KeyboardModifiers /*modifiers*/) { return false; }
};

/// Draws a kestrel::TerminalScreen with its colours, the caret at the cursor, and only
/// the cells that changed. Output arrives through feed() from any thread, in batches.
class TerminalWindow : public QWidget {
    Q_OBJECT
public:
    /// `session` may be null (then keys go nowhere and the close box closes the window);
    /// it must outlive the window or be cleared with setSession(nullptr).
    explicit TerminalWindow(const QString &title, TerminalSession *session,
                            TerminalCharset charset = TerminalCharset::ansi);
    ~TerminalWindow() override;

    void setSession(TerminalSession *session) { session_ = session; }
    /// The character set of bytes 128-255; applies from the next repaint on.
    void setCharset(TerminalCharset charset);
    TerminalCharset charset() const { return charset_; }

    /// Where a producing thread puts TM_PUTCHAR parameters; closed when the window goes.
    std::shared_ptr<TerminalFeed> feed() const { return feed_; }
    /// Interprets one TM_PUTCHAR parameter at once (GUI thread only).
    void putChar(long wparam);

    const kestrel::TerminalScreen &screen() const { return screen_; }
    /// Row `r` as it is shown, trailing blanks removed.
    QString rowText(int r) const;
    /// All rows joined with newlines, trailing blanks and empty rows at the end removed.
    QString screenText() const;
    QSize cellSize() const { return {cell_width_, line_height_}; }

public slots:
    /// Takes what the feed has gathered and draws what changed.
    void drain();

signals:
    /// F1: open help at this context.
    void helpRequested(int context);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab is a character here

private:
    void interpret(long wparam);
    void invalidateChanges();
    QRect cellRect(int row, int column, int count = 1) const;
    int byteFor(QChar c) const;

    TerminalSession *session_;
    TerminalCharset charset_;
    kestrel::TerminalScreen screen_;
    kestrel::TerminalScreen shown_; ///< the screen as last asked to be drawn
    std::shared_ptr<TerminalFeed> feed_;
    QFont font_;
    int cell_width_ = 8;
    int line_height_ = 16;
    int ascent_ = 12;
};

} // namespace bittern
