#pragma once

#include <QObject>
#include <functional>

class QGuiApplication;

// Tells the end of the desktop session apart from a request to close the window.
//
// On X11 the session manager's final "die" message reaches the application as a QEvent::Quit,
// and Qt would answer it by closing every window, which would run the close operation and save.
// Once installed, any QEvent::Quit sent to the application ends the event loop at once (exit
// code 0, also from within a modal error box) without a close event for any window, and ended()
// turns true; the window stops handling input (OnEnd), so that nothing still queued saves. A Quit
// that comes before the program's own loop runs (during the start-up error box) ends only the loop
// running then; RunLauncher looks at ended() and does not start another. A cancelled log-off never
// sends the Quit and changes nothing.
//
// The launcher therefore ends itself after a successful close with QCoreApplication::exit(0),
// never with quit(), which sends a Quit event. Qt's automatic quit after the last window closes
// is switched off, as it posts a Quit event too.
class SessionEnd : public QObject {
public:
    explicit SessionEnd(QGuiApplication& application);

    // True once the session's end has been announced.
    bool ended() const { return ended_; }

    // What else the end does, at once, before the event loop returns: the window stops handling
    // the input still queued. An empty action takes it away.
    void OnEnd(std::function<void()> action) { onEnd_ = std::move(action); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ended_ = false;
    std::function<void()> onEnd_;
};
