/* The C interface of libkestrel.so: what Kestrel gets in place of the terminal window's handle. */
#ifndef Z80SUITE_KESTREL_API_H
#define Z80SUITE_KESTREL_API_H

#ifdef __cplusplus
extern "C" {
#endif

/** Window message carrying one output character in wparam (lparam 0). */
enum { TM_PUTCHAR = 1280 };

typedef enum { KMSG_CHAR, KMSG_BREAK, KMSG_QUIT } KestrelMessageKind;
typedef struct { KestrelMessageKind kind; int ch; } KestrelMessage;

/** Implemented by the host: the IDE's terminal window, the kestrel tool, the tests. */
typedef struct KestrelWindow {
    void *context;
    /** Posts a message (TM_PUTCHAR) to the terminal window. */
    void (*post)(void *context, unsigned message, long wparam, long lparam);
    /** Takes the simulator thread's next message if one waits; returns 1 if taken. Never blocks. */
    int (*peek)(void *context, KestrelMessage *out);
    /** Blocks until the next message comes and takes it. */
    void (*wait)(void *context, KestrelMessage *out);
    /** Shows a message box ("KESTREL: insufficient memory"). */
    void (*message_box)(void *context, const char *text);
} KestrelWindow;

/** Runs the command monitor until the user quits. start_file may be NULL. */
typedef int (*KestrelFunction)(KestrelWindow *window, char *start_file);
int Kestrel(KestrelWindow *window, char *start_file);

#ifdef __cplusplus
}
#endif
#endif
