// The editor control: Tab and Shift+Tab stops, auto-indent, Insert, marks, line ends.
#include "editor_test.h"

#include "source_editor.h"

#include <QTest>
#include <QTextBlock>

using namespace bittern;

namespace {

// An editor holding `line` with the caret at `column` (from 1).
void place(SourceEditor &editor, const QString &line, int column) {
    editor.setPlainText(line);
    QTextCursor c = editor.textCursor();
    // The line has no line break, so column n is character position n - 1.
    c.setPosition(column - 1);
    editor.setTextCursor(c);
}

// The fields are, in order: width, stops, fixed, auto_indent.
TabSettings fixed8() { return TabSettings{8, {}, true, false}; }
// fixed is false, so the stops 5 and 12 decide and width 8 is not used; past column 12 the Tab key
// stays put.
TabSettings list_5_12() { return TabSettings{8, {5, 12}, false, false}; }

} // namespace

void EditorTest::tab_keys_data() {
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");

    const QString x16 = QString(16, 'x');
    QTest::newRow("fixed 8, Tab at 1") << false << false << "" << 1 << QString(8, ' ') << 9;
    // Fixed 8 from column 5 gives ((5 - 1) / 8 + 1) * 8 + 1 = 9, so four spaces fill columns 5 to
    // 8.
    QTest::newRow("fixed 8, Tab at 5") << false << false << "abcd" << 5 << "abcd    " << 9;
    // Shift+Tab deletes back to the previous stop. From 17: ((17 - 2) / 8) * 8 + 1 = 9, removing 8
    // x. From 12 the result is also 9, removing 3. From 5 the result is 1. At 1 nothing moves.
    QTest::newRow("fixed 8, Shift+Tab at 17") << false << true << x16 << 17 << QString(8, 'x') << 9;
    QTest::newRow("fixed 8, Shift+Tab at 12") << false << true << QString(11, 'x') << 12 << QString(8, 'x') << 9;
    QTest::newRow("fixed 8, Shift+Tab at 5") << false << true << "abcd" << 5 << "" << 1;
    QTest::newRow("fixed 8, Shift+Tab at 1") << false << true << "abc" << 1 << "abc" << 1;
    QTest::newRow("list, Tab at 3") << true << false << "ab" << 3 << "ab  " << 5;
    QTest::newRow("list, Tab at 6") << true << false << "abcde" << 6 << "abcde      " << 12;
    // No stop lies beyond 12, so next_tab_column returns 12: nothing is inserted and the caret
    // stays.
    QTest::newRow("list, Tab at 12") << true << false << QString(11, 'y') << 12 << QString(11, 'y') << 12;
    // The last stop below 12 is 5, so seven y are deleted and four remain.
    QTest::newRow("list, Shift+Tab at 12") << true << true << QString(11, 'y') << 12 << "yyyy" << 5;
    QTest::newRow("list, Shift+Tab at 4: column 1") << true << true << "abc" << 4 << "" << 1;
    // A tab character in the text counts to the next multiple of 8.
    QTest::newRow("fixed 8, after a tab character") << false << false << "\tab" << 4 << "\tab      " << 10;
    // The spaces go in at the caret, not at the end of the line: from column 3 the next stop is 9,
    // so six spaces land before "|cd".
    QTest::newRow("Tab in the middle inserts") << false << false << "ab|cd" << 3 << "ab      |cd" << 9;
}

void EditorTest::tab_keys() {
    QFETCH(bool, list);
    QFETCH(bool, shift);
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, result);
    QFETCH(int, caret);
    SourceEditor editor;
    editor.set_tab_settings(list ? list_5_12() : fixed8());
    place(editor, line, column);
    // Key_Backtab with Shift is the usual form Qt gives Shift+Tab.
    if (shift) QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
    else QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(editor.toPlainText(), result);
    QCOMPARE(editor.caret_column(), caret);
}

void EditorTest::shift_with_tab_key_goes_back() {
    // Some keyboards deliver Shift+Tab as Tab with the Shift modifier.
    SourceEditor editor;
    editor.set_tab_settings(fixed8());
    place(editor, QString(16, 'x'), 17);
    // The same start as the "Shift+Tab at 17" row, reached through Key_Tab instead, must also land
    // on 9.
    QTest::keyClick(&editor, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(editor.caret_column(), 9);
}

void EditorTest::auto_indent() {
    SourceEditor editor;
    TabSettings tabs = fixed8();
    tabs.auto_indent = true;
    editor.set_tab_settings(tabs);
    // Column 9 is the end of the 8-character line, and Enter repeats its two leading tabs.
    place(editor, "\t\tLD A,B", 9);
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.toPlainText(), QString("\t\tLD A,B\n\t\t"));

    // place replaces the whole text, so the earlier lines do not affect this case.
    place(editor, "    ", 5); // blanks only: nothing repeated
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.toPlainText(), QString("    \n"));

    tabs.auto_indent = false;
    editor.set_tab_settings(tabs);
    place(editor, "  X", 4);
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.toPlainText(), QString("  X\n"));
}

void EditorTest::insert_toggles_overwrite() {
    SourceEditor editor;
    // overwrite_changed should fire once per Insert press, which makes 2 in all.
    QSignalSpy spy(&editor, &SourceEditor::overwrite_changed);
    place(editor, "abc", 1);
    QTest::keyClick(&editor, Qt::Key_Insert);
    QVERIFY(editor.overwriteMode());
    // In overwrite mode "XY" replaces "ab" rather than pushing it right.
    QTest::keyClicks(&editor, "XY");
    QCOMPARE(editor.toPlainText(), QString("XYc"));
    QTest::keyClick(&editor, Qt::Key_Insert);
    QVERIFY(!editor.overwriteMode());
    QCOMPARE(spy.count(), 2);
}

void EditorTest::line_ends_survive_editing() {
    SourceEditor editor;
    // The line ends are mixed, loading must not mark the document modified, and file_bytes must
    // give back the original bytes exactly.
    editor.load(decode_file("a\r\nb\nc\r\n"));
    QVERIFY(!editor.document()->isModified());
    QCOMPARE(editor.file_bytes(), QByteArray("a\r\nb\nc\r\n"));
    // A line split by Enter keeps its end; the new line takes the file's first one.
    QTextCursor c(editor.document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(c);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, "n");
    QCOMPARE(editor.file_bytes(), QByteArray("a\r\nb\nn\r\nc\r\n"));
}

void EditorTest::marks_go_when_their_line_changes() {
    SourceEditor editor;
    editor.load(decode_file("one\ntwo\nthree\n"));
    editor.set_marks({{0, MarkKind::Error, "bad"}, {2, MarkKind::Warning, "odd"}, {9, MarkKind::Error, "gone"}});
    QCOMPARE(editor.marks().size(), size_t(2));
    // Lines inserted above move the marks with their lines.
    QTextCursor c(editor.document());
    c.insertText("new\n");
    QCOMPARE(editor.marks(), (std::vector<LineMark>{{3, MarkKind::Warning, "odd"}}));
    c.setPosition(editor.document()->findBlockByNumber(3).position());
    c.insertText("x");
    QVERIFY(editor.marks().empty());
}

void EditorTest::highlighting_colours_the_lines_in_view() {
    SourceEditor editor;
    editor.set_highlighting(true);
    QString text;
    // 5000 identical lines put most of them far outside a 300-pixel view.
    for (int i = 0; i < 5000; ++i) text += "START:  LD A,B ; c\n";
    editor.setPlainText(text);
    editor.resize(400, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.viewport()->repaint();
    auto formats = [&](int line) { return editor.document()->findBlockByNumber(line).layout()->formats(); };
    // The 5 spans are START: (label), LD (mnemonic), A and B (registers), and the comment, as
    // scan_z80_line splits the line.
    QCOMPARE(formats(0).size(), 5); // label, mnemonic, two registers, comment
    QVERIFY(formats(4000).isEmpty()); // far out of view: not coloured yet
    // A changed line is coloured anew.
    QTextCursor c(editor.document());
    // Now the line starts with a blank, but START: still ends with a colon, so it stays a label,
    // now starting at 8.
    c.insertText("        ");
    editor.viewport()->repaint();
    QCOMPARE(formats(0).size(), 5);
    QCOMPARE(formats(0).first().start, 8);
    editor.go_to_line(4000);
    editor.viewport()->repaint();
    QCOMPARE(formats(4000).size(), 5);
    editor.set_highlighting(false);
    QVERIFY(formats(0).isEmpty());
    QVERIFY(formats(4000).isEmpty());
}
