// The register, memory, memory edit, stack and properties windows over a real run control.
#include "assembled_listing.h"
#include "fixed_font.h"
#include "memedit_dialog.h"
#include "memory_window.h"
#include "properties_dialog.h"
#include "register_window.h"
#include "run_control.h"
#include "spin_control.h"
#include "stack_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace tallow;

namespace {

/// Writes 42 to 0200 and ends; 0300 is never written.
const char *watch_program =
    "        ORG     0100H\n"
    "START:  LD      SP,0F000H\n"
    "        LD      B,3\n"
    "LOOP:   LD      A,B\n"
    "        DJNZ    LOOP\n"
    "        LD      A,42H\n"
    "        LD      (0200H),A\n"
    "        NOP\n"
    "        JP      0\n"
    "        END     START\n";

} // namespace

// Builds each window directly over a fresh RunControl and IoConsole in each slot, without a main
// window. The listing is assembled once and reused by every slot that calls load.
class StateWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IoConsole> console;
    // Declared after console, so it is destroyed first; cleanup resets the two pointers in that
    // order as well.
    std::unique_ptr<RunControl> control;
    tallow_test::TempDir dir;
    // Caches the assembled path, so the watch program is assembled only once per run of the class.
    std::string listing;

    void load() {
        if (listing.empty()) listing = tallow_test::assemble(dir, "watch", watch_program);
        QVERIFY(!listing.empty());
        // load_file reports through ok(); most slots that use the memory or the watch start here.
        QVERIFY(control->load_file(listing).ok());
    }

private slots:
    void init() {
        console = std::make_unique<IoConsole>();
        control = std::make_unique<RunControl>(*console);
    }
    void cleanup() {
        control.reset();
        console.reset();
    }

    // --- register window ---------------------------------------------------------------

    void register_fields_refuse_non_hex_characters() {
        // Field ids used below, as the checks bear out: 1000 is A, 1001 is B, 1004 is PC, 1005 is
        // SP, 1010 is F, 1036 is the hidden I, and 1040 to 1045 are the six flag bits.
        RegisterWindow window(control->cpu.state);
        window.show();
        HexEdit *a = window.field(1000);
        QSignalSpy refused(a, &HexEdit::refused);
        a->setFocus();
        a->selectAll();
        // G is not a hex digit, so it is refused and the field keeps 00.
        QTest::keyClicks(a, "G");
        QCOMPARE(refused.count(), 1);
        QCOMPARE(a->text(), QString("00"));
        QTest::keyClicks(a, "b");
        QCOMPARE(a->text(), QString("B")); // upper case
        // A flag field accepts only 0 or 1, so 2 is refused.
        HexEdit *s = window.field(1040);
        QSignalSpy flag_refused(s, &HexEdit::refused);
        s->setFocus();
        s->selectAll();
        QTest::keyClicks(s, "2");
        QCOMPARE(flag_refused.count(), 1);
        QCOMPARE(s->text(), QString("0"));
        // Pasted garbage goes through the same filter.
        window.field(1004)->selectAll();
        // Pasted text is filtered too: only the hex digits 1 and 2 remain of zz12y.
        window.field(1004)->insert("zz12y");
        QCOMPARE(window.field(1004)->text(), QString("12"));
    }

    void enter_on_1ff_in_a_shows_ff() {
        RegisterWindow window(control->cpu.state);
        window.show();
        QSignalSpy follow(&window, &RegisterWindow::follow_pc_requested);
        HexEdit *a = window.field(1000);
        a->setFocus();
        a->selectAll();
        // A is two digits wide, so the typed 1FF is stored and shown as FF. Enter also emits
        // follow_pc_requested once.
        QTest::keyClicks(a, "1FF");
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(a->text(), QString("FF"));
        QCOMPARE(control->cpu.state.a, 0xFF);
        QCOMPARE(follow.count(), 1);
    }

    void enter_on_pc_sets_pc_before_the_view_follows() {
        RegisterWindow window(control->cpu.state);
        window.show();
        int pc_seen = -1;
        connect(&window, &RegisterWindow::follow_pc_requested, this,
                [&] { pc_seen = control->cpu.state.pc; });
        HexEdit *pc = window.field(1004);
        pc->setFocus();
        pc->selectAll();
        // PC is four digits wide, so 10203 becomes 0203. The lambda records PC when
        // follow_pc_requested fires, which shows that PC was stored first.
        QTest::keyClicks(pc, "10203");
        QTest::keyClick(pc, Qt::Key_Enter);
        QCOMPARE(pc->text(), QString("0203"));
        QCOMPARE(pc_seen, 0x0203);
    }

    void f_and_the_flags_follow_each_other() {
        QWidget parent;
        auto *window = new RegisterWindow(control->cpu.state, &parent);
        auto *other = new QLineEdit(&parent);
        other->move(0, 300);
        parent.show();
        QVERIFY(QTest::qWaitForWindowActive(&parent, 1000) || true);
        HexEdit *f = window->field(1010);
        f->setFocus();
        f->selectAll();
        // C3 is 11000011 in binary. The six flag fields, S, Z, H, P/V, N and C, read bits 7, 6, 4,
        // 2, 1 and 0, which gives 1 1 0 0 1 1.
        QTest::keyClicks(f, "C3");
        other->setFocus(); // leaving F
        const int expect[] = {1, 1, 0, 0, 1, 1};
        for (int k = 0; k < 6; ++k) QCOMPARE(window->field(1040 + k)->text(), QString::number(expect[k]));
        QCOMPARE(control->cpu.state.f(), 0xC3);
        // Leaving a flag field shows F again.
        HexEdit *h = window->field(1042);
        h->setFocus();
        h->selectAll();
        // Setting H adds bit 4 (0x10), so F goes from C3 to D3.
        QTest::keyClicks(h, "1");
        other->setFocus();
        QCOMPARE(f->text(), QString("D3"));
        QCOMPARE(control->cpu.state.flag_h, 1);
    }

    void fields_are_taken_without_enter_and_grey_while_running() {
        RegisterWindow window(control->cpu.state);
        window.field(1005)->setText("FFF0");
        window.field(1036)->setText("12"); // the hidden I
        // take_into_processor reads every field without Enter, including the hidden I.
        window.take_into_processor();
        QCOMPARE(control->cpu.state.sp, 0xFFF0);
        QCOMPARE(control->cpu.state.i, 0x12);
        QVERIFY(window.field(1036)->isHidden());
        window.set_running(true);
        QVERIFY(window.field(1000)->isReadOnly());
        QCOMPARE(window.field(1000)->palette().color(QPalette::Text), QColor(Qt::gray));
        window.field(1005)->setText("0000");
        // While running, the stale "0000" in the SP field is not copied; SP keeps FFF0.
        window.take_into_processor(); // a stale field never reaches a running processor
        QCOMPARE(control->cpu.state.sp, 0xFFF0);
        control->cpu.state.b = 0x9A;
        // show_processor both refreshes the fields from the processor and clears the read-only
        // state set while running.
        window.show_processor();
        QVERIFY(!window.field(1000)->isReadOnly());
        QCOMPARE(window.field(1001)->text(), QString("9A"));
    }

    void register_window_layout() {
        RegisterWindow window(control->cpu.state);
        const QFont font = fixed_font();
        const int cw = char_width(font), lh = line_height(font);
        // The expected geometry scales with the fixed font's character width and line height, so
        // these checks hold for any font size.
        QCOMPARE(window.sizeHint(), QSize(255, 6 * lh + 86));
        QCOMPARE(window.objectName(), QString("PLOVER_CPU"));
        QCOMPARE(window.field(1000)->geometry(), QRect(32, lh, 2 * cw + 6, lh + 5));
        QCOMPARE(window.field(1010)->geometry(), QRect(2 * cw + 37, lh, 2 * cw + 6, lh + 5));
        QCOMPARE(window.field(1031)->geometry().topLeft(), QPoint(2 * cw + 131, 2 * lh + 10));
        QCOMPARE(window.field(1004)->geometry(), QRect(32, lh + 4 * (lh + 10), 4 * cw + 6, lh + 5));
        QCOMPARE(window.field(1015)->geometry().topLeft(), QPoint(126, lh + 5 * (lh + 10)));
        QCOMPARE(window.field(1045)->geometry(), QRect(228, lh + 5 * (lh + 10), cw + 6, lh + 5));
        auto *pv = window.findChild<QLabel *>("label_1043");
        QCOMPARE(pv->text(), QString("P/V"));
        QCOMPARE(pv->pos(), QPoint(202, lh + 3 * (lh + 10) + 2));
        QCOMPARE(window.findChild<QLabel *>("label_1030")->pos().x(), 4 * cw + 144);
        window.resize(window.sizeHint());
        window.grab().save("/tmp/tallow-PLOVER_CPU.png");
    }

    // --- memory window and the watch -----------------------------------------------------

    void double_click_sets_and_clears_the_watch() {
        load();
        MemoryWindow window(*control);
        window.resize(560, 200);
        window.show();
        window.scroll_to(0x0200);
        // Rows hold 16 bytes, so address 0200 is on row 0x20.
        QCOMPARE(window.top_row(), 0x20);
        // The offset of (3,3) puts the click inside the byte's cell rather than on its edge.
        const QPoint at = window.byte_position(0x0203) + QPoint(3, 3);
        QCOMPARE(window.address_at(at), std::optional<uint16_t>(0x0203));
        QTest::mouseDClick(window.viewport(), Qt::LeftButton, {}, at);
        QVERIFY(control->watch_set());
        QCOMPARE(control->watch_address(), uint16_t(0x0203));
        // A byte under the watch is painted yellow, and a second double-click removes both the
        // watch and the colour.
        QCOMPARE(window.viewport()->grab().toImage().pixelColor(at - QPoint(2, 2)), QColor(255, 255, 0));
        window.grab().save("/tmp/tallow-PLOVER_MEM.png");
        QTest::mouseDClick(window.viewport(), Qt::LeftButton, {}, at);
        QVERIFY(!control->watch_set());
        QVERIFY(window.viewport()->grab().toImage().pixelColor(at - QPoint(2, 2)) != QColor(255, 255, 0));
    }

    void the_watch_stops_a_run_and_the_written_byte_is_marked() {
        load();
        MemoryWindow window(*control);
        window.resize(560, 200);
        window.show();
        window.scroll_to(0x0200);
        QTest::mouseDClick(window.viewport(), Qt::LeftButton, {}, window.byte_position(0x0200) + QPoint(3, 3));
        // The program stores 42 at 0200, so the run stops on that store with memory_watch, before
        // JP 0 takes PC back to 0.
        control->run();
        QCOMPARE(control->status(), CpuStatus::memory_watch);
        QCOMPARE(QString(status_text(control->status())), QString(" CPU status: Memory Watch"));
        QCOMPARE(control->memory[0x0200], uint8_t(0x42));
        QVERIFY(control->cpu.state.pc != 0);
        // The byte the stopping instruction wrote is highlighted (under the watch colours).
        control->clear_watch();
        window.refresh();
        const QColor highlight = window.palette().color(QPalette::Highlight);
        QCOMPARE(window.viewport()->grab().toImage().pixelColor(window.byte_position(0x0200) + QPoint(1, 1)), highlight);
    }

    void a_watch_on_a_byte_never_written_lets_the_program_end() {
        load();
        control->set_watch(0x0300);
        // Nothing writes 0300, so the run goes on to JP 0 and ends as terminated.
        control->run();
        QCOMPARE(control->status(), CpuStatus::terminated);
    }

    void memory_scroll_commands_and_ranges() {
        MemoryWindow window(*control);
        window.resize(300, 10 * line_height(fixed_font()) + 40);
        window.show();
        // The checks show command 5 going to the bottom, 4 to the top, 1 one row down and 7 one
        // column right.
        window.scroll_command(5); // bottom
        // 64K at 16 bytes a row is 4096 rows, so the bottom page starts well past row 4000.
        QVERIFY(window.top_row() > 4000);
        QVERIFY(window.address_at(QPoint(9 * char_width(fixed_font()), 0)).has_value());
        window.scroll_command(4);
        QCOMPARE(window.top_row(), 0);
        window.scroll_command(1);
        QCOMPARE(window.top_row(), 1);
        window.scroll_command(7);
        QCOMPARE(window.left_column(), 1);
        // Scrolling to FFFF stops at the last full page, the scroll bar's maximum, and never shows
        // rows past the end.
        window.scroll_to(0xFFFF); // the last page, not past it
        QCOMPARE(window.top_row(), window.verticalScrollBar()->maximum());
    }

    void right_button_shows_the_address_label() {
        MemoryWindow window(*control);
        window.resize(560, 200);
        window.show();
        auto *label = window.findChild<QLabel *>("address_label");
        const QPoint at = window.byte_position(0x0011) + QPoint(2, 2);
        QTest::mousePress(window.viewport(), Qt::RightButton, {}, at);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QString("0011"));
        // The label sits above and to the left of the pressed point, and it disappears on release.
        QVERIFY(label->geometry().bottom() < at.y() && label->geometry().right() < at.x());
        QTest::mouseRelease(window.viewport(), Qt::RightButton, {}, at);
        QVERIFY(!label->isVisible());
        // A right double-click asks for the memory edit dialog at that byte.
        QSignalSpy edit(&window, &MemoryWindow::edit_requested);
        QTest::mouseDClick(window.viewport(), Qt::RightButton, {}, at);
        QCOMPARE(edit.count(), 1);
        // A right double-click emits the byte's address for the edit dialog and leaves the watch
        // unset.
        QCOMPARE(edit.at(0).at(0).value<uint16_t>(), uint16_t(0x0011));
        QVERIFY(!control->watch_set());
    }

    // --- memory edit dialog ----------------------------------------------------------------

    void memory_edit_stores_the_byte_and_sets_the_modified_flag() {
        load();
        QVERIFY(!control->memory_modified);
        MemoryWindow window(*control);
        MemoryEditDialog dialog(*control, 0x0200, &window);
        auto *address = dialog.findChild<QLineEdit *>("id_101");
        auto *data = dialog.findChild<QLineEdit *>("id_103");
        QCOMPARE(address->text(), QString("0200"));
        QCOMPARE(data->text(), QString("00"));
        data->selectAll();
        QTest::keyClicks(data, "ab");
        // step stores the typed byte, sets memory_modified and moves to the next address.
        dialog.step(+1); // stores and moves on
        QCOMPARE(control->memory[0x0200], uint8_t(0xAB));
        QVERIFY(control->memory_modified);
        QCOMPARE(address->text(), QString("0201"));
        data->selectAll();
        QTest::keyClicks(data, "7");
        // accept stores the pending byte as well.
        dialog.accept();
        QCOMPARE(control->memory[0x0201], uint8_t(0x07));
    }

    void memory_edit_without_listing_shows_00_and_cannot_store() {
        control->memory[0x10] = 0x99;
        QVERIFY(!control->has_listing());
        // Without a listing, both fields are disabled and accept stores nothing, even when the
        // data field is marked as modified.
        MemoryEditDialog dialog(*control, 0x0010, nullptr);
        auto *data = dialog.findChild<QLineEdit *>("id_103");
        QCOMPARE(data->text(), QString("00"));
        QVERIFY(!data->isEnabled());
        QVERIFY(!dialog.findChild<QLineEdit *>("id_101")->isEnabled());
        data->setText("55");
        data->setModified(true);
        dialog.accept();
        QCOMPARE(control->memory[0x10], uint8_t(0x99));
        QVERIFY(!control->memory_modified);
    }

    void memory_edit_spins_around_ffff_and_reads_garbage_as_hex_prefix() {
        load();
        MemoryEditDialog dialog(*control, 0xFFFF, nullptr);
        auto *address = dialog.findChild<QLineEdit *>("id_101");
        // The address wraps in both directions: FFFF plus one gives 0000, and 0000 minus one gives
        // FFFF.
        dialog.step(+1);
        QCOMPARE(address->text(), QString("0000"));
        dialog.step(-1);
        QCOMPARE(address->text(), QString("FFFF"));
        // Typing a new address empties the data field; 8 digits are taken modulo 10000.
        address->setFocus();
        address->selectAll();
        // Only the last four hex digits of 12340100 are kept, so the address is 0100 and step
        // moves it to 0101. Typing an address clears the data field, so nothing is stored and
        // memory_modified stays false.
        QTest::keyClicks(address, "12340100");
        QCOMPARE(dialog.findChild<QLineEdit *>("id_103")->text(), QString());
        dialog.step(+1);
        QCOMPARE(address->text(), QString("0101"));
        QVERIFY(!control->memory_modified);
    }

    // --- stack window ------------------------------------------------------------------------

    void stack_mark_moves_with_the_spin_control() {
        control->cpu.state.sp = 0x1000;
        control->memory[0x1000] = 0x34;
        control->memory[0x1001] = 0x12;
        // Bytes are listed low address first: 1000 holds 34 and 1001 holds 12. 0FFE holds CD, and
        // 0FFF was never set, so it reads 00.
        control->memory[0x0FFE] = 0xCD;
        StackWindow stack(*control);
        stack.show();
        QCOMPARE(stack.objectName(), QString("STACK"));
        QCOMPARE(stack.list()->item(0)->text(), QString("1000 - 34 12"));
        QCOMPARE(stack.findChild<QLabel *>("mark_0")->text(), QString("SP  ==>"));
        auto *spin = stack.findChild<SpinControl *>("stack_spin");
        // Stepping up moves the view two bytes lower, so the list starts at 0FFE and SP's mark
        // moves to row 1.
        spin->stepUp(); // up: one word towards lower addresses
        QCOMPARE(stack.offset(), int16_t(-2));
        QCOMPARE(stack.list()->item(0)->text(), QString("0FFE - CD 00"));
        QCOMPARE(stack.findChild<QLabel *>("mark_0")->text(), QString());
        QCOMPARE(stack.findChild<QLabel *>("mark_1")->text(), QString("SP  ==>"));
        // Two steps down give an offset of +2 words, so the list starts at 1004 and SP's 1000 is
        // above the first row: no row is marked.
        spin->stepDown();
        spin->stepDown();
        QCOMPARE(stack.mark_row(), -1); // SP has left the 16 rows
        for (int i = 0; i < 16; ++i)
            QCOMPARE(stack.findChild<QLabel *>(QString("mark_%1").arg(i))->text(), QString());
        stack.grab().save("/tmp/tallow-STACK.png");
        stack.reset_offset();
        QCOMPARE(stack.mark_row(), 0);
        stack.set_running(true);
        QVERIFY(!stack.list()->isEnabled());
        QSignalSpy closed(&stack, &StackWindow::closed);
        stack.close();
        QCOMPARE(closed.count(), 1);
    }

    void properties_show_the_listing() {
        // The arguments are the file, the start address, the end address and the entry address, as
        // the checked fields bear out.
        PropertiesDialog dialog("/work/demo.lst", 0x0100, 0x0123, 0x0100);
        QCOMPARE(dialog.objectName(), QString("STATISTICS"));
        QCOMPARE(dialog.windowTitle(), QString("Tallow Simulator"));
        QCOMPARE(dialog.findChild<QLineEdit *>("file")->text(), QString("/work/demo.lst"));
        QCOMPARE(dialog.findChild<QLineEdit *>("end")->text(), QString("0123"));
        QVERIFY(dialog.findChild<QLineEdit *>("entry")->isReadOnly());
        dialog.show();
        dialog.grab().save("/tmp/tallow-STATISTICS.png");
    }
};

std::unique_ptr<QObject> make_state_windows_test() { return std::make_unique<StateWindowsTest>(); }

#include "state_windows_test.moc"
