#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

// Reading a file back is the store's own readWholeFile (store/whole_file.h).
namespace orvane::test_support {

// Writes `bytes` as the whole of the file, making the folders above it first.
inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace orvane::test_support
