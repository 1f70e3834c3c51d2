// Module loading: missing files and exports are reported, not fatal.
#include "module_loader.h"

#include <gtest/gtest.h>

TEST(ModuleLoader, MissingModuleAndExport) {
    platform::Module missing;
    EXPECT_FALSE(missing.load("libdoes-not-exist.so"));
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.symbol("Marlin"), nullptr);

    platform::Module libc;
    ASSERT_TRUE(libc.load("libc.so.6"));
    EXPECT_NE(libc.symbol("strlen"), nullptr);
    EXPECT_EQ(libc.symbol("NoSuchExport"), nullptr);
}

TEST(ModuleLoader, ExecutableDirectoryIsAbsolute) {
    EXPECT_EQ(platform::executable_directory().front(), '/');
}
