// The modeless Find and Replace dialogs: find text (and replace text), match case,
// whole word, and the buttons that drive the main window's search.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace bittern {

class MainWindow;

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    /// `replace` false: the Find dialog ("FindDlg"); true: the Replace dialog ("ReplaceDlg").
    FindReplaceDialog(MainWindow *main, bool replace);

    QLineEdit *find_field() const { return find_; }
    QLineEdit *replace_field() const { return replace_with_; }
    QCheckBox *match_case_box() const { return match_case_; }
    QCheckBox *whole_word_box() const { return whole_word_; }

    void find_next();
    void replace_one();
    void replace_all();

private:
    void take_fields();
    void not_found(const QString &caption);

    MainWindow *main_;
    QLineEdit *find_;
    QLineEdit *replace_with_ = nullptr;
    QCheckBox *match_case_;
    QCheckBox *whole_word_;
};

} // namespace bittern
