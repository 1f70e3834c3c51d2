// The I/O window "PLOVER_IO": the program's console on port 1, drawn from the I/O screen,
// with typed keys going to the keyboard buffer.
#pragma once

#include <QAbstractScrollArea>

#include "scroll_command.h"

namespace tallow {

class IoConsole;

class IoWindow : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit IoWindow(IoConsole &console, QWidget *parent = nullptr);

    /// Brings the window up to date with the screen: scroll ranges (at their end, so the
    /// cursor row is the bottom row shown), bells, repaint. Cheap when nothing changed.
    void sync();
    void scroll(ScrollCommand command);

    int visible_rows() const;
    int visible_columns() const;
    /// How far the user has scrolled up from the end, in rows.
    int offset() const;
    int line_height() const { return line_height_; }

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void scrollContentsBy(int, int) override { viewport()->update(); }
    /// Tab is a character for the program, not a move to the next widget.
    bool focusNextPrevChild(bool) override { return false; }

private:
    void update_ranges();

    IoConsole &console_;
    int char_width_ = 8, line_height_ = 16;
    uint64_t shown_generation_ = ~uint64_t(0);
};

} // namespace tallow
