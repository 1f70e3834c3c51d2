// Data directories are found beside the program or in the installed tree, and a miss
// names every place that was looked at.
#include "app_paths.h"
#include "module_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh tree under the temp directory, named from the random seed and the test
// name. Its "bin" folder plays the program's directory, and its parent plays the prefix.
class AppPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("app_paths_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // This clears anything left over under the same name from an earlier run.
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

// With both directories present, the one beside the program wins over
// <prefix>/share/z80suite/examples.
TEST_F(AppPathsTest, BesideTheProgramComesFirst) {
    fs::create_directories(root / "bin" / "Examples");
    fs::create_directories(root / "share" / "z80suite" / "examples");
    // The arguments are the program directory, the name looked for beside it, and the name looked
    // for under share/z80suite.
    auto found = platform::find_data_directory_from((root / "bin").string(), "Examples", "examples");
    EXPECT_EQ(found.path, (root / "bin" / "Examples").string());
}

// Only the installed tree has help here, so the fallback under the parent of "bin" is returned.
TEST_F(AppPathsTest, InstalledTreeIsTheFallback) {
    fs::create_directories(root / "share" / "z80suite" / "help");
    auto found = platform::find_data_directory_from((root / "bin").string(), "help", "help");
    EXPECT_EQ(found.path, (root / "share" / "z80suite" / "help").string());
}

TEST_F(AppPathsTest, MissNamesEveryPlaceTried) {
    auto found = platform::find_data_directory_from((root / "bin").string(), "Examples", "examples");
    EXPECT_FALSE(found.found());
    // Exactly two places are tried, and two names are joined by " and " with no comma.
    ASSERT_EQ(found.tried.size(), 2u);
    EXPECT_EQ(found.tried_text(), (root / "bin" / "Examples").string() + " and " +
                                      (root / "share" / "z80suite" / "examples").string());
}

TEST(AppPaths, ModuleDirectories) {
    // The order is the program directory, then lib/z80suite under its parent: "/opt/suite/bin"
    // gives "/opt/suite/lib/z80suite".
    auto dirs = platform::module_directories("/opt/suite/bin");
    ASSERT_EQ(dirs.size(), 2u);
    EXPECT_EQ(dirs[0], "/opt/suite/bin");
    EXPECT_EQ(dirs[1], "/opt/suite/lib/z80suite");
}

} // namespace

namespace {

TEST_F(AppPathsTest, ModuleFoundBesideThenInTheInstalledTree) {
    fs::create_directories(root / "lib" / "z80suite");
    // `touch` makes an empty file. The directory named libmarlin.so under bin is passed over, and
    // the file under lib/z80suite is found.
    auto touch = [](const fs::path &p) { std::FILE *f = std::fopen(p.c_str(), "w"); std::fclose(f); };
    // A directory with the module's name is not the module.
    fs::create_directories(root / "bin" / "libmarlin.so");
    touch(root / "lib" / "z80suite" / "libmarlin.so");
    auto installed = platform::find_module_from((root / "bin").string(), "libmarlin.so");
    EXPECT_EQ(installed.path, (root / "lib" / "z80suite" / "libmarlin.so").string());

    // A missing module lists only the two directories, not "the library search path" that
    // Module::tried_text adds.
    auto missing = platform::find_module_from((root / "bin").string(), "libkestrel.so");
    EXPECT_FALSE(missing.found());
    EXPECT_EQ(missing.tried_text(),
              (root / "bin").string() + " and " + (root / "lib" / "z80suite").string());
}

// Each found part is printed to stdout as "name: path". Each missing part goes to stderr with the
// program's name and the places tried, and any miss makes the status 1.
TEST_F(AppPathsTest, InstallationReportNamesWhatIsMissingAndWhere) {
    fs::create_directories(root / "share" / "z80suite" / "help" / "tallow");
    std::string bin = (root / "bin").string();
    std::vector<platform::InstalledPart> parts{
        {"help", platform::find_data_directory_from(bin, "help/tallow", "help/tallow")},
        {"examples", platform::find_data_directory_from(bin, "Examples", "examples")}};
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = platform::report_installation("tallow", parts);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "help: " + (root / "share/z80suite/help/tallow").string() + "\n");
    EXPECT_EQ(err, "tallow: cannot find examples (looked in " + (root / "bin/Examples").string() +
                       " and " + (root / "share/z80suite/examples").string() + ")\n");

    // Once Examples exists beside the program, the same report succeeds with status 0.
    fs::create_directories(root / "bin" / "Examples");
    parts[1].where = platform::find_data_directory_from(bin, "Examples", "examples");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(platform::report_installation("tallow", parts), 0);
    ::testing::internal::GetCapturedStdout();
}

} // namespace

// This runs against the real executable directory, looking for help/<program> and for each module
// in the list.
TEST(AppPaths, CheckInstallationNamesTheProgramsOwnParts) {
    // The test program's folder has no help for a program of that name: the report names
    // both places for the help and the module, and fails.
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = platform::check_installation("no-such-program", {"libno-such-module.so"});
    ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    const std::string dir = platform::executable_directory();
    // The prefix is the directory with its last component cut off, e.g. "/x/build/tests" gives
    // "/x/build".
    const std::string prefix = dir.substr(0, dir.rfind('/'));
    EXPECT_NE(err.find("no-such-program: cannot find help (looked in " + dir +
                       "/help/no-such-program and " + prefix +
                       "/share/z80suite/help/no-such-program)\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("no-such-program: cannot find libno-such-module.so (looked in " + dir +
                       " and " + prefix + "/lib/z80suite)\n"),
              std::string::npos)
        << err;
}
