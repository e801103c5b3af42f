/*
 * Lets the delegate choose where a download is saved, possibly long after WebKit has asked, and
 * passes the answer back to the download.
 */
#include "platform/gtk/gtk_download_destination.h"

#include <filesystem>
#include <optional>

#include "platform/gtk/answer_once.h"
#include "platform/gtk/gobject_ptr.h"

namespace orvane::gtk {

gboolean decideDownloadDestination(WebKitDownload* download, const char* suggestedFilename,
                                   platform::WebViewDelegate& delegate) {
    // Both callbacks hold this reference, so the download is still there when the answer comes
    // after this handler has returned.
    auto held = GObjectPtr<WebKitDownload>::ref(download);
    auto answer = [held](std::optional<std::filesystem::path> destination) {
        if (destination)
            webkit_download_set_destination(held.get(), destination->c_str());
        else
            webkit_download_cancel(held.get());
    };
    auto unanswered = [held] { webkit_download_cancel(held.get()); };
    delegate.decideDownloadDestination(suggestedFilename ? suggestedFilename : "",
                                       answerOnce<std::optional<std::filesystem::path>>(answer, unanswered));
    return TRUE;
}

}  // namespace orvane::gtk
