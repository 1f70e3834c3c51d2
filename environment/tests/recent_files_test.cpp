// The recent-file list's update rules.
#include "recent_files.h"

#include <gtest/gtest.h>

using namespace bittern;

namespace {

// Builds a list through assign, the same call the last test checks, with a null current file. The
// four entries go in as given.
RecentFiles make(std::array<QString, 4> entries) {
    RecentFiles r;
    r.assign(entries, QString());
    return r;
}

// Pads to the four slots with empty strings, so E("B", "C") is {"B", "C", "", ""}. The expected
// results show entries packed to the front, with the empty slots after them.
std::array<QString, 4> E(const char *a = "", const char *b = "", const char *c = "", const char *d = "") {
    return {a, b, c, d};
}

} // namespace

// Each case applies one update(old, new) to its starting list and compares all four slots. Trace
// of the third case: B C D E is full and F is not in it, so A goes on top, B C D move down one,
// and E falls off the end.
TEST(RecentFiles, UpdateRules) {
    struct Case {
        const char *name;
        std::array<QString, 4> before;
        const char *old_path;
        const char *new_path;
        std::array<QString, 4> after;
    } cases[] = {
        {"opening B while A is current: A on top, B leaves", E("B", "C"), "A", "B", E("A", "C")},
        {"B found ignoring case", E("x", "b", "y"), "A", "B", E("A", "x", "y")},
        {"new file not in the list: last entry drops", E("B", "C", "D", "E"), "A", "F", E("A", "B", "C", "D")},
        {"New: old on top, into the first empty slot", E("B"), "A", "", E("A", "B")},
        {"New with a full list", E("B", "C", "D", "E"), "A", "", E("A", "B", "C", "D")},
        {"untitled, opening a listed file removes it", E("B", "C", "D"), "", "C", E("B", "D")},
        {"untitled, opening an unlisted file: no change", E("B", "C"), "", "Z", E("B", "C")},
        {"same file ignoring case: no change", E("B"), "a.asm", "A.ASM", E("B")},
        {"both empty: no change", E("B"), "", "", E("B")},
    };
    for (const Case &c : cases) {
        RecentFiles r = make(c.before);
        r.update(c.old_path, c.new_path);
        EXPECT_EQ(r.entries(), c.after) << c.name;
    }
}

TEST(RecentFiles, MenuTexts) {
    const RecentFiles r = make(E("/a/one.asm", "/b/two.asm"));
    // Entries are numbered from 1, with an ampersand before the digit. The two empty slots give no
    // menu text.
    EXPECT_EQ(r.menu_texts(), (QStringList{"&1: /a/one.asm", "&2: /b/two.asm"}));
}

TEST(RecentFiles, AssignDropsDuplicatesAndTheCurrentFile) {
    RecentFiles r;
    // Matching ignores case: "a" repeats "A", and "cur" is the current file "CUR". Both go, and A,
    // B keep their order.
    r.assign(E("A", "cur", "a", "B"), "CUR");
    EXPECT_EQ(r.entries(), E("A", "B"));
}
