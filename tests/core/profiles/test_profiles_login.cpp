// "다음 프로필 열기/로그인": the next enabled profile opens in an ordinary Chrome, in turn.
#include "core/state/app_state.h"
#include "core/runs/runner.h"
#include "core/profiles/profiles.h"
#include "core/profiles/controller.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

class TestProfilesLogin final : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

private slots:
    void initTestCase() { qputenv("BREVANTA_USER_DATA_DIR", tmp_.path().toUtf8()); }

    void opens_profiles_in_turn()
    {
        AppState s;
        // The poster factory yields no poster; this test only drives profile launching, not
        // posting.
        PostingRunner runner([](const Cfg &) -> std::unique_ptr<PosterPort> { return nullptr; });
        ProfilesController pc(s, runner);
        QStringList boxes;
        QList<QStringList> launched;
        UiHooks h;
        // Each message box is kept as "title|text", so a check can read the newest one through
        // boxes.last().
        h.box = [&](BoxKind, const QString &t, const QString &m) { boxes << t + u'|' + m; };
        pc.set_hooks(h);
        // Launches go through this hook instead of a real process: it records the program followed
        // by its arguments and reports success.
        pc.set_launcher([&](const QString &program, const QStringList &args) {
            launched << (QStringList{program} + args);
            return true;
        });

        // No profiles are set yet, so the call only shows the box saying there is no profile in
        // the ON state.
        pc._open_next_naver_profile_for_login();
        QVERIFY(boxes.last().startsWith(u"네이버 프로필|등록된 ON 상태의 네이버 계정 프로필이 없습니다."_s));

        const QString chrome = tmp_.filePath(u"chrome-bin"_s);
        QFile f(chrome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        s.chrome_binary.set(chrome);
        pc.apply_manager_text(u"  a||ON\nb||OFF\nc||ON  "_s);
        QCOMPARE(s._get_naver_account_profile_text(), u"a||ON\nb||OFF\nc||ON"_s);
        QVERIFY(QDir(tmp_.filePath(u"naver_profiles/b"_s)).exists()); // folders of every profile

        // Three calls over the two ON profiles a and c launch a, then c, then a again; b is passed
        // over.
        pc._open_next_naver_profile_for_login();
        pc._open_next_naver_profile_for_login();
        pc._open_next_naver_profile_for_login();
        QCOMPARE(launched.size(), 3);
        const QString dir_a = absolute_profile_dir(tmp_.filePath(u"naver_profiles/a"_s));
        // The first launch gets the absolute profile folder, the Default profile directory, the
        // first-run and default-browser flags, a new window and the start page.
        QCOMPARE(launched[0], (QStringList{chrome, u"--user-data-dir="_s + dir_a, u"--profile-directory=Default"_s,
                                           u"--no-first-run"_s, u"--no-default-browser-check"_s, u"--new-window"_s,
                                           u"https://www.naver.com/"_s}));
        QVERIFY(launched[1][1].endsWith(u"c"_s));  // the OFF profile is skipped
        QVERIFY(launched[2][1].endsWith(u"a"_s));  // and round again
        QVERIFY(boxes.last().startsWith(u"네이버 프로필|일반 크롬 로그인 창을 열었습니다.\n\n이번 프로필: a\n폴더: "_s));

        // A launcher that reports failure makes the next open show a failure box instead of the
        // success box.
        pc.set_launcher([](const QString &, const QStringList &) { return false; });
        pc._open_next_naver_profile_for_login();
        QVERIFY(boxes.last().startsWith(u"프로필 열기 실패|크롬을 실행할 수 없습니다: "_s));
    }
};

QTEST_GUILESS_MAIN(TestProfilesLogin)
#include "test_profiles_login.moc"
