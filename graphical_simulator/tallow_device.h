/* tallow_device.h: the interface between the graphical simulator tallow and a custom
 * device library that the user names in "Configure peripherals".
 *
 * A device library is a shared library (.so here) that tallow loads by its path with
 * dlopen(path, RTLD_NOW | RTLD_LOCAL) and whose entry points it finds by name with dlsym.
 * Every entry point is optional except InitDevice; tallow calls only those it finds.
 *
 * Calling convention: the platform's ordinary C calling convention (the System V ABI on
 * Linux; cdecl where 32-bit Windows builds exist). Export the entry points unmangled:
 * compile the library as C, or declare them inside extern "C" in C++, and give them
 * default visibility (TALLOW_DEVICE_EXPORT below does both).
 *
 * Threads: tallow calls every entry point on its user-interface thread, between two
 * processor instructions, never two at a time.
 *
 * Life of a library:
 *   loaded      at start-up when a path is configured, or by OK/Apply in the dialog;
 *               nothing is called. "&Custom device" is enabled, unchecked.
 *   active      "&Custom device" while unchecked calls InitDevice; a non-zero result
 *               activates the device (the item is checked), 0 gives the message
 *               "Device initialisation failed" and leaves it inactive.
 *   Reset       every Reset of the simulator calls ResetDevice while the device is active,
 *               after the processor has been reset.
 *   inactive    "&Custom device" while checked calls CloseDevice; after it tallow calls
 *               nothing more until the next InitDevice. The library stays loaded.
 *   unloaded    replacing the path, "&Default" in the dialog, or the end of the program:
 *               CloseDevice first if the device is active, then dlclose.
 *   At exit     closing the main window calls CloseDevice while the device is active.
 */
#ifndef TALLOW_DEVICE_H
#define TALLOW_DEVICE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define TALLOW_DEVICE_EXPORT __declspec(dllexport)
#else
#define TALLOW_DEVICE_EXPORT __attribute__((visibility("default")))
#endif

/* The window user message. Sent to the main window with first parameter 0, it toggles
 * the device exactly as the menu command "&Custom device" does: an active device is
 * deactivated (CloseDevice is called), an inactive one activated (InitDevice). */
#define TALLOW_USER_MESSAGE 0x0400

/* What the "main window" argument of InitDevice is on this platform: tallow's main
 * window is a Qt widget, so a library gets this small C structure instead of a native
 * window handle. It stays valid until the library is unloaded. Fields are only ever
 * added at the end; check `size` before using a field past the ones listed here. */
typedef struct TallowWindow {
    /* sizeof(TallowWindow) in the simulator that passed it. */
    uint32_t size;
    /* Passed back as the first argument of send_message. */
    void *context;
    /* Sends a window message to the main window and returns when it is handled; only
     * TALLOW_USER_MESSAGE with wparam 0 has a meaning. Call it from the thread tallow
     * called the library on; from another thread the message is queued instead. */
    void (*send_message)(void *context, unsigned message, long wparam, long lparam);
    /* The main window as a QWidget *, for a library built against the same Qt that
     * wants to open a window of its own owned by the simulator; NULL when there is none. */
    void *widget;
    /* Asks the simulated Z80 for an interrupt: `level` 1 to 7 for a maskable request, or
     * TALLOW_NMI for the non-maskable one; other values are ignored. A maskable request
     * waits, one per level, until the program enables interrupts (EI), and is then taken
     * between two instructions: under IM 0 levels 1 to 5 execute RST 10H to RST 30H and
     * levels 6 and 7 RST 38H, under IM 1 every level goes to 0038H, under IM 2 the routine
     * is the word at I * 256 + 2 * level. The NMI goes to 0066H. A request also ends a HALT.
     * Pass `context` as the first argument. Callable from any thread: from another thread
     * than the one tallow calls the library on, the request is handed to that thread.
     * Present when `size` > offsetof(TallowWindow, request_interrupt). */
    void (*request_interrupt)(void *context, int level);
} TallowWindow;

/* The `level` of request_interrupt that asks for the non-maskable interrupt. */
#define TALLOW_NMI 0

/* InitDevice(module, window, base, size): called when the user activates the device.
 *   module  the library's own handle, as dlopen returned it (usable with dlsym);
 *   window  the main window (above);
 *   base    receives the device's 32-bit base address;
 *   size    receives the device's size in bytes (16 bits); tallow keeps
 *           base + size - 1 as the device's last address.
 * Returns non-zero on success, 0 on failure. */
typedef int (*TallowInitDevice)(void *module, TallowWindow *window, uint32_t *base,
                                uint16_t *size);

/* ResetDevice(): the simulator's Reset, after the processor has been reset. */
typedef void (*TallowResetDevice)(void);

/* CloseDevice(): deactivation, unloading, or the end of the program. */
typedef void (*TallowCloseDevice)(void);

/* The access entry points. While the device is active, tallow calls ReadByte for every
 * input and WriteByte for every output instruction whose port lies inside the device's
 * range (base to base + size - 1) and that no built-in peripheral, draw pad or sound
 * device answers first. `address` is the port address as the device gave its range: the
 * whole 16-bit bus address for a base above FF (A * 256 + n for IN A,(n) and OUT (n),A,
 * BC for the (C) forms), the port number 00 to FF for a base of 00 to FF. Without ReadByte
 * an input in the range reads FF; without WriteByte an output is only kept in the port
 * latch. ReadWord, ReadLong, WriteWord and WriteLong are looked up but not called: the Z80
 * moves one byte per port access. */
typedef uint8_t (*TallowReadByte)(uint32_t address);
typedef uint16_t (*TallowReadWord)(uint32_t address);
typedef uint32_t (*TallowReadLong)(uint32_t address);
typedef void (*TallowWriteByte)(uint32_t address, uint8_t value);
typedef void (*TallowWriteWord)(uint32_t address, uint16_t value);
typedef void (*TallowWriteLong)(uint32_t address, uint32_t value);

#ifdef __cplusplus
}
#endif

#endif /* TALLOW_DEVICE_H */
