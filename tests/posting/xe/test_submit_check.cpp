// The verdict after the submit click on an XE / Rhymix board, on looks at the page as the
// browser loop gathers them: what counts as the post being up, what is the site saying no,
// and what is only "not yet".
#include "posting/xe/submit_check.h"

#include <QTest>

#include <functional>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

// Registering these types lets QTest data columns and QFETCH carry them. QList<XePageLook> then
// works as a column type too.
Q_DECLARE_METATYPE(XeSubmitStart)
Q_DECLARE_METATYPE(XePageLook)
Q_DECLARE_METATYPE(XeSubmitVerdict::State)

namespace {

// Fixed addresses on one local host: the write form, the board list, and two article addresses.
// ROW is the link that a list row points to. The article_address rows below show that document_srl
// with a value counts as an article address.
const QString WRITE = u"http://127.0.0.1:8080/index.php?mid=board&act=dispBoardWrite"_s;
const QString LIST = u"http://127.0.0.1:8080/index.php?mid=board"_s;
const QString ARTICLE = u"http://127.0.0.1:8080/index.php?mid=board&document_srl=123"_s;
const QString ROW = u"http://127.0.0.1:8080/index.php?mid=board&document_srl=124"_s;

// The write page before the click: its form holds ".xe_content" itself.
XeSubmitStart start(bool title_checked = true, const QString &error_box = {})
{
    // The fields go in this order: address before the click, result selectors already on the page,
    // error-box text already shown, and whether a title was filled in. The defaults give a filled
    // title and no earlier error box.
    return {WRITE, {u".xe_content"_s}, error_box, title_checked};
}

// The write page as it stands while the site has not answered.
XePageLook write_page()
{
    // The baseline undecided look has the same address as start(), the editor still open, the body
    // present, and only the selector the page already had. None of this differs from the start, so
    // rows change copies of it through with().
    XePageLook l;
    l.url = WRITE;
    l.editor_open = true;
    l.body_present = true;
    l.result_selectors = {u".xe_content"_s};
    return l;
}

// The article view holding the posted title.
XePageLook article(const QString &url = ARTICLE)
{
    // ".read_body" is new compared with start(), so it counts as a result block. title_at names
    // where the title turned up: "article", or a row link as in the list case. url_after_title is
    // the address read once the title was found.
    XePageLook l;
    l.url = url;
    l.editor_open = false;
    l.body_present = true;
    l.result_selectors = {u".xe_content"_s, u".read_body"_s};
    l.title_at = u"article"_s;
    l.url_after_title = url;
    return l;
}

// Only an alert: it came while the page could not be read.
XePageLook alert_only(const QString &words)
{
    // Only the alert is set; every other field keeps XePageLook's defaults.
    XePageLook l;
    l.alerts = {words};
    return l;
}

// Takes the look by value, so each row changes its own copy of a builder's result and fits in one
// expression.
XePageLook with(XePageLook l, const std::function<void(XePageLook &)> &change)
{
    change(l);
    return l;
}

} // namespace

class TestSubmitCheck final : public QObject {
    Q_OBJECT

private slots:
    // Each row supplies the state before the click, the looks in the order gathered, and whether
    // the time budget is spent. It also gives the expected state, reason and address.
    void verdict_data()
    {
        QTest::addColumn<XeSubmitStart>("before");
        QTest::addColumn<QList<XePageLook>>("looks");
        QTest::addColumn<bool>("time_up");
        QTest::addColumn<XeSubmitVerdict::State>("state");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("url");
        using S = XeSubmitVerdict::State;
        using Looks = QList<XePageLook>;

        // Posted.
        QTest::addRow("success alert, then the article")
            << start() << Looks{alert_only(u"등록되었습니다."_s), write_page(), article()} << false << S::Posted
            << u"url_changed"_s << ARTICLE;
        // A success notice alone decides nothing (see "success alert alone"). Here the article in
        // the same look decides, so the reason is still url_changed.
        QTest::addRow("success alert in the same look as the article")
            << start() << Looks{with(article(), [](XePageLook &l) { l.alerts = {u"글이 작성되었습니다"_s}; })}
            << false << S::Posted << u"url_changed"_s << ARTICLE;
        // An article address is enough when the form is gone and the body is present, even without
        // the title. The nearby pending rows break this by leaving the form open or the body
        // absent.
        QTest::addRow("article address with the form gone, title not found")
            << start() << Looks{with(article(), [](XePageLook &l) { l.title_at.clear(); })} << false << S::Posted
            << u"url_changed"_s << ARTICLE;
        // An address whose path ends in a number is an article address. The verdict keeps that
        // address exactly as read.
        QTest::addRow("short article address with the form gone")
            << start() << Looks{with(article(u"http://127.0.0.1:8080/board/9913"_s), [](XePageLook &l) {
                   l.title_at.clear();
               })}
            << false << S::Posted << u"url_changed"_s << u"http://127.0.0.1:8080/board/9913"_s;
        // LIST is not an article address, so only the title found in a row decides. The verdict
        // address is that row link (ROW), not the list page.
        QTest::addRow("title only in the list")
            << start() << Looks{with(write_page(), [](XePageLook &l) {
                   l.url = LIST;
                   l.editor_open = false;
                   l.result_selectors = {u".bd_lst"_s};
                   l.title_at = ROW;
               })}
            << false << S::Posted << u"title_in_list"_s << ROW;
        // The browser moved on to the article after the loop read the address.
        QTest::addRow("new result block, title on the article")
            << start() << Looks{with(write_page(), [](XePageLook &l) {
                   // ".bd_lst" was not among the start's selectors, so it gives
                   // "selector:.bd_lst". The address comes from url_after_title (ARTICLE), not
                   // from the look's own WRITE address.
                   l.result_selectors << u".bd_lst"_s;
                   l.title_at = u"article"_s;
                   l.url_after_title = ARTICLE;
               })}
            << false << S::Posted << u"selector:.bd_lst"_s << ARTICLE;
        // A write form on a page of its own, posting in place.
        const QString form_page = u"http://127.0.0.1:8080/write.php"_s;
        // The address never changes here. The editor closing while the title is shown gives
        // editor_closed, and the verdict keeps the start address.
        QTest::addRow("editor closed on the same address, title shown")
            << XeSubmitStart{form_page, {u".xe_content"_s}, {}, true} << Looks{with(write_page(), [&](XePageLook &l) {
                   l.url = form_page;
                   l.editor_open = false;
                   l.title_at = u"article"_s;
               })}
            << false << S::Posted << u"editor_closed"_s << form_page;
        // With no title filled in there is nothing to search for, so any address other than the
        // start one counts as posted.
        QTest::addRow("no title posted: any new address")
            << start(false) << Looks{with(write_page(), [](XePageLook &l) { l.url = LIST; })} << false << S::Posted
            << u"url_changed"_s << LIST;
        // The same unchecked title with the address unchanged: the closed editor alone decides,
        // and the address stays WRITE.
        QTest::addRow("no title posted: editor closed")
            << start(false) << Looks{with(write_page(), [](XePageLook &l) { l.editor_open = false; })} << false
            << S::Posted << u"editor_closed"_s << WRITE;
        // time_up does not override a look that already decided. The article in the second look
        // still gives Posted.
        QTest::addRow("a decided look stands when the time is up")
            << start() << Looks{write_page(), article()} << true << S::Posted << u"url_changed"_s << ARTICLE;

        // Refused, in the site's words.
        const QString forbidden = u"\"금지단어\"은(는) 사용이 금지된 단어입니다."_s;
        // A refusal reason is "alert:" followed by the site's words, and the verdict carries no
        // address.
        QTest::addRow("forbidden-word alert")
            << start() << Looks{with(write_page(), [&](XePageLook &l) { l.alerts = {forbidden}; })} << false
            << S::Refused << u"alert:"_s + forbidden << QString();
        // The alert words are trimmed of the surrounding blanks and the line break before they go
        // into the reason.
        QTest::addRow("posting-interval alert that cut a look short")
            << start() << Looks{write_page(), alert_only(u"  10초 이내에 연속 글 작성은 금지됩니다.\n"_s)} << false
            << S::Refused << u"alert:10초 이내에 연속 글 작성은 금지됩니다."_s << QString();
        // Alerts in one look are weighed in order. A refusing alert after a success notice wins,
        // even over the article in the same look.
        QTest::addRow("refusing alert after a success notice in one look")
            << start() << Looks{with(article(), [](XePageLook &l) { l.alerts = {u"등록되었습니다"_s, u"권한이 없습니다"_s}; })}
            << false << S::Refused << u"alert:권한이 없습니다"_s << QString();
        // Looks are read in order, and the first one that decides wins. The later article is never
        // reached.
        QTest::addRow("refusal before a later article")
            << start() << Looks{alert_only(u"제목을 입력하세요"_s), article()} << false << S::Refused
            << u"alert:제목을 입력하세요"_s << QString();
        // A blank alert still refuses. A fixed placeholder replaces the missing words in the
        // reason and in v.words.
        QTest::addRow("alert without words")
            << start() << Looks{alert_only(u"  "_s)} << false << S::Refused << u"alert:(빈 알림창)"_s << QString();
        // Error-box text where start() had none refuses, with the "message:" kind.
        QTest::addRow("new error box")
            << start() << Looks{with(write_page(), [](XePageLook &l) { l.error_box = u"내용을 입력하세요."_s; })}
            << false << S::Refused << u"message:내용을 입력하세요."_s << QString();
        // Error-box text that differs from the one shown before the click counts as new.
        QTest::addRow("error box other than the one before")
            << start(true, u"첨부 용량을 확인하세요"_s)
            << Looks{with(write_page(), [](XePageLook &l) { l.error_box = u"잘못된 요청입니다."_s; })} << false
            << S::Refused << u"message:잘못된 요청입니다."_s << QString();

        // Not yet.
        QTest::addRow("write page unchanged") << start() << Looks{write_page(), write_page()} << false << S::Pending
                                              << QString() << QString();
        // The same error-box text as before the click is not an answer, so the verdict stays
        // pending.
        QTest::addRow("error box that was there before")
            << start(true, u"첨부 용량을 확인하세요"_s)
            << Looks{with(write_page(), [](XePageLook &l) { l.error_box = u"첨부 용량을 확인하세요"_s; })} << false << S::Pending
            << QString() << QString();
        // This address carries document_srl but is still the write form with extra parameters. It
        // is not a move, even with the title found.
        QTest::addRow("the write page again, title in its form")
            << start() << Looks{with(write_page(), [](XePageLook &l) {
                   l.url = WRITE + u"&document_srl=55"_s;
                   l.title_at = u"article"_s;
               })}
            << false << S::Pending << QString() << QString();
        // The title was found, but the address read afterwards is a write-form address, so the
        // title does not count.
        QTest::addRow("title shows but the browser is on the write page")
            << start() << Looks{with(write_page(), [](XePageLook &l) {
                   l.editor_open = false;
                   l.title_at = u"article"_s;
                   l.url_after_title = WRITE + u"&x=1"_s;
               })}
            << false << S::Pending << QString() << QString();
        // The only result selector is the one the write page already had. With the address
        // unchanged and the editor open, the title alone does not decide.
        QTest::addRow("result block the write page already had")
            << start() << Looks{with(write_page(), [](XePageLook &l) { l.title_at = u"article"_s; })} << false
            << S::Pending << QString() << QString();
        QTest::addRow("list without the title")
            << start() << Looks{with(write_page(), [](XePageLook &l) {
                   // A list page without the title is not yet proof.
                   l.url = LIST;
                   l.editor_open = false;
                   l.result_selectors = {u".bd_lst"_s};
               })}
            << false << S::Pending << QString() << QString();
        // An article address with the form still open is not proof.
        QTest::addRow("article address, form still there")
            << start() << Looks{with(article(), [](XePageLook &l) {
                   l.title_at.clear();
                   l.editor_open = true;
               })}
            << false << S::Pending << QString() << QString();
        // An article address with no body yet is not proof.
        QTest::addRow("article address, no body yet")
            << start() << Looks{with(article(), [](XePageLook &l) {
                   l.title_at.clear();
                   l.body_present = false;
               })}
            << false << S::Pending << QString() << QString();
        // While an alert opens the driver may tell no address: that is not a move.
        QTest::addRow("empty address")
            << start(false) << Looks{with(write_page(), [](XePageLook &l) { l.url = u" "_s; })} << false
            << S::Pending << QString() << QString();
        // A success notice with no readable page behind it stays pending until a look confirms it.
        QTest::addRow("success alert alone") << start() << Looks{alert_only(u"저장되었습니다"_s)} << false
                                             << S::Pending << QString() << QString();
        // Proof without any address to keep: wait for a look that tells one.
        QTest::addRow("no address known at all")
            << XeSubmitStart{{}, {}, {}, false}
            << Looks{with(write_page(), [](XePageLook &l) {
                   // Neither the start nor the look has an address. The closed editor is proof,
                   // but no address could be reported, so the verdict waits.
                   l.url.clear();
                   l.editor_open = false;
               })}
            << false << S::Pending << QString() << QString();

        // Timed out.
        QTest::addRow("time-out on the write page") << start() << Looks{write_page(), write_page()} << true
                                                    << S::TimedOut << u"submit_timeout"_s << QString();
        // With no looks at all, a spent time budget gives TimedOut with the submit_timeout reason.
        QTest::addRow("time-out without any look") << start() << Looks{} << true << S::TimedOut
                                                   << u"submit_timeout"_s << QString();
    }
    void verdict()
    {
        QFETCH(XeSubmitStart, before);
        QFETCH(QList<XePageLook>, looks);
        QFETCH(bool, time_up);
        QFETCH(XeSubmitVerdict::State, state);
        QFETCH(QString, reason);
        QFETCH(QString, url);
        // The whole gathered list is judged in one call, together with the time flag.
        const XeSubmitVerdict v = xe_judge_submit(before, looks, time_up);
        QCOMPARE(v.state, state);
        QCOMPARE(v.reason, reason);
        QCOMPARE(v.url, url);
        // For refusals, words must equal the reason minus its "alert:" or "message:" prefix. Every
        // other state leaves words empty.
        if (state == XeSubmitVerdict::State::Refused) {
            // The words the user reads are the site's, after the kind.
            QCOMPARE(u"alert:"_s + v.words == v.reason || u"message:"_s + v.words == v.reason, true);
        } else {
            QVERIFY(v.words.isEmpty());
        }
    }

    void success_notice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("success");
        QTest::addRow("registered") << u"등록되었습니다."_s << true;
        // A blank inside the phrase does not stop it from counting as a success notice.
        QTest::addRow("registered, spaced") << u"글이 등록 되었습니다"_s << true;
        QTest::addRow("saved") << u"저장되었습니다"_s << true;
        QTest::addRow("forbidden word") << u"\"에어컨\"은(는) 사용이 금지된 단어입니다."_s << false;
        QTest::addRow("asks for the title") << u"제목을 입력하세요"_s << false;
        QTest::addRow("no permission") << u"권한이 없습니다."_s << false;
        // An empty text is never a success notice.
        QTest::addRow("empty") << QString() << false;
    }
    void success_notice()
    {
        QFETCH(QString, text);
        QFETCH(bool, success);
        QCOMPARE(xe_is_success_notice(text), success);
    }

    // Counted as articles: a document_srl with a value, or a last path segment made only of
    // digits, optionally followed by a slash or a query. An empty document_srl and digits glued to
    // a word do not count.
    void article_address_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("article");
        QTest::addRow("document_srl") << ARTICLE << true;
        QTest::addRow("number path") << u"http://h/board/123"_s << true;
        QTest::addRow("number path, slash") << u"http://h/board/123/"_s << true;
        QTest::addRow("number path, query") << u"http://h/board/123?page=2"_s << true;
        QTest::addRow("list") << LIST << false;
        QTest::addRow("empty document_srl") << u"http://h/index.php?document_srl="_s << false;
        QTest::addRow("number inside a word") << u"http://h/board123"_s << false;
    }
    void article_address()
    {
        QFETCH(QString, url);
        QFETCH(bool, article);
        QCOMPARE(xe_is_article_address(url), article);
    }
};

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// lives in this .cpp.
QTEST_GUILESS_MAIN(TestSubmitCheck)
#include "test_submit_check.moc"
