#pragma once

#include <string>
#include <string_view>

namespace orvane::gtk {

// The running system as the support e-mail names it: the distribution's PRETTY_NAME from the
// os-release text (else NAME and VERSION), then ", Linux " and the kernel release, for example
// "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64". Without a name, "Linux <release>".
std::string operatingSystemVersion(std::string_view osRelease, std::string_view kernelRelease);

// The same for this machine: /etc/os-release (else /usr/lib/os-release) and uname.
std::string runningOperatingSystemVersion();

}  // namespace orvane::gtk
