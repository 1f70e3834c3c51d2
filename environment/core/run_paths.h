// The files a run command works on: the HEX and listing paths of a document, and
// whether the HEX file is older than its source.
#pragma once

#include <string>

namespace bittern {

/// The output directory, a separator and the document's file name with its extension
/// replaced by `extension` (".hex", ".lst"; appended when the name has none), or the
/// name alone when no output directory is set. Empty for an untitled document. The name
/// is lower-cased as the assembler does before it names its outputs: on a file system
/// that tells cases apart, PROG.ASM assembles into prog.hex and prog.lst.
std::string output_file_path(const std::string &output_directory, const std::string &document_path,
                             const std::string &extension);

/// True when the HEX file cannot be opened, the source cannot be opened, or the source
/// was written later than the HEX file.
bool hex_out_of_date(const std::string &hex_path, const std::string &source_path);

} // namespace bittern
