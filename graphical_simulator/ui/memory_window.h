// The memory window "PLOVER_MEM": a hex and character dump of the 64 KiB image with the
// memory watch, the bytes written by the last instruction, and an address label.
#pragma once

#include <QAbstractScrollArea>
#include <cstdint>
#include <optional>

class QLabel;

namespace tallow {

class RunControl;

class MemoryWindow : public QAbstractScrollArea {
    Q_OBJECT
public:
    MemoryWindow(RunControl &control, QWidget *parent = nullptr);

    /// After every command: ends the greying, scrolls to the focus address if one is set,
    /// repaints, and asks for the stack list's refresh.
    void refresh();
    /// Grey text while a run goes on.
    void set_greyed(bool greyed);
    bool greyed() const { return greyed_; }
    /// Brings `address`'s row to the top (clamped), as a load does with the entry point.
    void scroll_to(uint16_t address);
    /// The address the next refresh scrolls to (set by the memory edit dialog), or none.
    void set_focus_address(std::optional<uint16_t> address) { focus_ = address; }
    /// Commands 910 to 917 as 0..7: line up, line down, page up, page down, top, bottom,
    /// column left, column right.
    void scroll_command(int index);

    int top_row() const;
    int left_column() const;
    /// The address under a point of the viewport, if it is on a byte.
    std::optional<uint16_t> address_at(QPoint pos) const;
    /// The viewport point of byte `address`'s first digit (for tests and the label).
    QPoint byte_position(uint16_t address) const;

signals:
    /// The stack list shows the same memory and follows each refresh.
    void refreshed();
    /// Right double-click on a byte: open the memory edit dialog for it.
    void edit_requested(uint16_t address);
    /// The watch was set or cleared.
    void watch_changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void update_ranges();
    int visible_rows() const;
    int visible_columns() const;
    void place_label(QPoint pos);

    RunControl &control_;
    qreal char_width_; // the glyph advance, which may be fractional
    int line_height_;
    bool greyed_ = false;
    std::optional<uint16_t> focus_;
    QLabel *address_label_;
};

} // namespace tallow
