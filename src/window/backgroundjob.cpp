#include "window/backgroundjob.h"

#include <QMetaObject>

#include <thread>

namespace taksor::window {

// A job: which of the object's it is, its stop flag, what it raised, and
// its thread. The object and the thread share it; the thread is joined
// before the object lets it go.
struct BackgroundJob::Run {
    std::uint64_t number = 0;
    std::atomic<bool> stop{false};
    std::exception_ptr error;
    Finish finish;
    std::thread thread;
};

void BackgroundJob::Start(Work work, Finish finish) {
    Stop();
    auto run = std::make_shared<Run>();
    run->number = ++started_;
    run->finish = std::move(finish);
    current_ = run;
    run->thread = std::thread([this, run = run.get(), work = std::move(work)] {
        try {
            work(run->stop);
        } catch (...) {
            run->error = std::current_exception();
        }
        if (run->stop) return;
        QMetaObject::invokeMethod(&context_, [this, number = run->number] { Finished(number); }, Qt::QueuedConnection);
    });
}

void BackgroundJob::Finished(std::uint64_t number) {
    // A job stopped or replaced meanwhile is no longer this object's.
    if (!current_ || current_->number != number) return;
    const std::shared_ptr<Run> run = std::move(current_);
    run->thread.join();
    if (run->finish) run->finish(run->error);
}

void BackgroundJob::Stop() {
    if (!current_) return;
    const std::shared_ptr<Run> run = std::move(current_);
    run->stop = true;
    run->thread.join();
}

} // namespace taksor::window
