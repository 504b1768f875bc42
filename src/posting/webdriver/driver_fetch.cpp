/*
 * Downloads and installs a chromedriver whose major version matches the installed Chrome. It picks
 * a writable folder (the program folder first, then the user folder) and reads the version index.
 * It then downloads the chosen archive into a staging folder beside that target, unpacks the
 * single expected entry, runs it to confirm its version, and only then renames it over the old
 * driver. Progress goes to an optional callback in the stages Index, Download, Unpack, Check and
 * Install. Cancellation is checked between steps, and failures surface as UserError with Korean
 * text, or as Cancelled.
 */
#include "posting/webdriver/driver_fetch.h"

#include "common/cancel.h"
#include "common/errors.h"
#include "common/http.h"
#include "common/log.h"
#include "common/zip_reader.h"
#include "posting/webdriver/driver_index.h"
#include "posting/webdriver/versions.h"
#include "posting/webdriver/win_chrome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstdio>
#include <cstring>
#endif

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// Does nothing without a callback; a total of -1 stands for an unknown size.
void report(const DriverFetchProgressFn &progress, DriverFetchProgress::Stage stage, const QString &text,
            qint64 received = 0, qint64 total = -1)
{
    if (progress)
        progress(DriverFetchProgress{stage, received, total, text});
}

// Creates the folder if it is missing, then proves it is writable by opening a temporary file in
// it, which QTemporaryFile deletes again when it goes out of scope; an empty path is never
// writable.
bool folder_takes_files(const QString &dir)
{
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return false;
    QTemporaryFile probe(QDir(dir).filePath(u".write-test-XXXXXX"_s));
    return probe.open();
}

// The failure of a transfer in the user's words; libcurl's own goes to the log.
[[noreturn]] void throw_transfer_failure(const QString &what, const HttpResponse &resp)
{
    // A cancelled transfer becomes Cancelled before anything is logged, so a user's stop is not
    // reported as a network fault.
    if (resp.cancelled)
        throw Cancelled();
    log_warning(u"%1: %2 (HTTP %3)"_s.arg(what, resp.error).arg(resp.status));
    QString why = resp.error;
    // A timeout wins over the status, and a status of 400 or more wins over the transfer's own
    // error text; for example a 404 without a timeout reads "서버 응답 HTTP 404".
    if (resp.timed_out)
        why = u"시간 초과"_s;
    else if (resp.status >= 400)
        why = u"서버 응답 HTTP %1"_s.arg(resp.status);
    throw UserError(u"%1: %2. 인터넷 연결을 확인한 뒤 다시 시도하세요."_s.arg(what, why));
}

QString driver_exe_for(const QString &platform)
{
    // For example "win64" gives chromedriver.exe and "linux64" gives chromedriver.
    return platform.startsWith(u"win"_s) ? u"chromedriver.exe"_s : u"chromedriver"_s;
}

void put_in_place(const QString &staged, const QString &final_path)
{
#ifdef Q_OS_WIN
    // On Windows the replacement goes through win::replace_file, which fills in a reason on
    // failure; that reason is shown together with the hint about a driver still running.
    std::wstring why;
    if (!win::replace_file(QDir::toNativeSeparators(staged).toStdWString(),
                           QDir::toNativeSeparators(final_path).toStdWString(), &why))
        throw UserError(
            u"새 chromedriver를 넣지 못했습니다 (기존 chromedriver가 실행 중이면 작업을 멈춘 뒤 다시 "
            "시도하세요): %1"_s.arg(QString::fromStdWString(why)));
#else
    // rename() over the old file: a reader sees the old driver or the new one, never half.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(final_path).constData()) != 0)
        throw UserError(
            u"새 chromedriver를 넣지 못했습니다: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno))));
#endif
}

} // namespace

QString driver_fetch_done_text(const DriverFetchResult &result)
{
    QString text = u"크롬 %1에 맞는 chromedriver %2를 넣었습니다: %3"_s.arg(result.chrome_version, result.driver_version,
                                                                        QDir::toNativeSeparators(result.driver_path));
    // The note is added only when the program folder was not writable.
    if (result.in_user_dir)
        text += u" (프로그램 폴더에 쓸 수 없어 사용자 폴더에 넣었습니다)"_s;
    return text;
}

QString driver_archive_entry(const QString &platform)
{
    // For example "linux64" gives "chromedriver-linux64/chromedriver".
    return u"chromedriver-%1/%2"_s.arg(platform, driver_exe_for(platform));
}

// Returns an absolute path, or empty with the message in error when neither folder is writable;
// error may be null.
QString writable_driver_dir(const QString &program_dir, const QString &user_dir, QString *error)
{
    if (folder_takes_files(program_dir))
        return QDir(program_dir).absolutePath();
    if (folder_takes_files(user_dir)) {
        log_info(u"driver folder not writable, using %1 instead of %2"_s.arg(user_dir, program_dir));
        return QDir(user_dir).absolutePath();
    }
    if (error)
        *error = u"chromedriver를 넣을 폴더에 쓸 수 없습니다: %1, %2. 폴더의 쓰기 권한을 확인하세요."_s.arg(
            QDir::toNativeSeparators(program_dir), QDir::toNativeSeparators(user_dir));
    return {};
}

QByteArray unpack_driver_archive(const QByteArray &archive, const QString &platform, qint64 max_driver_bytes)
{
    QString why;
    // Every entry is checked before anything is extracted.
    const auto entries = zip_entries(archive, &why, 10000);
    if (!entries)
        throw UserError(u"받은 압축 파일을 읽을 수 없습니다: %1"_s.arg(why));
    const QString expected = driver_archive_entry(platform);
    const ZipEntry *found = nullptr;
    // The whole archive is refused for one bad name: it was not made by the list's owner.
    for (const ZipEntry &e : *entries) {
        if (!zip_entry_name_safe(e.name))
            throw UserError(
                u"받은 압축 파일에 허용되지 않는 항목 이름이 있어 쓰지 않았습니다: %1"_s.arg(e.name));
        if (e.is_symlink())
            throw UserError(u"받은 압축 파일에 링크 항목이 있어 쓰지 않았습니다: %1"_s.arg(e.name));
        // The expected entry must appear exactly once; a second entry with the same name refuses
        // the archive.
        if (e.name == expected) {
            if (found)
                throw UserError(u"받은 압축 파일에 %1 항목이 두 번 있어 쓰지 않았습니다."_s.arg(expected));
            found = &e;
        }
    }
    if (!found)
        throw UserError(u"받은 압축 파일에 %1 항목이 없습니다."_s.arg(expected));
    // Extraction is capped at max_driver_bytes, and an empty result is refused below.
    const auto data = zip_extract(archive, *found, max_driver_bytes, &why);
    if (!data)
        throw UserError(u"받은 chromedriver의 압축을 풀 수 없습니다: %1"_s.arg(why));
    if (data->isEmpty())
        throw UserError(u"받은 chromedriver 파일이 비어 있습니다."_s);
    return *data;
}

DriverFetchResult fetch_matching_driver(const DriverFetchRequest &request,
                                        const DriverFetchProgressFn &progress)
{
    using Stage = DriverFetchProgress::Stage;
    DriverFetchResult result;
    // A blank requested version falls back to asking the configured Chrome binary.
    result.chrome_version = request.chrome_version.trimmed();
    if (result.chrome_version.isEmpty())
        result.chrome_version = chrome_version(configured_chrome(request.chrome_binary));
    const int major = version_major(result.chrome_version);
    // A major version of zero or less means the version string could not be parsed.
    if (major <= 0)
        throw UserError(
            u"크롬 버전을 알 수 없습니다. 크롬이 설치되어 있는지, 설정의 크롬 경로가 맞는지 확인하세요."_s);
    const QString platform = request.platform.isEmpty() ? driver_platform() : request.platform;
    if (platform.isEmpty())
        throw UserError(u"이 운영체제에서 쓸 chromedriver는 받을 수 없습니다."_s);

    const QString program_dir = request.program_dir.isEmpty() ? program_driver_dir() : request.program_dir;
    const QString user_dir = request.user_dir.isEmpty() ? user_driver_dir() : request.user_dir;
    QString why;
    const QString target = writable_driver_dir(program_dir, user_dir, &why);
    if (target.isEmpty())
        throw UserError(why);
    // Comparing QDir objects tells whether the user-folder fallback was taken.
    result.in_user_dir = QDir(target) != QDir(program_dir);

    const QString index_url = driver_index_url(request.index_url);
    // Both the index address and the download address must pass http_url_secure_or_loopback before
    // any request is made to them.
    if (!http_url_secure_or_loopback(index_url, &why))
        throw UserError(u"드라이버 버전 목록 주소를 쓸 수 없습니다: %1"_s.arg(why));
    report(progress, Stage::Index, u"드라이버 버전 목록을 받는 중…"_s);
    HttpRequest get;
    get.url = index_url;
    get.timeout_s = 120.0;
    get.max_response_bytes = request.max_index_bytes;
    const HttpResponse listed = http_request(get);
    // A completed transfer with another status still has ok set, so an error text is made up here;
    // for example a 304 becomes "HTTP 304".
    if (!listed.ok || listed.status != 200) {
        HttpResponse failed = listed;
        if (failed.ok)
            failed.error = u"HTTP %1"_s.arg(failed.status);
        throw_transfer_failure(u"드라이버 버전 목록을 받지 못했습니다"_s, failed);
    }
    const auto downloads = parse_driver_index(listed.body, platform, &why);
    if (!downloads)
        throw UserError(why);
    // An empty pick means the index has no entry for this Chrome version on this platform.
    const auto pick = pick_driver_download(*downloads, result.chrome_version);
    if (!pick)
        throw UserError(u"크롬 %1(주 버전 %2)에 맞는 chromedriver가 버전 목록에 없습니다 (%3용)."_s
                            .arg(result.chrome_version)
                            .arg(major)
                            .arg(platform));
    result.listed_version = pick->version;
    if (!http_url_secure_or_loopback(pick->url, &why))
        throw UserError(u"chromedriver 주소를 쓸 수 없습니다: %1"_s.arg(why));
    throw_if_cancelled();

    // Staged beside the target, so the last step is a rename within one file system.
    QTemporaryDir staging(QDir(target).filePath(u".chromedriver-XXXXXX"_s));
    // The staging folder and everything in it are removed when it leaves scope, including when a
    // later step throws.
    if (!staging.isValid())
        throw UserError(u"임시 폴더를 만들 수 없습니다: %1"_s.arg(QDir::toNativeSeparators(target)));
    const QString zip_path = staging.filePath(u"chromedriver.zip"_s);
    report(progress, Stage::Download, u"chromedriver %1 받는 중…"_s.arg(pick->version));
    HttpRequest dl;
    dl.url = pick->url;
    dl.timeout_s = request.timeout_s;
    dl.max_response_bytes = request.max_archive_bytes;
    const HttpResponse got = http_download(dl, zip_path, [&](qint64 received, qint64 total) {
        // Sizes are shown in whole KB; for example received 2048000 and total 8192000 read "2000 /
        // 8000 KB", and a total of zero or less shows only the received amount.
        report(progress, Stage::Download,
               total > 0 ? u"chromedriver %1 받는 중… %2 / %3 KB"_s.arg(pick->version)
                               .arg(received / 1024)
                               .arg(total / 1024)
                         : u"chromedriver %1 받는 중… %2 KB"_s.arg(pick->version).arg(received / 1024),
               received, total);
    });
    if (!got.ok)
        throw_transfer_failure(u"chromedriver를 받지 못했습니다"_s, got);

    report(progress, Stage::Unpack, u"압축을 푸는 중…"_s);
    QFile zip(zip_path);
    // The size is checked again before the whole file is read into memory.
    if (!zip.open(QIODevice::ReadOnly) || zip.size() > request.max_archive_bytes)
        throw UserError(u"받은 압축 파일을 읽을 수 없습니다."_s);
    const QByteArray bytes = unpack_driver_archive(zip.readAll(), platform, request.max_driver_bytes);
    zip.close();
    QFile::remove(zip_path);

    const QString exe_name = driver_exe_for(platform);
    const QString staged = staging.filePath(exe_name);
    {
        QFile out(staged);
        // A short write or a failed flush counts as a failure, so a truncated driver is never
        // checked or installed.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            throw UserError(u"새 chromedriver를 쓸 수 없습니다: %1"_s.arg(out.errorString()));
        out.close();
        // Owner gets read, write and execute; group and others get read and execute. This is
        // needed so the check below can run the file.
        out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    throw_if_cancelled();

    report(progress, Stage::Check, u"새 chromedriver를 확인하는 중…"_s);
    // Runs the staged file with a 30-second limit; an empty version means it did not run or
    // printed none.
    const QString new_version = executable_version(staged, 30.0);
    if (new_version.isEmpty())
        throw UserError(u"받은 chromedriver가 실행되지 않아 쓰지 않았습니다 (버전을 알 수 없음)."_s);
    // For example Chrome 121.0.6167.85 with a downloaded 120.x driver is refused.
    if (version_major(new_version) != major)
        throw UserError(u"받은 chromedriver의 버전(%1)이 크롬(%2)과 맞지 않아 쓰지 않았습니다."_s.arg(
            new_version, result.chrome_version));
    throw_if_cancelled();

    report(progress, Stage::Install, u"chromedriver를 바꾸는 중…"_s);
    const QString final_path = QDir(target).filePath(exe_name);
    // The swap comes last, so any earlier failure leaves the old driver in place.
    put_in_place(staged, final_path);
    result.driver_path = final_path;
    result.driver_version = new_version;
    log_info(u"chromedriver %1 installed at %2 for Chrome %3"_s.arg(new_version, final_path,
                                                                    result.chrome_version));
    return result;
}

} // namespace brevanta
