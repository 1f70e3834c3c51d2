// The editor control's tests.
#pragma once

#include <QObject>
#include <QSignalSpy>

// Qt Test runs each private slot as a test; tab_keys_data supplies the rows that tab_keys fetches,
// by the _data naming rule.
class EditorTest : public QObject {
    Q_OBJECT
private slots:
    void tab_keys_data();
    void tab_keys();
    void shift_with_tab_key_goes_back();
    void auto_indent();
    void insert_toggles_overwrite();
    void line_ends_survive_editing();
    void marks_go_when_their_line_changes();
    void highlighting_colours_the_lines_in_view();
};
