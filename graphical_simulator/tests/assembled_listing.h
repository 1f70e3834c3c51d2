// Test helper: assembles a small source with the project's own marlin into a temporary
// folder and hands back the listing's path.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tallow_test {

/// A scratch folder removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallow-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path &path() const { return path_; }
    /// Writes `content` byte for byte to `name` in the folder and returns its path.
    std::string write(const std::string &name, const std::string &content) const {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

/// Assembles `source` as `name`.asm with marlin; returns the listing's path, or "" when
/// marlin reported a failure.
inline std::string assemble(const TempDir &dir, const std::string &name, const std::string &source) {
    const std::string asm_path = dir.write(name + ".asm", source);
    const std::string command = std::string("'") + TALLOW_MARLIN + "' -o '" + dir.path().string() +
                                "' '" + asm_path + "' > /dev/null";
    if (std::system(command.c_str()) != 0) return "";
    return (dir.path() / (name + ".lst")).string();
}

} // namespace tallow_test
