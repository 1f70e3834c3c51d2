// The main window's tests.
#pragma once

#include "ui_test_support.h"

#include <QObject>
#include <memory>

// Qt Test fixture whose init and cleanup run around each private test slot, so every test gets a
// fresh temporary folder, scripted prompts and main window; each slot ending in _data supplies the
// rows for the slot of the same name.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void command_table();
    void status_bar_and_title();
    void save_prompt_paths_data();
    void save_prompt_paths();
    void close_asks_to_save();
    void files_round_trip_byte_for_byte_data();
    void files_round_trip_byte_for_byte();
    void missing_file_asks_to_create();
    void unreadable_and_read_only_files();
    void failed_save_keeps_the_text_modified();
    void recent_files_through_the_menu();
    void untitled_document_ignores_edit_commands();
    void find_and_replace();
    void find_and_replace_dialogs_share_the_slot();
    void goto_line();
    void printing_to_pdf();
    void settings_saved_and_output_directory();
    void marks_are_kept_per_file();
    void tab_dialog_refuses_bad_values();
    void large_file();
    void help_about_and_the_open_dialog();
    void picture_of_the_window();

private:
    // file writes a file into the temporary folder; open answers the next file prompt and runs
    // Open.
    QString file(const QString &name, const QByteArray &bytes);
    void open(const QString &path, bool read_only = false);

    // Reset in cleanup after the window.
    std::unique_ptr<QTemporaryDir> dir_;
    // Reset in init before the window takes its prompts.
    bittern::testing::ScriptedPrompts script_;
    std::unique_ptr<bittern::MainWindow> window_;
};
