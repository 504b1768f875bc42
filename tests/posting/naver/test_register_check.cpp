// The verdict after "등록" on a cafe write page: only evidence of the article counts as
// published; login walls, captchas, limit notices, error pages and alerts are failures.
#include "posting/naver/register_check.h"

#include <QtTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

// The QTest data columns below need these metatypes to hold lists of page views and the verdict
// state.
Q_DECLARE_METATYPE(CafePageView)
Q_DECLARE_METATYPE(RegisterVerdict::State)

namespace {

// The page on which the register button was pressed. verdict() passes it as the starting address,
// so a page still sitting at this address is not mistaken for a move to an article.
const QString WRITE = u"https://cafe.naver.com/ca-fe/cafes/123/menus/45/articles/write"_s;

// Builds a page snapshot with only its address and visible text set; every flag keeps its default.
CafePageView view(const QString &url, const QString &text = {})
{
    CafePageView v;
    v.url = url;
    v.text = text;
    return v;
}

} // namespace

class TestRegisterCheck final : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the documents visible after pressing (outer page and frames), whether the
    // editor is still present, the expected state, the start of the reason and the article address
    // that should be reported (empty when there is none).
    void verdict_data()
    {
        QTest::addColumn<QList<CafePageView>>("pages");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<RegisterVerdict::State>("state");
        QTest::addColumn<QString>("reason"); // evidence, or the start of the message
        QTest::addColumn<QString>("url");
        using S = RegisterVerdict::State;

        // The outer cafe document. On its own it proves nothing, so the verdict has to come from
        // the frame listed after it.
        CafePageView shell = view(u"https://cafe.naver.com/gasfriends?iframe_url=x"_s, u"gasfriends 카페"_s);
        CafePageView framed_article =
            view(u"https://cafe.naver.com/ca-fe/cafes/123/articles/1001?menuid=45"_s, u"제목"_s);
        // A shown title on an article address is reported as article_view, with the frame's
        // address rather than the shell's.
        framed_article.title_shown = true;
        QTest::addRow("article view in the cafe frame")
            << QList<CafePageView>{shell, framed_article} << false << S::Published << u"article_view"_s
            << framed_article.url;

        // The evidence may be split: the title is shown in one document and the article id is in
        // another document's address. Together they count, and the id-bearing address is the one
        // reported.
        CafePageView heading_only = view(u"https://cafe.naver.com/gasfriends"_s, u"제목"_s);
        heading_only.title_shown = true;
        CafePageView id_frame = view(u"https://cafe.naver.com/ArticleRead.nhn?clubid=1&articleid=77"_s);
        QTest::addRow("heading in one document, article id in another")
            << QList<CafePageView>{heading_only, id_frame} << false << S::Published << u"article_view"_s
            << id_frame.url;

        // An article id in the address with no shown title gives the weaker evidence name
        // url_changed_to_article.
        QTest::addRow("address with an article id")
            << QList<CafePageView>{view(u"https://cafe.naver.com/ca-fe/cafes/123/articles/55"_s, u"본문"_s)}
            << false << S::Published << u"url_changed_to_article"_s
            << u"https://cafe.naver.com/ca-fe/cafes/123/articles/55"_s;

        CafePageView list = view(u"https://cafe.naver.com/ca-fe/cafes/123/menus/45/articles"_s, u"목록"_s);
        // row_href is the link of a newest board row that matches the title. The verdict reports
        // that link as the article address.
        list.row_href = u"https://cafe.naver.com/ca-fe/cafes/123/articles/56?menuid=45"_s;
        QTest::addRow("board list with the title in its newest rows")
            << QList<CafePageView>{list} << false << S::Published << u"board_list"_s << list.row_href;

        // A board list with no matching row is evidence neither way. The state stays Pending
        // rather than Failed, so the caller keeps waiting.
        QTest::addRow("editor gone, nothing to show for it: still waiting")
            << QList<CafePageView>{view(u"https://cafe.naver.com/ca-fe/cafes/123/menus/45/articles"_s,
                                        u"목록"_s)}
            << false << S::Pending << QString() << QString();
        QTest::addRow("editor still there")
            << QList<CafePageView>{view(WRITE, u"카페 글쓰기 등록 임시등록"_s)} << true << S::Pending
            << QString() << QString();

        // The login host in the address alone is enough for failure, whatever the page text says.
        CafePageView login = view(u"https://nid.naver.com/nidlogin.login?mode=form"_s, u"로그인"_s);
        QTest::addRow("login page by address") << QList<CafePageView>{login} << false << S::Failed
                                               << u"등록 확인 실패: 등록 뒤 로그인 페이지"_s << QString();
        // A password field in any listed document counts as a login page, even on the cafe host
        // and behind a normal shell.
        CafePageView pw = view(u"https://cafe.naver.com/gate"_s, u"아이디 비밀번호"_s);
        pw.password_field = true;
        QTest::addRow("login form in a frame") << QList<CafePageView>{shell, pw} << false << S::Failed
                                               << u"등록 확인 실패: 등록 뒤 로그인 페이지"_s << QString();
        // The limit notice is quoted in the reason. This row checks only the start of the message,
        // up to the opening of the quoted notice text.
        QTest::addRow("limit notice")
            << QList<CafePageView>{view(u"https://cafe.naver.com/x"_s,
                                        u"안내\n하루에 작성할 수 있는 게시글 수를 초과했습니다."_s)}
            << false << S::Failed << u"등록 확인 실패: 글쓰기 제한 안내가 나왔습니다 (“하루에 작성할 수"_s
            << QString();
        QTest::addRow("captcha") << QList<CafePageView>{view(u"https://cafe.naver.com/x"_s,
                                                             u"자동등록방지를 위해 보안문자를 입력하세요"_s)}
                                 << false << S::Failed << u"등록 확인 실패: 자동등록방지"_s << QString();
        QTest::addRow("error page") << QList<CafePageView>{view(u"https://cafe.naver.com/x"_s,
                                                                u"일시적인 오류가 발생했습니다."_s)}
                                    << false << S::Failed
                                    << u"등록 확인 실패: 등록 뒤 오류 페이지가 나왔습니다"_s << QString();
        // Error text outweighs an article address. This page fails even though its address has an
        // article id.
        QTest::addRow("an article address showing an error is no proof")
            << QList<CafePageView>{view(u"https://cafe.naver.com/ca-fe/cafes/123/articles/9"_s,
                                        u"삭제되었거나 존재하지 않는 게시글입니다."_s)}
            << false << S::Failed << u"등록 확인 실패: 등록 뒤 오류 페이지"_s << QString();
        // An alert carries no address. Its text is quoted whole in the reason, and the alert fails
        // the attempt even while the editor is present.
        CafePageView alert;
        alert.alert = true;
        alert.text = u"제목을 입력해 주세요."_s;
        QTest::addRow("alert over the editor")
            << QList<CafePageView>{alert} << true << S::Failed
            << u"등록 확인 실패: 알림창이 떴습니다 (“제목을 입력해 주세요.”)"_s << QString();
        // An empty articleid value on the write address is not an article id, so the state stays
        // Pending.
        QTest::addRow("write page address is no article")
            << QList<CafePageView>{view(WRITE + u"?articleid="_s)} << true << S::Pending << QString()
            << QString();
    }
    void verdict()
    {
        QFETCH(QList<CafePageView>, pages);
        QFETCH(bool, editor);
        QFETCH(RegisterVerdict::State, state);
        QFETCH(QString, reason);
        QFETCH(QString, url);
        const RegisterVerdict v = naver_cafe_judge_register(pages, WRITE, editor);
        QCOMPARE(v.state, state);
        // The reason is compared by prefix only, so rows with an empty expected reason accept any
        // reason text.
        QVERIFY2(v.reason.startsWith(reason), qPrintable(v.reason));
        QCOMPARE(v.article_url, url);
    }

    // When the starting address is itself an article address, staying on it is no change at all,
    // so it proves nothing and the state stays Pending.
    void unchanged_address_is_no_article()
    {
        const QString article = u"https://cafe.naver.com/ca-fe/cafes/123/articles/55"_s;
        QCOMPARE(naver_cafe_judge_register({view(article)}, article, false).state,
                 RegisterVerdict::State::Pending);
    }

    // Once waiting has timed out the state is always Failed. Each row checks that the full reason
    // names what is on screen.
    void timeout_names_what_is_on_screen_data()
    {
        QTest::addColumn<QList<CafePageView>>("pages");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<QString>("reason");
        QTest::addRow("editor never left")
            << QList<CafePageView>{view(WRITE, u"카페 글쓰기"_s)} << true
            << u"등록 확인 실패: 등록 버튼을 누른 뒤에도 글쓰기 화면이 그대로입니다."_s;
        // A limit notice found in the editor page's text is reported in place of the plain "editor
        // never left" message.
        QTest::addRow("limit layer over the editor")
            << QList<CafePageView>{view(WRITE, u"카페 글쓰기\n글쓰기 제한 중인 게시판입니다"_s)} << true
            << u"등록 확인 실패: 글쓰기 제한 안내가 나왔습니다 (“글쓰기 제한 중인 게시판입니다”)."_s;
        QTest::addRow("some other page")
            << QList<CafePageView>{view(u"https://cafe.naver.com/ca-fe/cafes/123/menus/45/articles"_s,
                                        u"목록"_s)}
            << false << u"등록 확인 실패: 등록된 글을 페이지에서 확인하지 못했습니다."_s;
    }
    void timeout_names_what_is_on_screen()
    {
        QFETCH(QList<CafePageView>, pages);
        QFETCH(bool, editor);
        const RegisterVerdict v = naver_cafe_register_timeout_verdict(pages, editor);
        QCOMPARE(v.state, RegisterVerdict::State::Failed);
        QTEST(v.reason, "reason");
    }
};

QTEST_GUILESS_MAIN(TestRegisterCheck)
#include "test_register_check.moc"
