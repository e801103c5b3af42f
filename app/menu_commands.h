#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

namespace orvane {

// What the menu bar's items do: the application's commands and the window, editing, hiding and
// quit actions. They act on the main window and its web view while there are some.
class MenuCommands {
public:
    // Scripts run in the page; their results and errors are ignored.
    static constexpr const char* kBackUpScript =
        "(function(){var b=document.getElementById('backup-top'); if(b) b.click();})()";
    static constexpr const char* kPrintScript =
        "if (typeof printPage === 'function') { printPage(document.title); } else { window.print(); }";
    static constexpr const char* kFindAnimalScript =
        "(function(){var s=document.getElementById('global-search'); if(s){s.focus(); s.select();}})()";

    // Edit > Undo outside a field takes back what the page last offered to undo (a weighing, a list
    // of animals); the page answers true when it did, and otherwise the engine undoes typing.
    static constexpr const char* kUndoFunctionBody =
        "return typeof window.kvUndo === 'function' ? window.kvUndo() === true : false;";

    static constexpr double kZoomStep = 0.1;
    static constexpr double kMinimumZoom = 0.6;
    static constexpr double kMaximumZoom = 2.0;
    static constexpr const char* kSupportSubject = "Orvane Ploverly support";

    // `reloadPage` reloads the page the way its host wants reloads done.
    MenuCommands(platform::Platform& platform, std::function<platform::WebView*()> webView,
                 std::function<platform::Window*()> window, std::function<void()> reloadPage);

    // Carries out a menu item's action; false for the actions the platform carries out itself.
    bool perform(platform::MenuAction action);

    void about();
    void backUp();
    void printPage();
    void findAnimal();
    void undo();
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void reload();
    void revealData();
    void openWebsite();
    void support();

private:
    void evaluate(const char* script);
    void setZoom(double zoom);
    void onWindow(void (platform::Window::*action)());
    void edit(const char* command);

    platform::Platform& platform_;
    std::function<platform::WebView*()> webView_;
    std::function<platform::Window*()> window_;
    std::function<void()> reloadPage_;
};

}  // namespace orvane
