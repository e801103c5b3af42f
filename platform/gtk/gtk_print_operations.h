#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "platform/gtk/gobject_ptr.h"
#include "platform/print.h"

namespace orvane::gtk {

// Prints web views through WebKitPrintOperation. The application's shared print settings and
// page setup live here for the run; each print starts from copies of them and, when the person
// prints, what the dialog ended with becomes the shared settings.
//
// WebKitGTK lays the content out at the page's printable width and runs it over as many pages
// as it needs, never centred: that is the only pagination it has, so the pagination and
// centring values are not mapped. It names every job itself ("<application> job #n"); the job
// title given here becomes the file name that Print to File proposes. WebKitGTK has no
// appearance of its own per view, but it lays printed pages out for the print medium, where it
// never uses the dark appearance: a print is light whatever the desktop's preference.
class GtkPrintOperations final : public platform::PrintOperations {
public:
    GtkPrintOperations();
    ~GtkPrintOperations() override;
    GtkPrintOperations(const GtkPrintOperations&) = delete;
    GtkPrintOperations& operator=(const GtkPrintOperations&) = delete;

    void runPrintDialog(platform::WebView& webView, platform::Window& parent, const platform::PageSettings& settings,
                        const std::optional<std::string>& jobTitle,
                        std::function<void(platform::PrintOutcome)> ended) override;

    // For tests: in place of the dialog, every print goes to GTK's "Print to File" printer as a
    // PDF at `file`, as if the person had chosen that and pressed Print. None brings the dialog back.
    void printToFileInsteadOfDialog(std::optional<std::filesystem::path> file) { printToFile_ = std::move(file); }

    GtkPrintSettings* sharedSettings() const { return sharedSettings_.get(); }
    GtkPageSetup* sharedPageSetup() const { return sharedPageSetup_.get(); }

private:
    class Running;

    void adoptChoices(WebKitPrintOperation* operation, bool titleAsFileName);
    void finish(Running* running);

    GObjectPtr<GtkPrintSettings> sharedSettings_;
    GObjectPtr<GtkPageSetup> sharedPageSetup_;
    std::optional<std::filesystem::path> printToFile_;
    std::vector<std::shared_ptr<Running>> running_;
};

}  // namespace orvane::gtk
