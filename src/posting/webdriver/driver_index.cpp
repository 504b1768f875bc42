/*
 * Turns a downloaded Chrome for Testing version list into the driver downloads for one platform,
 * picks the download that fits a Chrome version, and names this machine's platform and the list's
 * address. parse_driver_index passes each record to read_record, which filters by platform and
 * version shape; pick_driver_download then works on that list with version_major and
 * compare_versions. Nothing here keeps state between calls.
 */
#include "posting/webdriver/driver_index.h"

#include "common/json_file.h"
#include "posting/webdriver/versions.h"

#include <QRegularExpression>
#include <QSysInfo>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

bool plausible_version(const QString &v)
{
    // Accepts two to four dot-separated numbers, the first of up to five digits: "120.0.6099.109"
    // passes, while "120" or "1.2.3.4.5" fails and the record is dropped.
    static const QRegularExpression re(uR"(^\d{1,5}(\.\d{1,6}){1,3}$)"_s);
    return re.match(v).hasMatch();
}

// One version record: {"version": ..., "downloads": {"chromedriver": [{platform, url}]}}.
void read_record(const ordered_json &rec, const QString &platform, QList<DriverDownload> *out)
{
    if (!rec.is_object())
        return;
    const QString version = json_str(rec, "version").trimmed();
    if (!plausible_version(version))
        return;
    const auto dl = rec.find("downloads");
    if (dl == rec.end() || !dl->is_object())
        return;
    const auto drivers = dl->find("chromedriver");
    if (drivers == dl->end() || !drivers->is_array())
        return;
    // Only the first entry whose platform matches is taken from a record; a later entry for the
    // same platform is ignored.
    for (const ordered_json &d : *drivers) {
        if (!d.is_object() || json_str(d, "platform") != platform)
            continue;
        const QString url = json_str(d, "url").trimmed();
        if (url.isEmpty())
            continue;
        out->append({version, url});
        return;
    }
}

} // namespace

std::optional<QList<DriverDownload>> parse_driver_index(const QByteArray &json, const QString &platform,
                                                        QString *error)
{
    QString why;
    const std::optional<ordered_json> doc = parse_json(json, &why);
    if (!doc) {
        if (error)
            *error = u"드라이버 버전 목록을 읽을 수 없습니다: %1"_s.arg(why);
        return std::nullopt;
    }
    if (!doc->is_object()) {
        if (error)
            *error = u"드라이버 버전 목록의 형식이 아닙니다"_s;
        return std::nullopt;
    }
    QList<DriverDownload> out;
    // shape turns true as soon as any of the three keys holds the right kind of value, so a list
    // in a known shape with no record for the platform yields an empty list, not nothing.
    bool shape = false;
    const auto versions = doc->find("versions");
    if (versions != doc->end() && versions->is_array()) {
        shape = true;
        for (const ordered_json &rec : *versions)
            read_record(rec, platform, &out);
    }
    // Records from every key present are appended in turn, so a file holding several shapes can
    // list the same version more than once.
    for (const char *keyed : {"channels", "milestones"}) {
        const auto it = doc->find(keyed);
        if (it == doc->end() || !it->is_object())
            continue;
        shape = true;
        for (const auto &[name, rec] : it->items()) {
            Q_UNUSED(name);
            read_record(rec, platform, &out);
        }
    }
    if (!shape) {
        if (error)
            *error = u"드라이버 버전 목록의 형식이 아닙니다 (versions, channels, milestones 없음)"_s;
        return std::nullopt;
    }
    return out;
}

std::optional<DriverDownload> pick_driver_download(const QList<DriverDownload> &downloads,
                                                   const QString &chrome_version)
{
    const int major = version_major(chrome_version);
    if (major <= 0)
        return std::nullopt;
    std::optional<DriverDownload> best;
    for (const DriverDownload &d : downloads) {
        // An exact match returns at once; otherwise the highest version of the same major wins by
        // number: for Chrome 120.0.6099.224 with 120.0.6099.71 and 120.0.6099.109 listed, .109 is
        // chosen. On equal versions the earlier one stays.
        if (d.version == chrome_version)
            return d;
        if (version_major(d.version) == major && (!best || compare_versions(d.version, best->version) > 0))
            best = d;
    }
    return best;
}

QString driver_platform()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
#if defined(Q_OS_WIN)
    // Windows on arm64 is given the win64 build; Linux on anything but x86_64 gets no platform.
    return arch == u"x86_64"_s || arch == u"arm64"_s ? u"win64"_s : u"win32"_s;
#elif defined(Q_OS_MACOS)
    return arch == u"arm64"_s ? u"mac-arm64"_s : u"mac-x64"_s;
#elif defined(Q_OS_LINUX)
    return arch == u"x86_64"_s ? u"linux64"_s : QString();
#else
    return {};
#endif
}

QString driver_index_url(const QString &setting)
{
    const QString env = qEnvironmentVariable("BREVANTA_DRIVER_INDEX_URL").trimmed();
    if (!env.isEmpty())
        return env;
    if (!setting.trimmed().isEmpty())
        return setting.trimmed();
    return QString::fromUtf16(DRIVER_INDEX_DEFAULT_URL);
}

} // namespace brevanta
