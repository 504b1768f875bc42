#pragma once
// The program's poster behind the runs' PosterPort: XePoster driving Chrome.

#include "core/runs/controller.h"
#include "core/runs/runner.h"

#include <QStringList>

namespace brevanta {

// Creates XePoster on a copy of the record. extra_chrome_args and driver_path go to the
// poster as they are (tests use them; the program leaves them empty).
PosterFactory xe_poster_factory(const QStringList &extra_chrome_args = {}, const QString &driver_path = {});

// WebDriver errors and time-outs: the failures `retry` repeats.
bool is_webdriver_error(const std::exception &e);

} // namespace brevanta
