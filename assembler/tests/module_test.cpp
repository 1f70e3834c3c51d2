// libmarlin.so loaded with dlopen and driven through a test dialog structure.
#include "marlin_api.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TestDialog {
    std::map<int, std::vector<std::string>> lists;
    std::vector<std::string> boxes;
};

void add_string(void *context, int list, const char *text) {
    static_cast<TestDialog *>(context)->lists[list].push_back(text);
}
void message_box(void *context, const char *text) {
    static_cast<TestDialog *>(context)->boxes.push_back(text);
}

class MarlinModule : public testing::Test {
protected:
    void SetUp() override {
        handle_ = dlopen(MARLIN_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        marlin_ = reinterpret_cast<MarlinFunction>(dlsym(handle_, "Marlin"));
        ASSERT_NE(marlin_, nullptr);
        work_ = fs::temp_directory_path() / ("marlin_module_" + std::to_string(getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
        old_ = fs::current_path();
        fs::current_path(work_);
        dialog_ = {&state_, add_string, message_box};
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(work_);
        if (handle_) dlclose(handle_);
    }
    int run(std::string path) {
        std::vector<char> buffer(path.begin(), path.end());
        buffer.push_back('\0');
        return marlin_(&dialog_, buffer.data());
    }

    void *handle_ = nullptr;
    MarlinFunction marlin_ = nullptr;
    fs::path work_, old_;
    TestDialog state_;
    MarlinDialog dialog_{};
};

TEST_F(MarlinModule, FillsTheListsAndWritesFilesInTheCurrentDirectory) {
    fs::create_directories("src");
    std::ofstream("src/PROG.ASM") << "1L:\tnop\n\tNOP\n\tEND\n";
    EXPECT_EQ(run("src/PROG.ASM"), 0);
    EXPECT_EQ(state_.lists[107], std::vector<std::string>{"Assembling src/prog.asm"});
    EXPECT_EQ(state_.lists[108],
              std::vector<std::string>{"prog.asm            \t1\tOpcode illegal."});
    EXPECT_EQ(state_.lists[109],
              std::vector<std::string>{"prog.asm            \t1\tLabel illegal, ignored."});
    EXPECT_EQ(state_.lists[110], std::vector<std::string>{"prog.asm"});
    EXPECT_EQ(state_.lists[111], std::vector<std::string>{"prog.asm"});
    EXPECT_TRUE(fs::exists("prog.lst"));
    EXPECT_FALSE(fs::exists("prog.hex")); // deleted: the assembly had errors
}

TEST_F(MarlinModule, EveryCallStartsAfresh) {
    std::ofstream("a.asm") << "X:\tNOP\n\tEND\n";
    EXPECT_EQ(run("a.asm"), 0);
    EXPECT_EQ(run("a.asm"), 0); // X would be a multiple definition if state survived
    EXPECT_TRUE(state_.lists[108].empty());
    EXPECT_TRUE(fs::exists("a.hex"));
}

TEST_F(MarlinModule, NameWithoutExtensionGetsOneAppended) {
    std::ofstream("noext") << "\tNOP\n";
    EXPECT_EQ(run("noext"), 0);
    EXPECT_TRUE(fs::exists("noext.lst"));
    EXPECT_TRUE(fs::exists("noext.hex"));
}

TEST_F(MarlinModule, MissingSourceIsReportedWithTheUpperCasedPath) {
    EXPECT_EQ(run("missing/file.asm"), 1);
    EXPECT_EQ(state_.boxes, std::vector<std::string>{"Cannot open MISSING/FILE.ASM"});
    EXPECT_TRUE(state_.lists[107].empty());
}

TEST_F(MarlinModule, DirectoryAsSourceCannotBeOpened) {
    fs::create_directories("dir.asm");
    EXPECT_EQ(run("dir.asm"), 1);
    EXPECT_EQ(state_.boxes, std::vector<std::string>{"Cannot open DIR.ASM"});
}

TEST_F(MarlinModule, ListingThatCannotBeCreatedNamesTheListingPath) {
    std::ofstream("prog.asm") << "\tNOP\n";
    fs::create_directories("prog.lst"); // a directory stands where the listing goes
    EXPECT_EQ(run("prog.asm"), 1);
    EXPECT_EQ(state_.boxes, std::vector<std::string>{"Cannot open PROG.LST"});
}

TEST_F(MarlinModule, TooManyLabelsEndsTheAssemblyNotTheHost) {
    std::ofstream src("many.asm");
    for (int i = 0; i < 520; ++i) src << "L" << i << ":\tNOP\n";
    src.close();
    EXPECT_EQ(run("many.asm"), 1);
    EXPECT_EQ(state_.boxes, std::vector<std::string>{"Too many labels.\n"});
    EXPECT_FALSE(fs::exists("many.hex"));
}

} // namespace
