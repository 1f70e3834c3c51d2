// Runs the marlin tool in a scratch directory of its own and collects what it prints.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace marlin_test {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string output; // standard output and standard error together
};

class MarlinTool : public testing::Test {
protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() / ("marlin_tool_" + std::to_string(getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(work_ / "locked", fs::perms::owner_all, ec);
        fs::remove_all(work_);
    }
    ToolRun run(const std::string &arguments) { return run_in("", arguments); }
    /// Runs the tool in a subdirectory of the scratch directory.
    ToolRun run_in(const std::string &subdirectory, const std::string &arguments) {
        std::string command = "cd '" + (work_ / subdirectory).string() + "' && '" MARLIN_TOOL_PATH
                              "' " + arguments + " 2>&1";
        ToolRun r;
        FILE *pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
        int status = pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    /// Writes a file below the scratch directory, creating its folders.
    void write(const std::string &name, const std::string &text) {
        fs::create_directories((work_ / name).parent_path());
        std::ofstream(work_ / name, std::ios::binary) << text;
    }
    fs::path work_;
};

} // namespace marlin_test
