/*
 * Finds the Chrome and the chromedriver a run would use and reads their versions, the driver's by
 * running it with --version and Chrome's from its file version on Windows. executable_version
 * serves pick_chromedriver and inspect_browser_setup from one process-wide cache guarded by a
 * mutex. chromedriver_candidates gathers existing paths that pick_chromedriver tries in order, and
 * inspect_browser_setup ties these into one BrowserSetup that mismatch and version_mismatch_text
 * read.
 */
#include "posting/webdriver/versions.h"

#include "common/paths.h"
#include "posting/webdriver/win_chrome.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

QString parse_program_version(const QString &output)
{
    // The lookarounds keep the match from being part of a longer dotted number: "ChromeDriver
    // 120.0.6099.224 (…)" gives "120.0.6099.224", while "1.2.3.4.5" gives nothing, since every
    // shorter reading is followed by more digits. The first such number in the text wins.
    static const QRegularExpression re(uR"((?<![\d.])(\d{1,5}(?:\.\d{1,6}){1,3})(?![\d.]*\d))"_s);
    const QRegularExpressionMatch m = re.match(output);
    return m.hasMatch() ? m.captured(1) : QString();
}

int version_major(const QString &version)
{
    bool ok = false;
    // Only the text before the first dot counts; "abc" or "-3" gives 0, which callers read as
    // unknown.
    const int major = version.section(u'.', 0, 0).toInt(&ok);
    return ok && major > 0 ? major : 0;
}

int compare_versions(const QString &a, const QString &b)
{
    const QStringList pa = a.split(u'.');
    const QStringList pb = b.split(u'.');
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        // A missing part counts as 0, so "120" equals "120.0"; a part that is not a number also
        // reads as 0.
        const qlonglong x = i < pa.size() ? pa.at(i).toLongLong() : 0;
        const qlonglong y = i < pb.size() ? pb.at(i).toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QString executable_version(const QString &exe, double timeout_s)
{
    const QFileInfo fi(exe);
    if (exe.isEmpty() || !fi.isFile())
        return {};
    // A replaced driver may keep size and time to the millisecond (a copy, a quick test):
    // its first and last bytes go into the key too.
    QString key = fi.absoluteFilePath() + u'|' + QString::number(fi.size()) + u'|' +
                  QString::number(fi.lastModified().toMSecsSinceEpoch());
    {
        QFile f(fi.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray ends = f.read(4096);
        // The tail is read only when the file is longer than 8192 bytes, so the two blocks never
        // overlap; a smaller file is keyed on its first 4096 bytes alone.
        if (f.size() > 8192 && f.seek(f.size() - 4096))
            ends += f.read(4096);
        key += u'|' + QString::number(qHash(ends), 16);
    }
    // One cache for the whole process; the lock is held only for lookup and insert, never while
    // the program runs, so two threads may both run the same file.
    static std::mutex mu;
    static QHash<QString, QString> cache;
    {
        std::lock_guard<std::mutex> g(mu);
        const auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return it.value();
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Stdin is the null device, so a program that reads input sees end of file instead of waiting
    // out the timeout; stderr is merged, so a version printed there counts too.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(fi.absoluteFilePath(), {u"--version"_s});
    // The timeout applies to starting and to finishing separately, so a stuck program can cost up
    // to twice timeout_s plus two seconds after the kill.
    if (!p.waitForStarted(int(timeout_s * 1000)))
        return {};
    if (!p.waitForFinished(int(timeout_s * 1000))) {
        p.kill();
        p.waitForFinished(2000);
        return {};
    }
    // Only the first lines matter; a program that floods the pipe is not a driver.
    const QString out = QString::fromLocal8Bit(p.readAll().left(4096));
    // A crash gives an empty version, and only a found version is cached, so a failed run is tried
    // again on the next call.
    const QString version = p.exitStatus() == QProcess::NormalExit ? parse_program_version(out) : QString();
    if (!version.isEmpty()) {
        std::lock_guard<std::mutex> g(mu);
        cache.insert(key, version);
    }
    return version;
}

#ifdef Q_OS_WIN
namespace {

QStringList windows_chrome_paths()
{
    QStringList out;
    // Per-user install first, then the machine-wide folders.
    for (const char *env : {"LOCALAPPDATA", "PROGRAMFILES", "PROGRAMFILES(X86)"}) {
        const QString base = qEnvironmentVariable(env);
        if (!base.isEmpty())
            out << QDir(base).filePath(u"Google/Chrome/Application/chrome.exe"_s);
    }
    return out;
}

QString file_version_of(const QString &path)
{
    return QString::fromStdWString(win::file_version(QDir::toNativeSeparators(path).toStdWString()));
}

} // namespace
#endif

QString installed_chrome()
{
#ifdef Q_OS_WIN
    for (const QString &p : windows_chrome_paths())
        if (QFileInfo(p).isFile())
            return p;
    return {};
#else
    for (const QString &name :
         {u"google-chrome"_s, u"google-chrome-stable"_s, u"chromium"_s, u"chromium-browser"_s}) {
        const QString p = QStandardPaths::findExecutable(name);
        if (!p.isEmpty())
            return p;
    }
    return {};
#endif
}

QString chrome_version(const QString &chrome_exe)
{
#ifdef Q_OS_WIN
    // A given executable is read only by its file version, with no fall back to the registry or
    // the usual folders.
    if (!chrome_exe.isEmpty())
        return parse_program_version(file_version_of(chrome_exe));
    const QString recorded = parse_program_version(QString::fromStdWString(win::registry_chrome_version()));
    if (!recorded.isEmpty())
        return recorded;
    for (const QString &p : windows_chrome_paths()) {
        const QString v = QFileInfo(p).isFile() ? parse_program_version(file_version_of(p)) : QString();
        if (!v.isEmpty())
            return v;
    }
    return {};
#else
    // With no Chrome on the PATH, installed_chrome returns empty and executable_version returns
    // empty for that.
    return executable_version(chrome_exe.isEmpty() ? installed_chrome() : chrome_exe);
#endif
}

QString configured_chrome(const QString &chrome_binary_setting)
{
    const QString set = chrome_binary_setting.trimmed();
    if (!set.isEmpty())
        return set;
    for (const QStringList &parts : {QStringList{u"browser"_s, u"chrome-win64"_s, u"chrome.exe"_s},
                                     QStringList{u"browser"_s, u"chrome.exe"_s}}) {
        const QString p = resource_path(parts);
        if (QFileInfo(p).isFile())
            return p;
    }
    return {};
}

QString chromedriver_file_name()
{
#ifdef Q_OS_WIN
    return u"chromedriver.exe"_s;
#else
    return u"chromedriver"_s;
#endif
}

QString program_driver_dir()
{
    return QDir(app_dir()).filePath(u"driver"_s);
}

QString user_driver_dir()
{
    try {
        // user_data_dir may throw; the empty result makes chromedriver_candidates leave out the
        // per-user folder.
        return QDir(user_data_dir()).filePath(u"driver"_s);
    } catch (const std::exception &) {
        return {};
    }
}

QStringList chromedriver_candidates()
{
    const QString exe = chromedriver_file_name();
    QStringList paths{resource_path({u"driver"_s, exe}), QDir(program_driver_dir()).filePath(exe)};
    const QString user_dir = user_driver_dir();
    if (!user_dir.isEmpty())
        paths << QDir(user_dir).filePath(exe);
    const QString on_path = QStandardPaths::findExecutable(u"chromedriver"_s);
    if (!on_path.isEmpty())
        paths << on_path;
#ifdef Q_OS_WIN
    // Unix folders must stay out here: "/usr/bin/…" is a path on the current drive, and under
    // Wine that drive is the Linux root, whose chromedriver cannot serve a Windows Chrome.
    for (const char *env : {"PROGRAMFILES", "PROGRAMFILES(X86)", "LOCALAPPDATA"}) {
        const QString base = qEnvironmentVariable(env);
        if (!base.isEmpty())
            paths << QDir(base).filePath(u"chromedriver/chromedriver.exe"_s);
    }
#else
    paths << u"/usr/bin/chromedriver"_s << u"/usr/lib/chromium/chromedriver"_s
          << u"/usr/local/bin/chromedriver"_s << u"/snap/bin/chromium.chromedriver"_s;
#endif
    QStringList out;
    for (const QString &p : paths) {
        // Paths are compared after cleanPath, so a file reached twice keeps only its first, higher
        // place in the order.
        const QString clean = QDir::cleanPath(p);
        if (!out.contains(clean) && QFileInfo(clean).isFile())
            out << clean;
    }
    return out;
}

QString pick_chromedriver(int chrome_major)
{
    const QStringList candidates = chromedriver_candidates();
    if (candidates.isEmpty())
        return {};
    if (chrome_major > 0) {
        // Each candidate is run with --version until one matches; the cache makes later calls for
        // the same files cheap.
        for (const QString &c : candidates)
            if (version_major(executable_version(c)) == chrome_major)
                return c;
    }
    return candidates.first();
}

bool BrowserSetup::mismatch() const
{
    return chrome_major() > 0 && driver_major() > 0 && chrome_major() != driver_major();
}

BrowserSetup inspect_browser_setup(const QString &chrome_binary_setting, const QString &driver_override)
{
    BrowserSetup s;
    s.chrome_path = configured_chrome(chrome_binary_setting);
    s.chrome_shown = s.chrome_path.isEmpty() ? installed_chrome() : s.chrome_path;
    // A configured path that is not a file leaves chrome_version empty, so mismatch stays false;
    // an empty path asks for the installed Chrome.
    if (s.chrome_path.isEmpty() || QFileInfo(s.chrome_path).isFile())
        s.chrome_version = chrome_version(s.chrome_path);
    s.driver_path = driver_override.isEmpty() ? pick_chromedriver(s.chrome_major()) : driver_override;
    if (!s.driver_path.isEmpty())
        s.driver_version = executable_version(s.driver_path);
    return s;
}

QString version_mismatch_text(const QString &chrome_version, const QString &driver_version)
{
    return u"크롬과 chromedriver의 버전이 맞지 않습니다: 크롬 %1 (주 버전 %2), chromedriver %3 (주 버전 %4). "
           "\"드라이버 받기\" 또는 brevanta-cli driver --fetch로 크롬에 맞는 chromedriver를 받으세요."_s
               .arg(chrome_version)
               .arg(version_major(chrome_version))
               .arg(driver_version)
               .arg(version_major(driver_version));
}

} // namespace brevanta
