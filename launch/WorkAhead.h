#pragma once

#include <future>
#include <mutex>
#include <system_error>
#include <utility>

// Work started on a thread of its own ahead of the moment it is needed (while the program
// starts, say), and taken over once by whoever needs its result.
template <typename Result> class WorkAhead {
public:
    // Starts `work` on a thread of its own; does nothing while started work waits untaken. Where
    // no thread is to be had, nothing starts, and Take finds nothing: the taker does the work
    // itself (TakeOrDo).
    template <typename Work> void Start(Work work) {
        const std::lock_guard<std::mutex> lock(lock_);
        if (started_.valid())
            return;
        try {
            started_ = std::async(std::launch::async, std::move(work));
        } catch (const std::system_error&) {
        }
    }

    // The started work, which only its taker waits for; an invalid future when none was started
    // or it has been taken already.
    std::future<Result> Take() {
        const std::lock_guard<std::mutex> lock(lock_);
        return std::move(started_);
    }

    // The started work's result, waited for; where none was started or it has been taken
    // already, `work`'s, done here and now.
    template <typename Work> Result TakeOrDo(Work work) {
        std::future<Result> started = Take();
        return started.valid() ? started.get() : work();
    }

private:
    std::mutex lock_;
    std::future<Result> started_;
};
