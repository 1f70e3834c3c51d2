// Settings written to and read back from the two stores, and damaged stores.
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bittern;

namespace {

// Both stores in a temporary folder, as INI files, so tests never touch the real ones.
class SettingsStores : public ::testing::Test {
protected:
    // The two INI files sit in the temporary folder and do not exist until something writes them.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        machine_path = dir.filePath("machine.ini");
        user_path = dir.filePath("user.ini");
    }
    QSettings machine() { return QSettings(machine_path, QSettings::IniFormat); }
    QSettings user() { return QSettings(user_path, QSettings::IniFormat); }
    // Each call opens its own QSettings pair on the two files, passed machine store first, as
    // read_settings and write_settings take them.
    Settings read() {
        QSettings m(machine_path, QSettings::IniFormat), u(user_path, QSettings::IniFormat);
        return read_settings(m, u);
    }
    // The QSettings objects are destroyed on return, and their destructors sync the values to disk
    // before any later read.
    WriteResult write(const Settings &s) {
        QSettings m(machine_path, QSettings::IniFormat), u(user_path, QSettings::IniFormat);
        return write_settings(s, m, u);
    }
    // Writes raw INI text, bypassing QSettings, so a test controls the exact key spelling and can
    // store damaged values.
    void write_user_file(const QByteArray &text) {
        QFile f(user_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir dir;
    QString machine_path, user_path;
};

} // namespace

TEST_F(SettingsStores, WrittenAndReadBack) {
    Settings s;
    s.commport = "COM3=4800,7,2,1,2";
    s.output_directory = "/tmp/out dir";
    s.current_file = "/src/prog.asm";
    s.recent_files = {"/a.asm", "/b.asm", "", ""};
    // Width 4, list {5, 12}, list mode: stored as the "4,5,12,VA" checked below.
    s.tabs = TabSettings{4, {5, 12}, false, true};
    s.show_state = ShowMaximised;
    s.character_set = CharsetMsDos;
    s.highlighting = false;
    const WriteResult result = write(s);
    EXPECT_TRUE(result.machine_written);
    EXPECT_TRUE(result.user_written);
    EXPECT_EQ(user().value("TabSet").toString(), "4,5,12,VA");
    EXPECT_EQ(user().value("Window").toString(), "8"); // maximised with MS-DOS
    EXPECT_EQ(machine().value("Commport").toString(), "COM3=4800,7,2,1,2");
    // The serial setting goes to the machine-wide store only.
    EXPECT_FALSE(user().contains("Commport"));
    EXPECT_EQ(read(), s);
}

TEST_F(SettingsStores, EmptyStoresGiveTheDefaults) {
    EXPECT_EQ(read(), Settings{});
    QSettings m(machine_path, QSettings::IniFormat), u(user_path, QSettings::IniFormat);
    // The third argument is the show state used when neither store has a Window value.
    EXPECT_EQ(read_settings(m, u, ShowMaximised).show_state, ShowMaximised);
}

TEST_F(SettingsStores, ValueNamesIgnoreLetterCase) {
    // Lower- and upper-case key names: window=6 yields the normal show state with the MS-DOS
    // character set.
    write_user_file("[General]\ntabset=2,F\nwindow=6\nOUT=/x\n");
    const Settings s = read();
    EXPECT_EQ(s.tabs.width, 2);
    EXPECT_EQ(s.show_state, ShowNormal);
    EXPECT_EQ(s.character_set, CharsetMsDos);
    EXPECT_EQ(s.output_directory, "/x");
    // Writing leaves one spelling of each name.
    write(s);
    // childKeys() lists the keys of the [General] section exactly as spelled in the file.
    const QStringList keys = user().childKeys();
    EXPECT_TRUE(keys.contains("TabSet"));
    EXPECT_FALSE(keys.contains("tabset"));
    EXPECT_FALSE(keys.contains("window"));
}

TEST_F(SettingsStores, UnwritableMachineStoreStillWritesThePerUserValues) {
    // The machine-wide store is a file inside a folder that does not exist and cannot be
    // made (its parent is a file).
    QFile blocker(dir.filePath("blocker"));
    // A plain file named "blocker" means the folder "blocker/sub" can never be created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Settings s;
    s.commport = "COM2=19200,8,0,0,1";
    s.output_directory = "/out";
    QSettings m(dir.filePath("blocker/sub/machine.ini"), QSettings::IniFormat);
    QSettings u(user_path, QSettings::IniFormat);
    const WriteResult result = write_settings(s, m, u);
    // u stays alive to the end of the test, so sync() is needed before the file is read again
    // through u2.
    u.sync();
    EXPECT_FALSE(result.machine_written);
    EXPECT_TRUE(result.user_written);
    // The serial settings went to the per-user store and are read from there.
    QSettings m2(dir.filePath("blocker/sub/machine.ini"), QSettings::IniFormat);
    QSettings u2(user_path, QSettings::IniFormat);
    const Settings back = read_settings(m2, u2);
    EXPECT_EQ(back.commport, "COM2=19200,8,0,0,1");
    EXPECT_EQ(back.output_directory, "/out");
}

// Each value is damaged in a different way. The expected fallbacks follow below.
TEST_F(SettingsStores, GarbageInEveryValue) {
    write_user_file("[General]\n"
                    "Out=\"a\\x1\\x2b\"\n"
                    "File=1,2,3\n"
                    "File1=@ByteArray(\\0\\x1)\n"
                    "TabSet=0,-1,x,VV\n"
                    "Window=-7\n"
                    "Highlight=maybe\n"
                    "LineNumbers=\n");
    const Settings s = read();
    EXPECT_EQ(s.output_directory, "");        // control characters: unusable
    EXPECT_EQ(s.current_file, "1,2,3");       // an INI list is read back as written
    EXPECT_EQ(s.recent_files[0], "");
    EXPECT_EQ(s.tabs.width, default_tab_width);
    EXPECT_EQ(s.show_state, ShowNormal);
    EXPECT_EQ(s.character_set, CharsetAnsi);
    EXPECT_TRUE(s.highlighting);
    EXPECT_TRUE(s.line_numbers);
}

// Each case starts from charset 0 and show 1, so the table shows which texts change them. "8" sets
// both, "13" changes only the show state, and empty, non-numeric or overflowing text leaves both
// as they were.
TEST(WindowValue, ShowStateAndCharacterSet) {
    struct Case {
        const char *text;
        int charset, show;
    } cases[] = {{"8", 1, 3}, {"1", 0, 1}, {"2", 0, 2}, {"0", 0, 1}, {"4", 0, 1},
                 {"13", 0, 3}, {"", 0, 1}, {"x", 0, 1}, {"99999999999999999999999", 0, 1}};
    for (const Case &c : cases) {
        int charset = 0, show = 1;
        parse_window_value(c.text, charset, show);
        EXPECT_EQ(charset, c.charset) << c.text;
        EXPECT_EQ(show, c.show) << c.text;
    }
    // Formatting is the reverse of parsing for this pair: charset 1 with show 3 gives back "8".
    EXPECT_EQ(format_window_value(1, 3), "8");
}
