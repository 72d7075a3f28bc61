// The window's background job, shared by the search and the tree: a new
// job or Stop tells the one under way to stop, a stopped or replaced job
// never finishes, what a job raises reaches its finish, and both parts
// start their background work at one threshold.
#include "window/backgroundjob.h"
#include "window/classificationtreepanel.h"
#include "window/resultpages.h"

#include <QIcon>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

using taksor::window::BackgroundJob;

namespace {

// Work that runs until it is told to stop (ten seconds at most, so that a
// job never told does not hang the test) and notes whether it was told.
struct UntilStopped {
    std::atomic<bool> started{false}, told{false};
    BackgroundJob::Work Work() {
        return [this](const std::atomic<bool>& stop) {
            started = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!stop && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            told = stop.load();
        };
    }
};

} // namespace

TEST(BackgroundJob, ANewJobTellsTheOneUnderWayToStopAndOnlyTheNewOneFinishes) {
    BackgroundJob job;
    UntilStopped first;
    int firstFinished = 0, secondFinished = 0;
    job.Start(first.Work(), [&](std::exception_ptr) { ++firstFinished; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.started.load(); }));
    EXPECT_TRUE(job.Running());
    job.Start([](const std::atomic<bool>&) {}, [&](std::exception_ptr e) {
        EXPECT_FALSE(e);
        ++secondFinished;
    });
    EXPECT_TRUE(first.told) << "the replaced job was not told to stop";
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondFinished == 1; }));
    EXPECT_EQ(firstFinished, 0);
    EXPECT_FALSE(job.Running());
}

TEST(BackgroundJob, StopTellsTheJobAndAJobThatEndedMeanwhileNeverFinishes) {
    BackgroundJob job;
    UntilStopped work;
    int finished = 0;
    job.Start(work.Work(), [&](std::exception_ptr) { ++finished; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.started.load(); }));
    job.Stop();
    EXPECT_TRUE(work.told);
    EXPECT_FALSE(job.Running());
    // A job whose end is already queued when it is stopped is no longer
    // the object's: its finish does not run.
    std::atomic<bool> ended{false};
    job.Start([&](const std::atomic<bool>&) { ended = true; }, [&](std::exception_ptr) { ++finished; });
    while (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    job.Stop();
    QTest::qWait(20);
    EXPECT_EQ(finished, 0);
    // Nor does it when a new job has taken its place: the new one goes on.
    ended = false;
    int replacedFinished = 0;
    job.Start([&](const std::atomic<bool>&) { ended = true; }, [&](std::exception_ptr) { ++replacedFinished; });
    while (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    UntilStopped next;
    job.Start(next.Work(), [&](std::exception_ptr) { ++finished; });
    QTest::qWait(50);
    EXPECT_EQ(replacedFinished, 0);
    EXPECT_TRUE(job.Running());
    EXPECT_FALSE(next.told);
    job.Stop();
    EXPECT_TRUE(next.told);
    EXPECT_EQ(finished, 0);
    // Gone with the object, a queued finish does not run either.
    {
        BackgroundJob brief;
        std::atomic<bool> done{false};
        brief.Start([&](const std::atomic<bool>&) { done = true; }, [&](std::exception_ptr) { ++finished; });
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QTest::qWait(20);
    EXPECT_EQ(finished, 0);
}

TEST(BackgroundJob, WhatTheWorkRaisesReachesItsFinish) {
    BackgroundJob job;
    std::string message;
    bool finished = false;
    job.Start([](const std::atomic<bool>&) { throw std::runtime_error("broken image"); },
              [&](std::exception_ptr e) {
                  finished = true;
                  try {
                      if (e) std::rethrow_exception(e);
                  } catch (const std::exception& x) {
                      message = x.what();
                  }
              });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    EXPECT_EQ(message, "broken image");
}

TEST(BackgroundJob, TheSearchAndTheTreeGoToAThreadAtOneThreshold) {
    EXPECT_EQ(BackgroundJob::kBackgroundFrom, 50000u);
    BackgroundJob job;
    EXPECT_FALSE(job.InBackground(BackgroundJob::kBackgroundFrom - 1));
    EXPECT_TRUE(job.InBackground(BackgroundJob::kBackgroundFrom));
    QWidget window;
    const std::vector<QIcon> icons(4);
    taksor::window::ResultPages pages(&window, icons);
    taksor::window::ClassificationTreePanel tree(&window, QIcon(), taksor::window::ErrorGuard([](const QString&) {}));
    EXPECT_EQ(pages.BackgroundFrom(), BackgroundJob::kBackgroundFrom);
    EXPECT_EQ(tree.BackgroundFrom(), BackgroundJob::kBackgroundFrom);
}
