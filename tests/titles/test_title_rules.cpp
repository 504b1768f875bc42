// The three title rules: region prefix, service keyword and the length trim.

#include "common/text.h"
#include "titles/title_rules.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

// The prefix rule's pick: code point sum of region, "|" and the cleaned title.
QString expected_prefix(const QString &region, const QString &cleaned_title)
{
    // The candidates come from the code under test, so this helper copies only the way one is
    // picked, not the list itself.
    const QStringList cands = title_place_candidates(region);
    // A 64-bit sum keeps very long titles from overflowing before the modulo.
    quint64 sum = 0;
    for (char32_t cp : to_code_points(region + u"|"_s + cleaned_title))
        sum += cp;
    // Example: a sum of 17 with 5 candidates picks index 17 % 5 = 2. The region must yield at
    // least one candidate, because the size is the divisor.
    return cands.at(qsizetype(sum % quint64(cands.size())));
}

} // namespace

// These tests check the place candidates, the region prefix rule, the keyword rule and the length
// trim. Where the chosen prefix depends on a hash, the tests either recompute it or accept any
// candidate.
class TestTitleRules final : public QObject {
    Q_OBJECT
private slots:
    void place_candidates_data();
    void place_candidates();
    void prefix_kept_data();
    void prefix_kept();
    void prefix_added_data();
    void prefix_added();
    void prefix_long_core_data();
    void prefix_long_core();
    void prefix_is_idempotent_data();
    void prefix_is_idempotent();
    void ensure_keyword_data();
    void ensure_keyword();
    void smart_trim_data();
    void smart_trim();
    void odd_inputs_data();
    void odd_inputs();
};

void TestTitleRules::place_candidates_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QStringList>("expected");
    // The order is fixed: short city, full city, dong, short city plus dong, full city plus dong.
    // The prefix pick indexes into this order, so changing it changes which prefix titles get.
    QTest::addRow("suwon") << u"경기도 수원시 권선동"_s
                           << QStringList{u"수원"_s, u"수원시"_s, u"권선동"_s, u"수원 권선동"_s, u"수원시 권선동"_s};
    // A metropolitan city goes by its common short name, a province never leads.
    QTest::addRow("seoul") << u"서울특별시 강남구 역삼동"_s
                           << QStringList{u"서울"_s, u"서울 강남구"_s, u"역삼동"_s, u"서울 역삼동"_s,
                                          u"서울 강남구 역삼동"_s};
    QTest::addRow("busan") << u"부산광역시 해운대구 우동"_s
                           << QStringList{u"부산"_s, u"부산 해운대구"_s, u"우동"_s, u"부산 우동"_s,
                                          u"부산 해운대구 우동"_s};
    QTest::addRow("jeju") << u"제주특별자치도 제주시 애월읍"_s
                          << QStringList{u"제주"_s, u"제주시"_s, u"애월읍"_s, u"제주 애월읍"_s, u"제주시 애월읍"_s};
    QTest::addRow("gangwon") << u"강원특별자치도 강릉시 교동"_s
                             << QStringList{u"강릉"_s, u"강릉시"_s, u"교동"_s, u"강릉 교동"_s, u"강릉시 교동"_s};
    // Without a dong, only the two city forms remain.
    QTest::addRow("gangwon city only") << u"강원특별자치도 춘천시"_s << QStringList{u"춘천"_s, u"춘천시"_s};
    // 세종 has no city level below it, so there are three candidates instead of five.
    QTest::addRow("sejong") << u"세종특별자치시 조치원읍"_s
                            << QStringList{u"세종"_s, u"조치원읍"_s, u"세종 조치원읍"_s};
    QTest::addRow("osan") << u"경기도 오산시 궐동"_s
                          << QStringList{u"오산"_s, u"오산시"_s, u"궐동"_s, u"오산 궐동"_s, u"오산시 궐동"_s};
    // A district named 중구 is kept as it is, not shortened.
    QTest::addRow("중구 stays") << u"서울특별시 중구"_s << QStringList{u"서울"_s, u"중구"_s, u"서울 중구"_s};
    // An empty region and the catch-all 전체 both give no candidates; the prefix rule then adds
    // nothing.
    QTest::addRow("empty") << QString() << QStringList{};
    QTest::addRow("전체 only") << u"전체"_s << QStringList{};
}

void TestTitleRules::place_candidates()
{
    QFETCH(QString, region);
    QFETCH(QStringList, expected);
    QCOMPARE(title_place_candidates(region), expected);
}

void TestTitleRules::prefix_kept_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("region");
    QTest::addColumn<int>("max_len");
    QTest::addColumn<QString>("expected");
    // A title that already starts with a candidate keeps its prefix and is only cleaned and cut.
    QTest::addRow("begins with a candidate")
        << u"수원시 에어컨가스충전 후기"_s << u"경기도 수원시 권선동"_s << 70 << u"수원시 에어컨가스충전 후기"_s;
    // The check ignores blanks: "수원권선동..." starts with the compacted candidate "수원 권선동".
    QTest::addRow("compact comparison") << u"수원권선동에어컨가스충전"_s << u"경기도 수원시 권선동"_s << 70
                                        << u"수원권선동에어컨가스충전"_s;
    QTest::addRow("short metropolitan name counts as prefixed") << u"서울 역삼동 냉매충전"_s
                                                               << u"서울특별시 강남구 역삼동"_s << 70
                                                               << u"서울 역삼동 냉매충전"_s;
    // "찬바람약함" repeats "찬바람 약함" once blanks are removed. The result keeps only the first occurrence
    // and ends at "확인", so the tail "후 찬바람약함" is gone.
    QTest::addRow("repeated phrase dropped")
        << u"수원 에어컨가스충전 찬바람 약함 확인 후 찬바람약함"_s << u"경기도 수원시 권선동"_s << 70
        << u"수원 에어컨가스충전 찬바람 약함 확인"_s;
    // Leading " ," and trailing ",, " are stripped and the double blank becomes one, but the tab
    // in the middle survives.
    QTest::addRow("cleaning and cut") << u" ,수원  에어컨가스충전\t점검,, "_s << u"경기도 수원시 권선동"_s << 70
                                      << u"수원 에어컨가스충전\t점검"_s;
    // Worked example: "수원" (2) + blank + "에어컨가스충전" (7) + "," + blank is 12 characters. The cut
    // keeps those 12, and then the trailing comma and blank are stripped.
    QTest::addRow("cut strips blanks and commas") << u"수원 에어컨가스충전, 점검"_s << u"경기도 수원시 권선동"_s << 12
                                                  << u"수원 에어컨가스충전"_s;
    // With no region, no prefix is added and 경기도 stays in the title; only blanks are cleaned.
    QTest::addRow("empty region") << u"  경기도 에어컨  점검 "_s << QString() << 70 << u"경기도 에어컨 점검"_s;
    // "[전체]" has no place candidates, so the title is returned unchanged.
    QTest::addRow("region that cleans to nothing") << u"에어컨 점검"_s << u"[전체]"_s << 70 << u"에어컨 점검"_s;
    QTest::addRow("empty title, empty region") << QString() << QString() << 70 << QString();
}

void TestTitleRules::prefix_kept()
{
    QFETCH(QString, title);
    QFETCH(QString, region);
    QFETCH(int, max_len);
    QFETCH(QString, expected);
    QCOMPARE(_force_title_region_prefix(title, region, max_len), expected);
}

void TestTitleRules::prefix_added_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("core");
    // Core is what should remain after region names are removed. prefix_added() puts the hashed
    // prefix in front of it.
    QTest::addRow("province and city removed as whole words")
        << u"경기도 수원시 에어컨가스충전 후기"_s << u"경기도 수원시 권선동"_s << u"에어컨가스충전 후기"_s;
    QTest::addRow("glued city is not a whole word")
        << u"수원시에어컨가스충전 문의"_s << u"경기도 오산시 궐동"_s << u"수원시에어컨가스충전 문의"_s;
    QTest::addRow("full region removed first")
        << u"에어컨 점검 경기도 오산시 궐동 후기"_s << u"경기도 오산시 궐동"_s << u"에어컨 점검 후기"_s;
    // Region words inside brackets are removed, but the brackets stay behind as "[ ]".
    QTest::addRow("brackets are not word characters")
        << u"[경기도 수원시 권선동] 삼성 냉매충전"_s << u"경기도 수원시 권선동"_s << u"[ ] 삼성 냉매충전"_s;
    // The metropolitan name is removed even though the region is a different province.
    QTest::addRow("metropolitan name removed anywhere")
        << u"냉매충전 부산광역시 후기"_s << u"경기도 오산시"_s << u"냉매충전 후기"_s;
    // When removal leaves nothing, the result is the prefix alone, with no trailing blank.
    QTest::addRow("emptied core") << u"경기도"_s << u"경기도 오산시"_s << QString();
    // The short name is a prefix of the formal one, yet a formal name never leads a title.
    QTest::addRow("formal metropolitan name replaced")
        << u"서울특별시 역삼동 냉매충전"_s << u"서울특별시 강남구 역삼동"_s << u"냉매충전"_s;
    QTest::addRow("formal province name replaced")
        << u"제주특별자치도 제주시 애월읍 에어컨가스충전"_s << u"제주특별자치도 제주시 애월읍"_s
        << u"에어컨가스충전"_s;
    QTest::addRow("gangwon province name replaced")
        << u"강원특별자치도 강릉시 교동 냉매충전"_s << u"강원특별자치도 강릉시 교동"_s << u"냉매충전"_s;
}

void TestTitleRules::prefix_added()
{
    QFETCH(QString, title);
    QFETCH(QString, region);
    QFETCH(QString, core);
    const QString got = _force_title_region_prefix(title, region);
    // The raw title is passed as the "cleaned" title, so these rows use titles that cleaning
    // leaves unchanged. A row with extra blanks or commas would compute a different hash.
    const QString prefix = expected_prefix(region, title);
    // This uses the two-argument call, so the default maximum length applies.
    QCOMPARE(got, core.isEmpty() ? prefix : prefix + u" "_s + core);
}

void TestTitleRules::prefix_long_core_data()
{
    QTest::addColumn<int>("max_len");
    QTest::addColumn<QString>("expected");
    // 69 characters of core, so any max_len below 75 forces the core to be shortened.
    const QString core = QString(u"가"_s).repeated(69);
    // Region "경기도 가나다라마" has the single 5-character candidate 가나다라마.
    QTest::addRow("spare 64") << 70 << u"가나다라마 "_s + core.left(64);
    // With max_len 12 the spare room is 6. The result is a plain cut of the prefixed text to 12
    // characters: the prefix plus six 가.
    QTest::addRow("spare too small: plain cut") << 12 << u"가나다라마 가가가가가가"_s;
    // 15 - 6 = 9 characters of core, and the core is shortened instead of plainly cut.
    QTest::addRow("spare 9 still keeps the prefix") << 15 << u"가나다라마 "_s + core.left(9);
}

void TestTitleRules::prefix_long_core()
{
    QFETCH(int, max_len);
    QFETCH(QString, expected);
    const QString got = _force_title_region_prefix(QString(u"가"_s).repeated(69), u"경기도 가나다라마"_s, max_len);
    QCOMPARE(got, expected);
    // In every row the result fills max_len exactly, counted in code points.
    QCOMPARE(cp_len(got), qsizetype(max_len));
}

void TestTitleRules::prefix_is_idempotent_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("region");
    QTest::addRow("suwon") << u"경기도 수원시 에어컨가스충전 후기"_s << u"경기도 수원시 권선동"_s;
    QTest::addRow("seoul") << u"강남 냉매 누설 점검 후기입니다"_s << u"서울특별시 강남구 역삼동"_s;
    QTest::addRow("long") << QString(u"냉매충전 "_s).repeated(30) << u"경기도 오산시 궐동"_s;
    // A region with an arrow and a web address must still give a result that is stable on a second
    // pass.
    QTest::addRow("emoji") << u"😀 에어컨 🔥 충전"_s << u"경기도 수원시 권선동 → http://x"_s;
}

void TestTitleRules::prefix_is_idempotent()
{
    QFETCH(QString, title);
    QFETCH(QString, region);
    const QString once = _force_title_region_prefix(title, region);
    QVERIFY(cp_len(once) <= TITLE_MAX_CHARS);
    // Applying the rule a second time must change nothing. A title that was already prefixed has
    // to be recognized as prefixed.
    QCOMPARE(_force_title_region_prefix(once, region), once);
}

void TestTitleRules::ensure_keyword_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("job");
    QTest::addColumn<QStringList>("allowed");
    // The prefix comes from a hash of the text, so each row lists every possible result instead of
    // recomputing the pick.
    const QString suwon = u"경기도 수원시 권선동"_s;
    const QString gas = u"에어컨 가스충전"_s;
    QStringList head_only;
    for (const QString &c : {u"수원"_s, u"수원시"_s, u"권선동"_s, u"수원 권선동"_s, u"수원시 권선동"_s})
        head_only.append(c + u" 에어컨가스충전"_s);
    // An empty title becomes a place candidate followed by the compacted job.
    QTest::addRow("empty title: place keyword and keyword") << QString() << suwon << gas << head_only;
    QStringList seoul;
    for (const QString &c : {u"서울"_s, u"서울 강남구"_s, u"역삼동"_s, u"서울 역삼동"_s, u"서울 강남구 역삼동"_s})
        seoul.append(c + u" 에어컨가스충전 찬바람 약함 점검"_s);
    QTest::addRow("seoul head is a place keyword")
        << u"찬바람 약함 점검"_s << u"서울특별시 강남구 역삼동"_s << gas << seoul;
    // A title that already opens with a candidate keeps it, and the keyword is put right after it.
    QTest::addRow("title opening with a place keeps it")
        << u"권선동 찬바람 약함 점검"_s << suwon << gas
        << QStringList{u"권선동 에어컨가스충전 찬바람 약함 점검"_s};
    QStringList no_repeat;
    for (const QString &c : {u"수원"_s, u"수원시"_s, u"권선동"_s, u"수원 권선동"_s, u"수원시 권선동"_s})
        no_repeat.append(c + u" 에어컨가스충전 찬바람 약함 확인"_s);
    // The compact repeat "찬바람약함" and the "후" before it are dropped, as in prefix_kept.
    QTest::addRow("no phrase twice") << u"찬바람 약함 확인 후 찬바람약함"_s << suwon << gas << no_repeat;
    QTest::addRow("empty title and region") << QString() << QString() << gas << QStringList{u"에어컨가스충전"_s};
    // The region 전체 yields no candidate and no city, so only the compacted job is left.
    QTest::addRow("empty title, region cleans to nothing: city fallback is empty too")
        << QString() << u"전체"_s << u"에어컨 냉매충전"_s << QStringList{u"에어컨냉매충전"_s};
    QStringList rebuilt;
    for (const QString &c : {u"수원"_s, u"수원시"_s, u"권선동"_s, u"수원 권선동"_s, u"수원시 권선동"_s})
        rebuilt.append(c + u" 에어컨가스충전 찬바람 약함 점검 후기"_s);
    QTest::addRow("rebuilt then prefixed") << u"찬바람 약함 점검 후기"_s << suwon << gas << rebuilt;
    QStringList rebuilt2;
    for (const QString &c : {u"수원"_s, u"수원시"_s, u"권선동"_s, u"수원 권선동"_s, u"수원시 권선동"_s})
        rebuilt2.append(c + u" 에어컨가스충전 후기"_s);
    // The region words are removed from the core, and the keyword goes after the new prefix.
    QTest::addRow("region and leading keyword repeats removed from the core")
        << u"경기도 수원시 권선동 냉매 후기"_s << suwon << gas
        << QStringList{u"수원 에어컨가스충전 냉매 후기"_s, u"수원시 에어컨가스충전 냉매 후기"_s,
                       u"권선동 에어컨가스충전 냉매 후기"_s, u"수원 권선동 에어컨가스충전 냉매 후기"_s,
                       u"수원시 권선동 에어컨가스충전 냉매 후기"_s};
    // "에어컨 가스충전" with its inner blank counts as the keyword being present, so the title is
    // returned unchanged.
    QTest::addRow("keyword with inner blank is not rebuilt")
        << u"수원 에어컨 가스충전 후기"_s << suwon << gas << QStringList{u"수원 에어컨 가스충전 후기"_s};
    // The keyword is already there, so only a prefix is added. The region has no dong, which
    // leaves two possible results.
    QTest::addRow("keyword present, prefix rule only")
        << u"에어컨가스충전 후기"_s << u"경기도 수원시"_s << gas
        << QStringList{u"수원 에어컨가스충전 후기"_s, u"수원시 에어컨가스충전 후기"_s};
}

void TestTitleRules::ensure_keyword()
{
    QFETCH(QString, title);
    QFETCH(QString, region);
    QFETCH(QString, job);
    QFETCH(QStringList, allowed);
    const QString got = _ensure_title_keyword(title, region, job);
    // On failure the actual title is printed, because the allowed list alone does not show it.
    QVERIFY2(allowed.contains(got), qPrintable(got));
}

void TestTitleRules::smart_trim_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("max_len");
    QTest::addColumn<QString>("expected");
    const QString twenty = QString(u"가"_s).repeated(20);
    // A bracket group is removed even when the title is already short enough.
    QTest::addRow("bracket group removed from a short title") << u"[수원] 냉매충전"_s << 48 << u"냉매충전"_s;
    QTest::addRow("trim characters stripped") << u"- 냉매충전 점검 ·|"_s << 48 << u"냉매충전 점검"_s;
    // Worked example: 20 + " | " (3) + 37 = 60 characters, over 48. Cutting at the seam leaves the
    // 20 characters before it.
    QTest::addRow("seam | after 20 characters")
        << twenty + u" | "_s + QString(u"나"_s).repeated(37) << 48 << twenty;
    QTest::addRow("seam / used when | absent") << twenty + u" / "_s + QString(u"나"_s).repeated(37) << 48 << twenty;
    QTest::addRow("comma seam") << twenty + u","_s + QString(u"나"_s).repeated(40) << 48 << twenty;
    const QString word = u"냉매충전점검"_s; // 6 characters
    // Ten 6-character words with 9 blanks make 69 characters. Dropping words leaves 7 words, 7 × 6
    // + 6 blanks = 48, which fits exactly.
    QTest::addRow("words dropped until it fits") << QStringList(10, word).join(u' ') << 48
                                                 << QStringList(6, word).join(u' ') + u" "_s + word;
    // The part before the seam has only 2 characters, too short to keep alone, so words are
    // dropped instead. "짧은 | " (5) + 6 words (36 + 5) = 46; one more word would make 53.
    QTest::addRow("seam part too short: word cut")
        << u"짧은 | "_s + QStringList(10, word).join(u' ') << 48
        << u"짧은 | "_s + QStringList(5, word).join(u' ') + u" "_s + word;
    // 30 + 1 + 30 = 61. Here the result is a plain cut at 48 (30 + 1 + 17), not the first word
    // alone.
    QTest::addRow("two long words: plain cut") << QString(u"가"_s).repeated(30) + u" "_s + QString(u"나"_s).repeated(30)
                                               << 48 << QString(u"가"_s).repeated(30) + u" "_s + QString(u"나"_s).repeated(17);
    QTest::addRow("fits exactly") << QString(u"가"_s).repeated(48) << 48 << QString(u"가"_s).repeated(48);
    // 50 emoji, each two UTF-16 units, are cut to 48, so the limit counts code points.
    QTest::addRow("emoji count as one character") << QString(u"😀"_s).repeated(50) << 48 << QString(u"😀"_s).repeated(48);
    QTest::addRow("empty") << QString() << 48 << QString();
}

void TestTitleRules::smart_trim()
{
    QFETCH(QString, title);
    QFETCH(int, max_len);
    QFETCH(QString, expected);
    QCOMPARE(_smart_trim_title(title, max_len), expected);
}

void TestTitleRules::odd_inputs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << QString();
    QTest::addRow("emoji and mixed scripts") << u"😀 서울특별시 Москва 東京 🇰🇷"_s;
    QTest::addRow("huge") << QString(u"경기도 수원시 냉매 "_s).repeated(30000);
    // Lone surrogates, a low one first and a high one last, must be counted and cut without
    // crashing or going over the limit.
    QTest::addRow("lone surrogates") << QString(QChar(0xDC00)) + u"수원시"_s + QString(QChar(0xD800));
}

void TestTitleRules::odd_inputs()
{
    QFETCH(QString, text);
    // The odd text is used both as its own region and with a real region, so the prefix path and
    // the no-prefix path both run.
    for (const QString &region : {text, u"경기도 수원시 권선동"_s}) {
        QVERIFY(cp_len(_force_title_region_prefix(text, region)) <= TITLE_MAX_CHARS);
        QVERIFY(cp_len(_ensure_title_keyword(text, region, text)) <= TITLE_MAX_CHARS);
    }
    // Called without a length, so the default SMART_TRIM_MAX_CHARS is the bound.
    QVERIFY(cp_len(_smart_trim_title(text)) <= SMART_TRIM_MAX_CHARS);
}

QTEST_GUILESS_MAIN(TestTitleRules)
#include "test_title_rules.moc"
