#pragma once
// Shared set-up for the browser tests: Debian's Chromium headless through chromedriver
// (started by the poster exactly as the program does, plus the harness's quieting flags
// and a fresh profile), a loopback fixture server, and a scratch working folder for the
// debug snapshots. Include from tests/e2e/test_*.cpp only.

#include "common/cfg.h"
#include "common/random.h"
#include "fakes/fixture_server.h"
#include "posting/webdriver/webdriver.h"
#include "posting/xe_poster.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace brevanta::e2e {

using namespace Qt::Literals::StringLiterals;

inline QString chromium_binary()
{
    const QString env = qEnvironmentVariable("BREVANTA_CHROMIUM");
    if (!env.isEmpty())
        return env;
    for (const QString &p : {u"/usr/bin/chromium"_s, u"/usr/bin/chromium-browser"_s, u"/usr/bin/google-chrome"_s})
        if (QFileInfo(p).isFile())
            return p;
    return {};
}

inline bool browser_available()
{
    return !chromium_binary().isEmpty() && !find_chromedriver().isEmpty();
}

// Flags every test browser gets on top of the program's own.
inline QStringList harness_chrome_args()
{
    return {u"--disable-dev-shm-usage"_s, u"--no-first-run"_s, u"--disable-background-networking"_s,
            u"--disable-component-update"_s, u"--disable-sync"_s};
}

// Sleeps and polling limits of the flows multiplied by `scale` while alive.
class ScopedSleepScale final {
public:
    explicit ScopedSleepScale(double scale) : clock_(scale) { set_clock(&clock_); }
    ~ScopedSleepScale() { set_clock(nullptr); }

private:
    ScaledClock clock_;
};

// One browser test environment. Construct in initTestCase (or per test), check ok().
class Harness final {
public:
    Harness()
    {
        if (!browser_available())
            return;
        if (!server.start())
            return;
        old_cwd_ = QDir::currentPath();
        QDir::setCurrent(work.path());
        // BREVANTA_E2E_KEEP=1 keeps the working folder (debug snapshots, logs) for a look later.
        if (qEnvironmentVariableIsSet("BREVANTA_E2E_KEEP")) {
            work.setAutoRemove(false);
            fprintf(stderr, "e2e working folder kept: %s\n", qPrintable(work.path()));
        }
        ok_ = profile.isValid() && work.isValid();
    }
    ~Harness()
    {
        if (poster)
            poster->close();
        server.stop();
        if (!old_cwd_.isEmpty())
            QDir::setCurrent(old_cwd_);
    }
    bool ok() const { return ok_; }

    // The headless test settings the poster reads at start; callers add their own keys.
    Cfg base_cfg() const
    {
        Cfg c;
        c.set(u"headless"_s, true);
        c.set(u"user_data_dir"_s, profile.path());
        c.set(u"chrome_binary"_s, chromium_binary());
        return c;
    }

    // A poster on `cfg` with the harness flags (the browser starts on first use).
    XePoster &make_poster(const Cfg &cfg)
    {
        if (poster)
            poster->close();
        poster = std::make_unique<XePoster>(cfg);
        poster->extra_chrome_args = harness_chrome_args();
        return *poster;
    }

    // Boots a poster on base_cfg() when there is none yet and returns its driver.
    WebDriver &driver()
    {
        if (!poster)
            make_poster(base_cfg());
        poster->_boot();
        return *poster->driver;
    }

    QString work_dir() const { return work.path(); }

    fakes::FixtureServer server;
    QTemporaryDir profile;
    QTemporaryDir work;
    std::unique_ptr<XePoster> poster;

private:
    bool ok_ = false;
    QString old_cwd_;
};

} // namespace brevanta::e2e

#define BREVANTA_REQUIRE_BROWSER(h)                                                              \
    do {                                                                                       \
        if (!(h).ok())                                                                         \
            QSKIP("Chromium, chromedriver or a loopback port is not available");              \
    } while (0)
