#include "window/FontConfigAhead.h"

#include "launch/WorkAhead.h"

#include <fontconfig/fontconfig.h>

namespace {
WorkAhead<void> fontConfigAhead;
} // namespace

// A failure is Qt's to meet: it loads the configuration again and handles the outcome.
void LoadFontConfigAhead() {
    fontConfigAhead.Start([] { FcInit(); });
}

void AwaitFontConfig() {
    fontConfigAhead.TakeOrDo([] {}); // none started: Qt loads the configuration itself
}
