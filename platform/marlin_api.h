/* The C interface of libmarlin.so: what Marlin gets in place of the dialog's window handle. */
#ifndef Z80SUITE_MARLIN_API_H
#define Z80SUITE_MARLIN_API_H

#ifdef __cplusplus
extern "C" {
#endif

/** List ids of the message dialog: progress line, errors, warnings, and their file names. */
enum {
    MARLIN_LIST_PROGRESS = 107,
    MARLIN_LIST_ERRORS = 108,
    MARLIN_LIST_WARNINGS = 109,
    MARLIN_LIST_ERROR_FILES = 110,
    MARLIN_LIST_WARNING_FILES = 111
};

/** Implemented by the host: the IDE's dialog, the marlin tool, the tests. */
typedef struct MarlinDialog {
    void *context;
    /** Adds one text to list 107..111. */
    void (*add_string)(void *context, int list_id, const char *text);
    /** Shows a message box ("Cannot open %s", "Too many labels.\n", ...). */
    void (*message_box)(void *context, const char *text);
} MarlinDialog;

/** Assembles source_path into a listing and a HEX file in the current directory.
 *  Returns 0, or 1 when a file cannot be opened. */
typedef int (*MarlinFunction)(MarlinDialog *dialog, char *source_path);
int Marlin(MarlinDialog *dialog, char *source_path);

#ifdef __cplusplus
}
#endif
#endif
