#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/print.h"
#include "platform/scheme_task.h"
#include "platform/window.h"

namespace orvane {

// One HTML print as the web host sees it: started once, it calls `onDone` once when its print
// dialog has ended. The host keeps the job alive until then. The print module, which builds
// on this one, makes the jobs; the host is handed a factory for them.
class HostedPrintJob {
public:
    std::function<void()> onDone;

    virtual void start() = 0;
    virtual ~HostedPrintJob() = default;
};

// Makes the job for `html` under `title` on pages of `orientation`, printed on `window`, whose
// relative references are answered by `scheme`, the host's own handler: the web folder's files
// and the farm's photos.
using PrintJobFactory = std::function<std::shared_ptr<HostedPrintJob>(
    const std::string& html, const std::string& title, platform::Orientation orientation,
    std::shared_ptr<platform::Window> window, std::shared_ptr<platform::SchemeHandler> scheme)>;

}  // namespace orvane
