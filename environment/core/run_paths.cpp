// Paths of a document's output files and the HEX file's age.
#include "run_paths.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace bittern {

std::string output_file_path(const std::string &output_directory, const std::string &document_path,
                             const std::string &extension) {
    if (document_path.empty())
        return {};
    std::size_t slash = document_path.rfind('/');
    std::string name = slash == std::string::npos ? document_path : document_path.substr(slash + 1);
    // The assembler lower-cases the source name before it derives its output names.
    for (char &c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    name += extension;
    if (output_directory.empty())
        return name;
    if (output_directory.back() == '/')
        return output_directory + name;
    return output_directory + "/" + name;
}

namespace {
// The last-write time of a file that can be opened for reading, or false.
bool readable_mtime(const std::string &path, struct timespec &out) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    close(fd);
    if (ok)
        out = st.st_mtim;
    return ok;
}
} // namespace

bool hex_out_of_date(const std::string &hex_path, const std::string &source_path) {
    struct timespec hex {}, source {};
    if (!readable_mtime(hex_path, hex) || !readable_mtime(source_path, source))
        return true;
    if (source.tv_sec != hex.tv_sec)
        return source.tv_sec > hex.tv_sec;
    return source.tv_nsec > hex.tv_nsec;
}

} // namespace bittern
