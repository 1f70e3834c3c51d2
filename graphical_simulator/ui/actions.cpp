// The command, menu, toolbar and accelerator tables and what builds the widgets from them.
#include "actions.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolBar>

#include <array>

namespace tallow {

namespace {

// The command table in menu order. create_actions makes one QAction per row: the fifth field sets
// whether it starts enabled and the sixth whether it can be checked. The interrupt rows have no
// menu text but do have tooltips, so they get drawn icons and appear only on the toolbar.
constexpr ActionRow actions[] = {
    {cmd_open, "&Open ...", "Ctrl + O", "Open file", true, false},
    {cmd_exit, "E&xit", "Alt + F4", nullptr, true, false},
    {cmd_single_step, "&Single-step", "F5", "Single-step", false, false},
    {cmd_auto_step, "&Auto-step", "Shift + F5", "Auto-step", false, false},
    {cmd_run, "&Run", "Ctrl + F5", "Run", false, false},
    {cmd_reset, "Rese&t", "Ctrl + Break", "Reset", false, false},
    {cmd_switches, "&Switches", nullptr, nullptr, true, false},
    {cmd_leds, "&LED's", nullptr, nullptr, true, false},
    {cmd_slider, "Sl&ider", nullptr, nullptr, true, false},
    {cmd_bar, "&Bar display", nullptr, nullptr, true, false},
    {cmd_seg7, "&7 segment display", nullptr, nullptr, true, false},
    {cmd_draw_pad, "&Draw pad", nullptr, nullptr, true, false},
    {cmd_interrupt_timer, "&Interrupt timer", nullptr, nullptr, true, false},
    {cmd_custom_device, "&Custom device", nullptr, nullptr, false, false},
    {cmd_configure, "&Configure peripherals ...", nullptr, nullptr, true, false},
    {cmd_io_window, "&I/O window", "F4", nullptr, true, true},
    {cmd_stack, "&Stack", "F7", nullptr, false, true},
    {cmd_list_file, "&List file", nullptr, nullptr, false, true},
    {cmd_properties, "&Properties ...", nullptr, nullptr, false, false},
    {cmd_help, "&Help", "F1", nullptr, true, false},
    {cmd_about, "&About", nullptr, nullptr, true, false},
    {cmd_interrupt_1, "", nullptr, "Level 1 interrupt", true, false},
    {cmd_interrupt_2, "", nullptr, "Level 2 interrupt", true, false},
};

// The contents of each menu as command ids, where 0 gives a separator. Every other id needs a row
// in actions, because build_menus finds its QAction by the object name that create_actions sets.
constexpr int file_menu[] = {cmd_open, 0, cmd_exit};
constexpr int execute_menu[] = {cmd_single_step, cmd_auto_step, cmd_run, 0, cmd_reset};
constexpr int peripherals_menu[] = {cmd_switches, cmd_leds, cmd_slider, cmd_bar, cmd_seg7,
                                    cmd_draw_pad, cmd_interrupt_timer, 0, cmd_custom_device, 0,
                                    cmd_configure};
constexpr int view_menu[] = {cmd_io_window, cmd_stack, 0, cmd_list_file, 0, cmd_properties};
constexpr int help_menu[] = {cmd_help, 0, cmd_about};

// Menu bar entries from left to right; each id array becomes the row's span.
constexpr MenuRow menus[] = {
    {"&File", file_menu}, {"E&xecute", execute_menu}, {"&Peripherals", peripherals_menu},
    {"&View", view_menu}, {"&Help", help_menu},
};

// Toolbar order from left to right. Runs of 0 give several separators in a row, such as the three
// between Open and Single-step.
constexpr int toolbar[] = {0, cmd_open, 0, 0, 0, cmd_single_step, 0, cmd_auto_step, 0, cmd_run,
                           0, cmd_reset, 0, 0, cmd_interrupt_1, 0, cmd_interrupt_2, 0};

// This order matches the eight scroll commands of each window, so key index i gives base + i. Page
// Up is index 2, so Shift+Page Up gives cmd_memory_scroll + 2 = 912.
constexpr Qt::Key scroll_keys[8] = {Qt::Key_Up,   Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                    Qt::Key_Home, Qt::Key_End,  Qt::Key_Left,   Qt::Key_Right};

// Built once during static initialisation. The 33 slots hold nine fixed rows (indexes 0-8, with
// reset listed twice) and 24 scroll rows.
const std::array<Accelerator, 8 + 24 + 1> accelerators = [] {
    std::array<Accelerator, 33> table{{
        {QKeyCombination(Qt::ControlModifier, Qt::Key_O), cmd_open},
        {QKeyCombination(Qt::Key_F1), cmd_help},
        {QKeyCombination(Qt::Key_F4), cmd_io_window},
        {QKeyCombination(Qt::Key_F5), cmd_single_step},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F5), cmd_auto_step},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_F5), cmd_run},
        {QKeyCombination(Qt::Key_F7), cmd_stack},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Pause), cmd_reset},
        // X11 reports Ctrl+Pause as Break on some keyboards.
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Cancel), cmd_reset},
    }};
    // Plain keys fill slots 9-16 and scroll the program view, Shift fills 17-24 for memory, and
    // Ctrl fills 25-32 for the I/O window. The last write, 25 + 7, lands on index 32, the final
    // slot.
    for (int i = 0; i < 8; ++i) {
        table[9 + i] = {QKeyCombination(scroll_keys[i]), cmd_program_scroll + i};
        table[17 + i] = {QKeyCombination(Qt::ShiftModifier, scroll_keys[i]), cmd_memory_scroll + i};
        table[25 + i] = {QKeyCombination(Qt::ControlModifier, scroll_keys[i]), cmd_io_scroll + i};
    }
    return table;
}();

/// The four execute images and the two interrupt images, drawn rather than shipped.
QIcon drawn_icon(int id) {
    // A transparent 16 × 16 pixmap, so only the ink shows on the toolbar.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 0, 128);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(ink);
    // A filled triangle pointing right, 6 px wide and 10 px tall, with its left edge at x.
    auto triangle = [&](double x) {
        QPainterPath path;
        path.moveTo(x, 3);
        path.lineTo(x + 6, 8);
        path.lineTo(x, 13);
        path.closeSubpath();
        p.drawPath(path);
    };
    // Only ids whose rows have a tooltip reach this switch, so the default case is reached only by
    // the two interrupt ids.
    switch (id) {
    case cmd_single_step:
        triangle(4);
        p.drawLine(QPointF(12, 3), QPointF(12, 13));
        break;
    case cmd_auto_step:
        triangle(2);
        triangle(9);
        break;
    case cmd_run:
        p.setPen(QPen(QColor(0, 128, 0), 1.5));
        p.setBrush(QColor(0, 160, 0));
        triangle(5);
        break;
    case cmd_reset:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(160, 0, 0), 2));
        // Qt arc angles are in sixteenths of a degree. The arc starts at 120° and sweeps 300° to
        // end at 60°, which leaves a gap at the top where the vertical stroke at x = 8 sits.
        p.drawArc(QRectF(3, 3, 10, 10), 120 * 16, 300 * 16);
        p.drawLine(QPointF(8, 1), QPointF(8, 7));
        break;
    default: {
        p.setPen(QColor(128, 0, 0));
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        // The level number comes from the id, so cmd_interrupt_2 gives 702 − 701 + 1 = 2, drawn
        // inside a one-pixel frame.
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(id - cmd_interrupt_1 + 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        break;
    }
    }
    return QIcon(pixmap);
}

// A linear search on the "action_<id>" object name given by create_actions; it returns null when
// no action carries that id.
QAction *find(const QList<QAction *> &list, int id) {
    const QString name = QStringLiteral("action_%1").arg(id);
    for (QAction *a : list)
        if (a->objectName() == name) return a;
    return nullptr;
}

} // namespace

// The spans view the static tables directly, so they stay valid for the whole run of the program.
std::span<const ActionRow> action_table() { return actions; }
std::span<const MenuRow> menu_table() { return menus; }
std::span<const int> toolbar_table() { return toolbar; }
std::span<const Accelerator> accelerator_table() { return accelerators; }

// A linear search in table order, where the first match wins. The return value 0 means no
// accelerator, and no command uses 0 as its id.
int command_for_key(QKeyCombination key) {
    // The keypad flag does not make another key.
    const QKeyCombination plain(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
    for (const Accelerator &a : accelerators)
        if (a.key == plain) return a.id;
    return 0;
}

// Table rows come first, in table order, followed by 24 scroll actions with no text. Each id is
// stored both in the object name, for find, and in data(), for whoever handles the triggered
// action.
QList<QAction *> create_actions(QObject *owner) {
    QList<QAction *> list;
    for (const ActionRow &spec : actions) {
        QString text = QString::fromUtf8(spec.text);
        // The text after the tab is shown right-aligned in the menu. A row without key text gets
        // no tab.
        if (spec.key_text) text += QLatin1Char('\t') + QString::fromUtf8(spec.key_text);
        auto *action = new QAction(text, owner);
        action->setObjectName(QStringLiteral("action_%1").arg(spec.id));
        action->setData(spec.id);
        action->setEnabled(spec.initially_enabled);
        action->setCheckable(spec.checkable);
        if (spec.tooltip) action->setToolTip(QString::fromUtf8(spec.tooltip));
        // Open uses the style's standard icon. Every other row with a tooltip gets a drawn icon,
        // so drawn_icon only ever sees the four execute ids and the two interrupt ids.
        if (spec.id == cmd_open)
            action->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton));
        else if (spec.tooltip)
            action->setIcon(drawn_icon(spec.id));
        list.append(action);
    }
    // The scroll commands have neither menu item nor button.
    for (int base : {cmd_program_scroll, cmd_memory_scroll, cmd_io_scroll}) {
        for (int i = 0; i < 8; ++i) {
            auto *action = new QAction(owner);
            action->setObjectName(QStringLiteral("action_%1").arg(base + i));
            action->setData(base + i);
            list.append(action);
        }
    }
    return list;
}

void build_menus(QMenuBar *menu_bar, const QList<QAction *> &list) {
    for (const MenuRow &spec : menus) {
        QMenu *menu = menu_bar->addMenu(QString::fromUtf8(spec.title));
        // The object name is the title without '&' plus "_menu", so "E&xecute" gives
        // "Execute_menu".
        menu->setObjectName(QString::fromUtf8(spec.title).remove(QLatin1Char('&')) + "_menu");
        for (int id : spec.ids) {
            if (id == 0) menu->addSeparator();
            else menu->addAction(find(list, id));
        }
    }
}

// The toolbar reuses the menu's QAction objects, so enabling or checking a command updates its
// button and its menu item together.
void build_toolbar(QToolBar *bar, const QList<QAction *> &list) {
    for (int id : toolbar) {
        if (id == 0) bar->addSeparator();
        else bar->addAction(find(list, id));
    }
}

} // namespace tallow
