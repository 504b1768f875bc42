// Browser start and reuse, closing, and debug snapshots.
#include "posting/xe_poster.h"

#include "common/cancel.h"
#include "common/errors.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/random.h"
#include "posting/naver/urls.h"
#include "posting/webdriver/driver_fetch.h"
#include "posting/webdriver/versions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
bool profile_lock_present(const QString &dir)
{
    // Chrome marks a profile in use with SingletonLock (a dangling symlink on Linux and
    // macOS) or "lockfile" on Windows.
    for (const QString &name : {u"SingletonLock"_s, u"lockfile"_s}) {
        const QFileInfo fi(QDir(dir).filePath(name));
        if (fi.exists() || fi.isSymLink())
            return true;
    }
    return false;
}
} // namespace

QString norm_url(const QString &address)
{
    const QString s = address.trimmed();
    if (s.isEmpty())
        return {};
    if (s.startsWith(u"http://"_s) || s.startsWith(u"https://"_s))
        return s;
    return u"http://"_s + s;
}

QJsonObject browser_profile_prefs()
{
    // The program types board passwords itself: Chrome must neither store them in the
    // profile nor ask the user to (the bubble would also cover the page being driven).
    return QJsonObject{{u"credentials_enable_service"_s, false},
                       {u"profile.password_manager_enabled"_s, false},
                       {u"profile.password_manager_leak_detection"_s, false}};
}

double deadline_after(double timeout_s)
{
    return clock().monotonic_s() + timeout_s * clock().sleep_scale();
}

XePoster::XePoster(const Cfg &c) : cfg(c) {}

XePoster::~XePoster()
{
    close();
}

void XePoster::_boot()
{
    if (driver) {
        try {
            driver->window_handles();
            return;
        } catch (const std::exception &) {
            // The user closed the window or the driver died: start afresh below.
            driver->quit();
            driver.reset();
            wait.reset();
            logged_in = false;
        }
    }

    ChromeOptions opts;
    if (cfg.flag(u"headless"_s))
        opts.args << u"--headless=new"_s;
    opts.detach = true;
    opts.args << u"--disable-features=RendererCodeIntegrity"_s << u"--disable-gpu"_s << u"--no-sandbox"_s;
    const QString profile = cfg.text(u"user_data_dir"_s).trimmed();
    if (!profile.isEmpty())
        opts.args << u"--user-data-dir="_s + profile;
    opts.args << extra_chrome_args;
    opts.prefs = browser_profile_prefs();

    // The same lookup as the check-up and the driver download, so all three agree on what runs.
    opts.binary = configured_chrome(cfg.text(u"chrome_binary"_s));
    BrowserSetup setup = inspect_browser_setup(opts.binary, driver_path);
    // Chrome updated itself since the driver was put in place, or no driver was ever put
    // in place: fetch its match first.
    const bool no_driver = setup.driver_path.isEmpty() && setup.chrome_major() > 0;
    if ((setup.mismatch() || no_driver) && driver_path.isEmpty() && cfg.flag(u"driver_auto_match"_s)) {
        if (no_driver)
            log_info(u"no chromedriver found for chrome %1; fetching one"_s.arg(setup.chrome_version));
        else
            log_info(u"chrome %1 and chromedriver %2 differ; fetching a matching driver"_s.arg(
                setup.chrome_version, setup.driver_version));
        DriverFetchRequest req;
        req.chrome_version = setup.chrome_version;
        req.chrome_binary = opts.binary;
        req.index_url = cfg.text(u"driver_index_url"_s);
        try {
            fetch_matching_driver(req, [](const DriverFetchProgress &p) {
                if (p.stage != DriverFetchProgress::Stage::Download)
                    log_info(p.text);
            });
        } catch (const Cancelled &) {
            throw;
        } catch (const UserError &e) {
            const QString what = no_driver
                                     ? u"크롬 %1에 맞는 chromedriver가 없습니다."_s.arg(setup.chrome_version)
                                     : version_mismatch_text(setup.chrome_version, setup.driver_version);
            throw UserError(what + u"\n"_s + u"자동으로 받지 못했습니다: "_s + e.message());
        }
        setup = inspect_browser_setup(opts.binary, driver_path);
    }
    if (setup.mismatch()) {
        // Found before the driver is asked for a session: its own error names one version only.
        log_warning(u"chrome %1 (%2), chromedriver %3 (%4)"_s.arg(setup.chrome_version, setup.chrome_shown,
                                                                 setup.driver_version, setup.driver_path));
        throw UserError(version_mismatch_text(setup.chrome_version, setup.driver_version));
    }
    const QString drv = setup.driver_path;

    try {
        driver = WebDriver::start(opts, drv);
    } catch (const WebDriverError &e) {
        const QString msg = e.message().toLower();
        if (!profile.isEmpty()
            && (msg.contains(u"already in use"_s)
                || (msg.contains(u"exited"_s) && profile_lock_present(profile)))) {
            throw UserError(u"크롬 프로필 폴더가 이미 다른 크롬 창에서 사용 중입니다: %1\n"
                            "그 크롬 창을 모두 닫은 뒤 다시 시도하세요."_s.arg(profile));
        }
        throw;
    }
    try {
        driver->set_window_size(1280, 900);
    } catch (const WebDriverError &) {
        // Headless windows and some window managers refuse; the size is a nicety.
    }
    wait = 20.0;
}

void XePoster::open_naver_home()
{
    _boot();
    QString url = cfg.text(u"naver_start_url"_s).trimmed();
    if (url.isEmpty())
        url = naver_home_url(); // NAVER_HOME_URL unless the environment points elsewhere
    driver->get(norm_url(url));
    try {
        naver_login_base_handle = driver->window_handle();
    } catch (const std::exception &) {
        naver_login_base_handle.clear();
    }
}

void XePoster::close() noexcept
{
    if (driver) {
        driver->quit();
        driver.reset();
    }
    wait.reset();
    logged_in = false;
}

void XePoster::_dump_debug(const QString &prefix) noexcept
{
    try {
        if (!driver)
            throw std::runtime_error("no browser");
        const qint64 ts = clock().now_ns() / 1'000'000'000LL;
        const QString png = u"%1_%2.png"_s.arg(prefix).arg(ts);
        const QString html = u"%1_%2.html"_s.arg(prefix).arg(ts);
        const QByteArray shot = driver->screenshot_png();
        QFile fp(png);
        if (!fp.open(QIODevice::WriteOnly) || fp.write(shot) != shot.size())
            throw std::runtime_error("cannot write " + png.toStdString());
        fp.close();
        QString source = driver->page_source();
        // A page script may mirror a typed password into the markup; keep it out of the file.
        const QString pw = cfg.text(u"user_pw"_s);
        if (!pw.isEmpty())
            source.replace(pw, u"********"_s);
        QFile fh(html);
        const QByteArray bytes = source.toUtf8();
        if (!fh.open(QIODevice::WriteOnly) || fh.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + html.toStdString());
        log_error(u"Saved debug snapshot: %1, %2"_s.arg(png, html));
    } catch (const std::exception &e) {
        log_error(u"Failed to save debug snapshot: %1"_s.arg(error_text(e)));
    } catch (...) {
        log_error(u"Failed to save debug snapshot: %1"_s.arg(u"unknown error"_s));
    }
}

bool XePoster::wait_until(double timeout_s, const std::function<bool()> &pred)
{
    const double end = deadline_after(timeout_s);
    for (;;) {
        try {
            if (pred())
                return true;
        } catch (const NoSuchElementError &) {
        } catch (const StaleElementError &) {
        }
        if (clock().monotonic_s() >= end)
            return false;
        sleep_s(0.5);
    }
}

void XePoster::wait_until_or_throw(double timeout_s, const std::function<bool()> &pred, const QString &what)
{
    if (!wait_until(timeout_s, pred))
        throw TimeoutError(u"timeout"_s, what);
}

} // namespace brevanta
