// The check-up on a healthy set-up and on set-ups broken one way at a time: each fault is
// named with its next step, blocking faults say so, and the OpenAI key never shows.

#include "fakes/driver/fake_version_program.h"
#include "fakes/openai/fake_openai_server.h"
#include "posting/ledger/ledger.h"
#include "posting/setup/checkup.h"

#include <QCoreApplication>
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

// The key the fake server accepts. No check-up line may ever contain it.
const QString KEY = u"sk-test-checkup-4f9a"_s;

// Creates the parent folders, replaces any earlier content and, when asked, marks the file
// executable for its owner. A failed QVERIFY here returns from this helper only, not from the
// calling test.
void write_file(const QString &path, const QByteArray &content, bool exe = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    if (exe)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Each value names one way to break healthy(). each_fault_is_named_with_its_next_step changes
// exactly one input for it.
enum class Fault {
    DriverOtherMajor,
    DriverBroken,
    ChromeSettingNowhere,
    DataFolderIsAFile,
    RegionsMissing,
    RegionsBroken,
    RegionsEmpty,
    NoKeyWanted,
    NoKeyNotWanted,
    KeyRefused,
    ProfileInUse,
    ProfileMissing,
    XePasswordMissing,
    LedgerDamaged,
};

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(brevanta::CheckState)

class TestCheckup final : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    FakeOpenAiServer openai_;
#ifdef Q_OS_WIN
    // Held open from initTestCase to cleanupTestCase, so profiles/busy looks like a profile a
    // running Chrome has locked.
    HANDLE busy_lock_ = INVALID_HANDLE_VALUE;
#endif

    // Every path the test uses lives inside the temporary folder and goes away with it.
    QString path(const QString &rel) const { return tmp_.filePath(rel); }

    // Inputs under which every check passes, all pointing at files initTestCase lays out. The
    // fault cases each start from this and change one field.
    CheckupInputs healthy() const
    {
        CheckupInputs in;
        in.chrome_binary = path(u"chrome/"_s + chrome_exe_name());
        in.driver_path = path(u"driver/"_s + chromedriver_exe_name());
        in.data_dir = path(u"data"_s);
        // The first regions candidate does not exist, so a healthy run also proves that the check
        // falls back to the next candidate.
        in.regions_candidates = {path(u"nowhere/regions.json"_s), path(u"regions.json"_s)};
        in.openai_key = KEY;
        in.openai_wanted = true;
        in.online = true;
        in.openai_base_url = openai_.base_url();
        in.naver_profiles = {{u"계정1"_s, path(u"profiles/one"_s)}};
        in.naver_mode = true;
        in.xe_mode = true;
        in.xe_account = u"gasman"_s;
        in.xe_password_stored = true;
        in.ledger_path = path(u"data/ledger.jsonl"_s);
        // Fixed to the day of three of the four ledger entries, so the daily counts do not depend
        // on when the test runs.
        in.today = QDate(2026, 5, 1);
        return in;
    }

private slots:
    void initTestCase()
    {
        // Unset so values from the environment cannot stand in for the key or the base address
        // given in the inputs.
        qunsetenv("OPENAI_API_KEY");
        qunsetenv("OPENAI_BASE_URL");
        QVERIFY(tmp_.isValid());
        QVERIFY(openai_.start());
        openai_.set_required_key(KEY);
        // Chrome and the default driver share major 121. The driver120 copy gives the mismatch
        // case, and driver-broken gives the one that never reports a version.
        QVERIFY(write_program(path(u"chrome/"_s + chrome_exe_name()), fake_chrome_of(u"121.0.6167.85"_s)));
        QVERIFY(write_program(path(u"driver/"_s + chromedriver_exe_name()), fake_chromedriver_of(u"121.0.6167.184"_s)));
        QVERIFY(write_program(path(u"driver120/"_s + chromedriver_exe_name()),
                              fake_chromedriver_of(u"120.0.6099.109"_s)));
        // Runs, prints no version and ends with an error.
        QVERIFY(write_program(path(u"driver-broken/"_s + chromedriver_exe_name()), fake_version_program_plain()));
        // Three regions, which the healthy detail reports as "지역 3개".
        write_file(path(u"regions.json"_s),
                   u"[\"서울 강남구 역삼동\", \"경기도 수원시 권선구\", \"부산 해운대구\"]"_s.toUtf8());
        // An array cut off mid-way, so the file exists but cannot be parsed.
        write_file(path(u"regions-broken.json"_s), "[\"서울\", ");
        write_file(path(u"regions-empty.json"_s), "[]");
        write_file(path(u"a-file"_s), "not a folder");
        QVERIFY(QDir().mkpath(path(u"profiles/one"_s)));
        // profiles/busy is made to look in use below, in the way each platform's Chrome marks it.
        QVERIFY(QDir().mkpath(path(u"profiles/busy"_s)));
#ifdef Q_OS_WIN
        // What a running Chrome holds: "lockfile" open without sharing, as long as the test runs.
        busy_lock_ = CreateFileW(reinterpret_cast<const wchar_t *>(
                                     QDir::toNativeSeparators(path(u"profiles/busy/lockfile"_s)).utf16()),
                                 GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
        // Opened with share mode 0, so any other attempt to open the lockfile fails for as long as
        // this handle lives.
        QVERIFY(busy_lock_ != INVALID_HANDLE_VALUE);
        // A lockfile a crashed Chrome left behind, not held by anyone: the profile is free.
        write_file(path(u"profiles/one/lockfile"_s), {});
#else
        // What a running Chrome leaves: a link to "<host>-<pid>"; our own pid is surely alive.
        QVERIFY(QFile::link(u"testhost-%1"_s.arg(QCoreApplication::applicationPid()),
                            path(u"profiles/busy/SingletonLock"_s)));
#endif
        // The ledger check reads the same folder that the data folder check requires to be
        // writable.
        QDir().mkpath(path(u"data"_s));
        LedgerEntry e;
        e.platform = u"naver_cafe"_s;
        e.region = u"서울 강남구 역삼동"_s;
        e.title = u"제목"_s;
        // Three entries fall on the fixed today (two published, one failed) and one falls on the
        // day before. That gives the healthy detail of two posted, zero dry runs, one failed, four
        // in total.
        for (const auto &[when, outcome] : {std::pair{u"2026-05-01T09:00:00"_s, ledger_outcome::PUBLISHED},
                                            std::pair{u"2026-05-01T10:00:00"_s, ledger_outcome::PUBLISHED},
                                            std::pair{u"2026-05-01T11:00:00"_s, ledger_outcome::FAILED},
                                            std::pair{u"2026-04-30T11:00:00"_s, ledger_outcome::PUBLISHED}}) {
            e.time = QDateTime::fromString(when, Qt::ISODate);
            e.outcome = outcome.toString();
            QVERIFY(append_ledger_entry(path(u"data/ledger.jsonl"_s), e));
        }
        // The damaged copy keeps the four good entries and gains one unreadable line, which the
        // warning row expects to be counted as exactly one.
        QFile::copy(path(u"data/ledger.jsonl"_s), path(u"damaged.jsonl"_s));
        QFile damaged(path(u"damaged.jsonl"_s));
        QVERIFY(damaged.open(QIODevice::Append));
        damaged.write("{not json\n");
    }

    void cleanupTestCase()
    {
#ifdef Q_OS_WIN
        if (busy_lock_ != INVALID_HANDLE_VALUE)
            CloseHandle(busy_lock_);
#endif
    }

    // The lines come in a fixed order, and the detail checks below address them by index: 0
    // Chrome, 1 chromedriver, 3 regions, 8 ledger.
    void a_healthy_setup_is_all_ok()
    {
        const QList<CheckLine> lines = run_checkup(healthy());
        QStringList whats;
        for (const CheckLine &l : lines) {
            whats << l.what;
            QVERIFY2(l.state == CheckState::Ok, qPrintable(l.line()));
            QVERIFY(l.line().startsWith(u"[정상] "_s));
            QVERIFY(!l.line().contains(KEY));
        }
        QCOMPARE(whats, (QStringList{u"크롬"_s, u"chromedriver"_s, u"데이터 폴더"_s, u"regions.json"_s,
                                     u"OpenAI 키"_s, u"OpenAI 연결"_s, u"네이버 프로필 계정1"_s, u"XE 계정"_s,
                                     u"등록 기록"_s}));
        QVERIFY(!checkup_blocks_posting(lines));
        QCOMPARE(checkup_summary(lines), u"점검 결과: 모두 정상"_s);
        QVERIFY(lines.at(0).detail.contains(u"121.0.6167.85"_s));
        QVERIFY(lines.at(1).detail.contains(u"121.0.6167.184"_s));
        QVERIFY(lines.at(3).detail.contains(u"지역 3개"_s));
        QVERIFY2(lines.at(8).detail.contains(u"오늘 게시 2건, 드라이런 0건, 실패 1건 (전체 4건)"_s),
                 qPrintable(lines.at(8).detail));
        // The connection check is the last request the fake server saw, and it must be a GET of
        // the model list.
        QCOMPARE(openai_.requests().last().method, QByteArray("GET"));
        QCOMPARE(openai_.requests().last().path, QByteArray("/v1/models"));
    }

    // Each row gives the fault, the name of the line that should report it, its state and a
    // fragment its detail must contain. B rows must block posting; W rows only warn.
    void each_fault_is_named_with_its_next_step_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("what");
        QTest::addColumn<CheckState>("state");
        QTest::addColumn<QString>("says");
        const auto B = CheckState::Blocking;
        const auto W = CheckState::Warning;
        QTest::addRow("driver of another major")
            << Fault::DriverOtherMajor << u"chromedriver"_s << B << u"120.0.6099.109"_s;
        QTest::addRow("driver that does not run")
            << Fault::DriverBroken << u"chromedriver"_s << B << u"실행되지 않거나"_s;
        QTest::addRow("chrome setting points nowhere")
            << Fault::ChromeSettingNowhere << u"크롬"_s << B << u"파일이 없습니다"_s;
        QTest::addRow("data folder is a file")
            << Fault::DataFolderIsAFile << u"데이터 폴더"_s << B << u"쓸 수 없습니다"_s;
        QTest::addRow("regions.json missing")
            << Fault::RegionsMissing << u"regions.json"_s << B << u"찾지 못했습니다"_s;
        QTest::addRow("regions.json broken")
            << Fault::RegionsBroken << u"regions.json"_s << B << u"regions-broken.json"_s;
        QTest::addRow("regions.json empty")
            << Fault::RegionsEmpty << u"regions.json"_s << B << u"지역이 하나도 없습니다"_s;
        QTest::addRow("no key, OpenAI on") << Fault::NoKeyWanted << u"OpenAI 키"_s << B << u"없습니다"_s;
        // The same missing key only warns when OpenAI is not wanted for the run.
        QTest::addRow("no key, OpenAI off") << Fault::NoKeyNotWanted << u"OpenAI 키"_s << W << u"없습니다"_s;
        QTest::addRow("key refused") << Fault::KeyRefused << u"OpenAI 연결"_s << B << u"거절"_s;
        QTest::addRow("profile in use")
            << Fault::ProfileInUse << u"네이버 프로필 계정1"_s << B << u"쓰고 있습니다"_s;
        QTest::addRow("profile folder missing")
            << Fault::ProfileMissing << u"네이버 프로필 계정1"_s << W << u"아직 없습니다"_s;
        QTest::addRow("XE password missing")
            << Fault::XePasswordMissing << u"XE 계정"_s << B << u"비밀번호"_s;
        QTest::addRow("ledger line damaged")
            << Fault::LedgerDamaged << u"등록 기록"_s << W << u"읽지 못한 줄 1개"_s;
    }
    void each_fault_is_named_with_its_next_step()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, what);
        QFETCH(CheckState, state);
        QFETCH(QString, says);
        CheckupInputs in = healthy();
        switch (fault) {
        case Fault::DriverOtherMajor:
            in.driver_path = path(u"driver120/"_s + chromedriver_exe_name());
            break;
        case Fault::DriverBroken:
            in.driver_path = path(u"driver-broken/"_s + chromedriver_exe_name());
            break;
        case Fault::ChromeSettingNowhere:
            in.chrome_binary = path(u"nowhere/"_s + chrome_exe_name());
            break;
        case Fault::DataFolderIsAFile:
            in.data_dir = path(u"a-file"_s);
            break;
        case Fault::RegionsMissing:
            in.regions_candidates = {path(u"nowhere/regions.json"_s)};
            break;
        case Fault::RegionsBroken:
            in.regions_candidates = {path(u"regions-broken.json"_s)};
            break;
        case Fault::RegionsEmpty:
            in.regions_candidates = {path(u"regions-empty.json"_s)};
            break;
        case Fault::NoKeyWanted:
            in.openai_key.clear();
            // online is switched off as well, so the connection line stays Ok and only the key
            // line reports the fault.
            in.online = false;
            break;
        case Fault::NoKeyNotWanted:
            in.openai_key.clear();
            in.openai_wanted = false;
            in.online = false;
            break;
        case Fault::KeyRefused:
            // The key is present, so the key line passes. Only the connection line fails, because
            // the fake server refuses this key.
            in.openai_key = u"sk-wrong-key-77"_s;
            break;
        case Fault::ProfileInUse:
            in.naver_profiles = {{u"계정1"_s, path(u"profiles/busy"_s)}};
            break;
        case Fault::ProfileMissing:
            in.naver_profiles = {{u"계정1"_s, path(u"profiles/none"_s)}};
            break;
        case Fault::XePasswordMissing:
            in.xe_password_stored = false;
            break;
        case Fault::LedgerDamaged:
            in.ledger_path = path(u"damaged.jsonl"_s);
            break;
        }
        const QList<CheckLine> lines = run_checkup(in);
        int found = 0;
        for (const CheckLine &l : lines) {
            QVERIFY2(!l.line().contains(KEY) && !l.line().contains(u"sk-wrong-key-77"_s),
                     qPrintable(l.line()));
            // Every other line must stay Ok, with one exception: without Chrome's version the
            // chromedriver line can only warn.
            if (l.what != what) {
                // Without Chrome's version the driver's match cannot be told either.
                if (fault == Fault::ChromeSettingNowhere && l.what == u"chromedriver"_s) {
                    QCOMPARE(l.state, CheckState::Warning);
                    continue;
                }
                QVERIFY2(l.state == CheckState::Ok, qPrintable(l.line())); // one fault at a time
                continue;
            }
            ++found;
            QCOMPARE(l.state, state);
            QVERIFY2(l.detail.contains(says), qPrintable(l.line()));
            // Each fault line must carry a next step, and the printed line must show it after the
            // arrow.
            QVERIFY2(!l.next_step.isEmpty() && l.line().contains(u" → "_s + l.next_step),
                     qPrintable(l.line()));
        }
        // Exactly one line may match, so one fault never shows up twice.
        QCOMPARE(found, 1);
        // Posting is blocked only by a Blocking fault. The summary counts a blocking fault as "문제
        // 1건" and a warning as "주의 1건".
        QCOMPARE(checkup_blocks_posting(lines), state == CheckState::Blocking);
        QVERIFY(checkup_summary(lines).contains(state == CheckState::Blocking ? u"문제 1건"_s : u"주의 1건"_s));
    }

    void the_mismatch_names_the_fetch()
    {
        CheckupInputs in = healthy();
        in.driver_path = path(u"driver120/"_s + chromedriver_exe_name());
        // Index 1 is the chromedriver line. Its detail names Chrome's version, and its next step
        // names both the GUI action and the command-line fetch.
        const CheckLine l = run_checkup(in).at(1);
        QVERIFY(l.detail.contains(u"121.0.6167.85"_s));
        QVERIFY(l.next_step.contains(u"드라이버 받기"_s) &&
                l.next_step.contains(u"brevanta-cli driver --fetch"_s));
    }
};

QTEST_GUILESS_MAIN(TestCheckup)
#include "test_checkup.moc"
