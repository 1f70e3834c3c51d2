// A terminal host for scripts: keys come from a byte stream, characters go to another.
#include "stream_host.h"

namespace kestrel {

bool StreamHost::next(KestrelMessage &out) {
    for (;;) {
        const int ch = ended_ ? -1 : read_byte_();
        if (ch < 0) {
            ended_ = true;
            return false;
        }
        const bool lf_after_cr = ch == '\n' && after_cr_;
        after_cr_ = ch == '\r';
        if (lf_after_cr)
            continue;
        if (ch == 3)
            out = {KMSG_BREAK, 0};
        else
            out = {KMSG_CHAR, ch == '\n' ? '\r' : ch};
        return true;
    }
}

} // namespace kestrel
