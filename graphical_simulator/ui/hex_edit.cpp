// The hexadecimal edit field.
#include "hex_edit.h"

#include <QApplication>
#include <QKeyEvent>

namespace tallow {

// textEdited fires only for user edits, not for setText, so the filter's own setText does not
// trigger it again.
HexEdit::HexEdit(FieldKind kind, QWidget *parent) : QLineEdit(parent), kind_(kind) {
    // Pasted text goes through the same filter as typed text.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        QString kept;
        for (QChar c : text)
            if (c.unicode() >= 32 && field_accepts(kind_, c.unicode())) kept += c.toUpper();
        if (kept != text) {
            const int cursor = cursorPosition();
            setText(kept);
            setCursorPosition(std::min(cursor, int(kept.size())));
        }
    });
}

uint32_t HexEdit::value() const { return parse_field(text().toStdString()); }

void HexEdit::keyPressEvent(QKeyEvent *event) {
    // Enter is handled here only for fields that format on Enter; otherwise it passes to QLineEdit
    // and on to the dialog.
    if (formats_on_enter_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        setText(QString::fromStdString(field_after_enter(kind_, text().toStdString())));
        emit entered();
        return;
    }
    const QString typed = event->text();
    // Only single printable keys without Ctrl or Alt are checked, so shortcuts such as copy and
    // paste still reach QLineEdit.
    if (typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = typed.front();
        if (!field_accepts(kind_, c.unicode())) {
            QApplication::beep();
            emit refused();
            return;
        }
        if (c.isLower()) {
            // A lower-case key is replayed as a copy of the event with upper-case text, so typing
            // never puts a lower-case letter into the field.
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(),
                            event->isAutoRepeat(), event->count());
            QLineEdit::keyPressEvent(&upper);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void HexEdit::focusOutEvent(QFocusEvent *event) {
    // The base handler runs first, so the focus has already gone when left() is emitted.
    QLineEdit::focusOutEvent(event);
    emit left();
}

} // namespace tallow
