#pragma once
// Shared bits of the fuzz entry points: bytes as text, and a check that stops the run
// with a message when an invariant breaks (libFuzzer records the input).

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace brevanta::fuzz {

inline QString text_of(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace brevanta::fuzz
