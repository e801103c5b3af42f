#pragma once

#include <string>

namespace orvane {

// The name a save dialog proposes for `given`, a name that comes from the page or the engine:
// only its last path component, without control characters, bidirectional controls and leading
// dots. The dialog takes whatever it is given as a path relative to the folder it shows, so a
// "../" or a "/" in the name would save elsewhere than the person sees, a leading dot would make
// a hidden file, a control character would end up in the file name, and a bidirectional control
// would show the name other than it is. An empty result stays empty.
std::string proposedFileName(const std::string& given);

}  // namespace orvane
