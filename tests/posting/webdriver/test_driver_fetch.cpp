// Chrome and chromedriver versions before a session, and "드라이버 받기" against a loopback
// stand-in for the version lists and the archive. The browser and the drivers are copies of
// a small stand-in program that reports a version as the real ones do (on Windows, Chrome's
// through its file version), so the same cases run on Linux and under Wine.

#include "common/cancel.h"
#include "common/errors.h"
#include "fakes/driver/fake_version_program.h"
#include "fakes/fixture_server.h"
#include "fakes/zip_writer.h"
#include "posting/webdriver/driver_fetch.h"
#include "posting/webdriver/driver_index.h"
#include "posting/webdriver/versions.h"
#include "posting/xe_poster.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace brevanta;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString CHROME = u"121.0.6167.85"_s;
// The driver placed in the program folder before each test. Its major 120 differs from Chrome's
// 121, so every test starts from a mismatch.
const QString OLD_DRIVER = u"120.0.6099.109"_s;

#ifdef Q_OS_WIN
// PLATFORM is the key looked up in the index and used in the archive's folder name. OTHER_EXE is
// the driver name of the other operating system, used for an archive that lacks the right entry.
const QString PLATFORM = u"win64"_s;
const QByteArray OTHER_EXE = "chromedriver"; // the wrong entry of an archive for this platform
#else
const QString PLATFORM = u"linux64"_s;
const QByteArray OTHER_EXE = "chromedriver.exe";
#endif

void write_exe(const QString &path, const QByteArray &content)
{
    QVERIFY2(write_program(path, content), qPrintable(path));
}

// A missing or unreadable file reads as an empty array, so comparisons against it fail plainly
// instead of throwing.
QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a version list with one chrome and one chromedriver download per version for one
// platform. The driver address is base/cd-<version>.zip, which serve_archive routes;
// 121.0.6167.85, for example, gives base/cd-121.0.6167.85.zip.
QByteArray index_json(const QString &base, const QStringList &versions,
                      const QString &platform = PLATFORM)
{
    QByteArray out = "{\"timestamp\":\"2024-01-01T00:00:00.000Z\",\"versions\":[";
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const QString v = versions.at(i);
        out +=
            (i ? "," : "") +
            u"{\"version\":\"%1\",\"revision\":\"1\",\"downloads\":{\"chrome\":[{\"platform\":\"%2\",\"url\":\"%3/chrome.zip\"}],\"chromedriver\":[{\"platform\":\"%2\",\"url\":\"%3/cd-%1.zip\"}]}}"_s
                .arg(v, platform, base)
                .toUtf8();
    }
    return out + "]}";
}

enum class Archive {
    Good,
    Truncated,
    WrongVersion,
    ParentEntry,
    SymlinkEntry,
    AbsoluteEntry,
    Missing,
    NotFound
};

} // namespace

Q_DECLARE_METATYPE(Archive)

class TestDriverFetch final : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    FixtureServer server_;
    QString chrome_;
    QString program_dir_;
    QString user_dir_;

    QString driver_in(const QString &dir) const { return QDir(dir).filePath(chromedriver_exe_name()); }

    // Serves the driver archive for one version. Every variant has the platform folder and a
    // license entry, and only the driver entry or what surrounds it changes.
    void serve_archive(const QString &version, Archive kind)
    {
        const QByteArray folder = "chromedriver-" + PLATFORM.toUtf8() + "/";
        const QByteArray name = folder + chromedriver_exe_name().toUtf8();
        QList<ZipItem> items{{folder, {}}, {folder + "LICENSE.chromedriver", "license"}};
        switch (kind) {
        case Archive::Good:
        case Archive::Truncated:
        case Archive::NotFound:
            items.append({name, fake_chromedriver_of(version), true});
            break;
        case Archive::WrongVersion:
            items.append({name, fake_chromedriver_of(u"122.0.6261.57"_s), true});
            break;
        case Archive::ParentEntry:
            items.append({name, fake_chromedriver_of(version), true});
            // An entry climbing two levels out of the archive sits beside a good driver, so the
            // refusal has to come from the name check and not from a missing driver.
            items.append({folder + "../../" + chromedriver_exe_name().toUtf8(), fake_chromedriver_of(version)});
            break;
        case Archive::SymlinkEntry:
            // A link entry takes the driver's place; the test expects the fetch to refuse it as a
            // link.
            items.append({name, "/bin/sh", false, true});
            break;
        case Archive::AbsoluteEntry:
            items.append({name, fake_chromedriver_of(version), true});
            // An absolute entry beside a good driver, refused for its name like the parent entry.
            items.append({"/tmp/" + chromedriver_exe_name().toUtf8(), fake_chromedriver_of(version)});
            break;
        case Archive::Missing:
            items.append({folder + OTHER_EXE, fake_chromedriver_of(version)});
            break;
        }
        const QByteArray zip = make_zip(items);
        server_.route(u"/cd-%1.zip"_s.arg(version), [zip, kind](const Request &) {
            Reply r;
            r.content_type = "application/zip";
            r.body = zip;
            if (kind == Archive::Truncated)
                r.truncate_at = zip.size() / 2;
            if (kind == Archive::NotFound)
                r = Reply::not_found();
            return r;
        });
    }

    // A request for the fixture index and this platform, installing into the per-test program
    // folder with the user folder as fallback.
    DriverFetchRequest request() const
    {
        DriverFetchRequest req;
        req.chrome_binary = chrome_;
        req.index_url = server_.url(u"/index.json"_s);
        req.platform = PLATFORM;
        req.program_dir = program_dir_;
        req.user_dir = user_dir_;
        return req;
    }

    // Lists hidden entries too, so any temporary file a fetch left behind would show up.
    QStringList leftovers(const QString &dir) const
    {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        // Unset so that the request's own index address is the one used, except where a row sets
        // this variable on purpose.
        qunsetenv("BREVANTA_DRIVER_INDEX_URL");
        QVERIFY(tmp_.isValid());
        QVERIFY(server_.start());
        chrome_ = QDir(tmp_.filePath(u"chrome"_s)).filePath(chrome_exe_name());
        write_exe(chrome_, fake_chrome_of(CHROME));
        // Two more versions share Chrome's major besides the exact one, so a successful fetch must
        // pick 121.0.6167.85 itself.
        server_.serve_static(u"/index.json"_s,
                             index_json(server_.base_url(), {u"120.0.6099.109"_s, u"121.0.6167.57"_s, CHROME,
                                                             u"121.0.6167.184"_s, u"122.0.6261.57"_s}),
                             "application/json");
    }

    void init()
    {
        // Runs before every test.
        program_dir_ = tmp_.filePath(u"program/driver"_s);
        user_dir_ = tmp_.filePath(u"user/driver"_s);
        for (const QString &name : {u"program"_s, u"user"_s}) {
            // The unwritable-folder case leaves plain files named program and user, which
            // removeRecursively alone would not delete.
            QFile::remove(tmp_.filePath(name)); // left as a file by the unwritable-folder case
            QDir(tmp_.filePath(name)).removeRecursively();
        }
        // Every test starts with the old mismatched driver in place.
        write_exe(driver_in(program_dir_), fake_chromedriver_of(OLD_DRIVER));
    }

    void a_mismatch_is_named_with_both_versions()
    {
        BrowserSetup setup = inspect_browser_setup(chrome_, driver_in(program_dir_));
        QCOMPARE(setup.chrome_version, CHROME);
        QCOMPARE(setup.driver_version, OLD_DRIVER);
        QVERIFY(setup.mismatch());
        const QString text = version_mismatch_text(setup.chrome_version, setup.driver_version);
        QVERIFY(text.contains(CHROME) && text.contains(OLD_DRIVER));
        QVERIFY(text.contains(u"드라이버 받기"_s) && text.contains(u"brevanta-cli driver --fetch"_s));

        write_exe(driver_in(program_dir_), fake_chromedriver_of(u"121.0.6167.184"_s));
        setup = inspect_browser_setup(chrome_, driver_in(program_dir_));
        // A driver of the same major but a different build (184 against 85) is not reported as a
        // mismatch.
        QVERIFY(!setup.mismatch()); // the same major is enough
    }

    // An installed Chrome (no path set) tells its version through the registry, the per-user
    // install before the machine's. Written only in a Wine test prefix, never on a real machine.
    void installed_chrome_version_from_the_registry()
    {
#ifdef Q_OS_WIN
        // Only Wine exports wine_get_version from ntdll, so the registry write happens only under
        // Wine.
        if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
            QSKIP("writes Chrome's registry entry: only under Wine, in the test prefix");
        const wchar_t *beacon = L"Software\\Google\\Chrome\\BLBeacon";
        HKEY probe = nullptr;
        // A prefix that already has this key is left untouched.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, beacon, 0, KEY_READ, &probe) == ERROR_SUCCESS) {
            RegCloseKey(probe);
            QSKIP("this prefix has a Chrome of its own");
        }
        const auto set = [beacon](const wchar_t *version) {
            HKEY key = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, beacon, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
                ERROR_SUCCESS)
                return false;
            // The REG_SZ size counts the terminating null character, hence length plus one.
            const LONG rc = RegSetValueExW(key, L"version", 0, REG_SZ, reinterpret_cast<const BYTE *>(version),
                                           DWORD((wcslen(version) + 1) * sizeof(wchar_t)));
            RegCloseKey(key);
            return rc == ERROR_SUCCESS;
        };
        // Deletes the key when the test ends, even if a check failed.
        const auto cleanup = qScopeGuard([beacon] { RegDeleteKeyW(HKEY_CURRENT_USER, beacon); });
        QVERIFY(set(L"131.0.6778.86"));
        QCOMPARE(chrome_version({}), u"131.0.6778.86"_s);
        const BrowserSetup setup = inspect_browser_setup({}, driver_in(program_dir_));
        QCOMPARE(setup.chrome_version, u"131.0.6778.86"_s);
        QVERIFY(setup.mismatch()); // against the old driver
        // A value that is not a version gives an empty Chrome version rather than the raw text.
        QVERIFY(set(L"not a version"));
        QCOMPARE(chrome_version({}), QString());
#else
        QSKIP("Chrome records its version in the registry on Windows only");
#endif
    }

    // _boot must throw a UserError naming both versions before it starts the driver, so
    // poster.driver is still empty afterwards.
    void session_start_stops_before_the_driver_runs()
    {
        Cfg cfg;
        cfg.set(u"chrome_binary"_s, chrome_);
        cfg.set(u"headless"_s, true);
        XePoster poster(cfg);
        // The stand-in driver would never answer a session: reaching it would hang, not fail.
        poster.driver_path = driver_in(program_dir_);
        try {
            poster._boot();
            QFAIL("the session started");
        } catch (const UserError &e) {
            QVERIFY2(e.message().contains(CHROME) && e.message().contains(OLD_DRIVER),
                     qPrintable(e.message()));
        }
        QVERIFY(!poster.driver);
    }

    void session_start_fetches_the_match_when_allowed()
    {
        // A Chrome newer than any driver on this machine; the driver folder beside this test
        // program is where the fetch puts the match, the user data folder a temporary one.
        const QString chrome = QDir(tmp_.filePath(u"chrome-new"_s)).filePath(chrome_exe_name());
        // Major 199 is newer than any driver present, so only a fetch can produce a match.
        write_exe(chrome, fake_chrome_of(u"199.0.7001.5"_s));
        server_.serve_static(u"/new-index.json"_s, index_json(server_.base_url(), {u"199.0.7001.5"_s}),
                             "application/json");
        serve_archive(u"199.0.7001.5"_s, Archive::Good);
        // Where the fetch installs its driver. The cleanup guard removes that folder again so
        // later runs start without it.
        const QString beside = QDir(program_driver_dir()).filePath(chromedriver_file_name());
        QVERIFY2(!QFileInfo::exists(beside), "a driver is already beside the test program");
        const auto cleanup = qScopeGuard([] { QDir(program_driver_dir()).removeRecursively(); });
        // Redirects the user data folder into the temporary folder, so user_driver_dir resolves
        // there.
        qputenv("BREVANTA_USER_DATA_DIR", tmp_.filePath(u"userdata"_s).toUtf8());
        const auto reset = qScopeGuard([] { qunsetenv("BREVANTA_USER_DATA_DIR"); });
        // The driver the last update left, in the per-user folder: found before any driver
        // the machine itself may have.
        write_exe(QDir(user_driver_dir()).filePath(chromedriver_exe_name()), fake_chromedriver_of(OLD_DRIVER));

        Cfg cfg;
        cfg.set(u"chrome_binary"_s, chrome);
        cfg.set(u"headless"_s, true);
        cfg.set(u"driver_index_url"_s, server_.url(u"/new-index.json"_s));
        // The disallowed pass runs first, so the check that nothing lands beside the program
        // proves the refusal happened before any download.
        for (const bool allowed : {false, true}) {
            cfg.set(u"driver_auto_match"_s, allowed);
            XePoster poster(cfg);
            try {
                poster._boot();
                QFAIL("a session started on a stand-in driver");
            } catch (const UserError &e) {
                // Not allowed: the mismatch is named.
                QVERIFY2(!allowed, qPrintable(e.message()));
                QVERIFY2(e.message().contains(u"199.0.7001.5"_s) && e.message().contains(OLD_DRIVER),
                         qPrintable(e.message()));
                QVERIFY(!QFileInfo::exists(beside));
            } catch (const WebDriverError &) {
                // The fetched stand-in was started as the driver: it answers no session.
                QVERIFY(allowed);
            }
        }
        QCOMPARE(read_all(beside), fake_chromedriver_of(u"199.0.7001.5"_s));
    }

    // A machine with Chrome and no driver at all: the first start brings one.
    void session_start_fetches_a_driver_when_none_is_found()
    {
        qputenv("BREVANTA_USER_DATA_DIR", tmp_.filePath(u"userdata-none"_s).toUtf8());
        const auto reset = qScopeGuard([] { qunsetenv("BREVANTA_USER_DATA_DIR"); });
        // If any driver is found, start-up would not fetch, so the case cannot be shown on this
        // machine.
        if (!chromedriver_candidates().isEmpty())
            QSKIP("this machine has a chromedriver of its own");
        const QString chrome = QDir(tmp_.filePath(u"chrome-alone"_s)).filePath(chrome_exe_name());
        write_exe(chrome, fake_chrome_of(u"198.0.7000.3"_s));
        server_.serve_static(u"/alone-index.json"_s, index_json(server_.base_url(), {u"198.0.7000.3"_s}),
                             "application/json");
        serve_archive(u"198.0.7000.3"_s, Archive::Good);
        const QString beside = QDir(program_driver_dir()).filePath(chromedriver_file_name());
        const auto cleanup = qScopeGuard([] { QDir(program_driver_dir()).removeRecursively(); });

        Cfg cfg;
        cfg.set(u"chrome_binary"_s, chrome);
        cfg.set(u"headless"_s, true);
        cfg.set(u"driver_index_url"_s, server_.url(u"/alone-index.json"_s));
        cfg.set(u"driver_auto_match"_s, true);
        XePoster poster(cfg);
        try {
            poster._boot();
            QFAIL("a session started on a stand-in driver");
        } catch (const WebDriverError &) {
            // The fetched stand-in was started as the driver: it answers no session.
        }
        QCOMPARE(read_all(beside), fake_chromedriver_of(u"198.0.7000.3"_s));
    }

    // Each row pairs an archive variant with a fragment the refusal must contain; an empty
    // fragment means the fetch must succeed.
    void fetch_data()
    {
        QTest::addColumn<Archive>("archive");
        QTest::addColumn<QString>("refusal"); // empty: the fetch succeeds
        QTest::addRow("mismatch fixed") << Archive::Good << QString();
        QTest::addRow("download breaks off half-way") << Archive::Truncated << u"받지 못했습니다"_s;
        QTest::addRow("archive not there") << Archive::NotFound << u"HTTP 404"_s;
        QTest::addRow("driver of another version") << Archive::WrongVersion << u"122.0.6261.57"_s;
        QTest::addRow("entry with ..") << Archive::ParentEntry << u"허용되지 않는 항목 이름"_s;
        QTest::addRow("absolute entry") << Archive::AbsoluteEntry << u"허용되지 않는 항목 이름"_s;
        QTest::addRow("link entry") << Archive::SymlinkEntry << u"링크"_s;
        QTest::addRow("no driver inside") << Archive::Missing << u"항목이 없습니다"_s;
    }
    void fetch()
    {
        QFETCH(Archive, archive);
        QFETCH(QString, refusal);
        serve_archive(CHROME, archive);
        QList<DriverFetchProgress::Stage> stages;
        qint64 received = 0;
        try {
            // The stages are recorded once per change, so a repeated Download report still leaves
            // one entry. received keeps the highest byte count seen.
            const DriverFetchResult r = fetch_matching_driver(request(), [&](const DriverFetchProgress &p) {
                if (stages.isEmpty() || stages.last() != p.stage)
                    stages << p.stage;
                received = qMax(received, p.received);
            });
            QVERIFY2(refusal.isEmpty(), "the fetch succeeded");
            // The program folder is writable here, so the driver goes there and not to the user
            // folder.
            QCOMPARE(r.driver_path, QDir(program_dir_).absoluteFilePath(chromedriver_exe_name()));
            QCOMPARE(r.driver_version, CHROME);
            QCOMPARE(r.listed_version, CHROME);
            QVERIFY(!r.in_user_dir);
            QVERIFY(driver_fetch_done_text(r).contains(CHROME));
            QCOMPARE(read_all(driver_in(program_dir_)), fake_chromedriver_of(CHROME));
            QVERIFY(!inspect_browser_setup(chrome_, driver_in(program_dir_)).mismatch());
            using S = DriverFetchProgress::Stage;
            // The stages must appear once each, in this order.
            QCOMPARE(stages, (QList<S>{S::Index, S::Download, S::Unpack, S::Check, S::Install}));
            QVERIFY(received > 0);
        } catch (const UserError &e) {
            QVERIFY2(!refusal.isEmpty(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
            // Any refusal leaves the old driver in place, byte for byte.
            QCOMPARE(read_all(driver_in(program_dir_)), fake_chromedriver_of(OLD_DRIVER));
        }
        // Nothing of the attempt stays behind, and nothing lands beside the folder.
        QCOMPARE(leftovers(program_dir_), QStringList{chromedriver_exe_name()});
        // The parent folder must still hold only the driver folder, so nothing was unpacked next
        // to it.
        QCOMPARE(leftovers(tmp_.filePath(u"program"_s)), QStringList{u"driver"_s});
    }

    // A plain file where the program folder should be makes that folder unwritable. The fetch
    // falls back to the user folder, and with both blocked it fails.
    void a_folder_that_cannot_be_written()
    {
        serve_archive(CHROME, Archive::Good);
        // A file where the folder should be stops even root from writing there.
        QDir(tmp_.filePath(u"program"_s)).removeRecursively();
        write_exe(tmp_.filePath(u"program"_s), "not a folder");
        DriverFetchRequest req = request();
        const DriverFetchResult r = fetch_matching_driver(req);
        QVERIFY(r.in_user_dir);
        QVERIFY(driver_fetch_done_text(r).contains(u"사용자 폴더"_s));
        QCOMPARE(r.driver_path, QDir(user_dir_).absoluteFilePath(chromedriver_exe_name()));
        QCOMPARE(read_all(r.driver_path), fake_chromedriver_of(CHROME));

        QDir(tmp_.filePath(u"user"_s)).removeRecursively();
        write_exe(tmp_.filePath(u"user"_s), "not a folder either");
        try {
            fetch_matching_driver(req);
            QFAIL("installed with no writable folder");
        } catch (const UserError &e) {
            QVERIFY2(e.message().contains(u"쓸 수 없습니다"_s), qPrintable(e.message()));
        }
    }

    // Each row gives an index address (a leading slash means a path on the fixture server), an
    // optional address for the environment variable and the refusal fragment; an empty fragment
    // means success.
    void addresses_are_checked_before_use_data()
    {
        QTest::addColumn<QString>("index_url");
        QTest::addColumn<QString>("env_url");
        QTest::addColumn<QString>("refusal");
        // Plain http to another host is refused, and the message points to https.
        QTest::addRow("plain http elsewhere")
            << u"http://example.com/index.json"_s << QString() << u"https"_s;
        QTest::addRow("not an address")
            << u"ftp://127.0.0.1/index.json"_s << QString() << u"올바르지 않습니다"_s;
        // The index itself is fine, but its download address uses plain http on another host, so
        // the chromedriver address is refused.
        QTest::addRow("download address over plain http")
            << u"/bad-index.json"_s << QString() << u"chromedriver 주소를 쓸 수 없습니다"_s;
        // The setting's address would be refused, but the environment variable replaces it with
        // the good index, so the fetch succeeds.
        QTest::addRow("the environment wins over the setting")
            << u"http://example.com/index.json"_s << u"/index.json"_s << QString();
        // The index lists only major 119, so there is no driver for Chrome's 121.
        QTest::addRow("no driver for this major")
            << u"/old-index.json"_s << QString() << u"버전 목록에 없습니다"_s;
    }
    void addresses_are_checked_before_use()
    {
        QFETCH(QString, index_url);
        QFETCH(QString, env_url);
        QFETCH(QString, refusal);
        // The archive for Chrome's version is served, so the rows that pass can install.
        serve_archive(CHROME, Archive::Good);
        server_.serve_static(u"/bad-index.json"_s, index_json(u"http://downloads.example.com"_s, {CHROME}),
                             "application/json");
        server_.serve_static(u"/old-index.json"_s, index_json(server_.base_url(), {u"119.0.6045.105"_s}),
                             "application/json");
        DriverFetchRequest req = request();
        // Relative paths become addresses on the fixture server; full addresses are used as given.
        req.index_url = index_url.startsWith(u'/') ? server_.url(index_url) : index_url;
        if (!env_url.isEmpty())
            qputenv("BREVANTA_DRIVER_INDEX_URL", server_.url(env_url).toUtf8());
        const auto reset = qScopeGuard([] { qunsetenv("BREVANTA_DRIVER_INDEX_URL"); });
        try {
            fetch_matching_driver(req);
            QVERIFY2(refusal.isEmpty(), "fetched");
        } catch (const UserError &e) {
            QVERIFY2(!refusal.isEmpty() && e.message().contains(refusal), qPrintable(e.message()));
            QCOMPARE(read_all(driver_in(program_dir_)), fake_chromedriver_of(OLD_DRIVER));
        }
    }

    void a_stopped_fetch_ends_quietly()
    {
        serve_archive(CHROME, Archive::Good);
        // The stop flag is set before the call, so the fetch is cancelled at its first check and
        // throws Cancelled rather than a UserError. The old driver stays in place.
        std::atomic<bool> stop{true};
        CancelScope scope(&stop);
        QVERIFY_THROWS_EXCEPTION(Cancelled, fetch_matching_driver(request()));
        QCOMPARE(read_all(driver_in(program_dir_)), fake_chromedriver_of(OLD_DRIVER));
    }
};

QTEST_GUILESS_MAIN(TestDriverFetch)
#include "test_driver_fetch.moc"
