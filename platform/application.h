#pragma once

namespace orvane::platform {

enum class TerminateReply { Cancel = 0, Now = 1, Later = 2 };

// What the application asks of its delegate, on the main thread.
struct ApplicationDelegate {
    virtual void didLaunch() = 0;
    // The user launched the application again while it runs.
    virtual bool reopen(bool hasVisibleWindows) = 0;
    virtual bool mayQuitWhenLastWindowCloses() = 0;
    // Every quit request passes here: the Quit command, closing the last window, the signals
    // SIGTERM and SIGINT and the end of the desktop session.
    virtual TerminateReply mayQuit() = 0;
    virtual ~ApplicationDelegate() = default;
};

struct Application {
    // Runs the event loop until the application ends; returns the process's exit status.
    virtual int run(ApplicationDelegate& delegate) = 0;
    // Asks to quit, through mayQuit.
    virtual void terminate() = 0;
    // Ends the event loop at once, without asking the delegate, so that run() returns `status`:
    // for a process that must not go on (it would write what another process owns).
    virtual void exitWithStatus(int status) = 0;
    // Answers a Later reply: true goes on with the termination.
    virtual void replyToApplicationShouldTerminate(bool shouldTerminate) = 0;
    virtual void activateIgnoringOtherApps() = 0;
    // Takes the application out of sight until the user brings it back: the Mac hides it; the
    // Linux desktops hide no application, so there its windows are minimised.
    virtual void hide() = 0;
    virtual ~Application() = default;
};

}  // namespace orvane::platform
