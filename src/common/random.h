#pragma once
// Randomness and time behind one injectable seam, so tests can fix both.
// Production seeds the process-wide generator from the clock; it is safe from two threads.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <random>

namespace brevanta {

// A seedable generator with the Python-like draws the writers use. Not thread-safe on its
// own; the process-wide one below wraps it in a lock.
class Rng final {
public:
    explicit Rng(std::uint64_t seed = 0) : eng_(seed) {}
    void seed(std::uint64_t s) { eng_.seed(s); }
    std::uint64_t next_u64() { return eng_(); }
    double uniform01();                     // [0, 1)
    double uniform(double a, double b);     // [a, b]
    qint64 randint(qint64 a, qint64 b);     // a..b inclusive; a when b < a
    qsizetype index(qsizetype n);           // 0..n-1; 0 when n <= 0
    bool chance(double p) { return uniform01() < p; }
    template <typename T> const T &choice(const QList<T> &items) { return items.at(index(items.size())); }
    QString choice_or_empty(const QStringList &items) { return items.isEmpty() ? QString() : choice(items); }
    template <typename T> void shuffle(QList<T> &items)
    {
        for (qsizetype i = items.size() - 1; i > 0; --i)
            items.swapItemsAt(i, index(i + 1));
    }
    // k distinct items in random order (all of them, shuffled, when k >= size).
    template <typename T> QList<T> sample(const QList<T> &items, qsizetype k)
    {
        QList<T> copy = items;
        shuffle(copy);
        if (k < copy.size())
            copy.resize(std::max<qsizetype>(0, k));
        return copy;
    }

private:
    std::mt19937_64 eng_;
};

// The process-wide generator (the "module random" of the program). Every draw takes a lock.
class SharedRng final {
public:
    static SharedRng &instance();
    void seed(std::uint64_t s);
    // Runs fn(Rng&) under the lock; use it for several draws that must not interleave.
    template <typename F> auto with(F &&fn)
    {
        std::lock_guard<std::mutex> g(mu_);
        return fn(rng_);
    }
    double uniform01() { return with([](Rng &r) { return r.uniform01(); }); }
    qint64 randint(qint64 a, qint64 b) { return with([&](Rng &r) { return r.randint(a, b); }); }
    QString choice_or_empty(const QStringList &items) { return with([&](Rng &r) { return r.choice_or_empty(items); }); }

private:
    SharedRng();
    std::mutex mu_;
    Rng rng_;
};

// Clock seam. Sleeps of the browser flows and time stamps go through the current clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 now_ns() const;          // wall clock, nanoseconds since the epoch
    virtual double monotonic_s() const;     // for durations and polling limits
    virtual QDateTime local_now() const;    // local time for texts and file names
    // Sleeps the given seconds (scaled by sleep_scale()); the only way flows wait.
    virtual void sleep_s(double seconds) const;
    virtual double sleep_scale() const { return 1.0; }
};

// A clock whose time only moves when told and whose sleeps advance it instantly.
class FixedClock final : public Clock {
public:
    explicit FixedClock(qint64 ns = 1'700'000'000'000'000'000LL) : ns_(ns) {}
    qint64 now_ns() const override { return ns_; }
    double monotonic_s() const override { return double(ns_) / 1e9; }
    QDateTime local_now() const override;
    void sleep_s(double seconds) const override { ns_ += qint64(seconds * 1e9); }
    void advance_s(double seconds) { ns_ += qint64(seconds * 1e9); }

private:
    mutable qint64 ns_;
};

// Real time with every sleep multiplied by a factor (e2e tests shorten the fixed waits).
class ScaledClock final : public Clock {
public:
    explicit ScaledClock(double scale) : scale_(scale) {}
    double sleep_scale() const override { return scale_; }

private:
    double scale_;
};

// The process clock: a real clock unless a test installs another (not owned).
// BREVANTA_SLEEP_SCALE in the environment installs a ScaledClock at first use.
Clock &clock();
void set_clock(Clock *c); // nullptr restores the default

// Shorthand for clock().sleep_s(s).
inline void sleep_s(double s) { clock().sleep_s(s); }

} // namespace brevanta
