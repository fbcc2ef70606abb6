#include "app/FatalMessageExit.h"

#include "app/EnvironmentVariable.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {
QtMessageHandler previousHandler = nullptr;

// Qt's own words when no platform plugin could be set up; they end in advice to reinstall.
const char kNoPlatform[] = "no Qt platform plugin could be initialized";

// An environment variable's value for the terminal, control bytes shown as \xNN.
std::string Shown(const char* value) {
    std::string shown = "\"";
    for (const char* c = value; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += *c;
        }
    }
    return shown + "\"";
}

// The display platforms that the launcher may run on, as QT_QPA_PLATFORM asks for them: X11,
// Wayland, or the toolkit's choice among them when it names none.
struct DisplayPlatforms {
    bool x11 = false;
    bool wayland = false;
};

DisplayPlatforms RequestedDisplayPlatforms() {
    const char* requested = std::getenv("QT_QPA_PLATFORM");
    if (requested == nullptr || *requested == '\0') {
        return {true, true};
    }
    DisplayPlatforms platforms;
    const std::string list = requested;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        const std::string name = list.substr(start, end - start);
        platforms.x11 = platforms.x11 || name.rfind("xcb", 0) == 0;
        platforms.wayland = platforms.wayland || name.rfind("wayland", 0) == 0;
        start = end + 1;
    }
    return platforms;
}

// Whether Qt's fatal message, which lists the platform plugins that Qt found where it looks for
// them ("Available platform plugins are: xcb, offscreen."), lists none for Wayland. False when the
// message lists nothing: then nothing is known of the plugins.
bool WithoutWaylandPlugin(const QString& message) {
    const QLatin1String listed("Available platform plugins are: ");
    const qsizetype start = message.indexOf(listed);
    if (start < 0) {
        return false;
    }
    const qsizetype from = start + listed.size();
    const QString list = message.mid(from, message.indexOf(QLatin1Char('.'), from) - from);
    for (const QString& key : list.split(QLatin1Char(','))) {
        if (key.trimmed().startsWith(QLatin1String("wayland"))) {
            return false;
        }
    }
    return true;
}

// The launcher's own words for a display that could not be opened, naming it, and naming Qt's
// Wayland platform plugin when a Wayland display was named and the plugin is not installed;
// empty when the platform asked for is no display's (then the toolkit's words are the right
// ones).
std::string CannotOpenTheDisplay(const QString& message) {
    const DisplayPlatforms platforms = RequestedDisplayPlatforms();
    std::string named;
    std::string unset;
    for (const auto& [asked, variable] :
         {std::pair{platforms.wayland, "WAYLAND_DISPLAY"}, std::pair{platforms.x11, "DISPLAY"}}) {
        if (!asked) {
            continue;
        }
        if (IsSet(variable)) {
            named += (named.empty() ? "" : " or ") + Shown(std::getenv(variable)) + " (" +
                     variable + ")";
        } else {
            unset += (unset.empty() ? "" : " nor ") + std::string(variable);
        }
    }
    if (!named.empty()) {
        std::string sentence = "Cannot open the display " + named;
        if (platforms.wayland && IsSet("WAYLAND_DISPLAY") && WithoutWaylandPlugin(message)) {
            // Without its plugin, Qt cannot open any Wayland display, whichever it is.
            sentence += named.find(" or ") != std::string::npos ? "; " : ": ";
            sentence += "Qt's Wayland platform plugin is not installed (Debian: qt6-wayland)";
        }
        return sentence + (unset.empty() ? std::string() : ", and " + unset + " is not set") + ".";
    }
    if (unset.empty()) {
        return {};
    }
    const bool both = unset.find(" nor ") != std::string::npos;
    return "Cannot open a display: " + std::string(both ? "neither " : "") + unset +
           (both ? " is set." : " is not set.");
}

void HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (previousHandler != nullptr) {
            previousHandler(type, context, message);
        } else {
            std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
        }
        return;
    }
    const std::string display = message.contains(QLatin1String(kNoPlatform))
                                    ? CannotOpenTheDisplay(message)
                                    : std::string();
    if (!display.empty()) {
        // Instead of the toolkit's advice to reinstall: what is wrong is the display.
        std::fprintf(stderr, "Quorbel: %s\n", display.c_str());
    } else {
        std::fprintf(stderr, "Quorbel: %s\n", qUtf8Printable(message));
    }
    std::fflush(stderr);
    // At once: Qt may be half built here, so no destructor and no exit handler may run.
    std::_Exit(1);
}
} // namespace

void InstallFatalMessageExit() {
    const QtMessageHandler previous = qInstallMessageHandler(HandleMessage);
    if (previous != HandleMessage) {
        previousHandler = previous;
    }
}
