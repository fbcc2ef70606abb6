#include "window/FontConfigAhead.h"

#include <fontconfig/fontconfig.h>
#include <future>
#include <mutex>
#include <system_error>
#include <utility>

namespace {
std::mutex fontConfigLock;
std::future<void> fontConfigLoading;
} // namespace

void LoadFontConfigAhead() {
    const std::lock_guard<std::mutex> lock(fontConfigLock);
    if (fontConfigLoading.valid())
        return;
    try {
        // A failure is Qt's to meet: it loads the configuration again and handles the outcome.
        fontConfigLoading = std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt loads the configuration when it first needs it.
    }
}

void AwaitFontConfig() {
    std::future<void> loading;
    {
        const std::lock_guard<std::mutex> lock(fontConfigLock);
        loading = std::move(fontConfigLoading);
    }
    if (loading.valid())
        loading.wait();
}
