// The messages of a module that cannot be loaded or bound.
#pragma once

#include <string>

namespace platform { class Module; }

namespace bittern {

/// The file name part of a module path ("libmarlin.so").
std::string module_file_name(const std::string &module);

/// "Cannot load <file>", then a line naming the places looked in and the loader's
/// reason when it has one.
std::string cannot_load_message(const std::string &module, const platform::Module &failed);

} // namespace bittern
