/*
 * Implements the draws of the seedable generator, the lock-guarded process generator and the clock
 * seam. The process generator is built on first use, with a seed that mixes the wall clock and a
 * random device. The current clock is either a test-installed pointer or a lazily built default.
 * That default is a ScaledClock when BREVANTA_SLEEP_SCALE parses as a non-negative number. Real
 * sleeps wait in slices of at most 0.1 s and check for cancellation before and after each slice.
 */
#include "common/random.h"

#include "common/cancel.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

namespace brevanta {

double Rng::uniform01()
{
    // 53 random bits, as Python's random() does.
    return double(eng_() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::uniform(double a, double b)
{
    return a + (b - a) * uniform01();
}

qint64 Rng::randint(qint64 a, qint64 b)
{
    // An empty or reversed range returns a instead of handing an invalid range to the
    // distribution.
    if (b <= a)
        return a;
    std::uniform_int_distribution<qint64> d(a, b);
    return d(eng_);
}

qsizetype Rng::index(qsizetype n)
{
    if (n <= 1)
        return 0;
    std::uniform_int_distribution<qsizetype> d(0, n - 1);
    return d(eng_);
}

// The clock ticks fill the low bits, and the random device's 32 bits are shifted into the high
// half.
SharedRng::SharedRng()
    : rng_(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count())
           ^ (std::uint64_t(std::random_device{}()) << 32))
{
}

SharedRng &SharedRng::instance()
{
    static SharedRng inst;
    return inst;
}

void SharedRng::seed(std::uint64_t s)
{
    std::lock_guard<std::mutex> g(mu_);
    rng_.seed(s);
}

qint64 Clock::now_ns() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double Clock::monotonic_s() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QDateTime Clock::local_now() const
{
    return QDateTime::currentDateTime();
}

void Clock::sleep_s(double seconds) const
{
    throw_if_cancelled();
    // With a scale of 0, every sleep returns right after the first cancellation check.
    const double scaled = seconds * sleep_scale();
    if (scaled <= 0)
        return;
    // In short slices, so a stop reaches a long wait within a tenth of a second.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const double left =
            scaled - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (left <= 0)
            break;
        QThread::usleep((unsigned long)(std::min(left, 0.1) * 1e6));
        throw_if_cancelled();
    }
}

QDateTime FixedClock::local_now() const
{
    return QDateTime::fromMSecsSinceEpoch(ns_ / 1'000'000);
}

namespace {
// Holds the caller's pointer without owning it; the object must outlive its installation.
std::atomic<Clock *> g_clock{nullptr};

Clock &default_clock()
{
    static Clock *c = [] () -> Clock * {
        bool ok = false;
        const double scale = qEnvironmentVariable("BREVANTA_SLEEP_SCALE").toDouble(&ok);
        if (ok && scale >= 0)
            return new ScaledClock(scale);
        return new Clock();
    }();
    return *c;
}
} // namespace

Clock &clock()
{
    Clock *c = g_clock.load();
    return c ? *c : default_clock();
}

void set_clock(Clock *c)
{
    g_clock.store(c);
}

} // namespace brevanta
