// The register window: field layout, Enter and focus-loss rules, greying.
#include "register_window.h"

#include "fixed_font.h"

#include <QApplication>
#include <QLabel>

namespace tallow {

namespace {

/// Where a field and its label stand, in terms of the fixed font's character width.
struct Place {
    // id is the field id given to find_field; row sets the vertical position through y = lh + row
    // × (lh + 10).
    int id, row;
    int field_x, field_cw; // field at field_x + field_cw × char width
    // The label stands at label_x + label_cw × char width, the same scheme the field uses.
    int label_x, label_cw;
};

// Label, field, field, label for each pair; the flags at the right.
constexpr Place places[] = {
    {1000, 0, 32, 0, 16, 0},  {1010, 0, 37, 2, 50, 4},  {1020, 0, 126, 0, 110, 0},
    {1030, 0, 131, 2, 144, 4}, {1040, 0, 228, 0, 214, 0},
    {1001, 1, 32, 0, 16, 0},  {1011, 1, 37, 2, 50, 4},  {1021, 1, 126, 0, 110, 0},
    {1031, 1, 131, 2, 144, 4}, {1041, 1, 228, 0, 214, 0},
    {1002, 2, 32, 0, 16, 0},  {1012, 2, 37, 2, 50, 4},  {1022, 2, 126, 0, 110, 0},
    {1032, 2, 131, 2, 144, 4}, {1042, 2, 228, 0, 214, 0},
    {1003, 3, 32, 0, 16, 0},  {1013, 3, 37, 2, 50, 4},  {1023, 3, 126, 0, 110, 0},
    {1033, 3, 131, 2, 144, 4}, {1043, 3, 228, 0, 202, 0},
    {1004, 4, 32, 0, 10, 0},  {1014, 4, 126, 0, 110, 0}, {1044, 4, 228, 0, 214, 0},
    {1005, 5, 32, 0, 10, 0},  {1015, 5, 126, 0, 110, 0}, {1045, 5, 228, 0, 214, 0},
    {1036, 5, 228, 0, 214, 0}, // I: hidden
};

// Gives the number of hex characters each field kind holds, which sizes the edit; a value outside
// the three kinds gets 2.
int field_chars(FieldKind kind) {
    switch (kind) {
    case FieldKind::byte: return 2;
    case FieldKind::word: return 4;
    case FieldKind::flag: return 1;
    }
    return 2;
}

} // namespace

RegisterWindow::RegisterWindow(z80::Z80State &state, QWidget *parent)
    : QFrame(parent), state_(state) {
    setObjectName("PLOVER_CPU");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    const QFont font = fixed_font();
    const int cw = char_width(font);
    line_height_ = line_height(font);
    const int lh = line_height_;

    for (const Place &p : places) {
        const RegisterField *spec = find_field(p.id);
        // spec is used without a check, so every id in places must be one that find_field knows.
        auto *edit = new HexEdit(spec->kind, this);
        edit->setObjectName(QString("id_%1").arg(p.id));
        edit->setFont(font);
        edit->setFrame(true);
        edit->setTextMargins(0, 0, 0, 0);
        edit->setStyleSheet("QLineEdit { padding: 0px; }");
        if (spec->kind == FieldKind::flag) edit->setMaxLength(1);
        // With lh = 16, row 0 sits at y = 16 and row 2 at 16 + 2 × 26 = 68.
        const int y = lh + p.row * (lh + 10);
        // With cw = 8, a word field such as 1011 starts at 37 + 2 × 8 = 53 and is 4 × 8 + 6 = 38
        // pixels wide.
        edit->setGeometry(p.field_x + p.field_cw * cw, y,
                          field_chars(spec->kind) * cw + 6, lh + 5);
        auto *label = new QLabel(QString::fromLatin1(spec->label), this);
        label->setObjectName(QString("label_%1").arg(p.id));
        label->move(p.label_x + p.label_cw * cw, y + 2);
        label->adjustSize();
        if (p.id == field_i) {
            edit->hide();
            label->hide();
        }
        fields_[p.id] = edit;

        const int id = p.id;
        connect(edit, &HexEdit::entered, this, [this, edit, id] {
            // The new value is in the processor before the view follows PC.
            on_left(id);
            if (edit->kind() != FieldKind::flag) emit follow_pc_requested();
            emit focus_main_requested();
        });
        // Losing the focus takes every field into the processor, not only the one that was left.
        connect(edit, &HexEdit::left, this, [this, id] { on_left(id); });
        // Typing in F makes its bits the source for take_fields. That lasts until show_processor
        // runs or a flag field is typed in.
        if (id == field_f) connect(edit, &QLineEdit::textEdited, this, [this] { f_edited_ = true; });
        // A flag typed after F makes the flags the source again.
        if (spec->kind == FieldKind::flag)
            connect(edit, &QLineEdit::textEdited, this, [this] { f_edited_ = false; });
    }
    // Fills every field from the state at once; this also clears f_edited_ and the grey look.
    show_processor();
}

QSize RegisterWindow::sizeHint() const { return QSize(255, 6 * line_height_ + 86); }

HexEdit *RegisterWindow::field(int id) const {
    auto it = fields_.find(id);
    return it == fields_.end() ? nullptr : it->second;
}

// Does nothing during a run, so stale texts never reach a running processor.
void RegisterWindow::take_into_processor() {
    if (running_) return;
    FieldTexts texts;
    for (const auto &[id, edit] : fields_) texts[id] = edit->text().toStdString();
    take_fields(texts, f_edited_, state_);
}

void RegisterWindow::show_processor() {
    const FieldTexts texts = show_fields(state_);
    // show_fields must give a text for every id, because at() throws on a missing one. Text is set
    // only where it differs, and every field's modified flag is cleared.
    for (const auto &[id, edit] : fields_) {
        const QString text = QString::fromStdString(texts.at(id));
        if (edit->text() != text) edit->setText(text);
        edit->setModified(false);
    }
    // After the fields are shown, no F edit is pending any more.
    f_edited_ = false;
    set_running(false);
}

// Greying uses grey text and read-only fields; the normal text colour is taken from the
// application palette.
void RegisterWindow::set_running(bool running) {
    running_ = running;
    for (const auto &[id, edit] : fields_) {
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Text, running ? QColor(Qt::gray)
                                             : QApplication::palette().color(QPalette::Text));
        edit->setPalette(pal);
        edit->setReadOnly(running);
    }
}

// Taking the fields and then showing them again makes every field show what the processor now
// holds. During a run this does nothing.
void RegisterWindow::on_left(int id) {
    if (running_) return;
    take_into_processor();
    show_processor();
    emit fields_taken(id);
}

} // namespace tallow
