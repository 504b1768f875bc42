// Region name rules: cleaning, keywords, presets, place variants and the stable pick.

#include "common/text.h"
#include "content/region_names.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

// These slots call the underscore-named region helpers directly. QTEST_GUILESS_MAIN runs them with
// a core application only.
class TestRegionNames final : public QObject {
    Q_OBJECT
private slots:
    void stable_index_data();
    void stable_index();
    void clean_region_data();
    void clean_region();
    void drop_province_tokens_data();
    void drop_province_tokens();
    void strip_city_suffix_data();
    void strip_city_suffix();
    void city_core_name_data();
    void city_core_name();
    void region_keywords_data();
    void region_keywords();
    void city_keyword_variants_data();
    void city_keyword_variants();
    void city_keyword_variants_salted();
    void region_title_preset_data();
    void region_title_preset();
    void region_title_preset_salted();
    void place_variants_data();
    void place_variants();
    void odd_inputs_never_fail_data();
    void odd_inputs_never_fail();
};

void TestRegionNames::stable_index_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<qsizetype>("expected");
    // The stable index is the value of the seed's first four MD5 bytes, taken modulo the count.
    // For abc that value is 2416005272, so a count of 4294967296 returns it whole and 2416005272
    // mod 10 gives 2.
    QTest::addRow("abc over 10") << u"abc"_s << qsizetype(10) << qsizetype(2);
    QTest::addRow("abc over 2^32-ish") << u"abc"_s << qsizetype(4294967296LL) << qsizetype(2416005272LL);
    // A count of 1, 0 or a negative number is expected to give 0. A caller can therefore use the
    // result with an empty list without checking the count first.
    QTest::addRow("count 1") << u"anything"_s << qsizetype(1) << qsizetype(0);
    QTest::addRow("count 0") << u"abc"_s << qsizetype(0) << qsizetype(0);
    QTest::addRow("negative count") << u"abc"_s << qsizetype(-5) << qsizetype(0);
    // md5("") = d41d8cd9...; 0xd41d8cd9 = 3558706393
    QTest::addRow("empty seed") << QString() << qsizetype(1000) << qsizetype(393);
    // md5 of the UTF-8 bytes, not of UTF-16: md5("수원") begins a0481e8b
    QTest::addRow("hangul seed") << u"수원"_s << qsizetype(1000000007) << qsizetype(0xa0481e8bLL % 1000000007LL);
}

void TestRegionNames::stable_index()
{
    QFETCH(QString, seed);
    QFETCH(qsizetype, count);
    QFETCH(qsizetype, expected);
    QCOMPARE(_stable_index(seed, count), expected);
}

void TestRegionNames::clean_region_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addRow("plain") << u"경기도 수원시 권선동"_s << u"경기도 수원시 권선동"_s;
    // The bracket group repeats the text before it and ends in 전체. The result keeps a single copy
    // and drops 전체.
    QTest::addRow("bracket copy with 전체") << u"경기도 수원시 [경기도 수원시 전체]"_s << u"경기도 수원시"_s;
    QTest::addRow("only a bracket group") << u"[경기도 수원시 전체]"_s << u"경기도 수원시"_s;
    // Everything from the arrow on is cut, including the board address, and the trailing 전체 is
    // dropped.
    QTest::addRow("arrow and board address")
        << u"경기도 수원시 전체 → https://cafe.example.com/board"_s << u"경기도 수원시"_s;
    QTest::addRow("fat arrow") << u"서울특별시 강남구 => http://x"_s << u"서울특별시 강남구"_s;
    QTest::addRow("equals") << u"서울특별시 강남구=http://x"_s << u"서울특별시 강남구"_s;
    QTest::addRow("pipe") << u"서울특별시 강남구 | board"_s << u"서울특별시 강남구"_s;
    QTest::addRow("province repeated") << u"경기도 경기도 수원시"_s << u"경기도 수원시"_s;
    // A run of tokens at the front that repeats at once is reduced to one copy. A B A B C becomes
    // A B C.
    QTest::addRow("front pair repeated") << u"A B A B C"_s << u"A B C"_s;
    QTest::addRow("repeat not at the front stays") << u"A B C B C"_s << u"A B C B C"_s;
    // Front repeats are removed until none is left: A A A A B loses the doubled A A, and then A A
    // again, to end as A B.
    QTest::addRow("nested front repeats") << u"A A A A B"_s << u"A B"_s;
    QTest::addRow("adjacent equal tokens collapse") << u"A B B C"_s << u"A B C"_s;
    // The front repeat is looked for before adjacent tokens are merged, so this one stays.
    QTest::addRow("merge after the repeat pass") << u"A B B A B"_s << u"A B A B"_s;
    QTest::addRow("전체 alone") << u"전체"_s << QString();
    QTest::addRow("blank bracket") << u"[ ]"_s << QString();
    QTest::addRow("empty") << QString() << QString();
    // The ideographic space U+3000 counts as whitespace along with tab and newline, so the result
    // is empty.
    QTest::addRow("whitespace only") << u" \t\n\u3000"_s << QString();
    QTest::addRow("commas stripped") << u",경기도, 수원시,"_s << u"경기도 수원시"_s;
    // A bracket with no closing partner is removed, but its text stays.
    QTest::addRow("unclosed bracket") << u"경기도 [수원시"_s << u"경기도 수원시"_s;
    QTest::addRow("empty bracket group removed") << u"경기도 [] 수원시"_s << u"경기도 수원시"_s;
    QTest::addRow("tabs and newlines collapse") << u"경기도\t수원시\n권선동"_s << u"경기도 수원시 권선동"_s;
}

void TestRegionNames::clean_region()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // Both functions are expected to give the same cleaned value for every row.
    QCOMPARE(_clean_region_display_value(input), expected);
    QCOMPARE(_normalize_title_region(input), expected);
}

void TestRegionNames::drop_province_tokens_data()
{
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("province dropped") << QStringList{u"경기도"_s, u"수원시"_s} << QStringList{u"수원시"_s};
    QTest::addRow("lone province kept") << QStringList{u"경기도"_s} << QStringList{u"경기도"_s};
    // Both tokens are provinces, so only the last one is kept.
    QTest::addRow("two provinces, last kept") << QStringList{u"경기"_s, u"경기도"_s} << QStringList{u"경기도"_s};
    // Metropolitan cities and the 특별자치도 provinces are not dropped as province tokens.
    QTest::addRow("metropolitan stays") << QStringList{u"서울특별시"_s, u"강남구"_s}
                                        << QStringList{u"서울특별시"_s, u"강남구"_s};
    QTest::addRow("new special provinces stay")
        << QStringList{u"강원특별자치도"_s, u"춘천시"_s} << QStringList{u"강원특별자치도"_s, u"춘천시"_s};
    QTest::addRow("trims and drops empties") << QStringList{u" 경기도 "_s, u""_s, u" 수원시"_s}
                                             << QStringList{u"수원시"_s};
}

void TestRegionNames::drop_province_tokens()
{
    QFETCH(QStringList, tokens);
    QFETCH(QStringList, expected);
    QCOMPARE(_drop_title_province_tokens(tokens), expected);
}

void TestRegionNames::strip_city_suffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addRow("시") << u"수원시"_s << u"수원"_s;
    QTest::addRow("특별시") << u"서울특별시"_s << u"서울"_s;
    // The longest matching suffix is removed as a whole: 특별자치시 goes in one step, leaving 세종.
    QTest::addRow("특별자치시") << u"세종특별자치시"_s << u"세종"_s;
    QTest::addRow("구") << u"권선구"_s << u"권선"_s;
    // 중구 keeps its suffix, so a short name is never reduced to one syllable.
    QTest::addRow("중구 stays") << u"중구"_s << u"중구"_s;
    // The expected 광역 shows that this name loses only 시, not the whole 광역시 that 부산광역시 loses in the
    // next row.
    QTest::addRow("광역시 alone") << u"광역시"_s << u"광역"_s;
    QTest::addRow("광역시 suffix") << u"부산광역시"_s << u"부산"_s;
    QTest::addRow("군") << u"양평군"_s << u"양평"_s;
    QTest::addRow("no suffix") << u"권선동"_s << u"권선동"_s;
    QTest::addRow("empty") << QString() << QString();
    // Blanks around the name are collapsed before the suffix is removed.
    QTest::addRow("collapsed") << u"  수원시  "_s << u"수원"_s;
}

void TestRegionNames::strip_city_suffix()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(_strip_city_suffix_once(name), expected);
}

void TestRegionNames::city_core_name_data()
{
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("expected");
    QTest::addRow("single") << u"수원시"_s << u"수원"_s;
    // Only the first blank-separated part of the city is kept, with its suffix then removed.
    QTest::addRow("first part only") << u"수원시 권선구"_s << u"수원"_s;
    QTest::addRow("empty") << u"  "_s << QString();
}

void TestRegionNames::city_core_name()
{
    QFETCH(QString, city);
    QFETCH(QString, expected);
    QCOMPARE(_city_core_name(city), expected);
}

void TestRegionNames::region_keywords_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("local");
    // `city` keeps the city and any district after the province. `local` is the last token when it
    // is a 동, 읍 or 리 level name.
    QTest::addRow("district and dong") << u"경기도 수원시 권선구 권선동"_s << u"수원시 권선구"_s << u"권선동"_s;
    QTest::addRow("city only") << u"경기도 수원시"_s << u"수원시"_s << QString();
    QTest::addRow("metropolitan and gu") << u"서울특별시 강남구"_s << u"서울특별시"_s << u"강남구"_s;
    // 제주특별자치도 is dropped here, while 강원특별자치도 in the next row stays part of the city.
    QTest::addRow("jeju eup") << u"제주특별자치도 제주시 애월읍"_s << u"제주시"_s << u"애월읍"_s;
    QTest::addRow("new special province") << u"강원특별자치도 춘천시"_s << u"강원특별자치도 춘천시"_s << QString();
    QTest::addRow("province only") << u"경기도"_s << u"경기도"_s << QString();
    QTest::addRow("three levels") << u"경기도 수원시 권선동"_s << u"수원시"_s << u"권선동"_s;
    // 양서면 stays in the city part, and only the village 용담리 is the local part.
    QTest::addRow("village is the local part") << u"경기도 양평군 양서면 용담리"_s << u"양평군 양서면"_s << u"용담리"_s;
    QTest::addRow("전체 dropped") << u"경기도 수원시 전체"_s << u"수원시"_s << QString();
    // When the first token is already a local name, no city is found.
    QTest::addRow("local first") << u"역삼동 강남"_s << QString() << u"역삼동"_s;
    // A lone token is taken as the city even though it ends in 동.
    QTest::addRow("single local-looking token") << u"권선동"_s << u"권선동"_s << QString();
    QTest::addRow("empty") << QString() << QString() << QString();
    QTest::addRow("only 전체") << u"전체"_s << QString() << QString();
    // The display form is cleaned first, so the bracket copy and the address after the arrow have
    // no effect.
    QTest::addRow("display entry") << u"경기도 수원시 권선동 [경기도 수원시 권선동] → http://b"_s
                                   << u"수원시"_s << u"권선동"_s;
}

void TestRegionNames::region_keywords()
{
    QFETCH(QString, region);
    QFETCH(QString, city);
    QFETCH(QString, local);
    const RegionKeywords rk = _region_keywords(region);
    QCOMPARE(rk.city, city);
    QCOMPARE(rk.local, local);
}

void TestRegionNames::city_keyword_variants_data()
{
    QTest::addColumn<QString>("city");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("one part") << u"수원시"_s << QStringList{u"수원"_s, u"수원시"_s};
    // With two parts the order is: the last part stripped, the full text, and then the core of the
    // first part.
    QTest::addRow("two parts") << u"서울특별시 강남구"_s
                               << QStringList{u"서울특별시 강남"_s, u"서울특별시 강남구"_s, u"서울"_s};
    QTest::addRow("no suffix") << u"권선동"_s << QStringList{u"권선동"_s};
    QTest::addRow("short 중구") << u"중구"_s << QStringList{u"중구"_s};
    QTest::addRow("two parts, last without suffix")
        << u"강원특별자치도 춘천"_s << QStringList{u"강원특별자치도 춘천"_s, u"강원"_s};
    // A city of blanks yields no variants.
    QTest::addRow("empty") << u" "_s << QStringList{};
}

void TestRegionNames::city_keyword_variants()
{
    QFETCH(QString, city);
    QFETCH(QStringList, expected);
    QCOMPARE(_city_keyword_variants(city), expected);
}

void TestRegionNames::city_keyword_variants_salted()
{
    // With a salt the same entries come rotated by the stable pick of the salted seed.
    const QString city = u"서울특별시 강남구"_s;
    const QStringList base = _city_keyword_variants(city);
    QSet<QString> firsts;
    for (int i = 0; i < 40; ++i) {
        const QString salt = u"salt-%1"_s.arg(i);
        const QStringList got = _city_keyword_variants(city, salt);
        // The rotation count is the stable index of city, salt and a fixed tag joined by |, taken
        // over the number of unsalted variants.
        const qsizetype k = _stable_index(city + u"|"_s + salt + u"|city-keyword-variant-v1"_s, base.size());
        QCOMPARE(got, base.mid(k) + base.mid(0, k));
        // The same city and salt must always give the same order.
        QCOMPARE(_city_keyword_variants(city, salt), got);
        firsts.insert(got.first());
    }
    // Over 40 salts, each of the three variants has to appear first at least once.
    QCOMPARE(firsts.size(), base.size());
}

void TestRegionNames::region_title_preset_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("expected");
    QTest::addRow("suwon") << u"경기도 수원시 권선동"_s << u"도시상세형"_s;
    // A city outside the preset table falls back on whether a local part exists: 상세우선형 with one,
    // 도시고정형 without.
    QTest::addRow("not in table, with local part") << u"경기도 오산시 궐동"_s << u"상세우선형"_s;
    QTest::addRow("not in table, no local part") << u"경기도 오산시"_s << u"도시고정형"_s;
    QTest::addRow("gwangmyeong") << u"경기도 광명시"_s << u"상세우선형"_s;
    QTest::addRow("bupyeong") << u"인천광역시 부평구 부평동"_s << u"도시상세형"_s; // city core 인천
    QTest::addRow("empty region") << QString() << u"도시고정형"_s;
}

void TestRegionNames::region_title_preset()
{
    QFETCH(QString, region);
    QFETCH(QString, expected);
    QCOMPARE(_region_title_preset(region), expected);
}

void TestRegionNames::region_title_preset_salted()
{
    // 수원 with a local part: ordered presets 도시상세형, 도시고정형, 브랜드우선형, 상세우선형, ...
    const QStringList first_four = {u"도시상세형"_s, u"도시고정형"_s, u"브랜드우선형"_s, u"상세우선형"_s};
    const QString region = u"경기도 수원시 권선동"_s;
    QSet<QString> seen;
    for (int i = 0; i < 60; ++i) {
        const QString salt = QString::number(i);
        const QString got = _region_title_preset(region, salt);
        // The seed joins the keyword city, the local part, the full region, the salt and a version
        // tag with |. Its index over 4 picks from the first four presets.
        const qsizetype k = _stable_index(u"수원시|권선동|"_s + region + u"|"_s + salt + u"|region-title-preset-v3"_s, 4);
        QCOMPARE(got, first_four.at(k));
        seen.insert(got);
    }
    // Across 60 salts, all four of the first presets must be picked.
    QCOMPARE(seen.size(), 4);
}

void TestRegionNames::place_variants_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("suwon gwonseon")
        << u"경기도 수원시 권선동"_s
        << QStringList{u"수원 권선동"_s, u"수원권선동"_s, u"수원시 권선동"_s, u"수원시권선동"_s, u"권선동"_s, u"수원"_s};
    QTest::addRow("no local part") << u"경기도 오산시"_s << QStringList{u"오산"_s, u"오산시"_s};
    // With no city, only the local part is offered.
    QTest::addRow("only local part") << u"역삼동 강남"_s << QStringList{u"역삼동"_s};
    QTest::addRow("empty") << QString() << QStringList{};
}

void TestRegionNames::place_variants()
{
    QFETCH(QString, region);
    QFETCH(QStringList, expected);
    QCOMPARE(_place_variants(region), expected);
}

void TestRegionNames::odd_inputs_never_fail_data()
{
    QTest::addColumn<QString>("region");
    // These rows check properties that must hold for any input, not exact outputs. The last three
    // rows also require long inputs to finish.
    QTest::addRow("emoji") << u"😀 경기도 🇰🇷 수원시 권선동 😀"_s;
    QTest::addRow("mixed scripts") << u"Москва 東京 경기도 수원시 ñandú"_s;
    QTest::addRow("brackets only") << u"[[[]]]]][[["_s;
    QTest::addRow("separators only") << u"→=>=|"_s;
    QTest::addRow("lone surrogate") << QString(QChar(0xD800)) + u"시"_s;
    QTest::addRow("huge repeats") << QString(u"가 나 "_s).repeated(40000) + u"다"_s;
    QTest::addRow("huge unclosed brackets") << QString(u"["_s).repeated(200000);
    QTest::addRow("huge single token") << QString(u"동"_s).repeated(300000);
}

void TestRegionNames::odd_inputs_never_fail()
{
    QFETCH(QString, region);
    const QString clean = _clean_region_display_value(region);
    // The cleaned value must already have collapsed whitespace, with no doubled, leading or
    // trailing blanks.
    QCOMPARE(clean, collapse_ws(clean));
    for (const QString &gone : {u"["_s, u"]"_s, u"→"_s, u"="_s, u"|"_s})
        QVERIFY(!clean.contains(gone));
    // Splitting on single blanks must not leave a 전체 token anywhere, not only at the end.
    QVERIFY(!clean.split(u' ').contains(u"전체"_s));
    const RegionKeywords rk = _region_keywords(region);
    QVERIFY(!rk.city.contains(u"  "_s));
    // Even for odd input, a salted preset must be one of the listed presets.
    QVERIFY(TITLE_PRESETS.contains(_region_title_preset(region, u"s"_s)));
    // The limits of 6 place variants and 4 city variants must hold for any input.
    QVERIFY(_place_variants(region).size() <= 6);
    QVERIFY(_city_keyword_variants(rk.city, u"x"_s).size() <= 4);
}

QTEST_GUILESS_MAIN(TestRegionNames)
#include "test_region_names.moc"
