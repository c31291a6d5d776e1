// The watch over SIGTERM and SIGINT, chained after handlers that stand in for the client
// library's: one that takes the signal and does nothing with it, or none because the signal is
// ignored. The watch's end closes its pipe, so that whatever was noted has been answered by the
// time it is gone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "fbdriver/termination_watch.h"

using fbdriver::fb::TerminationWatch;

namespace {

std::atomic<int> libraryCalls{0};

// The library's handler when it drops the signal; it leaves errno changed, as a handler may.
void dropsSignal(int)
{
    ++libraryCalls;
    errno = EIO;
}

void dropsSignalWithInfo(int, siginfo_t*, void*)
{
    ++libraryCalls;
    errno = EIO;
}

enum class Earlier { Drops, DropsWithInfo, Ignores };

// Puts `earlier` in place for `signal`, and what stood before back at the end.
class EarlierHandler {
public:
    EarlierHandler(int signal, Earlier earlier) : signal_(signal)
    {
        struct sigaction action = {};
        sigemptyset(&action.sa_mask);
        if (earlier == Earlier::DropsWithInfo) {
            action.sa_sigaction = &dropsSignalWithInfo;
            action.sa_flags = SA_SIGINFO;
        } else {
            action.sa_handler = earlier == Earlier::Drops ? &dropsSignal : SIG_IGN;
        }
        sigaction(signal_, &action, &before_);
    }
    ~EarlierHandler() { sigaction(signal_, &before_, nullptr); }

    // The handler in place now, whichever field holds it.
    void* current() const
    {
        struct sigaction now = {};
        sigaction(signal_, nullptr, &now);
        return (now.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(now.sa_sigaction)
                                          : reinterpret_cast<void*>(now.sa_handler);
    }

private:
    int signal_;
    struct sigaction before_;
};

TEST(TerminationWatch, ADroppedSignalLeadsToOneShutdownRequestAnIgnoredOneToNone)
{
    struct Case {
        const char* name;
        int signal;
        Earlier earlier;
        int raised;
        int shutdowns;
    };
    const Case cases[] = {
        {"SIGTERM dropped", SIGTERM, Earlier::DropsWithInfo, 2, 1},
        {"SIGINT dropped", SIGINT, Earlier::Drops, 1, 1},
        {"SIGINT ignored, as in a program started in the background", SIGINT, Earlier::Ignores, 2, 0},
        {"SIGTERM ignored", SIGTERM, Earlier::Ignores, 1, 0},
        {"no signal: the end of the pipe is none", SIGTERM, Earlier::Drops, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EarlierHandler earlier(c.signal, c.earlier);
        void* const standing = earlier.current();
        libraryCalls = 0;
        std::atomic<int> shutdowns{0};
        {
            const TerminationWatch watch([&shutdowns] { ++shutdowns; }, std::chrono::milliseconds(0));
            ASSERT_TRUE(watch.armed());
            if (c.earlier == Earlier::Ignores) {
                EXPECT_EQ(earlier.current(), reinterpret_cast<void*>(SIG_IGN));  // the system ignores it
            }
            for (int i = 0; i < c.raised; ++i) {
                errno = ENOTTY;  // what the interrupted code had
                ASSERT_EQ(raise(c.signal), 0);
                EXPECT_EQ(errno, ENOTTY);
            }
        }
        EXPECT_EQ(shutdowns, c.shutdowns);
        EXPECT_EQ(libraryCalls, c.earlier == Earlier::Ignores ? 0 : c.raised);  // still first in line
        EXPECT_EQ(earlier.current(), standing);  // given back
    }
}

TEST(TerminationWatch, ASecondWatchLeavesTheFirstAlone)
{
    const EarlierHandler earlier(SIGTERM, Earlier::Drops);
    std::atomic<int> first{0}, second{0};
    {
        const TerminationWatch watch([&first] { ++first; }, std::chrono::milliseconds(0));
        {
            const TerminationWatch another([&second] { ++second; }, std::chrono::milliseconds(0));
            EXPECT_FALSE(another.armed());
        }
        ASSERT_EQ(raise(SIGTERM), 0);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

// The library's handler still at work on another thread (here until the test lets it go) when
// the watch ends: the end waits for it, and the signal it brought still gets its request.
std::atomic<bool> libraryEntered{false}, libraryReleased{false}, libraryLeft{false};
void holdsSignal(int)
{
    libraryEntered = true;
    while (!libraryReleased)
        std::this_thread::yield();
    libraryLeft = true;
}

TEST(TerminationWatch, ItsEndWaitsForAHandlerStillRunningOnAnotherThread)
{
    struct sigaction held = {};
    sigemptyset(&held.sa_mask);
    held.sa_handler = &holdsSignal;
    struct sigaction before = {};
    ASSERT_EQ(sigaction(SIGTERM, &held, &before), 0);

    std::atomic<int> shutdowns{0};
    auto watch = std::make_unique<TerminationWatch>([&shutdowns] { ++shutdowns; }, std::chrono::milliseconds(0));
    ASSERT_TRUE(watch->armed());

    std::atomic<bool> done{false};
    std::thread receiver([&done] {
        while (!done)
            std::this_thread::yield();
    });
    ASSERT_EQ(pthread_kill(receiver.native_handle(), SIGTERM), 0);
    while (!libraryEntered)
        std::this_thread::yield();

    std::atomic<bool> ending{false}, ended{false}, leftBeforeEnd{false};
    std::thread ender([&] {
        ending = true;
        watch.reset();
        leftBeforeEnd = libraryLeft.load();
        ended = true;
    });
    while (!ending)
        std::this_thread::yield();
    // Time for an end that did not wait to finish; one that waits cannot, however long this is.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(ended);
    libraryReleased = true;
    ender.join();
    done = true;
    receiver.join();
    EXPECT_TRUE(leftBeforeEnd);
    EXPECT_EQ(shutdowns, 1);
    sigaction(SIGTERM, &before, nullptr);
}

// A handler of ours that the system has entered but that has not yet counted itself when the
// watch ends: here a signal of higher number, taken by the same thread at the same moment,
// runs on top of it before its first instruction (the system sets up every pending signal's
// handler before the thread goes on) and holds it there. Let go after the watch's end, it
// finds no write end, so no byte lands in a pipe opened meanwhile under the number given back.
std::atomic<bool> stackedEntered{false}, stackedReleased{false};
void holdsTheHandlerBelow(int)
{
    stackedEntered = true;
    while (!stackedReleased)
        std::this_thread::yield();
}

TEST(TerminationWatch, AHandlerThatHadNotBegunWhenItEndedWritesNowhereAfter)
{
    const EarlierHandler earlier(SIGTERM, Earlier::Drops);
    stackedEntered = stackedReleased = false;
    const int holder = SIGRTMIN;
    struct sigaction holding = {};
    sigemptyset(&holding.sa_mask);
    holding.sa_handler = &holdsTheHandlerBelow;
    struct sigaction before = {};
    ASSERT_EQ(sigaction(holder, &holding, &before), 0);

    // The numbers the watch's pipe takes: the lowest free ones.
    int probe[2];
    ASSERT_EQ(pipe(probe), 0);
    close(probe[0]);
    close(probe[1]);

    std::atomic<int> shutdowns{0};
    auto watch = std::make_unique<TerminationWatch>([&shutdowns] { ++shutdowns; }, std::chrono::milliseconds(0));
    ASSERT_TRUE(watch->armed());
    libraryCalls = 0;

    // Both signals wait on the receiver, blocked, and come to it together when it unblocks them:
    // SIGTERM first (the lower number), so that ours lies under the holder.
    std::atomic<bool> blocked{false}, go{false};
    std::thread receiver([&] {
        sigset_t both;
        sigemptyset(&both);
        sigaddset(&both, SIGTERM);
        sigaddset(&both, holder);
        pthread_sigmask(SIG_BLOCK, &both, nullptr);
        blocked = true;
        while (!go)
            std::this_thread::yield();
        pthread_sigmask(SIG_UNBLOCK, &both, nullptr);
    });
    while (!blocked)
        std::this_thread::yield();
    ASSERT_EQ(pthread_kill(receiver.native_handle(), SIGTERM), 0);
    ASSERT_EQ(pthread_kill(receiver.native_handle(), holder), 0);
    go = true;
    while (!stackedEntered)
        std::this_thread::yield();

    watch.reset();
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
    ASSERT_EQ(ends[1], probe[1]) << "the write end's number given back, taken again";
    stackedReleased = true;
    receiver.join();
    char c;
    EXPECT_EQ(read(ends[0], &c, 1), -1) << "a byte reached the pipe opened after the watch's end";
    EXPECT_EQ(libraryCalls, 1);  // the signal still went to the library
    EXPECT_EQ(shutdowns, 0);     // noted after the end: too late for a request
    close(ends[0]);
    close(ends[1]);
    sigaction(holder, &before, nullptr);
}

TEST(TerminationWatchDeathTest, WithNoEarlierHandlerTheSignalEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            signal(SIGTERM, SIG_DFL);
            const TerminationWatch watch([] {}, std::chrono::milliseconds(0));
            raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
