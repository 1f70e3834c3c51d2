// The main window "BITTERN_MAIN": menu, toolbar, the editor, the six-part status bar,
// the file commands with the recent-file list, search, go to line, printing, options
// and help. The Run commands live in main_window_run.cpp and main_window_serial.cpp.
#pragma once

#include "prompts.h"
#include "recent_files.h"
#include "settings.h"
#include "source_editor.h"
#include "text_search.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <vector>

class QLabel;
class QPrinter;

namespace bittern {

class FindReplaceDialog;
class HelpWindow;
class RunCommands;
class SerialSession;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// `settings` as read at start; `prompts` the message boxes and file dialogs.
    explicit MainWindow(const Settings &settings, Prompts prompts = Prompts::interactive(),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    // --- the document ------------------------------------------------------------------
    /// Full path of the edited file; empty when untitled.
    const QString &document_path() const { return path_; }
    /// The path's part after its last separator; empty when untitled.
    const QString &document_name() const { return name_; }
    /// Replaces the name shown in the title (the path stays as it is).
    void set_document_name(const QString &name);
    bool is_modified() const;
    /// The Save command: writes the file, or asks for a name with the Save dialog when
    /// untitled. False when nothing was written (cancelled or failed, already reported).
    bool save();
    /// The save prompt "File has changed ..." when the text is modified: false after
    /// Cancel (or a failed save after Yes), true otherwise.
    bool ask_save_changes();
    /// Makes `path` the current document as a recent-file item does: the save prompt,
    /// the recent-file list, then loading (or the create prompt). False after Cancel.
    bool open_file(const QString &path);

    // --- settings and the output directory ---------------------------------------------
    Settings &settings() { return settings_; }
    const Settings &settings() const { return settings_; }
    /// The output directory; empty when none is set.
    const QString &output_directory() const { return settings_.output_directory; }
    /// Records the window's show state and writes the settings (Options > Save, exit).
    WriteResult save_settings();

    // --- editor, status bar, commands ---------------------------------------------------
    SourceEditor *editor() const { return editor_; }
    /// Caret to the start of a zero-based line, scrolled into view, editor focused.
    void go_to_line(int line);
    /// Sets status-bar part 0 to `text` as given (no blank is added).
    void show_status(const QString &text);
    QString status_text(int part) const;
    /// Title and status part 0 from the document: "Bittern - %s" and " %s" or " Ready".
    void update_title();
    /// Enables or disables the Simulator and External computer commands (60, 62), menu
    /// items, keys and toolbar buttons alike; callable from the UI thread only.
    void set_run_commands_enabled(bool enabled);
    /// The QAction of a command id ("action_<id>").
    QAction *action(int id) const;
    Prompts &prompts() { return prompts_; }
    /// Shows a message box through the prompts (caption empty: "Bittern").
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString &caption,
                                        const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QWidget *owner = nullptr);

    /// The one modeless dialog (find, replace, goto line, message dialog): putting a new
    /// one in closes the one there. The slot empties itself when the dialog is destroyed.
    void set_modeless_dialog(QWidget *dialog);
    QWidget *modeless_dialog() const { return modeless_; }

    // --- diagnostic marks in the gutter --------------------------------------------------
    /// Replaces the marks of one file (zero-based lines). They show when that file is the
    /// edited one, now or when it is opened later, until its line changes.
    void set_line_marks(const QString &file_path, const std::vector<LineMark> &marks);
    /// Removes the marks of every file (a new assembly).
    void clear_line_marks();

    // --- commands (public so that tests and the other windows can call them) -----------
    void file_new();
    void file_open();
    bool file_save_as();
    void open_recent(int index);
    void find();
    void replace();
    void find_next();
    void goto_line_dialog();
    /// Prints the document (or its selection) on `printer`; false after a failure,
    /// reported as "Error or abort while printing %s".
    bool print_to(QPrinter &printer, bool selection_only = false, int copies = 1);
    void print_with_dialog();
    void print_default();
    /// Help (F1): the contents page, or one page of the help folder.
    void show_help(const QString &page = QStringLiteral("index.html"));
    /// The help page of a context number: "context_<n>.html" (800 the simulator's
    /// terminal, 900 the serial terminal).
    void show_help_context(int context);
    /// Start-up after construction: makes the output directory current ("Cannot set
    /// output directory") and loads the file the settings name.
    void start();
    /// Directories dialog's OK: stores the directory and makes it current; "Cannot set
    /// output directory" when that fails (the value is kept).
    void set_output_directory(const QString &directory);
    /// FontDlg's OK and the settings: 0 ANSI, 1 MS-DOS.
    void set_character_set(int character_set);
    void set_highlighting(bool on);
    void set_line_numbers(bool on);

    // The search state shared with the find and replace dialogs.
    QString find_text, replace_text;
    SearchOptions search_options;
    /// A search step from the end of the current selection; selects what it finds.
    bool search_step();
    /// Replace from the dialog: the occurrence after the selection is replaced.
    bool replace_step();
    /// Replace All: the number of replacements.
    int replace_all_text();

    // --- Run commands: main_window_run.cpp and main_window_serial.cpp -------------------
    void assemble();
    void run_simulator();
    void run_tallow();
    void run_external();
    void serial_port_settings();
    /// The state of Assemble, Simulator and Tallow simulator (main_window_run.cpp).
    RunCommands &run_commands();
    /// The External computer command's serial terminal (main_window_serial.cpp).
    SerialSession &serial_session();

    /// The last set of lines printed (pages of texts), for tests.
    std::vector<QStringList> last_printed_pages;

signals:
    /// The terminal character set changed (FontDlg).
    void character_set_changed(int character_set);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void create_commands();
    void create_status_bar();
    void run_command(int id);
    void update_edit_menu();
    void update_search_menu();
    void open_search_dialog(bool replacing);
    void rebuild_recent_menu();
    void set_searching(bool on) {
        search_enabled_ = on;
        update_search_menu();
    }
    bool load(const QString &path, bool read_only_box = false);
    bool write(const QString &path);
    void file_error(const QString &format);
    void set_path(const QString &path);
    void remember_marks();
    void directories_dialog();
    void tab_dialog();
    void font_dialog();
    void about_dialog();
    void apply_output_directory(bool at_start);

    Settings settings_;
    Prompts prompts_;
    SourceEditor *editor_;
    QString path_, name_;
    RecentFiles recent_;
    bool search_enabled_ = false;
    std::map<int, QAction *> actions_;
    QMenu *file_menu_ = nullptr;
    QAction *recent_separator_ = nullptr;
    std::vector<QAction *> recent_actions_;
    std::vector<QLabel *> status_parts_;
    QString status_default_;
    QPointer<QWidget> modeless_;
    QPointer<HelpWindow> help_;
    QHash<QString, std::vector<LineMark>> file_marks_;
    RunCommands *run_ = nullptr; // a child object, made on first use
    SerialSession *serial_ = nullptr; // a child object, made on first use
};

} // namespace bittern
