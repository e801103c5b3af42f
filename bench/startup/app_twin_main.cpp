// The app exactly as main() builds it, reporting its first finished navigation and then
// quitting at once, so that a driver can time start-up.
#include <cstdlib>

#include "app/app_delegate.h"
#include "bench/startup/first_load_report.h"
#include "platform/gtk/gtk_platform.h"
#include "store/farm_store.h"
#include "web/farm_web_view.h"

namespace {

class ReportingDelegate : public orvane::AppDelegate {
public:
    using AppDelegate::AppDelegate;
    void didLaunch() override {
        AppDelegate::didLaunch();
        auto show = web()->onFirstLoad;
        web()->onFirstLoad = [show] {
            show();
            reportFirstLoad();
            std::_Exit(0);
        };
    }
};

}  // namespace

int main() {
    orvane::gtk::GtkPlatform platform;
    if (!platform.resourcesFolder()) return 1;
    orvane::FarmStore::provideSharedEnvironment(platform.directories(), platform.clock(), platform.workspace());
    ReportingDelegate delegate(platform);
    return platform.application().run(delegate);
}
