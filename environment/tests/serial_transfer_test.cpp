// Sending a file byte by byte: bytes as stored, progress, the first failed write, pauses.
#include "serial_transfer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bittern {
namespace {

// Fixture that gives each test one temporary file and removes it after the test. The process id in
// the name keeps test processes running side by side from sharing a file.
class FileTransferTest : public testing::Test {
protected:
    std::string write_file(const std::string &bytes) {
        // The temporary ofstream is flushed and closed at the end of this statement, so the bytes
        // are on disk before open() reads them. Binary mode keeps "\r\n" from being translated.
        std::ofstream(path_, std::ios::binary) << bytes;
        return path_.string();
    }
    // std::filesystem::remove returns false rather than throwing when the file was never written,
    // as in RefusesWhatCannotBeSent.
    void TearDown() override { std::filesystem::remove(path_); }

    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("serial_transfer_" + std::to_string(::getpid()) + ".hex");
};

TEST_F(FileTransferTest, SendsEveryByteAsStoredWithProgressBeforeEach) {
    // Line ends, NUL and high bytes all go unchanged.
    std::string content = ":0100000000FF\r\n:00000001FF\n";
    // The explicit length 4 is needed because the literal starts with NUL. Without it the
    // constructor would stop at that first byte and append nothing.
    content += std::string("\0\x80\xff\x1a", 4);
    FileTransfer transfer;
    ASSERT_TRUE(transfer.open(write_file(content)));
    EXPECT_EQ(transfer.size(), content.size());

    std::string sent;
    std::vector<int> percents;
    auto write = [&](uint8_t b) {
        percents.push_back(transfer.percent());
        sent.push_back(static_cast<char>(b));
        return true;
    };
    // Starting the slice in the sending state makes the loop call send() at least once.
    FileTransfer::Slice slice{FileTransfer::Status::sending, 0};
    while (slice.status == FileTransfer::Status::sending)
        slice = transfer.send(write, 3); // small slices cross the buffer boundaries
    EXPECT_EQ(slice.status, FileTransfer::Status::done);
    EXPECT_EQ(sent, content);
    ASSERT_EQ(percents.size(), content.size());
    for (size_t i = 0; i < percents.size(); ++i)
        EXPECT_EQ(percents[i], static_cast<int>(i * 100 / content.size()));
    EXPECT_EQ(transfer.percent(), 100);
}

TEST_F(FileTransferTest, StopsAtTheFirstFailedWrite) {
    FileTransfer transfer;
    ASSERT_TRUE(transfer.open(write_file("ABCDEFGH")));
    std::string sent;
    int calls = 0;
    auto write = [&](uint8_t b) {
        // calls counts every attempt, including the one that fails. The fourth attempt, for 'D',
        // returns false.
        if (++calls == 4)
            return false; // D times out
        sent.push_back(static_cast<char>(b));
        return true;
    };
    FileTransfer::Slice slice = transfer.send(write, 100);
    EXPECT_EQ(slice.status, FileTransfer::Status::failed);
    EXPECT_EQ(sent, "ABC");
    // sent() counts only the bytes that were written, 3, not the 4 attempts.
    EXPECT_EQ(transfer.sent(), 3u);
    EXPECT_EQ(calls, 4) << "nothing after the failed byte is tried";
}

TEST_F(FileTransferTest, StopRequestEndsBeforeTheNextByte) {
    FileTransfer transfer;
    ASSERT_TRUE(transfer.open(write_file("ABCDEF")));
    std::string sent;
    auto write = [&](uint8_t b) {
        sent.push_back(static_cast<char>(b));
        // stop() is called from inside the write callback. 'B' itself still counts as sent, and
        // the transfer must notice the request before trying 'C'.
        if (b == 'B')
            transfer.stop();
        return true;
    };
    EXPECT_EQ(transfer.send(write, 100).status, FileTransfer::Status::stopped);
    EXPECT_EQ(sent, "AB");
}

TEST_F(FileTransferTest, PausesAfterEachByteAndLongerAfterLineEnds) {
    FileTransfer transfer;
    ASSERT_TRUE(transfer.open(write_file("AB\r\nC")));
    // With pacing 2 and 30, every byte pauses 2 ms and only the '\n' adds 30, giving 32. The '\r'
    // of "\r\n" gets the plain 2.
    transfer.set_pacing(2, 30);
    auto write = [](uint8_t) { return true; };
    std::vector<int> pauses;
    for (;;) {
        FileTransfer::Slice slice = transfer.send(write, 100);
        if (slice.status != FileTransfer::Status::sending)
            break;
        // Under pacing each send() returns after one byte with that byte's pause, so there is one
        // entry per byte. The final call finds nothing left, returns done and adds no entry.
        pauses.push_back(slice.pause_ms);
    }
    EXPECT_EQ(pauses, (std::vector<int>{2, 2, 2, 32, 2}));

    FileTransfer unpaced;
    // A second object opens the same file without set_pacing, so the whole file goes in one send()
    // call.
    ASSERT_TRUE(unpaced.open(path_.string()));
    EXPECT_EQ(unpaced.send(write, 100).status, FileTransfer::Status::done) << "no pauses by default";
}

TEST_F(FileTransferTest, EmptyFileIsDoneAtOnce) {
    FileTransfer transfer;
    ASSERT_TRUE(transfer.open(write_file("")));
    // A zero-length file reports 0 before sending, not 100.
    EXPECT_EQ(transfer.percent(), 0);
    EXPECT_EQ(transfer.send([](uint8_t) { return true; }, 10).status, FileTransfer::Status::done);
}

TEST_F(FileTransferTest, RefusesWhatCannotBeSent) {
    FileTransfer missing;
    EXPECT_FALSE(missing.open((path_.string() + ".missing")));
    FileTransfer directory;
    // The temporary directory exists, yet it must still be refused.
    EXPECT_FALSE(directory.open(std::filesystem::temp_directory_path().string()));
}

TEST(FileTransferSize, KilobytesRoundToNearest) {
    struct Case {
        uint64_t size;
        const char *text;
    };
    // Sizes round to the nearest 1024: 511 is under half and gives 0, 512 is exactly half and
    // gives 1, and 1600/1024 ≈ 1.56 gives 2. 5<<32 bytes is 21474836480, above 32 bits, which
    // checks that the size keeps 64 bits through the division.
    for (Case c : {Case{0, "0 Kb"}, Case{500, "0 Kb"}, Case{511, "0 Kb"}, Case{512, "1 Kb"}, Case{1600, "2 Kb"},
                   Case{10 * 1024 * 1024, "10240 Kb"}, Case{5ull << 32, "20971520 Kb"}})
        EXPECT_EQ(FileTransfer::size_text(c.size), c.text) << c.size;
}

} // namespace
} // namespace bittern
