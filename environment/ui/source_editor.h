// The editor control (id 100): a plain-text editor in the system's fixed-pitch font with
// the Tab, Shift+Tab, auto-indent and Insert keys of the environment, a gutter with line
// numbers and diagnostic marks, and each line's own line end kept for saving.
#pragma once

#include "file_text.h"
#include "tab_stops.h"

#include <QPlainTextEdit>
#include <QTextBlockUserData>
#include <memory>
#include <vector>

namespace bittern {

class LineGutter;
class Z80Highlighter;

enum class MarkKind { Error, Warning };

/// A mark in the gutter: a zero-based line, its kind and the tooltip text.
struct LineMark {
    int line = 0;
    MarkKind kind = MarkKind::Error;
    QString text;
    bool operator==(const LineMark &) const = default;
};

/// What the editor keeps per line: the line end the file had, and a mark.
struct LineData : QTextBlockUserData {
    LineEnd end = LineEnd::None;
    bool marked = false;
    MarkKind mark_kind = MarkKind::Error;
    QString mark_text;
};

class SourceEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SourceEditor(QWidget *parent = nullptr);
    ~SourceEditor() override;

    void set_tab_settings(const TabSettings &tabs) { tabs_ = tabs; }
    const TabSettings &tab_settings() const { return tabs_; }

    /// Replaces the text with a file's, not modified, with its line ends.
    void load(const FileText &file);
    /// Empties the text (a new document); new lines end in `end`.
    void clear_text(LineEnd end = LineEnd::LF);
    /// The bytes to write: each line with its own line end, new lines with the file's
    /// first one. `unmapped` counts characters outside the character set.
    QByteArray file_bytes(qsizetype *unmapped = nullptr) const;

    /// Caret line and column, both from 1, as the status bar shows them.
    int caret_line() const;
    int caret_column() const;

    /// Marks of the gutter; a line's mark goes when its text changes.
    void set_marks(const std::vector<LineMark> &marks);
    void clear_marks();
    std::vector<LineMark> marks() const;

    void set_highlighting(bool on);
    bool highlighting() const { return highlighter_ != nullptr; }
    /// Colours the lines in view that are not coloured yet (done before each paint).
    void colour_visible_lines();
    void set_line_numbers(bool on);
    bool line_numbers() const { return line_numbers_; }

    /// Puts the caret at the start of a zero-based line, empty selection, scrolled into view.
    void go_to_line(int line);

    /// The gutter's width, and drawing it (called by the gutter).
    int gutter_width() const;
    void paint_gutter(QPaintEvent *event);
    /// The tooltip of the mark at a gutter position, empty when none.
    QString mark_at(const QPoint &gutter_pos) const;

signals:
    void overwrite_changed(bool overwrite);
    void caret_moved(int line, int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void tab_forward();
    void tab_back();
    void type_text(const QString &text);
    void update_gutter_width();
    void on_contents_change(int position, int removed, int added);

    TabSettings tabs_;
    LineEnd default_end_ = LineEnd::LF;
    LineGutter *gutter_;
    std::unique_ptr<Z80Highlighter> highlighter_;
    bool line_numbers_ = true;
    bool loading_ = false;
};

} // namespace bittern
