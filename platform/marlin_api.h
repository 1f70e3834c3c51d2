/* The C interface of libmarlin.so: what Marlin gets in place of the dialog's window handle. */
#ifndef Z80SUITE_MARLIN_API_H
#define Z80SUITE_MARLIN_API_H

#include <stddef.h>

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

/** MarlinDiagnostic.kind */
enum {
    MARLIN_ERROR = 0,
    MARLIN_WARNING = 1
};

/** One level of a macro expansion: the body line that was being expanded, at the place
 *  where it stands in the macro's definition. */
typedef struct MarlinExpansion {
    const char *macro; /**< the macro's name */
    const char *file;  /**< file holding the definition's line (as opened, see MarlinDiagnostic.file) */
    int line;          /**< that file's own line number, from 1 */
} MarlinExpansion;

/** One error or warning at the place in the sources where it arose.
 *  All pointers are valid only during the report callback; copy what you keep. */
typedef struct MarlinDiagnostic {
    int kind;           /**< MARLIN_ERROR or MARLIN_WARNING */
    int code;           /**< the error or warning code (error 1: "Operand 1 illegal.") */
    const char *text;   /**< the code's text, as in the list entry */
    /** The file the line was read from, as it was opened: the main source by the path
     *  given to Marlin (case kept), an include file by the path that opened it (relative to
     *  the current directory unless absolute, or prefixed with the main source's
     *  directory when found there). For a line of a macro expansion: the file of the call
     *  that started the outermost expansion. Never NULL. */
    const char *file;
    int line;           /**< that file's own line number, from 1 */
    /** The number in the list entry: the listing's pass-2 line number under which the
     *  diagnostic is reported. A diagnostic held back by LIST OFF is reported under a
     *  later line's number, but keeps file and line of the place where it arose. */
    int listing_line;
    /** Index of the entry in list 108 (errors) or 109 (warnings), from 0. The callback
     *  runs right after that entry and its file name (110 or 111) were added. */
    int entry_index;
    /** The innermost macro expansion the line came from, or NULL, NULL, 0 when it did
     *  not come from one; equal to the last element of expansions[]. */
    const char *macro;
    const char *definition_file;
    int definition_line;
    /** Every active expansion level, outermost first (expansion_count 0 to 9; NULL when 0).
     *  expansions[0] is the body line of the macro called at file:line, each further
     *  level the body line of the macro called by the line before. */
    int expansion_count;
    const MarlinExpansion *expansions;
} MarlinDiagnostic;

/** Implemented by the host: the IDE's dialog, the marlin tool, the tests.
 *  Zero-initialise it (MarlinDialog d = {0}; in C, MarlinDialog d{}; in C++) and set the
 *  members you use: a host that sets only the first three members gets exactly the
 *  entries of lists 107 to 111 and nothing else. */
typedef struct MarlinDialog {
    void *context;
    /** Adds one text to list 107..111. */
    void (*add_string)(void *context, int list_id, const char *text);
    /** Shows a message box ("Cannot open %s", "Too many labels.\n", ...). */
    void (*message_box)(void *context, const char *text);

    /* Extension: the members below are read only when size covers them. */

    /** sizeof(MarlinDialog) as the host was built, or 0 for the first form (only the
     *  three members above). */
    size_t size;
    /** Optional, may be NULL: called once per reported error or warning, right after its
     *  entries in lists 108/110 or 109/111, with its true file and line. The entries
     *  themselves are unchanged. Diagnostics that are never reported (listing off to the
     *  end, expansion listing off) reach neither the lists nor this callback. */
    void (*report)(void *context, const MarlinDiagnostic *diagnostic);
} MarlinDialog;

/** Assembles source_path into a listing and a HEX file in the current directory.
 *  Returns 0, or 1 when a file cannot be opened. */
typedef int (*MarlinFunction)(MarlinDialog *dialog, char *source_path);
int Marlin(MarlinDialog *dialog, char *source_path);

#ifdef __cplusplus
}
#endif
#endif
