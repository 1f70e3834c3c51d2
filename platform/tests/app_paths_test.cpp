// Data directories are found beside the program or in the installed tree, and a miss
// names every place that was looked at.
#include "app_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class AppPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("app_paths_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(AppPathsTest, BesideTheProgramComesFirst) {
    fs::create_directories(root / "bin" / "Examples");
    fs::create_directories(root / "share" / "z80suite" / "examples");
    auto found = platform::find_data_directory_from((root / "bin").string(), "Examples", "examples");
    EXPECT_EQ(found.path, (root / "bin" / "Examples").string());
}

TEST_F(AppPathsTest, InstalledTreeIsTheFallback) {
    fs::create_directories(root / "share" / "z80suite" / "help");
    auto found = platform::find_data_directory_from((root / "bin").string(), "help", "help");
    EXPECT_EQ(found.path, (root / "share" / "z80suite" / "help").string());
}

TEST_F(AppPathsTest, MissNamesEveryPlaceTried) {
    auto found = platform::find_data_directory_from((root / "bin").string(), "Examples", "examples");
    EXPECT_FALSE(found.found());
    ASSERT_EQ(found.tried.size(), 2u);
    EXPECT_EQ(found.tried_text(), (root / "bin" / "Examples").string() + " and " +
                                      (root / "share" / "z80suite" / "examples").string());
}

TEST(AppPaths, ModuleDirectories) {
    auto dirs = platform::module_directories("/opt/suite/bin");
    ASSERT_EQ(dirs.size(), 2u);
    EXPECT_EQ(dirs[0], "/opt/suite/bin");
    EXPECT_EQ(dirs[1], "/opt/suite/lib/z80suite");
}

} // namespace
