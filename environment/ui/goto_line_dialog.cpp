// Goto line dialog.
#include "goto_line_dialog.h"

#include "main_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace bittern {

GotoLineDialog::GotoLineDialog(MainWindow *main) : QDialog(main), main_(main), field_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("GotolineDlg"));
    setWindowTitle(QStringLiteral("Goto line"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    field_->setObjectName(QStringLiteral("id_110"));
    // The pattern admits zero to nine digits, so the text always fits into an int (at most
    // 999999999); an empty field still passes and reaches goto_line_index as it is.
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), field_));
    auto *label = new QLabel(QStringLiteral("Goto line:"), this);
    label->setBuddy(field_);
    auto *go_button = new QPushButton(QStringLiteral("&Go"), this);
    go_button->setObjectName(QStringLiteral("go"));
    go_button->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(go_button, &QPushButton::clicked, this, &GotoLineDialog::go);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(field_);
    layout->addWidget(go_button);
    layout->addWidget(cancel);
}

// goto_line_index gets the typed text, the caret's zero-based block and the block count, and
// returns an optional line; no value means the line does not exist.
void GotoLineDialog::go() {
    SourceEditor *editor = main_->editor();
    const auto line = goto_line_index(field_->text(), editor->textCursor().blockNumber(), editor->blockCount());
    if (!line) {
        // The beep is an optional callback of the prompts, so it is tested before the call; focus
        // and selection then let the user type a new number over the old one.
        if (main_->prompts().beep) main_->prompts().beep();
        field_->setFocus();
        field_->selectAll();
        return;
    }
    // With WA_DeleteOnClose the dialog is deleted later, not inside close(), so main_ can still be
    // used; go_to_line runs last and leaves the focus in the editor.
    close();
    main_->go_to_line(*line);
}

} // namespace bittern
