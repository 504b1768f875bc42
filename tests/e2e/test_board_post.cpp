// The XE board flow end to end: login, write form, typing, pictures, submit and the
// failure paths, against the fake XE site in real Chromium.
#include "e2e/e2e_harness.h"

#include "common/errors.h"
#include "fakes/fake_xe_site.h"

#include <QDir>
#include <QImage>

using namespace brevanta;
using namespace brevanta::e2e;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

namespace {
// The selector settings the application hands over by default.
Cfg board_cfg(const Harness &h, const FakeXeSite &site)
{
    // Starts from the harness's base settings and overwrites the login, board, selector, picture
    // and run keys, so every case in this file posts to the one fake site with the same settings.
    Cfg c = h.base_cfg();
    c.set(u"login_url"_s, site.login_url());
    c.set(u"board_url"_s, site.board_url());
    c.set(u"user_id"_s, u"tester"_s);
    // full_post expects this pair to log in on the fake site, and wrong_password_fails_login puts
    // this password back after its refused attempt.
    c.set(u"user_pw"_s, u"pw-1234"_s);
    c.set(u"selector_uid"_s, u"#uid"_s);
    c.set(u"selector_pw"_s, u"#upw"_s);
    c.set(u"selector_login_btn"_s, u"input.submit.btn.btn-inverse"_s);
    // The write button candidates are one string with a line feed between alternatives, the title
    // selector is a comma-separated CSS group, and the keys below take string lists; each key
    // keeps its own format.
    c.set(u"selector_write_btn"_s, u"a.btn_img[href*='act=dispBoardWrite']\na[href*='dispBoardWrite']\na.btn-write\nbutton.btn-write\n#write_btn"_s);
    c.set(u"selector_title"_s, u"input#postTitle, input[name='title'], input[name='post_title']"_s);
    c.set(u"selector_submit_list"_s, QStringList{u"input.bd_btn.blue.used[type='submit']"_s, u"button.bd_btn.blue.used[type='submit']"_s,
                                                 u"input[value='등록']"_s, u"button[type='submit']"_s, u"button[onclick*='submit']"_s,
                                                 u".xe-submit"_s, u".btn.submit"_s, u".btn_submit"_s, u"a.bd_btn.blue.used"_s});
    c.set(u"selector_textareas"_s, QStringList{u"textarea#content"_s, u"textarea[name='content']"_s, u"textarea[name='message']"_s,
                                               u"textarea[name='body']"_s});
    c.set(u"selector_iframes"_s, QStringList{u"iframe"_s, u".xpress-editor iframe"_s, u".xe_content iframe"_s});
    c.set(u"selector_editables"_s, QStringList{u"[contenteditable='true']"_s, u"body"_s});
    c.set(u"selector_file_inputs"_s, QStringList{u"#xe-fileupload"_s, u"input[name='Filedata']"_s, u"span.xefu-btn input[type='file']"_s,
                                                 u"input[type='file'][multiple]"_s, u"input[type='file']"_s});
    // full_post hands over two extra pictures, which lies inside this range of 1 to 3.
    c.set(u"extra_images_min"_s, 1);
    c.set(u"extra_images_max"_s, 3);
    c.set(u"naver_blog_mode"_s, false);
    c.set(u"DRY_RUN"_s, false);
    return c;
}

// Expected lines of a post: the body split on line feeds, each line trimmed and blank ones
// dropped. For example "첫 문단입니다.\r\n둘째 문단, 끝." gives two lines with the carriage return trimmed
// away, and KOREAN_BODY gives four because its empty line is dropped.
QStringList body_lines(const QString &body)
{
    QStringList out;
    for (const QString &l : body.split(u'\n'))
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    return out;
}

// Snapshot files in the work folder whose names start with the prefix and an underscore, sorted by
// name. The two failures rows use different prefixes, so one row's files are not counted in the
// other's total.
QStringList snapshots(const Harness &h, const QString &prefix)
{
    return QDir(h.work_dir()).entryList({prefix + u"_*"_s}, QDir::Files, QDir::Name);
}

// Double quotes, an apostrophe, emoji (one with a skin tone modifier) and an empty line between
// paragraphs; every line but the empty one must come through unchanged.
const QString KOREAN_BODY = u"안녕하세요, 에어컨 가스충전 전문 업체입니다.\n"
                            "오늘은 벽걸이 에어컨 냉매를 점검했습니다! 고객님 댁의 \"찬바람\" 문제가 해결됐어요 😊\n\n"
                            "압력 게이지로 R-410A 냉매 상태를 확인했고, 누설 부위는 없었습니다.\n"
                            "문의는 언제든 환영합니다 🙏🏻 It's fine."_s;
} // namespace

// All cases share one fake XE site and, after the first, one poster from the harness, so posts
// pile up across cases: each case counts the site's posts first and checks only the difference.
class TestBoardPost final : public QObject {
    Q_OBJECT
    Harness h;
    std::unique_ptr<FakeXeSite> site;
    QString top_png, extra1, extra2;

    // Applies the case's site options first, then reuses the harness's poster if one exists, so
    // the browser and its login carry over from earlier cases. Merging the board settings in again
    // sets keys an earlier case changed, such as DRY_RUN or user_pw, back to the values above.
    XePoster &fresh_poster(const FakeXeOptions &o)
    {
        site->set_options(o);
        XePoster &p = h.poster ? *h.poster : h.make_poster(board_cfg(h, *site));
        p.cfg.merge(board_cfg(h, *site));
        return p;
    }

    // A solid blue picture 24 pixels high in the work folder; the widths 30, 31 and 32 used below
    // make the three files differ. An empty path comes back if saving fails.
    QString make_png(const QString &name, int w)
    {
        QImage img(w, 24, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString f = QDir(h.work_dir()).filePath(name);
        return img.save(f) ? f : QString();
    }

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        site = std::make_unique<FakeXeSite>(h.server);
        top_png = make_png(u"top.png"_s, 30);
        extra1 = make_png(u"extra1.png"_s, 31);
        extra2 = make_png(u"extra2.png"_s, 32);
    }

    // Four rows: one per editor kind plus a long text area body, each with the factor the fixed
    // waits are scaled by.
    void full_post_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("sleep_scale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        // One case at the real typing pace; the others scale the fixed waits down.
        QTest::addRow("text area, real pace") << int(XeEditorKind::TextArea) << 1.0 << u"서울 강남구 에어컨 가스충전 후기"_s
                                              << u"첫 문단입니다.\r\n둘째 문단, 끝."_s;
        QTest::addRow("rich editor in an iframe") << int(XeEditorKind::Iframe) << 0.05 << u"부산 해운대 에어컨 냉매 충전 ❄️"_s
                                                  << KOREAN_BODY;
        QTest::addRow("page body") << int(XeEditorKind::Page) << 0.05 << u"대구 수성구 에어컨 가스 점검"_s << KOREAN_BODY;
        // The trailing line feed leaves an empty last piece that body_lines drops, so seven lines
        // are expected.
        QString long_body;
        for (int i = 0; i < 7; ++i)
            long_body += u"%1번째 문단: 실외기 위치와 배관 상태를 꼼꼼히 확인하고 냉매 압력을 맞췄습니다. 작업 후 냉방 성능도 점검했어요 👍\n"_s.arg(i + 1);
        QTest::addRow("long body in a text area") << int(XeEditorKind::TextArea) << 0.02 << u"긴 본문 테스트"_s << long_body;
    }
    void full_post()
    {
        QFETCH(int, kind);
        QFETCH(double, sleep_scale);
        QFETCH(QString, title);
        QFETCH(QString, body);
        ScopedSleepScale scale(sleep_scale);
        FakeXeOptions o;
        o.kind = XeEditorKind(kind);
        XePoster &p = fresh_poster(o);
        const qsizetype before = site->posts().size();
        p.login_once();
        QVERIFY(p.logged_in);
        p.go_board();
        p.post_once(title, body, {}, {}, {top_png}, {extra1, extra2});

        const QList<FakeXePost> posts = site->posts();
        QCOMPARE(posts.size(), before + 1);
        const FakeXePost &post = posts.last();
        QCOMPARE(post.title, title);
        const QStringList images{u"top.png"_s, u"extra1.png"_s, u"extra2.png"_s};
        // The top picture comes before the two extras; on a mismatch the message lists the names
        // and the stored lines.
        QVERIFY2(post.image_names == images, qPrintable(post.image_names.join(u',') + u" | "_s + post.lines.join(u" / "_s)));
        // In a text area the stored lines are the body alone, without picture markers among them.
        if (o.kind == XeEditorKind::TextArea) {
            QCOMPARE(post.lines, body_lines(body));
        } else {
            // The top picture leads, the body follows below it, the extras close the post.
            const QStringList expected = QStringList{u"[img:top.png]"_s} + body_lines(body)
                + QStringList{u"[img:extra1.png]"_s, u"[img:extra2.png]"_s};
            QCOMPARE(post.lines, expected);
        }
        // After a real submit the browser ends on an article address carrying document_srl.
        QVERIFY(p.driver->current_url().contains(u"document_srl="_s));
    }

    void dry_run_submits_nothing()
    {
        ScopedSleepScale scale(0.05);
        XePoster &p = fresh_poster({});
        p.cfg.set(u"DRY_RUN"_s, true);
        const qsizetype before = site->posts().size();
        p.login_once();
        p.go_board();
        p.post_once(u"드라이런 제목"_s, u"입력만 하고 등록하지 않습니다."_s, {}, {}, {top_png}, {});
        // Switched back before any check, because a failing QCOMPARE returns from the case and
        // would skip this line.
        p.cfg.set(u"DRY_RUN"_s, false);
        QCOMPARE(site->posts().size(), before);
        // Nothing was submitted, so the browser is still on the write form.
        QVERIFY(p.driver->current_url().contains(u"dispBoardWrite"_s));
        // The filled form is emptied again, so that no autosave keeps it on the server.
        QVERIFY(!p._read_editor_text().contains(u"입력만 하고 등록하지 않습니다."_s));
        // Only the top picture was handed over, and it stays in the editor while the typed text is
        // removed.
        QCOMPARE(p._count_editor_images(), 1);
    }

    void slow_editor_still_posts()
    {
        ScopedSleepScale scale(0.5);
        FakeXeOptions o;
        o.kind = XeEditorKind::Iframe;
        // The fake site's editor is set to appear with a 1500 ms delay.
        o.editor_delay_ms = 1500;
        XePoster &p = fresh_poster(o);
        const qsizetype before = site->posts().size();
        p.login_once();
        p.go_board();
        p.post_once(u"느린 에디터"_s, u"늦게 뜨는 에디터에도 입력됩니다."_s);
        QCOMPARE(site->posts().size(), before + 1);
        QCOMPARE(site->posts().last().title, u"느린 에디터"_s);
        QCOMPARE(site->posts().last().lines, QStringList{u"늦게 뜨는 에디터에도 입력됩니다."_s});
    }

    void failures_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("snapshot");
        QTest::addRow("no submit button")
            << u"no_submit"_s
            << u"등록 버튼을 찾지 못했거나 클릭하지 못했습니다. selector_submit_list를 보강하거나 사이트 구조를 확인하세요."_s
            << u"submit_not_found"_s;
        // The write form already shows ".xe_content"; that is no proof of a post.
        QTest::addRow("submit that does nothing")
            << u"submit_noop"_s << u"등록 후 완료 상태를 확인하지 못했습니다: submit_timeout"_s << u"submit_failed"_s;
    }
    void failures()
    {
        QFETCH(QString, variant);
        QFETCH(QString, message);
        QFETCH(QString, snapshot);
        ScopedSleepScale scale(0.05);
        FakeXeOptions o;
        // Each row turns on exactly one fault: no submit button at all, or a submit button that
        // changes nothing.
        o.no_submit = variant == u"no_submit"_s;
        o.submit_noop = variant == u"submit_noop"_s;
        XePoster &p = fresh_poster(o);
        const qsizetype before = site->posts().size();
        p.login_once();
        p.go_board();
        try {
            p.post_once(u"실패할 글"_s, u"이 글은 등록되지 않습니다."_s);
            QFAIL("post_once must raise");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(site->posts().size(), before);
        // A failing post leaves two snapshot files under the row's prefix.
        QCOMPARE(snapshots(h, snapshot).size(), 2);
    }

    void wrong_password_fails_login()
    {
        ScopedSleepScale scale(0.1);
        XePoster &p = fresh_poster({});
        // The poster is shared and may still be signed in from earlier cases: after _boot the
        // browser visits the logout page and logged_in is cleared, so login_once really tries
        // again.
        p._boot();
        p.driver->get(h.server.url(u"/logout"_s));
        p.logged_in = false;
        p.cfg.set(u"user_pw"_s, u"wrong-secret-77"_s);
        const qsizetype before = site->posts().size();
        try {
            p.login_once();
            QFAIL("login_once must raise");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), u"로그인 실패: 아이디/비밀번호 또는 로그인 셀렉터를 확인하세요."_s);
            // The refusal message must not echo the password that was typed.
            QVERIFY(!e.message().contains(u"wrong-secret-77"_s));
        }
        QVERIFY(!p.logged_in);
        QCOMPARE(site->posts().size(), before);
        p.cfg.set(u"user_pw"_s, u"pw-1234"_s);
    }
};

QTEST_GUILESS_MAIN(TestBoardPost)
#include "test_board_post.moc"
