// Board building blocks on small pages: the generic button search (never a button
// without any evidence), submit result detection, and a login that stays on its page.
#include "e2e/e2e_harness.h"

#include "common/errors.h"

using namespace brevanta;
using namespace brevanta::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {
// Wraps markup in a minimal UTF-8 page, so the Korean button labels and alert texts read correctly
// in the browser.
QByteArray page(const QString &body)
{
    return (u"<!doctype html><html><head><meta charset='utf-8'></head><body>"_s + body + u"</body></html>"_s).toUtf8();
}
} // namespace

// All cases run in the one poster made in initTestCase and its browser, loading small pages served
// by the harness's server.
class TestBoardPrimitives final : public QObject {
    Q_OBJECT
    Harness h;
    std::unique_ptr<ScopedSleepScale> scale;

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        // Held until cleanupTestCase, so every case runs with the waits scaled to a tenth.
        scale = std::make_unique<ScopedSleepScale>(0.1);
        h.make_poster(h.base_cfg());
        // Clicking this login button hides the form and writes a welcome line without leaving the
        // page, a login the poster must still accept.
        h.server.serve_static(u"/in-place-login"_s, page(uR"(<div id='box'><input id='uid'><input id='upw' type='password'>
            <input type='button' class='submit btn btn-inverse' value='로그인'
              onclick="document.getElementById('box').style.display='none'; document.getElementById('hi').textContent='환영합니다';"></div>
            <p id='hi'></p>)"_s));
        // Stands in for a write form: a title input plus a .xe_content preview that is already
        // there before any click.
        h.server.serve_static(u"/result"_s, page(u"<input id='postTitle'><div class='xe_content'>미리보기</div>"_s));
    }
    void cleanupTestCase() { scale.reset(); }

    void generic_submit_button_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("winner"); // id of the element, empty for none
        QTest::addRow("only logout and list links") << u"<a id='l' href='/logout'>로그아웃</a><a id='m' href='/list'>목록</a>"_s
                                                    << QString();
        QTest::addRow("bare button without any keyword") << u"<a id='l' href='/logout'>로그아웃</a><button id='b'>열기</button>"_s
                                                         << QString();
        QTest::addRow("register button") << u"<a id='l' href='/logout'>로그아웃</a><button id='r'>등록</button>"_s << u"r"_s;
        QTest::addRow("disabled skipped") << u"<button id='d' disabled>등록</button><a id='s' href='#'>저장</a>"_s << u"s"_s;
        // The value is upper case: the row expects aria-disabled to be read regardless of case.
        QTest::addRow("aria-disabled skipped") << u"<button id='d' aria-disabled='TRUE'>등록</button><input id='i' type='submit' value='Go'>"_s
                                               << u"i"_s;
        // The cancel button's label holds the keyword 등록 and also 취소, and the row expects the
        // exclusion to win.
        QTest::addRow("exclude beats include") << u"<button id='c'>등록 취소</button><span id='p' role='button'>post</span>"_s
                                               << u"p"_s;
        // Both carry a keyword; the row expects the submit-typed button to outscore the link.
        QTest::addRow("higher score wins") << u"<a id='a' href='#'>게시</a><button id='b' type='submit'>확인</button>"_s << u"b"_s;
    }
    void generic_submit_button()
    {
        QFETCH(QString, markup);
        QFETCH(QString, winner);
        // Each row serves its own markup at the same path before loading it.
        h.server.serve_static(u"/generic"_s, page(markup));
        h.driver().get(h.server.url(u"/generic"_s));
        const std::optional<Element> el = h.poster->_find_generic_submit_button();
        // The found element's id, or an empty string when nothing was found, is compared with the
        // row's winner.
        QCOMPARE(el ? h.poster->driver->attribute(*el, u"id"_s).value_or(QString()) : QString(), winner);
    }

    void alert_result_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addRow("asks for the title") << u"제목을 입력하세요"_s << false;
        // After "등록" any alert but a notice of success is the site saying no.
        QTest::addRow("forbidden word") << u"\"에어컨\"은(는) 사용이 금지된 단어입니다."_s << false;
        QTest::addRow("posting interval") << u"10초 이내에 연속 글 작성은 금지됩니다. 계속 시도하면 IP가 차단될 수 있습니다."_s << false;
    }
    void alert_result()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        h.driver().get(h.server.url(u"/result"_s));
        const QString before = h.poster->driver->current_url();
        const QStringList present = h.poster->_result_selectors_present();
        // The alert opens 30 ms later, after the wait below has begun; its text goes in as a
        // script argument, so the script needs no quoting of it.
        h.poster->driver->execute_script(u"setTimeout(function(){ alert(arguments[0]); }.bind(null, arguments[0]), 30);"_s, {text});
        const CheckResult r = h.poster->_wait_for_submit_result(before, 15, present);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.reason, u"alert:"_s + text);
        QVERIFY_THROWS_EXCEPTION(NoAlertError, h.poster->driver->alert_text()); // accepted
    }

    void result_selector_must_be_new()
    {
        h.driver().get(h.server.url(u"/result"_s));
        const QString before = h.poster->driver->current_url();
        // Taken before the wait, as the list of result selectors already on the page.
        const QStringList present = h.poster->_result_selectors_present();
        QCOMPARE(present, QStringList{u".xe_content"_s});
        // Nothing changes after the click: the preview block proves nothing.
        QCOMPARE(h.poster->_wait_for_submit_result(before, 3, present).reason, u"submit_timeout"_s);
        // Without the list of what was there before it would pass at once.
        QCOMPARE(h.poster->_wait_for_submit_result(before, 3).reason, u"selector:.xe_content"_s);
        // A list block that shows up afterwards does count.
        h.poster->driver->execute_script(u"setTimeout(function(){ var d=document.createElement('div'); d.className='bd_lst'; document.body.appendChild(d); }, 100);"_s);
        // The list block is added 100 ms after the script runs, so it is new to the wait.
        const CheckResult r = h.poster->_wait_for_submit_result(before, 15, present);
        QVERIFY(r.ok);
        QCOMPARE(r.reason, u"selector:.bd_lst"_s);
    }

    void editor_closed_counts()
    {
        h.driver().get(h.server.url(u"/result"_s));
        const QString before = h.poster->driver->current_url();
        const QStringList present = h.poster->_result_selectors_present();
        // Removing the title input makes the form look closed, which counts as success with the
        // address unchanged.
        h.poster->driver->execute_script(u"document.getElementById('postTitle').remove();"_s);
        const CheckResult r = h.poster->_wait_for_submit_result(before, 15, present);
        QVERIFY(r.ok);
        QCOMPARE(r.reason, u"editor_closed"_s);
    }

    void login_in_place_with_hidden_form_passes()
    {
        Cfg c = h.base_cfg();
        c.set(u"login_url"_s, h.server.url(u"/in-place-login"_s));
        c.set(u"user_id"_s, u"tester"_s);
        c.set(u"user_pw"_s, u"pw"_s);
        XePoster &p = *h.poster;
        p.cfg.merge(c);
        // Cleared so that login_once runs its login on the shared poster.
        p.logged_in = false;
        p.login_once();
        QVERIFY(p.logged_in);
        // The page stayed in place, so success rests on the welcome text that appeared.
        QVERIFY(p._text_exists_anywhere(u"환영합니다"_s));
        // A second call on the same browser does nothing.
        p.driver->get(h.server.url(u"/result"_s));
        p.login_once();
        // login_once left the page alone, so the browser is still on /result.
        QVERIFY(p.driver->current_url().endsWith(u"/result"_s));
    }
};

QTEST_GUILESS_MAIN(TestBoardPrimitives)
#include "test_board_primitives.moc"
