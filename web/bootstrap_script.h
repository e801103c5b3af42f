#pragma once

#include <filesystem>
#include <string>

namespace orvane {

// The script that hands the page the stored farm document before any script of its own runs:
// the shell's name always, and the document's bytes in base64 when there is a document.
std::string bootstrapScript(const std::filesystem::path& documentPath);

}  // namespace orvane
