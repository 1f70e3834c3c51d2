// Gutter painting is done by the editor, which knows the block geometry.
#include "line_gutter.h"

#include "source_editor.h"

#include <QHelpEvent>
#include <QToolTip>

namespace bittern {

LineGutter::LineGutter(SourceEditor *editor) : QWidget(editor), editor_(editor) {
    setObjectName(QStringLiteral("gutter"));
}

// Only the width matters here, and it comes from the editor, which knows the line-number digits
// and the marks.
QSize LineGutter::sizeHint() const { return {editor_->gutter_width(), 0}; }

void LineGutter::paintEvent(QPaintEvent *event) { editor_->paint_gutter(event); }

// Tooltips show the mark text the editor reports under the pointer and hide any tooltip where
// there is none; returning true stops QWidget's own tooltip handling.
bool LineGutter::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = editor_->mark_at(help->pos());
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace bittern
