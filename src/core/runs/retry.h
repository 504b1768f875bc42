#pragma once
// `retry` of the posting runs and the wait between loop posts.

#include "common/log.h"
#include "common/random.h"

#include <QString>

#include <cmath>
#include <exception>
#include <functional>

namespace brevanta {

// Which failures are browser hiccups worth another try (WebDriver errors and time-outs).
using BrowserErrorTest = std::function<bool(const std::exception &)>;

// Runs action up to tries times. Only failures that is_browser_error accepts are retried,
// after a pause of base * 2^i plus up to 0.2 s; anything else is passed on at once.
template <typename F>
auto retry(const BrowserErrorTest &is_browser_error, F &&action, int tries = 3, double base = 0.6)
    -> decltype(action())
{
    for (int i = 0;; ++i) {
        try {
            return action();
        } catch (const std::exception &e) {
            if (!is_browser_error || !is_browser_error(e))
                throw;
            log_warning(QStringLiteral("retry %1/%2 due to %3").arg(i + 1).arg(tries).arg(QString::fromUtf8(e.what())));
            if (i + 1 >= tries)
                throw;
            sleep_s(base * std::pow(2.0, i) + SharedRng::instance().uniform01() * 0.2);
        }
    }
}

// Seconds between loop posts: the interval (0 or unreadable: 30) plus a uniform draw in
// [-jitter, +jitter] when jitter > 0 (unreadable: 0); at least 1.
int calc_wait_seconds(const QString &interval_text, const QString &jitter_text, Rng &rng);

} // namespace brevanta
