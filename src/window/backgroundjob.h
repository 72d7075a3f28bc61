// One piece of a part's work on a thread of its own, for work too large to
// do while the window waits: a search or the tree's build over a large
// classification. At most one job is under way per object; a new one, Stop
// or the object's end tells the one under way to stop and waits for its
// thread, and its finish never runs. A job that ends by itself finishes on
// thread that made the object, through its event loop, if it is still the
// object's latest.
#pragma once

#include <QObject>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace taksor::window {

class BackgroundJob {
public:
    BackgroundJob() = default;
    ~BackgroundJob() { Stop(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Work over this many rows or more goes to a thread (Start); less is
    // done at once. The same for every part; tests lower it.
    static constexpr std::size_t kBackgroundFrom = 50000;
    bool InBackground(std::size_t rows) const { return rows >= backgroundFrom_; }
    std::size_t BackgroundFrom() const { return backgroundFrom_; }
    void SetBackgroundFrom(std::size_t rows) { backgroundFrom_ = rows; }

    // Stops the job under way, if any, and runs work on a new thread; work
    // should end soon once stop turns true. When it ends without being told
    // to stop, finish runs on the thread that made this object with what
    // work raised, if anything, and only while the job is still this
    // object's latest.
    using Work = std::function<void(const std::atomic<bool>& stop)>;
    using Finish = std::function<void(std::exception_ptr error)>;
    void Start(Work work, Finish finish);
    // Tells the job under way to stop and waits for its thread.
    void Stop();
    bool Running() const { return current_ != nullptr; }

private:
    struct Run;
    void Finished(std::uint64_t number);

    QObject context_; // the finishes are queued to it: gone with the object
    std::shared_ptr<Run> current_; // the job under way, if any
    std::uint64_t started_ = 0;
    std::size_t backgroundFrom_ = kBackgroundFrom;
};

} // namespace taksor::window
