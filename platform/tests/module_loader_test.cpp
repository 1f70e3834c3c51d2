// Module loading: missing files and exports are reported, not fatal.
#include "module_loader.h"

#include <gtest/gtest.h>

// A failed load leaves no handle, so symbol returns nullptr without calling dlsym.
TEST(ModuleLoader, MissingModuleAndExport) {
    platform::Module missing;
    EXPECT_FALSE(missing.load("libdoes-not-exist.so"));
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.symbol("Marlin"), nullptr);

    platform::Module libc;
    // The name has no slash and is not beside the program, so it is found by the fallback dlopen
    // along the search path.
    ASSERT_TRUE(libc.load("libc.so.6"));
    EXPECT_NE(libc.symbol("strlen"), nullptr);
    EXPECT_EQ(libc.symbol("NoSuchExport"), nullptr);
}

TEST(ModuleLoader, ExecutableDirectoryIsAbsolute) {
    EXPECT_EQ(platform::executable_directory().front(), '/');
}

TEST(ModuleLoader, FailedLoadNamesEveryPlaceTried) {
    platform::Module missing;
    ASSERT_FALSE(missing.load("libdoes-not-exist.so"));
    const std::string dir = platform::executable_directory();
    const std::string prefix = dir.substr(0, dir.rfind('/'));
    // Three places are joined with a comma and then " and ", with the literal search-path text
    // last.
    EXPECT_EQ(missing.tried_text(),
              dir + ", " + prefix + "/lib/z80suite and the library search path");
    // The reason comes from dlerror on the fallback dlopen, and that text names the file.
    EXPECT_NE(missing.error().find("libdoes-not-exist.so"), std::string::npos) << missing.error();

    // A module that is there but is no shared object: the loader's reason is kept.
    const std::string bogus = "/tmp/module_loader_not_an_elf.so";
    std::FILE *f = std::fopen(bogus.c_str(), "w");
    std::fputs("not a library\n", f);
    std::fclose(f);
    platform::Module broken;
    // With a slash in the name only that path is tried. dlopen rejects the file, and its reason is
    // kept.
    EXPECT_FALSE(broken.load(bogus));
    EXPECT_EQ(broken.tried_text(), bogus);
    EXPECT_FALSE(broken.error().empty());
    std::remove(bogus.c_str());

    platform::Module libc;
    ASSERT_TRUE(libc.load("libc.so.6"));
    // A successful load clears `tried_`.
    EXPECT_TRUE(libc.tried().empty());
}
