// The message queue: order, non-blocking peek, blocking wait across threads.
#include "message_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using platform::MessageQueue;

// peek on an empty queue returns false at once. A successful peek removes the message, which is
// why the next wait returns the break.
TEST(MessageQueue, KeepsOrderAndPeekNeverBlocks) {
    MessageQueue queue;
    KestrelMessage m{};
    EXPECT_FALSE(queue.peek(m));
    queue.post_char('a');
    queue.post_break();
    queue.post_quit();
    EXPECT_EQ(queue.size(), 3u);
    ASSERT_TRUE(queue.peek(m));
    EXPECT_EQ(m.kind, KMSG_CHAR);
    EXPECT_EQ(m.ch, 'a');
    queue.wait(m);
    EXPECT_EQ(m.kind, KMSG_BREAK);
    ASSERT_TRUE(queue.wait_for(m, 10));
    EXPECT_EQ(m.kind, KMSG_QUIT);
    EXPECT_FALSE(queue.peek(m));
    // With nothing queued, wait_for gives up after its 1 ms timeout and returns false.
    EXPECT_FALSE(queue.wait_for(m, 1));
}

TEST(MessageQueue, WaitWakesWhenAnotherThreadPosts) {
    MessageQueue queue;
    std::string seen;
    // The reader blocks in wait between posts and leaves on the quit message. Joining it before
    // reading `seen` keeps both threads from touching the string at once.
    std::thread reader([&] {
        for (;;) {
            KestrelMessage m{};
            queue.wait(m);
            if (m.kind == KMSG_QUIT)
                return;
            seen += static_cast<char>(m.ch);
        }
    });
    for (char c : std::string("hello, world"))
        queue.post_char(c);
    queue.post_quit();
    reader.join();
    EXPECT_EQ(seen, "hello, world");
}

// The first callback receives what the window posts (message, w, l) and the second receives
// message-box text. The window's function pointers reach them through `context`, and peek reports
// 1 or 0.
TEST(TerminalLink, WindowStructureReachesBothSides) {
    std::string out, box;
    platform::TerminalLink link([&](unsigned msg, long w, long) {
        if (msg == TM_PUTCHAR)
            out += static_cast<char>(w);
    }, [&](const char *text) { box = text; });
    KestrelWindow *w = link.window();
    w->post(w->context, TM_PUTCHAR, 'Z', 0);
    w->message_box(w->context, "KESTREL: insufficient memory");
    link.input().post_char('k');
    KestrelMessage m{};
    ASSERT_EQ(w->peek(w->context, &m), 1);
    EXPECT_EQ(m.ch, 'k');
    EXPECT_EQ(w->peek(w->context, &m), 0);
    EXPECT_EQ(out, "Z");
    EXPECT_EQ(box, "KESTREL: insufficient memory");
}
