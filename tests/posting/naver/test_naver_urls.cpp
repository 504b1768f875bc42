// Cafe address arithmetic: parts, board list and write page addresses.
#include "posting/naver/urls.h"

#include <QtTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

class TestNaverUrls final : public QObject {
    Q_OBJECT
private slots:
    // Clears both endpoint variables and reloads, so every case below parses against the built-in
    // service origin and not against whatever the shell exported. environment_overrides starts
    // from this state and restores it before it returns.
    void initTestCase()
    {
        qunsetenv("BREVANTA_CAFE_ORIGIN");
        qunsetenv("BREVANTA_NAVER_HOME_URL");
        load_naver_endpoints_from_env();
    }

    // Each row gives an address and the slug, club id and menu id that naver_cafe_url_parts should
    // return. An empty QString marks a part that must come back empty.
    void parts_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("clubid");
        QTest::addColumn<QString>("menuid");
        // The ids sit percent-encoded inside the iframe_url value, so the parser has to decode
        // that value before it reads the cafes/menus path. The slug is the first segment of the
        // outer path.
        QTest::addRow("framed cafe name")
            << u"https://cafe.naver.com/gasfriends?iframe_url=%2Fca-fe%2Fcafes%2F123%2Fmenus%2F45%2Farticles"_s
            << u"gasfriends"_s << u"123"_s << u"45"_s;
        // On the old list page the ids come only from the search.-prefixed query keys. The path is
        // a script name rather than a cafe name, so there is no slug.
        QTest::addRow("old list page") << u"https://cafe.naver.com/ArticleList.nhn?search.clubid=777&search.menuid=9&search.boardtype=L"_s
                                       << QString() << u"777"_s << u"9"_s;
        // Leading and trailing spaces and a missing scheme are tolerated. The trailing write
        // segment does not hide the club and menu ids in front of it.
        QTest::addRow("direct path, no scheme") << u"  cafe.naver.com/ca-fe/cafes/31/menus/2/articles/write  "_s
                                                << QString() << u"31"_s << u"2"_s;
        // Here the decoded iframe_url carries the ids in its own query (clubid 5, menuid 6) rather
        // than in a cafes/menus path.
        QTest::addRow("inner query numbers") << u"https://cafe.naver.com/abc?iframe_url=/ArticleList.nhn%3Fclubid%3D5%26menuid%3D6"_s
                                             << u"abc"_s << u"5"_s << u"6"_s;
        // The ids are read from the path whatever the host is, but a slug is taken only on the
        // cafe host.
        QTest::addRow("other host has no slug") << u"https://example.com/abc/ca-fe/cafes/1/menus/2/articles"_s
                                                << QString() << u"1"_s << u"2"_s;
        // Without a menus segment all three parts stay empty, including the club id 123 that
        // appears in the path.
        QTest::addRow("article without menu") << u"https://cafe.naver.com/ca-fe/cafes/123/articles/456?boardtype=L"_s
                                              << QString() << QString() << QString();
    }
    void parts()
    {
        QFETCH(QString, url);
        const CafeUrlParts p = naver_cafe_url_parts(url);
        QTEST(p.slug, "slug");
        QTEST(p.clubid, "clubid");
        QTEST(p.menuid, "menuid");
    }

    // Blank input is not an error. It yields a default record, no write candidates and an empty
    // board address.
    void empty_address_gives_empty_record()
    {
        QCOMPARE(naver_cafe_url_parts(u"   "_s), CafeUrlParts());
        QVERIFY(naver_cafe_write_url_candidates(QString()).isEmpty());
        QCOMPARE(naver_cafe_board_url_from_any(u" "_s), QString());
    }

    // Each row pairs an address with the board list address derived from it. The derived address
    // drops the write, write-error or article tail, and a framed input stays framed.
    void board_url_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("board");
        // The iframe_url given unencoded comes back fully percent-encoded in the board address.
        QTest::addRow("framed write page")
            << u"https://cafe.naver.com/gasfriends?iframe_url=/ca-fe/cafes/123/menus/45/articles/write"_s
            << u"https://cafe.naver.com/gasfriends?iframe_url=%2Fca-fe%2Fcafes%2F123%2Fmenus%2F45%2Farticles"_s;
        QTest::addRow("direct write-error")
            << u"https://cafe.naver.com/ca-fe/cafes/123/menus/45/articles/write-error?x=1"_s
            << u"https://cafe.naver.com/ca-fe/cafes/123/menus/45/articles"_s;
        // Without a menu id the article id is cut off, the query is kept and the fragment is
        // dropped.
        QTest::addRow("article without menu keeps its query")
            << u"https://cafe.naver.com/ca-fe/cafes/123/articles/456?boardtype=L#top"_s
            << u"https://cafe.naver.com/ca-fe/cafes/123/articles?boardtype=L"_s;
        // The inner path is cut after its articles segment, the inner query is lost and the value
        // is re-encoded. The outer x=a+b parameter stays exactly as written, and only the fragment
        // goes.
        QTest::addRow("iframe_url without numbers is cut and re-encoded")
            << u"https://cafe.naver.com/abc?iframe_url=%2Fca-fe%2Fcafes%2Fabc%2Farticles%2F99%3Fq%3D1&x=a+b#frag"_s
            << u"https://cafe.naver.com/abc?iframe_url=%2Fca-fe%2Fcafes%2Fabc%2Farticles&x=a+b"_s;
    }
    void board_url()
    {
        QFETCH(QString, url);
        QTEST(naver_cafe_board_url_from_any(url), "board");
    }

    void write_candidates()
    {
        // From a framed board address there are four candidates in this order: the framed write
        // page, the direct write path, the old ArticleWrite form with both ids, and the same with
        // boardtype=L.
        const QStringList framed = naver_cafe_write_url_candidates(
            u"https://cafe.naver.com/gasfriends?iframe_url=%2Fca-fe%2Fcafes%2F123%2Fmenus%2F45%2Farticles"_s);
        QCOMPARE(framed, (QStringList{
                             u"https://cafe.naver.com/gasfriends?iframe_url=%2Fca-fe%2Fcafes%2F123%2Fmenus%2F45%2Farticles%2Fwrite"_s,
                             u"https://cafe.naver.com/ca-fe/cafes/123/menus/45/articles/write"_s,
                             u"https://cafe.naver.com/ArticleWrite.nhn?clubid=123&menuid=45"_s,
                             u"https://cafe.naver.com/ArticleWrite.nhn?clubid=123&menuid=45&boardtype=L"_s}));
        // A given write address goes first, once; a write-error address never does.
        const QString direct = u"https://cafe.naver.com/ca-fe/cafes/123/menus/45/articles/write"_s;
        // When the input is already a write address it leads the list, and the direct form is not
        // added a second time. That leaves three entries instead of the four a board address
        // gives.
        const QStringList d = naver_cafe_write_url_candidates(direct);
        QCOMPARE(d.first(), direct);
        QCOMPARE(d.count(direct), 1);
        QCOMPARE(d.size(), 3);
        const QString err = u"https://cafe.naver.com/ca-fe/cafes/123/menus/45/articles/write-error"_s;
        // The write-error address itself must never be offered as a place to write.
        QVERIFY(!naver_cafe_write_url_candidates(err).contains(err));
        // A bare cafe name carries no club or menu id, so no write address can be built from it.
        QVERIFY(naver_cafe_write_url_candidates(u"https://cafe.naver.com/gasfriends"_s).isEmpty());
    }

    void percent_encoding_leaves_only_unreserved()
    {
        // Only letters, digits and - . _ ~ stay literal. The slashes, the space and each of the
        // three UTF-8 bytes of the Hangul character become %XX with uppercase hex digits.
        QCOMPARE(percent_encode_all(u"/a b~c-d.e_f/한"_s), u"%2Fa%20b~c-d.e_f%2F%ED%95%9C"_s);
    }

    // The article column is true whenever an article id is present, either as a path segment or as
    // an articleid query key. That is why an old write page that carries one counts as both an
    // article and a write page.
    void article_and_write_tests_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("article");
        QTest::addColumn<bool>("write");
        QTest::addRow("article") << u"https://x/ca-fe/cafes/1/articles/2?menuid=3"_s << true << false;
        QTest::addRow("write page") << u"https://x/ca-fe/cafes/1/menus/3/articles/write"_s << false << true;
        QTest::addRow("old write page with articleid") << u"https://x/ArticleWrite.nhn?articleid=5"_s << true << true;
        QTest::addRow("board list") << u"https://x/ca-fe/cafes/1/menus/3/articles"_s << false << false;
    }
    void article_and_write_tests()
    {
        QFETCH(QString, url);
        QTEST(naver_cafe_url_is_article(url), "article");
        QTEST(naver_cafe_url_is_write_page(url), "write");
    }

    // The loaded origin loses its trailing slash, and the host is split out of it. Slug detection
    // then follows the overridden host instead of the built-in one.
    void environment_overrides()
    {
        qputenv("BREVANTA_CAFE_ORIGIN", "http://127.0.0.1:8123/");
        qputenv("BREVANTA_NAVER_HOME_URL", "http://127.0.0.1:8123/naver-home");
        load_naver_endpoints_from_env();
        QCOMPARE(naver_endpoints().cafe_origin, u"http://127.0.0.1:8123"_s);
        QCOMPARE(naver_endpoints().cafe_host, u"127.0.0.1"_s);
        QCOMPARE(naver_home_url(), u"http://127.0.0.1:8123/naver-home"_s);
        QCOMPARE(naver_cafe_url_parts(u"http://127.0.0.1:8123/gasfriends?iframe_url=/ca-fe/cafes/1/menus/2/articles"_s).slug,
                 u"gasfriends"_s);
        // Not an origin: ignored, the real service stays.
        qputenv("BREVANTA_CAFE_ORIGIN", "ftp://x/y");
        // A rejected value does not keep the previous override. The reload falls all the way back
        // to NAVER_CAFE_ORIGIN, even though an override was in effect just before.
        load_naver_endpoints_from_env();
        QCOMPARE(naver_endpoints().cafe_origin, QString::fromUtf16(NAVER_CAFE_ORIGIN));
        // Unset and reload again, so that the home address also returns to its built-in value for
        // anything that runs later.
        qunsetenv("BREVANTA_CAFE_ORIGIN");
        qunsetenv("BREVANTA_NAVER_HOME_URL");
        load_naver_endpoints_from_env();
        QCOMPARE(naver_home_url(), QString::fromUtf16(NAVER_HOME_URL));
    }
};

QTEST_GUILESS_MAIN(TestNaverUrls)
#include "test_naver_urls.moc"
