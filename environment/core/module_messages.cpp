// Messages for module load failures.
#include "module_messages.h"

#include "module_loader.h"

namespace bittern {

std::string module_file_name(const std::string &module) {
    // The text after the last '/' is returned: "lib/x/libmarlin.so" gives "libmarlin.so". A name
    // without a slash is returned whole.
    std::size_t slash = module.rfind('/');
    return slash == std::string::npos ? module : module.substr(slash + 1);
}

std::string cannot_load_message(const std::string &module, const platform::Module &failed) {
    std::string message = "Cannot load " + module_file_name(module);
    if (!failed.tried().empty())
        message += "\nLooked in: " + failed.tried_text();
    if (!failed.error().empty())
        message += "\n" + failed.error();
    return message;
}

} // namespace bittern
