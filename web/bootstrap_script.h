#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

// The script that hands the page the stored farm document before any script of its own runs:
// the shell's name always, and the document's bytes in base64 when there is a document.
std::string bootstrapScript(std::string_view document);

// The same for the document in the file at `documentPath`, as it stands there now; a file that
// cannot be read, or is empty, counts as no document.
std::string bootstrapScriptFromFile(const std::filesystem::path& documentPath);

}  // namespace orvane
