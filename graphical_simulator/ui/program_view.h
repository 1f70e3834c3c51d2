// The program view "PLOVER_PROG": the listing one line per row, the current line, the
// breakpoint, and the right-button address label.
#pragma once

#include <QAbstractScrollArea>

#include <optional>

#include "scroll_command.h"

class QLabel;

namespace tallow {

class RunControl;

class ProgramView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ProgramView(RunControl &control, QWidget *parent = nullptr);

    /// Scroll bars, current line (PC) on the third row, repaint. Does nothing while greyed
    /// by a run that still goes on.
    void follow_pc();
    /// A run started: no current line, grey text.
    void grey();
    bool greyed() const { return greyed_; }
    /// The listing changed (load, view mode): back to the top, then follow PC.
    void listing_changed();
    void scroll(ScrollCommand command);

    int top_line() const { return top_; }
    int left_column() const { return left_; }
    int visible_rows() const;
    int visible_columns() const;
    std::optional<int> current_line() const { return current_; }
    int line_height() const { return line_height_; }
    /// Row of the view (0 = first visible) that shows `line`, or -1.
    int row_of_line(int line) const { return line >= top_ && line < top_ + visible_rows() ? line - top_ : -1; }

signals:
    /// The user set or cleared the breakpoint by double-click.
    void breakpointChanged();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int horizontal_range() const;
    void update_scroll_bars();
    std::optional<int> line_at(int y) const;
    void place_address_label(const QPoint &pos);

    RunControl &control_;
    int char_width_ = 8, line_height_ = 16;
    int top_ = 0, left_ = 0;
    std::optional<int> current_;
    bool greyed_ = false;
    bool updating_bars_ = false;
    QLabel *address_label_ = nullptr;
};

} // namespace tallow
