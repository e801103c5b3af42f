#import "platform/mac/mac_panels.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <utility>

#import "platform/mac/foundation_values.h"
#import "platform/mac/mac_window.h"

namespace orvane::mac {

namespace {

using Paths = std::vector<std::filesystem::path>;
using Finish = void (^)(NSModalResponse response);

// The answer, then the keys back to the window's web view, for a sheet that has ended.
Finish refocusingAfter(NSWindow* window, Finish finish) {
    return ^(NSModalResponse response) {
      finish(response);
      focusInitialFirstResponder(window);
    };
}

// A sheet on the parent's window when there is one, else application-modal.
void present(NSSavePanel* panel, platform::Window* parent, Finish finish) {
    if (NSWindow* window = nsWindowOf(parent)) {
        [panel beginSheetModalForWindow:window completionHandler:refocusingAfter(window, finish)];
    } else {
        finish([panel runModal]);
    }
}

void present(NSAlert* alert, platform::Window* parent, Finish finish) {
    if (NSWindow* window = nsWindowOf(parent)) {
        [alert beginSheetModalForWindow:window completionHandler:refocusingAfter(window, finish)];
    } else {
        finish([alert runModal]);
    }
}

Paths pathsOf(NSArray<NSURL*>* urls) {
    Paths paths;
    for (NSURL* url in urls) {
        if (auto path = filePath(url)) paths.push_back(*path);
    }
    return paths;
}

NSTextField* textFieldOf(const platform::AlertTextField& field) {
    NSTextField* text = [[NSTextField alloc] initWithFrame:NSMakeRect(0, 0, field.size.width, field.size.height)];
    text.stringValue = nsString(field.initialText);
    return text;
}

}  // namespace

// Each completion block holds its panel strongly: the chosen URLs are read from the panel once
// it has ended, and AppKit lets go of the block after calling it.
void MacPanels::showSavePanel(const platform::SavePanelOptions& options, platform::Window* parent,
                              std::function<void(std::optional<std::filesystem::path>)> done) {
    NSSavePanel* panel = [NSSavePanel savePanel];
    panel.nameFieldStringValue = nsString(options.nameFieldStringValue);
    panel.canCreateDirectories = options.canCreateDirectories;
    if (options.extensionHidden) panel.extensionHidden = *options.extensionHidden;
    present(panel, parent, ^(NSModalResponse response) {
      if (done) done(response == NSModalResponseOK ? filePath(panel.URL) : std::nullopt);
    });
}

void MacPanels::showOpenPanel(const platform::OpenPanelOptions& options, platform::Window* parent,
                              std::function<void(std::optional<Paths>)> done) {
    NSOpenPanel* panel = [NSOpenPanel openPanel];
    panel.allowsMultipleSelection = options.allowsMultipleSelection;
    panel.canChooseDirectories = options.canChooseDirectories;
    panel.canChooseFiles = options.canChooseFiles;
    present(panel, parent, ^(NSModalResponse response) {
      if (!done) return;
      done(response == NSModalResponseOK ? std::optional<Paths>(pathsOf(panel.URLs)) : std::nullopt);
    });
}

void MacPanels::showAlert(const platform::AlertOptions& options, platform::Window* parent,
                          std::function<void(platform::AlertResult)> done) {
    NSAlert* alert = [[NSAlert alloc] init];
    alert.messageText = nsString(options.messageText);
    if (options.informativeText) alert.informativeText = nsString(*options.informativeText);
    for (const auto& title : options.buttons) [alert addButtonWithTitle:nsString(title)];
    NSTextField* field = options.textField ? textFieldOf(*options.textField) : nil;
    if (field) {
        alert.accessoryView = field;
        // Otherwise the default button holds the keys, and the farmer's typing goes nowhere.
        alert.window.initialFirstResponder = field;
    }
    const auto buttons = static_cast<NSModalResponse>(std::max<size_t>(options.buttons.size(), 1));
    present(alert, parent, ^(NSModalResponse response) {
      if (!done) return;
      platform::AlertResult result;
      const NSModalResponse index = response - NSAlertFirstButtonReturn;
      if (index >= 0 && index < buttons) result.button = static_cast<size_t>(index);
      if (field) result.fieldText = stdString(field.stringValue);
      done(std::move(result));
    });
}

}  // namespace orvane::mac
