// The dialog "TabDlg" (title "Tabs"): fixed width or a list of stops, and auto-indent.
#pragma once

#include "tab_stops.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace bittern {

class TabDialog : public QDialog {
    Q_OBJECT
public:
    /// `beep` sounds when a value is refused (a width of 0, a seventeenth stop).
    TabDialog(const TabSettings &tabs, std::function<void()> beep, QWidget *parent = nullptr);

    /// The settings as OK leaves them.
    TabSettings result() const { return result_; }

    void show_fixed_view();
    void show_list_view();
    void insert_stop();
    void clear_stop();
    /// OK: false (and the dialog stays) when the width is refused.
    bool accept_values();

private:
    int field_number() const;

    TabSettings stored_;
    TabSettings result_;
    int working_width_;
    std::function<void()> beep_;
    QRadioButton *fixed_;
    QRadioButton *variable_;
    QLabel *label_;
    QLineEdit *field_;
    QListWidget *list_;
    QPushButton *insert_;
    QPushButton *clear_;
    QCheckBox *auto_indent_;
};

} // namespace bittern
