/*
 * Checks whether the program is ready to post and reports one CheckLine per item. The items are
 * Chrome, chromedriver, the data folder, regions.json, the OpenAI key and an optional online test,
 * the Naver profiles, the XE account and today's ledger counts. Each line carries a state (Ok,
 * Warning or Blocking), a detail and an optional next step. Wanted or needed flags decide whether
 * a fault blocks or only warns. run_checkup runs the checks in a fixed order and resolves missing
 * paths itself. checkup_blocks_posting and checkup_summary only read the finished list. The online
 * OpenAI check does a network request and throws Cancelled when the request is cancelled.
 */
#include "posting/setup/checkup.h"

#include "ai/openai_client.h"
#include "common/cancel.h"
#include "common/failure_text.h"
#include "common/http.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/text.h"
#include "content/regions_file.h"
#include "posting/ledger/ledger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// Ok lines never carry a next step.
CheckLine ok(const QString &what, const QString &detail)
{
    return {what, CheckState::Ok, detail, {}};
}

CheckLine fault(const QString &what, CheckState state, const QString &detail, const QString &next)
{
    return {what, state, detail, next};
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Shared next step for every chromedriver fault.
const QString FETCH_STEP =
    u"창의 \"드라이버 받기\" 또는 brevanta-cli driver --fetch로 크롬에 맞는 chromedriver를 받으세요."_s;

} // namespace

QString CheckLine::line() const
{
    // Ok maps to [정상], Warning to [주의], and any other state to [문제]. A line reads "[tag] what:
    // detail", plus " → next step" when there is one.
    const QString tag = state == CheckState::Ok        ? u"[정상]"_s
                        : state == CheckState::Warning ? u"[주의]"_s
                                                       : u"[문제]"_s;
    QString out = u"%1 %2: %3"_s.arg(tag, what, detail);
    if (!next_step.isEmpty())
        out += u" → "_s + next_step;
    return out;
}

// A set Chrome path that is not a file blocks before anything else. With no version, nothing found
// blocks, while a Chrome found without a readable version only warns.
CheckLine check_chrome(const BrowserSetup &setup, const QString &chrome_binary_setting)
{
    const QString what = u"크롬"_s;
    if (!chrome_binary_setting.trimmed().isEmpty() && !QFileInfo(setup.chrome_path).isFile())
        return fault(what, CheckState::Blocking,
                     u"설정의 크롬 경로에 파일이 없습니다: %1"_s.arg(shown(setup.chrome_path)),
                     u"고급 설정의 \"Chrome Binary 경로\"를 고치거나 비워 두세요."_s);
    if (setup.chrome_version.isEmpty()) {
        if (setup.chrome_shown.isEmpty())
            return fault(what, CheckState::Blocking, u"크롬을 찾지 못했습니다."_s,
                         u"크롬을 설치하거나 프로그램 폴더의 browser 폴더에 크롬을 넣으세요."_s);
        return fault(what, CheckState::Warning,
                     u"버전을 알 수 없습니다 (%1)."_s.arg(shown(setup.chrome_shown)),
                     u"크롬을 한 번 실행해 업데이트를 마친 뒤 다시 점검하세요."_s);
    }
    const QString where = setup.chrome_shown.isEmpty() ? u"설치된 크롬"_s : shown(setup.chrome_shown);
    return ok(what, u"%1 (%2)"_s.arg(setup.chrome_version, where));
}

// Faults in order: no driver, no version and version mismatch all block. An unknown Chrome version
// only warns, with no next step. Otherwise the line is Ok with the shared major version.
CheckLine check_driver(const BrowserSetup &setup)
{
    const QString what = u"chromedriver"_s;
    if (setup.driver_path.isEmpty())
        return fault(what, CheckState::Blocking, u"chromedriver를 찾지 못했습니다."_s, FETCH_STEP);
    if (setup.driver_version.isEmpty())
        return fault(
            what, CheckState::Blocking,
            u"chromedriver가 실행되지 않거나 버전을 말하지 않습니다 (%1)."_s.arg(shown(setup.driver_path)),
            FETCH_STEP);
    if (setup.mismatch())
        return fault(what, CheckState::Blocking,
                     u"크롬 %1과 버전이 맞지 않습니다: %2 (%3)."_s.arg(
                         setup.chrome_version, setup.driver_version, shown(setup.driver_path)),
                     FETCH_STEP);
    if (setup.chrome_version.isEmpty())
        return fault(what, CheckState::Warning,
                     u"%1 (%2), 크롬 버전을 몰라 맞는지 알 수 없습니다."_s.arg(setup.driver_version,
                                                                               shown(setup.driver_path)),
                     {});
    return ok(what, u"%1 (%2), 크롬과 주 버전 %3 일치"_s.arg(setup.driver_version, shown(setup.driver_path))
                        .arg(setup.driver_major()));
}

CheckLine check_data_folder(const QString &dir)
{
    const QString what = u"데이터 폴더"_s;
    // The probe file is created inside the folder after mkpath; QTemporaryFile removes it when
    // probe goes out of scope. An empty dir blocks without any write.
    QTemporaryFile probe(QDir(dir).filePath(u".write-test-XXXXXX"_s));
    if (dir.isEmpty() || !QDir().mkpath(dir) || !probe.open())
        return fault(
            what, CheckState::Blocking, u"쓸 수 없습니다: %1"_s.arg(shown(dir)),
            u"폴더의 쓰기 권한과 남은 디스크 공간을 확인하세요 (BREVANTA_USER_DATA_DIR로 다른 폴더를 쓸 수 "
            "있습니다)."_s);
    return ok(what, u"쓰기 가능 (%1)"_s.arg(shown(dir)));
}

CheckLine check_regions_file(const QStringList &candidates)
{
    const QString what = u"regions.json"_s;
    // Candidates are tried in order, and the first existing file decides even when it fails to
    // load. Only UserError is turned into a line; other exceptions propagate.
    for (const QString &path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        try {
            const RegionsData data = load_regions_json_any(path);
            if (data.region_count() == 0)
                return fault(what, CheckState::Blocking, u"지역이 하나도 없습니다 (%1)."_s.arg(shown(path)),
                             u"지역 목록이 들어 있는 regions.json으로 바꾸세요."_s);
            return ok(what, u"지역 %1개 (%2)"_s.arg(data.region_count()).arg(shown(path)));
        } catch (const UserError &e) {
            return fault(what, CheckState::Blocking, e.message(),
                         u"regions.json을 고치거나 올바른 파일로 바꾸세요."_s);
        }
    }
    return fault(what, CheckState::Blocking, u"찾지 못했습니다."_s,
                 u"regions.json을 프로그램 폴더에 넣으세요."_s);
}

CheckLine check_openai_key(const QString &key, bool wanted)
{
    // wanted decides whether a missing key blocks or only warns.
    const QString what = u"OpenAI 키"_s;
    // Only whether there is one: the key itself is never shown, not even in part.
    if (py_strip(key).isEmpty())
        return fault(what, wanted ? CheckState::Blocking : CheckState::Warning, u"없습니다."_s,
                     wanted ? u"키 입력란에 넣거나 .env 파일에 OPENAI_API_KEY=…를 적으세요."_s
                            : u"OpenAI를 쓰지 않으면 그대로 두어도 됩니다 (내장 글쓰기 사용)."_s);
    return ok(what, u"있습니다"_s);
}

// After the key and base URL checks, it sends an authorised GET to base_url + "/models" with a 30
// s timeout, a 15 s connect timeout and an 8 MiB response cap. Transport errors, 401 or 403, 429
// and any other non-2xx status all map to the same severity. Error text passes through
// client.redact first.
CheckLine check_openai_online(const QString &key, const QString &base_url, bool wanted)
{
    const QString what = u"OpenAI 연결"_s;
    const CheckState bad = wanted ? CheckState::Blocking : CheckState::Warning;
    const OpenAiClient client(key, base_url);
    if (!client.has_key())
        return fault(what, bad, u"키가 없어 확인하지 않았습니다."_s, u"먼저 OpenAI 키를 넣으세요."_s);
    QString why;
    if (!http_url_secure_or_loopback(client.base_url(), &why))
        return fault(what, bad, why, u"OPENAI_BASE_URL을 고치거나 지우세요."_s);
    // The key as the client resolved it: given, or from the environment.
    const QString used =
        py_strip(key).isEmpty() ? py_strip(qEnvironmentVariable("OPENAI_API_KEY")) : py_strip(key);
    HttpRequest req;
    req.url = client.base_url() + u"/models"_s;
    req.headers = {{"Authorization", "Bearer " + used.toUtf8()}, {"Accept", "application/json"}};
    req.timeout_s = 30.0;
    req.connect_timeout_s = 15.0;
    req.max_response_bytes = 8LL * 1024 * 1024;
    const HttpResponse resp = http_request(req);
    if (resp.cancelled)
        throw Cancelled();
    if (!resp.ok)
        return fault(what, bad, client.redact(failure_for_user(resp.error)),
                     u"인터넷 연결을 확인한 뒤 다시 점검하세요."_s);
    if (resp.status == 401 || resp.status == 403)
        return fault(what, bad, u"키가 거절되었습니다 (HTTP %1)."_s.arg(resp.status),
                     u"OpenAI 사이트에서 키를 확인하고 새 키를 넣으세요."_s);
    if (resp.status == 429)
        return fault(what, bad, u"요청 한도나 결제 한도에 걸렸습니다 (HTTP 429)."_s,
                     u"OpenAI 결제·사용량 페이지를 확인하세요."_s);
    if (resp.status < 200 || resp.status > 299)
        return fault(
            what, bad,
            u"응답 HTTP %1: %2"_s.arg(resp.status).arg(client.redact(openai_error_message(resp.body))),
            u"잠시 뒤 다시 점검하세요."_s);
    return ok(what, u"키가 받아들여졌습니다"_s);
}

// On Windows: no lockfile means free, a lockfile that opens read-write was left over, and one that
// will not open means in use. Elsewhere, if SingletonLock is present, the pid after the last '-'
// of the link target is checked. Example: "host-1234" gives 1234. On Linux the profile counts as
// in use only when /proc/1234 exists; on other systems, or with no parsable pid, any lock counts
// as in use.
bool chrome_profile_in_use(const QString &folder)
{
#ifdef Q_OS_WIN
    // A running Chrome keeps "lockfile" open without sharing; a left-over one opens.
    const QString lock = QDir(folder).filePath(u"lockfile"_s);
    if (!QFileInfo::exists(lock))
        return false;
    QFile f(lock);
    if (f.open(QIODevice::ReadWrite)) {
        f.close();
        return false;
    }
    return true;
#else
    // SingletonLock is a link to "<host>-<pid>"; a link to a process that is gone was left
    // by a crash and Chrome itself clears it.
    const QFileInfo lock(QDir(folder).filePath(u"SingletonLock"_s));
    // isSymLink is checked too, since a link to a missing target reports exists() as false.
    if (!lock.isSymLink() && !lock.exists())
        return false;
    const QString target =
        lock.symLinkTarget().isEmpty() ? QString() : QFileInfo(lock.symLinkTarget()).fileName();
    bool ok = false;
    const qint64 pid = target.section(u'-', -1).toLongLong(&ok);
#ifdef Q_OS_LINUX
    if (ok && pid > 0)
        return QFileInfo::exists(u"/proc/%1"_s.arg(pid));
#else
    Q_UNUSED(pid);
#endif
    return true;
#endif
}

// An unset folder or one in use blocks only when needed. A folder that does not exist yet is
// always just a Warning.
CheckLine check_naver_profile(const QString &label, const QString &folder, bool needed)
{
    const QString what = u"네이버 프로필 %1"_s.arg(label);
    if (folder.trimmed().isEmpty())
        return fault(what, needed ? CheckState::Blocking : CheckState::Warning,
                     u"프로필 폴더가 정해지지 않았습니다."_s, u"프로필 관리에서 폴더를 정하세요."_s);
    if (!QFileInfo(folder).isDir())
        return fault(what, CheckState::Warning, u"프로필 폴더가 아직 없습니다: %1"_s.arg(shown(folder)),
                     u"프로필 관리의 \"로그인 크롬 열기\"로 이 계정에 한 번 로그인하세요."_s);
    if (chrome_profile_in_use(folder))
        return fault(what, needed ? CheckState::Blocking : CheckState::Warning,
                     u"다른 크롬 창이 이 프로필을 쓰고 있습니다: %1"_s.arg(shown(folder)),
                     u"이 프로필로 열린 크롬 창을 모두 닫으세요."_s);
    return ok(what, u"사용 가능 (%1)"_s.arg(shown(folder)));
}

CheckLine check_xe_account(const QString &account, bool password_stored, bool needed)
{
    const QString what = u"XE 계정"_s;
    const CheckState bad = needed ? CheckState::Blocking : CheckState::Warning;
    // The account name is trimmed both for the emptiness test and for display.
    if (account.trimmed().isEmpty())
        return fault(what, bad, u"저장된 계정이 없습니다."_s,
                     u"게시판 설정에서 아이디와 비밀번호를 넣으세요."_s);
    if (!password_stored)
        return fault(what, bad, u"%1의 비밀번호가 저장되어 있지 않습니다."_s.arg(account.trimmed()),
                     u"게시판 설정에서 비밀번호를 넣으세요."_s);
    return ok(what, u"%1 (비밀번호 저장됨)"_s.arg(account.trimmed()));
}

// A missing ledger is Ok and an unreadable one a Warning. Only entries whose date equals today are
// counted by outcome, other outcomes are not counted, and the total counts every entry. Lines
// read_ledger could not read turn the result into a Warning.
CheckLine check_ledger(const QString &path, const QDate &today)
{
    const QString what = u"등록 기록"_s;
    if (!QFileInfo::exists(path))
        return ok(what, u"아직 기록이 없습니다"_s);
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return fault(what, CheckState::Warning, u"읽을 수 없습니다: %1"_s.arg(shown(path)),
                     u"파일의 권한을 확인하세요."_s);
    probe.close();
    const LedgerRead read = read_ledger(path);
    int counts[3] = {0, 0, 0};
    for (const LedgerEntry &e : read.entries) {
        if (e.time.date() != today)
            continue;
        if (e.outcome == ledger_outcome::PUBLISHED)
            ++counts[0];
        else if (e.outcome == ledger_outcome::DRY_RUN)
            ++counts[1];
        else if (e.outcome == ledger_outcome::FAILED)
            ++counts[2];
    }
    const QString detail = u"오늘 게시 %1건, 드라이런 %2건, 실패 %3건 (전체 %4건)"_s.arg(counts[0])
                               .arg(counts[1])
                               .arg(counts[2])
                               .arg(read.entries.size());
    if (!read.warnings.isEmpty())
        return fault(what, CheckState::Warning, detail + u", 읽지 못한 줄 %1개"_s.arg(read.warnings.size()),
                     u"손상된 줄은 건너뜁니다. 그대로 두어도 됩니다."_s);
    return ok(what, detail);
}

QList<CheckLine> run_checkup(const CheckupInputs &in)
{
    QList<CheckLine> out;
    // Chrome and chromedriver are judged from one inspect_browser_setup result so both lines
    // agree.
    const BrowserSetup setup = inspect_browser_setup(in.chrome_binary, in.driver_path);
    out << check_chrome(setup, in.chrome_binary) << check_driver(setup);
    QString data_dir = in.data_dir;
    // When user_data_dir throws, a blocking data folder line is added and the write probe is
    // skipped.
    if (data_dir.isEmpty()) {
        try {
            data_dir = user_data_dir();
        } catch (const std::exception &e) {
            out << fault(u"데이터 폴더"_s, CheckState::Blocking, QString::fromUtf8(e.what()),
                         u"폴더의 쓰기 권한을 확인하세요."_s);
        }
    }
    if (!data_dir.isEmpty())
        out << check_data_folder(data_dir);
    out << check_regions_file(in.regions_candidates);
    // The key line falls back to OPENAI_API_KEY when none was given. The online check gets the raw
    // key and resolves it itself.
    out << check_openai_key(in.openai_key.isEmpty() ? qEnvironmentVariable("OPENAI_API_KEY") : in.openai_key,
                            in.openai_wanted);
    if (in.online)
        out << check_openai_online(in.openai_key, in.openai_base_url, in.openai_wanted);
    for (const auto &[label, folder] : in.naver_profiles)
        out << check_naver_profile(label, folder, in.naver_mode);
    // The XE line appears in XE mode or whenever an account is set, and blocks only in XE mode.
    if (in.xe_mode || !in.xe_account.isEmpty())
        out << check_xe_account(in.xe_account, in.xe_password_stored, in.xe_mode);
    QString ledger = in.ledger_path;
    if (ledger.isEmpty()) {
        try {
            ledger = ledger_path();
        } catch (const std::exception &) {
            // The data folder line already says why.
        }
    }
    if (!ledger.isEmpty())
        out << check_ledger(ledger, in.today.isValid() ? in.today : clock().local_now().date());
    return out;
}

bool checkup_blocks_posting(const QList<CheckLine> &lines)
{
    for (const CheckLine &l : lines)
        if (l.state == CheckState::Blocking)
            return true;
    return false;
}

// Example: one blocking line and two warnings give "점검 결과: 문제 1건, 주의 2건" followed by the note that
// posting will fail.
QString checkup_summary(const QList<CheckLine> &lines)
{
    qsizetype blocking = 0, warnings = 0;
    for (const CheckLine &l : lines) {
        blocking += l.state == CheckState::Blocking;
        warnings += l.state == CheckState::Warning;
    }
    if (blocking == 0 && warnings == 0)
        return u"점검 결과: 모두 정상"_s;
    QString out = u"점검 결과: 문제 %1건, 주의 %2건"_s.arg(blocking).arg(warnings);
    if (blocking > 0)
        out += u" (문제를 고치기 전에는 등록이 실패합니다)"_s;
    return out;
}

} // namespace brevanta
