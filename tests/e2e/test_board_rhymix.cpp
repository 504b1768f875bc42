// The XE flow against a real board: Rhymix (the maintained XpressEngine) with its stock
// layout, board skin and CKEditor, served on 127.0.0.1 by tests/e2e/rhymix/rhymix-site.sh.
// Posts keep their paragraphs and tell their article address; the site's refusals (a wrong
// password, a board the member may not write to, a forbidden word) are failures in the
// site's own words; a dry run leaves neither a document nor a draft on the server.
#include "e2e/rhymix_site.h"
#include "e2e/runs_rig.h"

#include "common/errors.h"
#include "common/log.h"
#include "posting/ledger/ledger.h"

#include <QDir>
#include <QRegularExpression>

using namespace brevanta;
using namespace brevanta::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {
// The selector settings the application hands over by default.
Cfg board_cfg(const Harness &h, const RhymixSite &site)
{
    Cfg c = h.base_cfg();
    c.set(u"login_url"_s, site.login_url());
    c.set(u"board_url"_s, site.board_url());
    c.set(u"user_id"_s, site.member_id());
    c.set(u"user_pw"_s, site.member_pw());
    c.set(u"selector_uid"_s, u"#uid"_s);
    c.set(u"selector_pw"_s, u"#upw"_s);
    c.set(u"selector_login_btn"_s, u"input.submit.btn.btn-inverse"_s);
    c.set(u"selector_write_btn"_s, u"a.btn_img[href*='act=dispBoardWrite']\na[href*='dispBoardWrite']\na.btn-write\nbutton.btn-write\n#write_btn"_s);
    c.set(u"selector_title"_s, u"input#postTitle, input[name='title'], input[name='post_title']"_s);
    c.set(u"selector_submit_list"_s, QStringList{u"input.bd_btn.blue.used[type='submit']"_s, u"button.bd_btn.blue.used[type='submit']"_s,
                                                 u"input[value='등록']"_s, u"button[type='submit']"_s, u"button[onclick*='submit']"_s,
                                                 u".xe-submit"_s, u".btn.submit"_s, u".btn_submit"_s, u"a.bd_btn.blue.used"_s});
    c.set(u"selector_textareas"_s, QStringList{u"textarea#content"_s, u"textarea[name='content']"_s, u"textarea[name='message']"_s,
                                               u"textarea[name='body']"_s});
    c.set(u"selector_iframes"_s, QStringList{u"iframe"_s, u".xpress-editor iframe"_s, u".xe_content iframe"_s});
    c.set(u"selector_editables"_s, QStringList{u"[contenteditable='true']"_s, u"body"_s});
    c.set(u"naver_blog_mode"_s, false);
    c.set(u"DRY_RUN"_s, false);
    return c;
}

QStringList body_lines(const QString &body)
{
    QStringList out;
    for (const QString &l : body.split(u'\n'))
        if (!l.trimmed().isEmpty())
            out << l.simplified();
    return out;
}

// The document number of an article address: "?document_srl=N" or the short "/mid/N".
QString document_srl_of(const QString &url)
{
    static const QRegularExpression re(u"(?:document_srl=|/)(\\d+)(?:[&#?]|$)"_s);
    return re.match(url).captured(1);
}

// The window's runs in XE board mode on the real board, with the application's own
// default selectors.
struct BoardRig final : RunsRig {
    BoardRig(const Harness &h, const RhymixSite &site, const QString &board_url)
        : RunsRig(u"냉매 압력을 점검하고 충전했습니다.\n찬바람이 다시 잘 나옵니다."_s)
    {
        state.naver_blog_mode.set(false);
        state.user_data_dir.set(h.profile.path());
        state.login_url.set(site.login_url());
        state.board_url.set(board_url);
        state.user_id.set(site.member_id());
        state.user_pw.set(site.member_pw());
    }
};

const QString PARAGRAPHS = u"안녕하세요, 에어컨 가스충전 전문 업체입니다.\n"
                           "오늘은 벽걸이 에어컨 냉매를 점검했습니다! 찬바람 문제가 해결됐어요 😊\n\n"
                           "압력 게이지로 R-410A 냉매 상태를 확인했고, 누설 부위는 없었습니다."_s;
} // namespace

class TestBoardRhymix final : public QObject {
    Q_OBJECT
    Harness h;
    RhymixSite site;
    bool site_up = false;

    // A fresh browser and login for every post, as the board mode's runs do.
    XePoster &fresh_poster(const Cfg &cfg)
    {
        XePoster &p = h.make_poster(cfg);
        return p;
    }

    QStringList snapshots(const QString &prefix) const
    {
        return QDir(h.work_dir()).entryList({prefix + u"_*"_s}, QDir::Files, QDir::Name);
    }

    // Posts once with a new poster and checks the stored document against what was sent.
    void post_and_check(const QString &title, const QString &body)
    {
        XePoster &p = fresh_poster(board_cfg(h, site));
        try {
            p.login_once();
            p.go_board();
            p.post_once(title, body);
        } catch (const std::exception &e) {
            QFAIL(qPrintable(u"post failed: "_s + error_text(e)));
        }
        QVERIFY(p.logged_in);
        const QString srl = document_srl_of(p.last_article_url);
        QVERIFY2(!srl.isEmpty(), qPrintable(u"article address: "_s + p.last_article_url));
        const auto rows = site.sql(u"SELECT title, content FROM %1 WHERE document_srl = %2"_s.arg(site.table(u"documents"_s), srl));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0), title);
        // Every typed paragraph is a paragraph of its own in the stored post.
        QCOMPARE(stored_paragraphs(rows.first().value(1)), body_lines(body));
        p.close();
    }

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        if (!RhymixSite::tools_available())
            QSKIP("PHP 8.2 (pdo_mysql, mbstring) and MariaDB are not installed; scripts/install-deps.sh installs them");
        QString error;
        if (!site.start(&error)) {
            // Once more from nothing: a busy machine can miss a start (a port taken between
            // choosing and binding it). What went wrong the first time stays in the log.
            qWarning("Rhymix site did not start, trying once more:\n%s", qPrintable(error));
            QVERIFY2(site.start(&error), qPrintable(error));
        }
        site_up = true;
        if (qEnvironmentVariableIsSet("RHYMIX_TRACE"))
            set_log_sink([](const QString &l) { fprintf(stderr, "%s\n", qPrintable(l)); });
    }
    void cleanupTestCase() { set_log_sink(nullptr); }

    void post_keeps_paragraphs_data()
    {
        QTest::addColumn<double>("sleep_scale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addRow("two paragraphs, real pace") << 1.0 << u"서울 강남구 에어컨 가스충전 후기"_s
                                                   << u"첫 문단입니다.\n둘째 문단, 끝."_s;
        QTest::addRow("blank line and emoji") << 0.25 << u"부산 해운대 에어컨 냉매 충전 ❄️"_s << PARAGRAPHS;
    }
    void post_keeps_paragraphs()
    {
        QFETCH(double, sleep_scale);
        QFETCH(QString, title);
        QFETCH(QString, body);
        ScopedSleepScale scale(sleep_scale);
        post_and_check(title, body);
    }

    // Ten posts in a row, each in its own browser with its own login, at reduced pace.
    void ten_posts_in_a_row()
    {
        ScopedSleepScale scale(0.2);
        const int before = site.count(u"documents"_s);
        for (int i = 1; i <= 10; ++i) {
            post_and_check(u"경기도 수원시 에어컨 가스충전 %1번째"_s.arg(i),
                           u"%1번째 글의 첫 문단입니다.\n실외기 배관과 냉매 압력을 점검했습니다.\n마지막 문단입니다."_s.arg(i));
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(site.count(u"documents"_s), before + 10);
    }

    // The runs' ledger: every published line carries its article's address, and a refusal
    // is a failed line in the site's words.
    void runs_write_article_addresses_to_the_ledger()
    {
        ScopedSleepScale scale(0.25);
        qputenv("BREVANTA_USER_DATA_DIR", h.work_dir().toUtf8());
        const qsizetype before = read_ledger(ledger_path()).entries.size();
        {
            BoardRig rig(h, site, site.board_url());
            rig.state.max_posts.set_text(u"3"_s);
            rig.posting.handle_register_loop();
            QTRY_VERIFY_WITH_TIMEOUT(!rig.posting.loop_running() && !rig.runner.busy(), 280000);
            QCOMPARE(rig.boxes, QStringList());
        }
        {
            BoardRig rig(h, site, site.closed_board_url());
            rig.posting._post_once();
            QTRY_VERIFY_WITH_TIMEOUT(!rig.runner.busy() && !rig.boxes.isEmpty(), 120000);
        }
        const QList<LedgerEntry> lines = read_ledger(ledger_path()).entries.mid(before);
        QCOMPARE(lines.size(), 4);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(lines[i].outcome, u"published"_s);
            const QString srl = document_srl_of(lines[i].article_url);
            QVERIFY2(!srl.isEmpty(), qPrintable(lines[i].article_url));
            const auto rows = site.sql(u"SELECT title, content FROM %1 WHERE document_srl = %2"_s.arg(site.table(u"documents"_s), srl));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().value(0), lines[i].title);
            QCOMPARE(stored_paragraphs(rows.first().value(1)),
                     (QStringList{u"냉매 압력을 점검하고 충전했습니다."_s, u"찬바람이 다시 잘 나옵니다."_s}));
        }
        QCOMPARE(lines[3].outcome, u"failed"_s);
        QVERIFY2(lines[3].reason.contains(u"이 기능을 사용할 수 있는 그룹이 제한되어 있습니다."_s), qPrintable(lines[3].reason));
        QVERIFY(lines[3].article_url.isEmpty());
    }

    void wrong_password_fails_at_once()
    {
        ScopedSleepScale scale(0.25);
        Cfg c = board_cfg(h, site);
        c.set(u"user_pw"_s, u"wrong-Secret-77"_s);
        XePoster &p = fresh_poster(c);
        try {
            p.login_once();
            QFAIL("login_once must raise");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), u"로그인 실패: 아이디 또는 비밀번호가 일치하지 않습니다."_s);
        }
        QVERIFY(!p.logged_in);
        p.close();
    }

    void closed_board_refuses_before_typing_data()
    {
        QTest::addColumn<bool>("log_in");
        QTest::addColumn<bool>("dry_run");
        QTest::addColumn<QString>("words");
        QTest::addRow("member") << true << false << u"이 기능을 사용할 수 있는 그룹이 제한되어 있습니다."_s;
        QTest::addRow("member, dry run") << true << true << u"이 기능을 사용할 수 있는 그룹이 제한되어 있습니다."_s;
        QTest::addRow("guest") << false << false << u"로그인이 필요합니다."_s;
    }
    void closed_board_refuses_before_typing()
    {
        QFETCH(bool, log_in);
        QFETCH(bool, dry_run);
        QFETCH(QString, words);
        ScopedSleepScale scale(0.25);
        Cfg c = board_cfg(h, site);
        c.set(u"board_url"_s, site.closed_board_url());
        c.set(u"DRY_RUN"_s, dry_run);
        XePoster &p = fresh_poster(c);
        if (log_in)
            p.login_once();
        p.go_board();
        const int before = site.count(u"documents"_s);
        const qsizetype snaps = snapshots(u"write_refused"_s).size();
        try {
            p.post_once(u"닫힌 게시판 글"_s, u"이 글은 들어가지 않습니다."_s);
            QFAIL("post_once must raise");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), u"글쓰기 화면을 열 수 없습니다: "_s + words);
        }
        QVERIFY(p.last_article_url.isEmpty());
        QCOMPARE(site.count(u"documents"_s), before);
        // The snapshot shows the refusal as the site left it: nothing was typed into it.
        const QStringList after = snapshots(u"write_refused"_s);
        QVERIFY(after.size() > snaps);
        QFile html(QDir(h.work_dir()).filePath(after.filter(u".html"_s).last()));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(html.readAll());
        QVERIFY(page.contains(words));
        QVERIFY(!page.contains(u"닫힌 게시판 글"_s));
        p.close();
    }

    void dry_run_leaves_nothing()
    {
        ScopedSleepScale scale(0.25);
        Cfg c = board_cfg(h, site);
        XePoster &p = fresh_poster(c);
        p.login_once();
        // A draft the site saved earlier: the write page offers it back.
        p.driver->get(site.board_url() + u"&act=dispBoardWrite"_s);
        QVERIFY(p.wait_until(20, [&] {
            return p.driver->execute_script(u"return typeof _editorAutoSave === 'function' && !!window.editorAutoSaveObj;"_s).toBool();
        }));
        QVERIFY(p.wait_until(20, [&] {
            return p.driver->execute_script(u"return !!(window.CKEDITOR && Object.keys(CKEDITOR.instances).length);"_s).toBool();
        }));
        p.driver->execute_script(uR"JS(
            document.querySelector("form.board_write input[name='title']").value = '예전 임시저장 글';
            for (var k in CKEDITOR.instances) CKEDITOR.instances[k].setData('<p>예전 임시저장 본문</p>');
            _editorAutoSave(true);
        )JS"_s);
        QVERIFY(p.wait_until(20, [&] { return site.count(u"editor_autosave"_s) == 1; }));

        const int documents = site.count(u"documents"_s);
        p.cfg.set(u"DRY_RUN"_s, true);
        p.go_board();
        static QStringList log;
        log.clear();
        set_log_sink([](const QString &l) { log << l; });
        p.post_once(u"드라이런 제목"_s, u"입력만 하고 등록하지 않습니다.\n둘째 문단입니다."_s);
        set_log_sink(nullptr);
        QVERIFY(p.last_article_url.isEmpty());
        // The offered draft was declined, not restored into the form.
        QVERIFY2(!log.filter(u"자동 저장 글 복구 안내를 거절함"_s).isEmpty(), qPrintable(log.join(u'\n')));
        QVERIFY(p.wait_until(10, [&] { return site.count(u"editor_autosave"_s) == 0; }));
        p.close();
        QCOMPARE(site.count(u"documents"_s), documents);
        QCOMPARE(site.count(u"editor_autosave"_s), 0);
    }

    // Last: the forbidden word stays set for the rest of the site's life.
    void forbidden_word_fails_with_the_alert()
    {
        ScopedSleepScale scale(0.25);
        QVERIFY(site.forbid(u"금지단어"_s));
        XePoster &p = fresh_poster(board_cfg(h, site));
        p.login_once();
        p.go_board();
        const int before = site.count(u"documents"_s);
        try {
            p.post_once(u"대전 유성구 에어컨 점검"_s, u"이 문단에는 금지단어가 들어 있습니다.\n둘째 문단."_s);
            QFAIL("post_once must raise");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), u"등록 실패: \"금지단어\"은(는) 사용이 금지된 단어입니다."_s);
        }
        QVERIFY(p.last_article_url.isEmpty());
        QCOMPARE(site.count(u"documents"_s), before);
        QCOMPARE(snapshots(u"submit_failed"_s).size(), 2);
        p.close();
    }
};

QTEST_GUILESS_MAIN(TestBoardRhymix)
#include "test_board_rhymix.moc"
