// The watch over SIGTERM and SIGINT, chained after handlers that stand in for the client
// library's: one that takes the signal and does nothing with it, or none because the signal is
// ignored. The watch's end closes its pipe, so that whatever was noted has been answered by the
// time it is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>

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
