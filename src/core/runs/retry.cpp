/*
 * Turns the interval and jitter texts into the seconds between loop posts.
 */
#include "core/runs/retry.h"

#include <algorithm>

namespace brevanta {

int calc_wait_seconds(const QString &interval_text, const QString &jitter_text, Rng &rng)
{
    bool ok = false;
    qint64 base = interval_text.trimmed().toLongLong(&ok);
    if (!ok || base == 0)
        base = 30;
    qint64 jitter = jitter_text.trimmed().toLongLong(&ok);
    if (!ok)
        jitter = 0;
    qint64 w = base;
    if (jitter > 0)
        w += rng.randint(-jitter, jitter);
    // A negative sum is clamped to 1: interval 5 with a jitter draw of -10 gives -5, which becomes
    // 1.
    return int(std::max<qint64>(1, w));
}

} // namespace brevanta
