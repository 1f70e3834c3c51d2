// Find and Replace dialogs.
#include "find_replace_dialog.h"

#include "main_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bittern {

// The fields are seeded from the main window's shared search state and written back only when a
// command button runs, so closing with Cancel leaves that state as it was.
FindReplaceDialog::FindReplaceDialog(MainWindow *main, bool replace)
    : QDialog(main), main_(main), find_(new QLineEdit(this)), match_case_(new QCheckBox(QStringLiteral("Match &case"), this)),
      whole_word_(new QCheckBox(QStringLiteral("Match &whole word only"), this)) {
    setObjectName(replace ? QStringLiteral("ReplaceDlg") : QStringLiteral("FindDlg"));
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    // The dialog deletes itself on close, so the main window holds it only through a pointer that
    // empties itself; every way out here goes through close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    find_->setObjectName(QStringLiteral("find_text"));
    // Both text fields accept at most max_search_text - 1 characters.
    find_->setMaxLength(max_search_text - 1);
    find_->setText(main->find_text);
    match_case_->setObjectName(QStringLiteral("match_case"));
    whole_word_->setObjectName(QStringLiteral("whole_word"));
    match_case_->setChecked(main->search_options.match_case);
    whole_word_->setChecked(main->search_options.whole_word);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fi&nd what:"), find_);
    // replace_with_ is created only for the Replace dialog and stays null in the Find dialog;
    // take_fields and replace_field() depend on that.
    if (replace) {
        replace_with_ = new QLineEdit(this);
        replace_with_->setObjectName(QStringLiteral("replace_text"));
        replace_with_->setMaxLength(max_search_text - 1);
        replace_with_->setText(main->replace_text);
        fields->addRow(QStringLiteral("Re&place with:"), replace_with_);
    }
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(whole_word_);
    left->addWidget(match_case_);
    left->addStretch();

    auto *buttons = new QVBoxLayout;
    // Each button gets an object name, a connection to a member of this dialog (or
    // QDialog::close), and a place in the right-hand column; the lambda is used only inside this
    // constructor, while `buttons` is alive.
    auto add_button = [&](const QString &text, const QString &name, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *next = add_button(QStringLiteral("&Find Next"), QStringLiteral("find_next"), &FindReplaceDialog::find_next);
    // Find Next is the default button, so Enter in either field runs a search.
    next->setDefault(true);
    if (replace) {
        add_button(QStringLiteral("&Replace"), QStringLiteral("replace"), &FindReplaceDialog::replace_one);
        add_button(QStringLiteral("Replace &All"), QStringLiteral("replace_all"), &FindReplaceDialog::replace_all);
    }
    add_button(QStringLiteral("Cancel"), QStringLiteral("cancel"), &QDialog::close);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // Find Next is usable only while the find field has text; the direct call sets the first state
    // from the seeded text, for example disabled when main->find_text is empty.
    auto enable = [this, next] { next->setEnabled(!find_->text().isEmpty()); };
    connect(find_, &QLineEdit::textChanged, this, enable);
    enable();
}

// Runs before every command so the main window searches with what the dialog shows, and a later
// Find Next from the menu reuses it.
void FindReplaceDialog::take_fields() {
    main_->find_text = find_->text();
    // The Find dialog leaves the stored replace text untouched.
    if (replace_with_) main_->replace_text = replace_with_->text();
    main_->search_options = {match_case_->isChecked(), whole_word_->isChecked()};
}

// Shows the message owned by this dialog, then closes it, so any miss in Find Next or Replace ends
// the dialog.
void FindReplaceDialog::not_found(const QString &caption) {
    main_->message(QMessageBox::Warning, caption, QStringLiteral("Text not found.               "),
                   QMessageBox::Ok, this);
    close();
}

void FindReplaceDialog::find_next() {
    take_fields();
    if (!main_->search_step()) not_found(QStringLiteral("Search"));
}

void FindReplaceDialog::replace_one() {
    take_fields();
    if (!main_->replace_step()) not_found(QStringLiteral("Replace"));
}

// Replace All reports no miss and keeps the dialog open; the count replace_all_text returns is not
// used here.
void FindReplaceDialog::replace_all() {
    take_fields();
    main_->replace_all_text();
}

} // namespace bittern
