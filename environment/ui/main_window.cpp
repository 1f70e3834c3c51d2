// The main window's frame: commands, menus, toolbar, status bar, title, closing.
#include "main_window.h"

#include "actions.h"
#include "help_window.h"
#include "tool_icons.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSessionManager>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace bittern {
namespace {

// Swallows tooltip requests: the graphical simulator's button has none.
class NoToolTip : public QObject {
public:
    using QObject::QObject;
    // Returning true consumes ToolTip events before the button sees them; every other event passes
    // through.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::ToolTip; }
};

// Stretch factors of the six status parts. They sum to 40, so part 0 takes 18/40 of the bar, parts
// 1 to 4 take 5/40 each and part 5 takes 2/40.
constexpr int status_stretch[6] = {18, 5, 5, 5, 5, 2}; // edges at 18/40, 23/40, ... 38/40

} // namespace

// The order matters: create_commands fills actions_ and create_status_bar fills status_parts_, and
// the lambdas and update calls below index both.
MainWindow::MainWindow(const Settings &settings, Prompts prompts, QWidget *parent)
    : QMainWindow(parent), settings_(settings), prompts_(std::move(prompts)), editor_(new SourceEditor(this)) {
    setObjectName(QStringLiteral("BITTERN_MAIN"));
    setWindowIcon(application_icon());
    menuBar()->setObjectName(QStringLiteral("MENU1"));
    setCentralWidget(editor_);
    setFocusProxy(editor_);
    editor_->set_tab_settings(settings_.tabs);
    editor_->set_highlighting(settings_.highlighting);
    editor_->set_line_numbers(settings_.line_numbers);
    recent_.assign(settings_.recent_files, settings_.current_file);
    create_commands();
    create_status_bar();

    // Status part 1 shows the caret as " line, column", for example " 12, 3".
    connect(editor_, &SourceEditor::caret_moved, this, [this](int line, int column) {
        status_parts_[1]->setText(QStringLiteral(" %1, %2").arg(line).arg(column));
    });
    connect(editor_, &SourceEditor::overwrite_changed, this, [this](bool overwrite) {
        status_parts_[2]->setText(overwrite ? QStringLiteral(" Overwrite") : QStringLiteral(" Insert"));
    });
    connect(editor_, &QPlainTextEdit::undoAvailable, this, [this] { update_edit_menu(); });
    connect(editor_, &QPlainTextEdit::copyAvailable, this, [this] { update_edit_menu(); });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { update_edit_menu(); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        // The session ends: a modified text gets the save prompt, and Cancel refuses.
        if (!is_modified()) return;
        // When the session manager allows no interaction the prompt cannot be shown, so a modified
        // text always cancels the session's end.
        if (!manager.allowsInteraction() || !ask_save_changes()) manager.cancel();
        manager.release();
    });

    resize(800, 600);
    update_title();
    rebuild_recent_menu();
    update_edit_menu();
    update_search_menu();
}

MainWindow::~MainWindow() = default;

void MainWindow::create_commands() {
    // The menus are made first and keyed by title, because each command's spec.menu looks its menu
    // up here by that title.
    std::map<QString, QMenu *> menus;
    for (const char *title : menu_titles()) {
        // The leading '&' gives each menu its first letter as mnemonic, for example "&File" opens
        // with Alt+F.
        QMenu *menu = menuBar()->addMenu(QLatin1Char('&') + QLatin1String(title));
        menu->setObjectName(QStringLiteral("menu_") + QLatin1String(title));
        menus[QLatin1String(title)] = menu;
    }
    file_menu_ = menus[QStringLiteral("File")];
    connect(menus[QStringLiteral("Edit")], &QMenu::aboutToShow, this, [this] { update_edit_menu(); });
    connect(menus[QStringLiteral("Search")], &QMenu::aboutToShow, this, [this] { update_search_menu(); });

    for (const CommandSpec &spec : command_table()) {
        auto *action = new QAction(QString::fromUtf8(spec.text), this);
        action->setObjectName(QStringLiteral("action_%1").arg(spec.id));
        action->setData(spec.id);
        // An empty key string leaves the action without a shortcut.
        if (*spec.key) action->setShortcut(QKeySequence(QString::fromLatin1(spec.key)));
        // Window-wide shortcuts fire wherever the focus is inside the main window, the editor
        // included.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(QString::fromUtf8(spec.tooltip));
        action->setStatusTip(QString::fromUtf8(spec.help));
        action->setCheckable(spec.checkable);
        if (spec.image != ToolImage::None) action->setIcon(tool_icon(spec.image, style()));
        const int id = spec.id;
        connect(action, &QAction::triggered, this, [this, id] { run_command(id); });
        if (spec.menu) menus[QLatin1String(spec.menu)]->addAction(action);
        else addAction(action); // keys and toolbar only
        // actions_ is keyed by command id; the separators below and run_command index it, so those
        // ids must appear in the command table.
        actions_[spec.id] = action;
    }
    // Separators between the groups of the File, Edit and Options menus.
    file_menu_->insertSeparator(actions_[IdPrint]);
    file_menu_->insertSeparator(actions_[IdExit]);
    // The recent-file items are appended after this separator by rebuild_recent_menu, which hides
    // it when there are none.
    recent_separator_ = file_menu_->addSeparator();
    menus[QStringLiteral("Edit")]->insertSeparator(actions_[IdSelectAll]);
    menus[QStringLiteral("Search")]->insertSeparator(actions_[IdGotoLine]);
    menus[QStringLiteral("Options")]->insertSeparator(actions_[IdHighlighting]);
    menus[QStringLiteral("Options")]->insertSeparator(actions_[IdSaveOptions]);
    menus[QStringLiteral("Run")]->insertSeparator(actions_[IdSimulator]);
    actions_[IdHighlighting]->setChecked(settings_.highlighting);
    actions_[IdLineNumbers]->setChecked(settings_.line_numbers);

    QToolBar *toolbar = addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(16, 16));
    for (int id : toolbar_layout()) {
        // An id of 0 in toolbar_layout stands for a separator.
        if (id == 0) toolbar->addSeparator();
        else toolbar->addAction(actions_[id]);
    }
    // widgetForAction gives the tool button made for the Tallow action; the filter is parented to
    // that button and is destroyed with it.
    if (QWidget *button = toolbar->widgetForAction(actions_[IdTallow]))
        button->installEventFilter(new NoToolTip(button));
}

void MainWindow::create_status_bar() {
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("id_200"));
    bar->setSizeGripEnabled(true);
    // The Ignored horizontal policy and a minimum width of 1 make each part's width follow its
    // stretch factor only, so a long path in part 0 cannot widen it.
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(bar);
        label->setObjectName(QStringLiteral("status_%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(1);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        bar->addWidget(label, status_stretch[i]);
        status_parts_.push_back(label);
    }
    status_parts_[1]->setText(QStringLiteral(" 1, 1"));
    status_parts_[2]->setText(QStringLiteral(" Insert"));
#ifdef Q_OS_WIN
    // Caps Lock and Num Lock only where the platform tells their state.
    status_parts_[3]->setText((GetKeyState(VK_CAPITAL) & 1) ? QStringLiteral(" Caps Lock") : QString());
    // The low bit of GetKeyState is the toggle state; both lock labels are read once, when the bar
    // is built.
    status_parts_[4]->setText((GetKeyState(VK_NUMLOCK) & 1) ? QStringLiteral(" Num Lock") : QString());
#endif
}

// find avoids the insertion operator[] would make; unknown ids give null.
QAction *MainWindow::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::run_command(int id) {
    // Edit, search, goto-line and print commands act only on a named document.
    const bool needs_name = (id >= IdUndo && id <= IdSelectAll) || (id >= IdFind && id <= IdGotoLine) ||
                            id == IdPrint || id == IdPrintDefault;
    if (needs_name && path_.isEmpty()) return;
    switch (id) {
    case IdNew: file_new(); break;
    case IdOpen: file_open(); break;
    case IdSave: save(); break;
    case IdSaveAs: file_save_as(); break;
    case IdPrint: print_with_dialog(); break;
    case IdPrintDefault: print_default(); break;
    case IdExit: close(); break;
    case IdUndo: editor_->undo(); break;
    case IdCut: editor_->cut(); break;
    case IdCopy: editor_->copy(); break;
    case IdPaste: editor_->paste(); break;
    case IdDelete: editor_->textCursor().removeSelectedText(); break;
    case IdSelectAll: editor_->selectAll(); break;
    case IdFind: find(); break;
    case IdReplace: replace(); break;
    case IdFindNext: find_next(); break;
    case IdGotoLine: goto_line_dialog(); break;
    case IdDirectories: directories_dialog(); break;
    case IdTabSettings: tab_dialog(); break;
    case IdSerialSettings: serial_port_settings(); break;
    case IdCharacterSet: font_dialog(); break;
    // A checkable action has already changed its state when triggered fires, so the new state is
    // read back from it.
    case IdHighlighting: set_highlighting(actions_[IdHighlighting]->isChecked()); break;
    case IdLineNumbers: set_line_numbers(actions_[IdLineNumbers]->isChecked()); break;
    case IdSaveOptions: save_settings(); break;
    case IdAssemble: assemble(); break;
    case IdSimulator: run_simulator(); break;
    case IdTallow: run_tallow(); break;
    case IdExternal: run_external(); break;
    case IdHelp: show_help(); break;
    case IdAbout: about_dialog(); break;
    default:
        // Recent ids map to list positions: IdRecent1 + 2 opens entry 2.
        if (id >= IdRecent1 && id <= IdRecent4) open_recent(id - IdRecent1);
        break;
    }
}

// Runs when undo or copy availability changes, when the clipboard changes and just before the Edit
// menu opens, so the states are current whenever they can be seen.
void MainWindow::update_edit_menu() {
    const bool selection = editor_->textCursor().hasSelection();
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    actions_[IdUndo]->setEnabled(editor_->document()->isUndoAvailable());
    actions_[IdPaste]->setEnabled(clip && clip->hasText());
    actions_[IdCut]->setEnabled(selection);
    actions_[IdCopy]->setEnabled(selection);
    actions_[IdDelete]->setEnabled(selection);
}

void MainWindow::update_search_menu() {
    actions_[IdFind]->setEnabled(search_enabled_);
    actions_[IdReplace]->setEnabled(search_enabled_);
    actions_[IdGotoLine]->setEnabled(search_enabled_);
    // Find Next needs no open dialog, only a remembered find text.
    actions_[IdFindNext]->setEnabled(!find_text.isEmpty());
}

void MainWindow::rebuild_recent_menu() {
    for (QAction *a : recent_actions_) {
        file_menu_->removeAction(a);
        a->setObjectName(QString()); // may be the action being triggered: deleted later
        a->deleteLater();
    }
    recent_actions_.clear();
    for (int i = 0; i < RecentFiles::size; ++i) {
        // Empty slots are skipped but keep their number, so entries 1 and 3 show as "&1: ..." and
        // "&3: ..." without a "&2".
        if (recent_.at(i).isEmpty()) continue;
        auto *a = new QAction(QStringLiteral("&%1: %2").arg(i + 1).arg(recent_.at(i)), this);
        a->setObjectName(QStringLiteral("action_%1").arg(IdRecent1 + i));
        a->setStatusTip(QString::fromLatin1(recent_file_help));
        connect(a, &QAction::triggered, this, [this, i] { open_recent(i); });
        file_menu_->addAction(a);
        recent_actions_.push_back(a);
    }
    recent_separator_->setVisible(!recent_actions_.empty());
    // The settings copy follows every rebuild, so a later save writes the list as shown.
    settings_.recent_files = recent_.entries();
}

void MainWindow::show_status(const QString &text) {
    status_default_ = text;
    status_parts_[0]->setText(text);
}

QString MainWindow::status_text(int part) const {
    // Out-of-range parts give an empty string instead of indexing past the vector.
    return part >= 0 && part < int(status_parts_.size()) ? status_parts_[part]->text() : QString();
}

void MainWindow::update_title() {
    setWindowTitle(name_.isEmpty() ? QStringLiteral("Bittern - (untitled)") : QStringLiteral("Bittern - ") + name_);
    // Going through show_status makes this text the default that part 0 returns to after a menu
    // tip.
    show_status(path_.isEmpty() ? QStringLiteral(" Ready") : QLatin1Char(' ') + path_);
    update_search_menu();
}

void MainWindow::set_document_name(const QString &name) {
    name_ = name;
    // Unlike update_title this changes only the title; the status bar and the Search menu stay as
    // they are.
    setWindowTitle(name_.isEmpty() ? QStringLiteral("Bittern - (untitled)") : QStringLiteral("Bittern - ") + name_);
}

void MainWindow::set_run_commands_enabled(bool enabled) {
    actions_[IdSimulator]->setEnabled(enabled);
    actions_[IdExternal]->setEnabled(enabled);
}

QMessageBox::StandardButton MainWindow::message(QMessageBox::Icon icon, const QString &caption, const QString &text,
                                                QMessageBox::StandardButtons buttons, QWidget *owner) {
    return prompts_.message(owner, icon, caption.isEmpty() ? QStringLiteral("Bittern") : caption, text, buttons);
}

void MainWindow::set_modeless_dialog(QWidget *dialog) {
    // QPointer is null once the old dialog is destroyed, for example after closing itself with
    // WA_DeleteOnClose, so only a dialog still alive is closed and deleted. Passing the stored
    // dialog again leaves it open; nullptr just closes the current one.
    if (modeless_ && modeless_ != dialog) {
        modeless_->close();
        delete modeless_.data();
    }
    modeless_ = dialog;
}

bool MainWindow::event(QEvent *event) {
    if (event->type() == QEvent::StatusTip) {
        // Menu help goes to part 0 and leaves the other parts standing.
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        // An empty tip, as sent when the pointer leaves a menu item, restores the text last given
        // to show_status.
        status_parts_[0]->setText(tip.isEmpty() ? status_default_ : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // Part 2 is set again from the editor's overwrite mode after every resize.
    status_parts_[2]->setText(editor_->overwriteMode() ? QStringLiteral(" Overwrite") : QStringLiteral(" Insert"));
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // Cancel in the save prompt ignores the event, so the window stays open with everything
    // unchanged.
    if (!ask_save_changes()) {
        event->ignore();
        return;
    }
    if (help_) help_->close();
    set_modeless_dialog(nullptr);
    // Only records the show state in settings_; nothing is written to storage here.
    settings_.show_state = isMaximized() ? ShowMaximised : isMinimized() ? ShowMinimised : ShowNormal;
    event->accept();
}

WriteResult MainWindow::save_settings() {
    // The state is taken only while visible; otherwise the one recorded earlier, for example in
    // closeEvent, is kept.
    if (isVisible())
        settings_.show_state = isMaximized() ? ShowMaximised : isMinimized() ? ShowMinimised : ShowNormal;
    settings_.current_file = path_;
    settings_.recent_files = recent_.entries();
    settings_.tabs = editor_->tab_settings();
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Bittern"), QStringLiteral("1.0"));
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Bittern"), QStringLiteral("1.0"));
    // With fallbacks off, the user-scope store answers only for itself and does not read the
    // machine-scope values; write_settings gets both stores.
    user.setFallbacksEnabled(false);
    return write_settings(settings_, machine, user);
}

} // namespace bittern
