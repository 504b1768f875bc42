// The keyword-and-hashtag text of the keyword window.

#include "content/keywords_hashtags.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

class TestKeywordsHashtags final : public QObject {
    Q_OBJECT
private slots:
    void build_data();
    void build();
    void all_fields_filled();
};

void TestKeywordsHashtags::build_data()
{
    // job, typ, brand, envv, symptom, request, refrigerant, work, region
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // Keywords list the region, then for each filled field the region plus field and then the
    // field alone. Hashtags list the region, then the field, then region plus field, with spaces
    // removed.
    QTest::addRow("worked example")
        << QStringList{u"에어컨 가스충전"_s, u"벽걸이 에어컨"_s, u"삼성"_s, u"아파트"_s, u""_s, u""_s, u""_s, u""_s,
                       u"수원시 권선동"_s}
        << u"[키워드]\n"
           "수원시 권선동, 수원시 권선동 에어컨 가스충전, 에어컨 가스충전, 수원시 권선동 벽걸이 에어컨, 벽걸이 에어컨, "
           "수원시 권선동 삼성, 삼성, 수원시 권선동 아파트, 아파트\n\n"
           "[해시태그]\n"
           "#수원시권선동 #에어컨가스충전 #수원시권선동에어컨가스충전 #벽걸이에어컨 #수원시권선동벽걸이에어컨 "
           "#삼성 #수원시권선동삼성 #아파트 #수원시권선동아파트"_s;
    // Of the region text only the part before the arrow is used, and a trailing "전체" is dropped
    // from it.
    QTest::addRow("list entry: no 전체, no board address")
        << QStringList{u"에어컨 가스충전"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                       u"강원특별자치도 강릉시 전체 → https://cafe.example/b"_s}
        << u"[키워드]\n강원특별자치도 강릉시, 강원특별자치도 강릉시 에어컨 가스충전, 에어컨 가스충전\n\n[해시태그]\n"
           "#강원특별자치도강릉시 #에어컨가스충전 #강원특별자치도강릉시에어컨가스충전"_s;
    // With everything empty, both headings and the blank line between them are still written.
    QTest::addRow("all empty") << QStringList(9, QString()) << u"[키워드]\n\n\n[해시태그]\n"_s;
    // Without a region there are no combined entries in either list.
    QTest::addRow("empty region: tokens alone, no combined hashtag")
        << QStringList{u"에어컨 가스충전"_s, u""_s, u"LG"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
        << u"[키워드]\n에어컨 가스충전, LG\n\n[해시태그]\n#에어컨가스충전 #LG"_s;
    // A value repeated in another field appears only once.
    QTest::addRow("repeated value once")
        << QStringList{u"에어컨 가스충전"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"에어컨 가스충전"_s, u"오산"_s}
        << u"[키워드]\n오산, 오산 에어컨 가스충전, 에어컨 가스충전\n\n[해시태그]\n#오산 #에어컨가스충전 #오산에어컨가스충전"_s;
    // "/ /" stays as a keyword, but with slashes and spaces removed its hashtag would be empty, so
    // no hashtag is made for it.
    QTest::addRow("slashes and blanks only: no hashtag")
        << QStringList{u"/ /"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"오산"_s}
        << u"[키워드]\n오산, 오산 / /, / /\n\n[해시태그]\n#오산"_s;
    // A one-character token appears in neither keyword list form but is still made into a hashtag.
    QTest::addRow("one-character token dropped from keywords, kept as hashtag")
        << QStringList{u"A"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
        << u"[키워드]\n\n\n[해시태그]\n#A"_s;
    // The combined keyword is still written, but no combined hashtag is made because the token
    // already contains the region.
    QTest::addRow("token containing the region: no combined hashtag")
        << QStringList{u"오산 냉매"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"오산"_s}
        << u"[키워드]\n오산, 오산 오산 냉매, 오산 냉매\n\n[해시태그]\n#오산 #오산냉매"_s;
    QTest::addRow("slash removed in hashtag")
        << QStringList{u""_s, u""_s, u""_s, u"학원/병원"_s, u""_s, u""_s, u""_s, u""_s, u""_s}
        << u"[키워드]\n학원/병원\n\n[해시태그]\n#학원병원"_s;
}

void TestKeywordsHashtags::build()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    // The nine list entries are passed in the column order noted above.
    QCOMPARE(build_keywords_hashtags(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8]),
             expected);
}

void TestKeywordsHashtags::all_fields_filled()
{
    const QString text = build_keywords_hashtags(u"에어컨 가스충전"_s, u"벽걸이 에어컨"_s, u"삼성"_s, u"아파트"_s,
                                                 u"찬바람 약함"_s, u"가스충전 요청"_s, u"R-410A 냉매"_s,
                                                 u"냉매 압력 점검"_s, u"수원시 권선동"_s);
    const QStringList lines = text.split(u'\n');
    // The five lines are the keyword heading, the keywords, a blank line, the hashtag heading and
    // the hashtags.
    QCOMPARE(lines.size(), 5);
    // 17 is the region plus two entries for each of the eight filled fields; the hashtag line also
    // has 17 entries.
    QCOMPARE(lines.at(1).split(u", "_s).size(), 17);
    QCOMPARE(lines.at(4).split(u' ').size(), 17);
}

QTEST_GUILESS_MAIN(TestKeywordsHashtags)
#include "test_keywords_hashtags.moc"
