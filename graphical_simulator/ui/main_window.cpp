// The main window: building the frame from the tables, routing the commands, the layout.
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QFontMetrics>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "about_dialog.h"
#include "actions.h"
#include "app_paths.h"
#include "help_window.h"
#include "io_window.h"
#include "memory_window.h"
#include "program_view.h"
#include "register_window.h"
#include "state_windows.h"

namespace tallow {

namespace {

constexpr const char *program_title = "Tallow Simulator";

/// Lays out the four parts of the status bar: right edges at 12/20, 15/20 and 19/20.
class StatusRow : public QWidget {
public:
    // The row's minimum height is the first label's size hint, so the status bar is at least as
    // tall as one label.
    explicit StatusRow(QLabel *const (&parts)[4], QWidget *parent) : QWidget(parent) {
        for (int i = 0; i < 4; ++i) parts_[i] = parts[i];
        setMinimumHeight(parts[0]->sizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent *) override {
        const int w = width();
        // Right edges as shares of the current width: for w = 800 they are 480, 600, 760 and 800,
        // giving parts 480, 120, 160 and 40 pixels wide; the last edge is w itself, so remainders
        // never leave a gap.
        const int edges[4] = {w * 12 / 20, w * 15 / 20, w * 19 / 20, w};
        int left = 0;
        for (int i = 0; i < 4; ++i) {
            parts_[i]->setGeometry(left, 0, edges[i] - left, height());
            left = edges[i];
        }
    }

private:
    QLabel *parts_[4];
};

} // namespace

MainWindow::MainWindow(const Settings &settings, QWidget *parent)
    : QMainWindow(parent), settings_(settings) {
    setObjectName("PLOVER_MAIN");
    setWindowIcon(program_icon());
    move(10, 10);
    resize(770, 550);
    // The window registers itself with the run control and the console here; the destructor clears
    // both, so neither calls into a destroyed window.
    control_.set_observer(this);
    console_.set_listener(this);

    actions_ = create_actions(this);
    menuBar()->setObjectName("MAINMENU");
    build_menus(menuBar(), actions_);
    auto *toolbar = addToolBar(tr("Toolbar"));
    toolbar->setObjectName("toolbar");
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(16, 16));
    build_toolbar(toolbar, actions_);
    // Scroll commands have no widget of their own; the window holds them so they stay alive.
    addActions(actions_);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *state_row = new QHBoxLayout;
    state_row->setSpacing(0);
    create_state_windows(state_row);
    column->addLayout(state_row);

    program_view_ = new ProgramView(control_, central);
    io_window_ = new IoWindow(console_, central);
    splitter_ = new QSplitter(Qt::Vertical, central);
    splitter_->setObjectName("splitter");
    splitter_->setHandleWidth(2);
    splitter_->setChildrenCollapsible(true);
    splitter_->addWidget(program_view_);
    splitter_->addWidget(io_window_);
    // The filter sees the splitter's resizes, so apply_split keeps the stored share whenever the
    // window changes size.
    splitter_->installEventFilter(this);
    connect(splitter_, &QSplitter::splitterMoved, this, [this](int pos) {
        // Stores the handle position as a share in 1/10000 of the height without the handle: with
        // total 400 and pos 280, split_ becomes 7000; at total 0 the old share is kept.
        const int total = splitter_->height() - splitter_->handleWidth();
        if (total > 0) split_ = std::clamp(pos * 10000 / total, 0, 10000);
        // A window dragged into view takes keys and carries the check mark; one dragged
        // away is hidden, so the next F4 shows it at 7000 again.
        const bool shown = splitter_->sizes().value(1) > 0;
        console_.set_visible(shown);
        action(cmd_io_window)->setChecked(shown);
        program_view_->follow_pc();
    });
    column->addWidget(splitter_, 1);
    setCentralWidget(central);
    create_status_bar();
    // split_ starts at 10000, so the I/O window gets no height; the splitter's later resize
    // through eventFilter applies the share again at the real size.
    apply_split();

    auto_timer_.setInterval(1000);
    // Auto step: one tick of the run control each second, for as long as auto_step_timer keeps the
    // timer started.
    connect(&auto_timer_, &QTimer::timeout, this, [this] { control_.auto_step_tick(); });

    connect_commands();
    // StateWindows receives the whole window after the actions and views exist, so it can connect
    // the commands this window leaves to it.
    state_windows_ = new StateWindows(*this);
    update_title();
    // Watching every application event lets eventFilter turn key presses into commands whatever
    // widget has the focus; the destructor removes the filter.
    qApp->installEventFilter(this);

    // Without a command-line file the Open dialog starts among the examples.
    const platform::Located examples = platform::find_data_directory("Examples", "examples");
    if (examples.found()) control_.set_last_directory(examples.path);
    program_view_->follow_pc();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    control_.set_observer(nullptr);
    console_.set_listener(nullptr);
}

// The register and memory windows sit in one row below the toolbar: the register window
// 255 pixels wide, both 6 line heights + 86 pixels high.
void MainWindow::create_state_windows(QHBoxLayout *row) {
    // Both heights follow the system fixed font's line spacing: with 16-pixel lines they are 6 *
    // 16 + 86 = 182 pixels.
    const int line_height = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::FixedFont)).lineSpacing();
    register_window_ = new RegisterWindow(control_.cpu.state);
    memory_window_ = new MemoryWindow(control_);
    register_window_->setFixedSize(255, 6 * line_height + 86);
    memory_window_->setFixedHeight(6 * line_height + 86);
    row->addWidget(register_window_);
    // Stretch 1 gives the memory window all the width left after the register window's fixed 255
    // pixels.
    row->addWidget(memory_window_, 1);
}

void MainWindow::create_status_bar() {
    for (int i = 0; i < 4; ++i) {
        status_parts_[i] = new QLabel;
        status_parts_[i]->setObjectName(QStringLiteral("status_%1").arg(i));
        status_parts_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    // The parts' widths are fixed shares of the window: a status bar's small font, made
    // smaller still where the platform's font is wide, keeps " Interrupt: Disabled" inside
    // its 3/20 of the starting width (the status row loses a little to margins and grip).
    QFont small = statusBar()->font();
    // Caps the font at 8 points before the fitting loop, so the loop starts from at most 8.
    small.setPointSizeF(std::min<qreal>(small.pointSizeF(), 8.0));
    // At the starting width of 770, the part's share is 770 * 3 / 20 = 115 pixels, less both frame
    // widths and 12 more.
    const int room = width() * 3 / 20 - 2 * status_parts_[1]->frameWidth() - 12;
    // Steps down by half a point while the text is too wide, stopping at 6 points: from 8.0 that
    // is at most four steps, 7.5, 7.0, 6.5 and 6.0.
    while (small.pointSizeF() > 6.0 &&
           QFontMetrics(small).horizontalAdvance(interrupt_text(false)) > room)
        small.setPointSizeF(small.pointSizeF() - 0.5);
    for (QLabel *label : status_parts_) label->setFont(small);
    status_row_ = new StatusRow(status_parts_, statusBar());
    // The labels move under the status row, which places them itself in its resizeEvent instead of
    // the status bar's layout doing so.
    for (QLabel *label : status_parts_) label->setParent(status_row_);
    statusBar()->setSizeGripEnabled(true);
    statusBar()->addWidget(status_row_, 1);
    status_parts_[0]->setText(tallow::status_text(CpuStatus::reset));
    status_parts_[1]->setText(interrupt_text(false));
    status_parts_[2]->setText(QString::fromStdString(cycles_text(0)));
}

void MainWindow::connect_commands() {
    // The slot may take the checked flag or nothing; both forms connect to triggered.
    auto on = [this](int id, auto slot) { connect(action(id), &QAction::triggered, this, slot); };
    on(cmd_open, [this] { open_file(); });
    on(cmd_exit, [this] { close(); });
    on(cmd_single_step, [this] { control_.single_step(); });
    on(cmd_auto_step, [this] { control_.auto_step(); });
    on(cmd_run, [this] { control_.run(); });
    on(cmd_reset, [this] { reset_command(); });
    on(cmd_io_window, [this](bool checked) { toggle_io_window(checked); });
    on(cmd_list_file, [this](bool checked) { toggle_list_file(checked); });
    on(cmd_help, [this] { show_help(); });
    on(cmd_about, [this] { show_about(); });
    // Each view has eight scroll commands: cmd_program_scroll + i and cmd_io_scroll + i map in
    // order to ScrollCommand value i, for i from 0 to 7.
    for (int i = 0; i < 8; ++i) {
        const auto command = static_cast<ScrollCommand>(i);
        on(cmd_program_scroll + i, [this, command] { program_view_->scroll(command); });
        on(cmd_io_scroll + i, [this, command] { io_window_->scroll(command); });
    }
    connect(program_view_, &ProgramView::breakpointChanged, this, [this] { program_view_->follow_pc(); });
    // Peripherals (401..409), Stack (502), Properties (504), the memory window's scroll
    // commands (910..917) and the interrupt buttons (701, 702) are served by the windows
    // that connect to action(id).
}

// Linear search by the object name "action_<id>"; returns null when no action has that id.
QAction *MainWindow::action(int id) const {
    const QString name = QStringLiteral("action_%1").arg(id);
    for (QAction *a : actions_)
        if (a->objectName() == name) return a;
    return nullptr;
}

QString MainWindow::status_text(int part) const {
    // A part outside 0 to 3 gives an empty string.
    return part >= 0 && part < 4 ? status_parts_[part]->text() : QString();
}

// --- Loading ---------------------------------------------------------------------------

QString listing_path_from_arguments(const QStringList &arguments) {
    // Drops argument 0, the program name: {"sim", "my", "prog.lst"} gives "my prog.lst", and no
    // further arguments give an empty path.
    return arguments.mid(1).join(QLatin1Char(' '));
}

bool MainWindow::load_listing(const QString &path) {
    // The path is passed in the local file-name encoding; on failure the views are left as they
    // were, the error is shown and false is returned.
    const RunControl::LoadOutcome outcome = control_.load_file(QFile::encodeName(path).toStdString());
    if (!outcome.ok()) {
        message(QMessageBox::Critical, program_title, load_error_text(outcome.error));
        return false;
    }
    after_load(outcome);
    return true;
}

void MainWindow::after_load(const RunControl::LoadOutcome &outcome) {
    // A missing entry point only warns; the load still counts as a success.
    if (outcome.no_entry)
        message(QMessageBox::Warning, "Warning",
                "No entrypoint specified in program\n\nManually set PC before running program");
    // The menu check mark follows the run control's view mode after the load.
    action(cmd_list_file)->setChecked(control_.full_view());
    io_window_->sync();
    program_view_->listing_changed();
    emit programLoaded();
}

void MainWindow::open_file() {
    QString start = QString::fromStdString(control_.last_directory());
    // A remembered directory that is empty or gone falls back to the examples, then to the home
    // directory with a message naming where it looked.
    if (start.isEmpty() || !QDir(start).exists()) {
        const platform::Located examples = platform::find_data_directory("Examples", "examples");
        if (examples.found()) {
            start = QString::fromStdString(examples.path);
        } else {
            message(QMessageBox::Information, program_title,
                    QString("The example programs were not found; looked in %1.")
                        .arg(QString::fromStdString(examples.tried_text())));
            start = QDir::homePath();
        }
    }
    const QString path = QFileDialog::getOpenFileName(this, tr("Open"), start, "List files (*.lst)");
    // Cancel gives an empty path, and nothing is loaded.
    if (!path.isEmpty()) load_listing(path);
}

void MainWindow::reset_command() {
    bool refresh = true;
    // Without edits to memory, refresh is true without asking; otherwise the user's answer is
    // passed to reset.
    if (control_.memory_modified)
        refresh = message(QMessageBox::Question, program_title, "Refresh memory data ?",
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    const RunControl::LoadOutcome outcome = control_.reset(refresh);
    if (outcome.ok()) after_load(outcome);
    else message(QMessageBox::Critical, program_title, load_error_text(outcome.error));
    // Emitted after both a successful and a failed reload.
    emit resetDone();
}

void MainWindow::toggle_list_file(bool full) {
    const LoadError error = control_.set_full_view(full);
    if (error != LoadError::none) {
        // The triggered action has already flipped its check mark, so on failure it is set back to
        // the mode the run control actually kept.
        action(cmd_list_file)->setChecked(control_.full_view());
        message(QMessageBox::Critical, program_title, load_error_text(error));
        return;
    }
    program_view_->listing_changed();
    // Focus returns to the main window after the listing is switched.
    setFocus();
}

void MainWindow::pc_set_by_hand() {
    control_.pc_set_by_hand();
    program_view_->follow_pc();
    // The state views show the new PC too.
    emit executionEnded();
}

// --- Layout ----------------------------------------------------------------------------

void MainWindow::set_split(int split) {
    split_ = split;
    apply_split();
    program_view_->follow_pc();
}

void MainWindow::apply_split() {
    // Height is the splitter's minus its handle, never negative; the 64-bit product keeps total *
    // split_ from overflowing: total 500 at 7000 gives 350 and 150.
    const int total = std::max(0, splitter_->height() - splitter_->handleWidth());
    const int upper = static_cast<int>(int64_t(total) * split_ / 10000);
    splitter_->setSizes({upper, total - upper});
}

void MainWindow::toggle_io_window(bool visible) {
    console_.set_visible(visible);
    // Showing gives the program view 70 percent (7000); hiding gives it everything (10000), so the
    // I/O pane gets no height.
    set_split(visible ? 7000 : 10000);
}

void MainWindow::show_io_window() {
    action(cmd_io_window)->setChecked(true);
    console_.set_visible(true);
    set_split(7000);
    io_window_->setFocus();
}

// --- Help ------------------------------------------------------------------------------

void MainWindow::show_help() {
    // The help window is made once, on first use, and then kept; if the pages are not found
    // nothing is made, so the next Help searches again.
    if (!help_window_) {
        QString tried;
        const QString dir = help_directory(&tried);
        if (dir.isEmpty()) {
            message(QMessageBox::Critical, program_title,
                    QString("The help pages were not found; looked in %1.").arg(tried));
            return;
        }
        help_window_ = new HelpWindow(dir, this);
    }
    help_window_->show_contents();
}

void MainWindow::show_about() {
    AboutDialog dialog(this);
    dialog.exec();
}

QMessageBox::StandardButton MainWindow::message(QMessageBox::Icon icon, const QString &title,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons) {
    // With a hook set, no box is shown, and the hook's answer counts as the button pressed.
    if (message_hook_) return message_hook_(icon, title, text, buttons);
    QMessageBox box(icon, title, text, buttons, this);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// --- Run observer -----------------------------------------------------------------------

void MainWindow::status_changed() {
    status_parts_[0]->setText(tallow::status_text(control_.status()));
    cycles_changed();
}

void MainWindow::cycles_changed() {
    // During a run the label could not be repainted before the next pump anyway.
    if (control_.mode() == RunMode::running) {
        cycles_pending_ = true;
        return;
    }
    // Outside a run the count is shown at once; during a run pump shows it on its next redraw.
    cycles_pending_ = false;
    status_parts_[2]->setText(QString::fromStdString(cycles_text(control_.cycles())));
}

void MainWindow::interrupt_state_changed(bool enabled) { status_parts_[1]->setText(interrupt_text(enabled)); }

void MainWindow::commands_enabled_changed(bool enabled) {
    // These commands follow the run control's enabled state; the title is refreshed with them.
    for (int id : {cmd_single_step, cmd_auto_step, cmd_run, cmd_reset, cmd_stack, cmd_properties,
                   cmd_list_file})
        action(id)->setEnabled(enabled);
    update_title();
}

void MainWindow::update_title() {
    // Without a listing, or with an empty name, the title ends in "[untitled]".
    const std::string name = control_.has_listing() ? control_.file_name() : std::string();
    setWindowTitle(QString("Tallow Simulator - %1")
                       .arg(name.empty() ? QString("[untitled]") : QFile::decodeName(name.c_str())));
}

void MainWindow::auto_step_timer(bool running) {
    if (running) auto_timer_.start();
    else auto_timer_.stop();
}

bool MainWindow::confirm_outside_program() {
    return message(QMessageBox::Warning, "Warning",
                   "PC points to location outside program area\n\nContinue?",
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MainWindow::halted_refused() {
    message(QMessageBox::Critical, program_title, "CPU is halted\n\nReset to continue");
}

void MainWindow::focus_console() {
    if (console_.visible()) io_window_->setFocus();
}

void MainWindow::run_started() {
    program_view_->grey();
    emit runStarted();
}

void MainWindow::execution_ended() {
    io_window_->sync();
    program_view_->follow_pc();
    emit executionEnded();
}

void MainWindow::pump() {
    // Input is looked at every few milliseconds; the output is redrawn at most 50 times a
    // second, which the eye cannot tell from more and which leaves the time to the program.
    if (!repaint_clock_.isValid() || repaint_clock_.elapsed() >= 20) {
        // Restarting the clock puts the next redraw at least 20 ms later; a cycle count held back
        // by cycles_changed is shown here.
        repaint_clock_.start();
        if (cycles_pending_) {
            cycles_pending_ = false;
            status_parts_[2]->setText(QString::fromStdString(cycles_text(control_.cycles())));
        }
        io_window_->sync();
    }
    // Events are processed on every call, whatever the clock says, so keys and commands reach the
    // program during a run.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// --- Events ----------------------------------------------------------------------------

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == splitter_ && event->type() == QEvent::Resize) {
        apply_split();
        // Returning false lets the splitter handle its own resize too.
        return false;
    }
    // Only key presses on widgets go further; every other event passes through.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    // The accelerators apply whatever widget of this window, or of a window it owns, has
    // the focus; modal dialogs and the help window keep their keys.
    // An open menu keeps its arrow keys too.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    QWidget *top = static_cast<QWidget *>(watched)->window();
    // Keys are taken only for this window or a top-level window whose parent lies in this window;
    // the help window and parentless windows keep theirs.
    if (top != this && (top == help_window_ || !top->parentWidget() || top->parentWidget()->window() != this))
        return false;
    // command_for_key gives 0 for a key with no command, and the key goes on to the widget.
    const int id = command_for_key(static_cast<QKeyEvent *>(event)->keyCombination());
    if (id == 0) return false;
    if (QAction *a = action(id); a && a->isEnabled()) a->trigger();
    // A bound key is consumed even when its command is disabled or missing, so it never reaches
    // the focused widget.
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A run notices at its next look at the input and returns to the event loop.
    control_.stop();
    // Stopping the timer keeps auto-step ticks from arriving after the close.
    auto_timer_.stop();
    emit closing();
    event->accept();
}

} // namespace tallow
