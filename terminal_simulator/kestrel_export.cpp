// The C export of libkestrel.so.
#include "kestrel_api.h"
#include "monitor.h"

extern "C" __attribute__((visibility("default"))) int Kestrel(KestrelWindow *window,
                                                             char *start_file) {
    if (window == nullptr)
        return 0;
    try {
        kestrel::WindowHost host(window);
        return kestrel::run_kestrel(host, start_file);
    } catch (...) {
        // Nothing may cross the C boundary; an allocation failure ends the run.
        return 0;
    }
}
