// The register window "PLOVER_CPU": an edit field for every register and flag.
#pragma once

#include "hex_edit.h"
#include "z80_state.h"

#include <QFrame>
#include <map>

namespace tallow {

class RegisterWindow : public QFrame {
    Q_OBJECT
public:
    /// The fields read from and write to `state`.
    explicit RegisterWindow(z80::Z80State &state, QWidget *parent = nullptr);

    /// Every field's text into the processor; the F field's bits win over the flag fields
    /// when F was edited last. Called before every execution command.
    void take_into_processor();
    /// The processor into every field; ends the greying.
    void show_processor();
    /// Grey, read-only fields while a run goes on: their stale texts must not be taken
    /// into a running processor when one loses the focus.
    void set_running(bool running);

    HexEdit *field(int id) const;
    /// Width 255, height 6 line heights + 86, for the main window's layout.
    QSize sizeHint() const override;

signals:
    /// Enter in a byte or word field: the program view follows PC, focus to the main window.
    void follow_pc_requested();
    /// Enter in any field: the keyboard focus goes back to the main window.
    void focus_main_requested();
    /// A field lost the focus and all fields went into the processor; `id` is that field.
    void fields_taken(int id);

private:
    void on_left(int id);

    z80::Z80State &state_;
    std::map<int, HexEdit *> fields_;
    bool f_edited_ = false;
    bool running_ = false;
    int line_height_;
};

} // namespace tallow
