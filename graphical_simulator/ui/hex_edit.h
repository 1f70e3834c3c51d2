// An edit field for the register window and the memory edit dialog: upper-case input,
// a beep for characters the field does not take, Enter and focus-loss reported.
#pragma once

#include "register_fields.h"

#include <QLineEdit>

namespace tallow {

class HexEdit : public QLineEdit {
    Q_OBJECT
public:
    HexEdit(FieldKind kind, QWidget *parent = nullptr);
    FieldKind kind() const { return kind_; }
    /// The field's value as hexadecimal (leading digits; none gives 0).
    uint32_t value() const;
    /// Whether Enter formats the field (register window) or goes on to the dialog.
    void set_formats_on_enter(bool on) { formats_on_enter_ = on; }

signals:
    /// A typed character was refused (the beep has sounded).
    void refused();
    /// Enter: the text has been cut to the field's width and formatted.
    void entered();
    /// The field lost the keyboard focus.
    void left();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    FieldKind kind_;
    bool formats_on_enter_ = true;
};

} // namespace tallow
