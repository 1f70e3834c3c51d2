/* example_device.c: a small custom device for tallow. It reports four byte registers at
 * base 0080 and keeps them in memory; Reset clears them. Ports 80H to 83H then reach them
 * through ReadByte and WriteByte (OUT (80H),A / IN A,(80H) and the like). Writing 1 to 7
 * to the last register (port 83H) also rings the processor: it asks for an interrupt of
 * that level through the window's request_interrupt; 8 asks for the NMI. Load it in tallow with
 * Peripherals > "Configure peripherals ..." > "&Browse" and activate it with
 * "&Custom device". */
#include "tallow_device.h"

#include <stddef.h>
#include <string.h>

enum { DEVICE_BASE = 0x80, DEVICE_SIZE = 4 };

static uint8_t registers[DEVICE_SIZE];
static TallowWindow *main_window;

/* How often each entry point ran, for whoever wants to see it (tallow's tests do). */
typedef struct ExampleDeviceCalls {
    int init, reset, close;
} ExampleDeviceCalls;
static ExampleDeviceCalls calls;

TALLOW_DEVICE_EXPORT int InitDevice(void *module, TallowWindow *window, uint32_t *base,
                                    uint16_t *size) {
    (void)module;
    main_window = window;
    memset(registers, 0, sizeof registers);
    *base = DEVICE_BASE;
    *size = DEVICE_SIZE;
    ++calls.init;
    return 1;
}

TALLOW_DEVICE_EXPORT void ResetDevice(void) {
    memset(registers, 0, sizeof registers);
    ++calls.reset;
}

TALLOW_DEVICE_EXPORT void CloseDevice(void) {
    main_window = NULL;
    ++calls.close;
}

TALLOW_DEVICE_EXPORT uint8_t ReadByte(uint32_t address) {
    return address - DEVICE_BASE < DEVICE_SIZE ? registers[address - DEVICE_BASE] : 0xFF;
}

TALLOW_DEVICE_EXPORT void WriteByte(uint32_t address, uint8_t value) {
    if (address - DEVICE_BASE >= DEVICE_SIZE) return;
    registers[address - DEVICE_BASE] = value;
    if (address - DEVICE_BASE == DEVICE_SIZE - 1 && value >= 1 && value <= 8 && main_window &&
        main_window->size > offsetof(TallowWindow, request_interrupt) &&
        main_window->request_interrupt)
        main_window->request_interrupt(main_window->context, value == 8 ? TALLOW_NMI : value);
}

/* Switches the device off from inside, as the menu command would. */
TALLOW_DEVICE_EXPORT void ExampleDeviceSwitchOff(void) {
    if (main_window && main_window->send_message)
        main_window->send_message(main_window->context, TALLOW_USER_MESSAGE, 0, 0);
}

TALLOW_DEVICE_EXPORT const ExampleDeviceCalls *ExampleDeviceCallCounts(void) { return &calls; }
