// Title keyword pools: the rule tables, their order, caps and fallbacks.

#include "content/vocab.h"
#include "titles/title_keywords.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

// Qt Test runs each X_data slot first to build a table of named rows, then runs the matching X
// slot once per row; inside X, QFETCH reads that row's cells by the column names given in X_data,
// so names and types must match exactly.
class TestTitleKeywords final : public QObject {
    Q_OBJECT
private slots:
    void job_keyword_data();
    void job_keyword();
    void pools_data();
    void pools();
    void type_keywords_data();
    void type_keywords();
    void brand_and_env_data();
    void brand_and_env();
    void odd_inputs_keep_promises_data();
    void odd_inputs_keep_promises();
};

void TestTitleKeywords::job_keyword_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("expected");
    // Positional: entry i is the expected keyword for JOBS[i], so reordering JOBS without
    // reordering this list breaks the rows.
    const QStringList expected = {u"에어컨가스충전"_s, u"에어컨냉매충전"_s, u"에어컨냉매충전"_s, u"에어컨가스충전"_s,
                                  u"에어컨가스충전"_s, u"에어컨냉매충전"_s, u"에어컨가스충전"_s};
    // If an entry is added to or removed from JOBS, this fails the data function until the
    // expected list is changed to match.
    QCOMPARE(JOBS.size(), expected.size());
    for (qsizetype i = 0; i < JOBS.size(); ++i)
        QTest::addRow("JOBS[%d]", int(i)) << JOBS.at(i) << expected.at(i);
    // A null job gets the same keyword as the first JOBS row, the fallback.
    QTest::addRow("empty job uses the fallback") << QString() << u"에어컨가스충전"_s;
    // Rules are checked in order: the job text matches a rule whose keyword is 실외기점검, which wins
    // over the job's own compacted text.
    QTest::addRow("another rule comes first") << u"실외기 이전 설치"_s << u"실외기점검"_s;
    // When no rule matches, the job comes back with its blanks removed: "에어컨 세척" becomes "에어컨세척".
    QTest::addRow("nothing fires but the job itself") << u"에어컨 세척"_s << u"에어컨세척"_s;
}

void TestTitleKeywords::job_keyword()
{
    QFETCH(QString, job);
    QFETCH(QString, expected);
    // This checks the single-keyword function; the list version of the job pool is tested through
    // the "job" rows of pools().
    QCOMPARE(_title_job_keyword(job), expected);
}

// One table for every rule-driven pool: which function, its four inputs, the result.
void TestTitleKeywords::pools_data()
{
    // The pool name picks the function called in pools(). The "in" list holds that function's
    // arguments by position: job takes 4, symptom 2, the other pools 3. Each row must supply at
    // least that many, because pools() reads them with in.at().
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QStringList>("in");
    QTest::addColumn<QStringList>("expected");

    // Eight results, the same cap that odd_inputs_keep_promises checks for this pool.
    QTest::addRow("job keywords, worked example")
        << u"job"_s << QStringList{u"에어컨 가스충전"_s, u"찬바람 약함"_s, u"가스충전 요청"_s, u"냉매 압력 점검"_s}
        << QStringList{u"에어컨가스충전"_s, u"가스충전"_s, u"에어컨가스보충"_s, u"에어컨냉매충전"_s,
                       u"냉매충전"_s, u"냉매보충"_s, u"에어컨냉방점검"_s, u"찬바람약함"_s};
    // With four empty inputs, no rule fires, and the three-item fallback list is returned.
    QTest::addRow("job keywords, fallback") << u"job"_s << QStringList{u""_s, u""_s, u""_s, u""_s}
                                            << QStringList{u"에어컨가스충전"_s, u"에어컨냉매충전"_s, u"냉방점검"_s};
    // The compacted job "벽걸이에어컨가스충전" is placed after the keywords from the gas rule and before the
    // one from the 벽걸이 rule.
    QTest::addRow("job keywords, compact job appended")
        << u"job"_s << QStringList{u"벽걸이 에어컨 가스충전"_s, u""_s, u""_s, u""_s}
        << QStringList{u"에어컨가스충전"_s, u"가스충전"_s, u"에어컨가스보충"_s, u"벽걸이에어컨가스충전"_s,
                       u"벽걸이냉매충전"_s};
    // "시스 템" still fires the 시스템 rule, because this pool compares triggers against the text with
    // blanks removed. The compacted input "시스템" itself is placed last.
    QTest::addRow("job keywords, blanks inside triggers do not matter (compact)")
        << u"job"_s << QStringList{u"시스 템"_s, u""_s, u""_s, u""_s}
        << QStringList{u"시스템에어컨냉매충전"_s, u"천장형에어컨가스충전"_s, u"시스템"_s};

    QTest::addRow("work, blanks kept for the test")
        << u"work"_s << QStringList{u"냉매 압력 점검"_s, u""_s, u""_s}
        << QStringList{u"냉매충전"_s, u"냉매보충"_s, u"냉매점검"_s, u"압력점검"_s, u"게이지확인"_s, u"냉매압력확인"_s};
    // Unlike the job pool, the work pool matches triggers against the text with its blanks kept,
    // so "시 운전" does not fire a trigger spelled without the blank.
    QTest::addRow("work, trigger split by a blank does not fire")
        << u"work"_s << QStringList{u"시 운전"_s, u""_s, u""_s}
        << QStringList{u"에어컨가스충전"_s, u"냉매점검"_s};
    // Six results, the work pool's cap, even though three inputs each fire rules.
    QTest::addRow("work, worked example content")
        << u"work"_s << QStringList{u"냉매 압력 점검"_s, u"가스충전 요청"_s, u"찬바람 약함"_s}
        << QStringList{u"가스충전"_s, u"에어컨가스충전"_s, u"가스보충"_s, u"냉매충전"_s, u"냉매보충"_s, u"냉매점검"_s};

    QTest::addRow("symptom, both empty") << u"symptom"_s << QStringList{u""_s, u""_s} << QStringList{u"냉방점검"_s};
    // Worked example: the compacted text "실내기에서이상한소리가계속남" is cut to 10 characters (5 + 3 + 2),
    // which gives "실내기에서이상한소리".
    QTest::addRow("symptom, no trigger: first 10 characters")
        << u"symptom"_s << QStringList{u"실내기에서 이상한 소리가 계속 남"_s, u""_s}
        << QStringList{u"실내기에서이상한소리"_s};
    QTest::addRow("symptom, worked example")
        << u"symptom"_s << QStringList{u"찬바람 약함"_s, u"가스충전 요청"_s}
        << QStringList{u"찬바람약함"_s, u"냉방약함"_s, u"냉방점검"_s, u"가스부족의심"_s, u"가스충전필요"_s,
                       u"에어컨가스점검"_s};
    // Triggers are plain substrings: the 새 in "새벽" fires the leak rule, even though no leak is
    // meant.
    QTest::addRow("symptom, 새 fires inside a longer word")
        << u"symptom"_s << QStringList{u"새벽 소음"_s, u""_s}
        << QStringList{u"냉매누설의심"_s, u"누설점검"_s, u"배관연결부확인"_s};
    // The 약 inside "예약" fires the weak-cooling rule in the same way.
    QTest::addRow("symptom, 약 fires inside a longer word")
        << u"symptom"_s << QStringList{u"예약 문의"_s, u""_s}
        << QStringList{u"찬바람약함"_s, u"냉방약함"_s, u"냉방점검"_s};

    QTest::addRow("benefit, worked example")
        << u"benefit"_s << QStringList{u"찬바람 약함"_s, u"가스충전 요청"_s, u"냉매 압력 점검"_s}
        << QStringList{u"정확하게"_s, u"압력확인"_s, u"상태점검"_s, u"충전상담"_s, u"냉방회복"_s, u"온도확인"_s,
                       u"찬바람체크"_s};
    QTest::addRow("benefit, fallback") << u"benefit"_s << QStringList{u""_s, u""_s, u""_s}
                                       << QStringList{u"현장확인"_s, u"냉방점검"_s, u"충전상담"_s};

    // Three inputs fire more questions than fit, so the list stops at six.
    QTest::addRow("question, worked example (cap 6)")
        << u"question"_s << QStringList{u"찬바람 약함"_s, u"가스충전 요청"_s, u"냉매 압력 점검"_s}
        << QStringList{u"가스충전필요할까?"_s, u"냉매부족일까?"_s, u"충전만하면될까?"_s, u"왜안시원할까?"_s,
                       u"찬바람약한이유?"_s, u"냉방점검필요?"_s};
    // An empty middle input is allowed; only the leak and pressure rules fire.
    QTest::addRow("question, leak and pressure")
        << u"question"_s << QStringList{u"누설"_s, u""_s, u"게이지"_s}
        << QStringList{u"냉매새는걸까?"_s, u"누설점검필요?"_s, u"압력확인필요?"_s, u"게이지점검해야할까?"_s};
    QTest::addRow("question, fallback") << u"question"_s << QStringList{u""_s, u""_s, u""_s}
                                        << QStringList{u"가스충전필요?"_s, u"현장확인필요?"_s};

    QTest::addRow("hook, worked example")
        << u"hook"_s << QStringList{u"찬바람 약함"_s, u"가스충전 요청"_s, u"냉매 압력 점검"_s}
        << QStringList{u"압력부터 정확하게!"_s, u"냉매 상태 먼저 확인!"_s, u"충전 전 점검부터!"_s,
                       u"찬바람 약할 때!"_s, u"안 시원할 때 체크!"_s, u"토출온도까지 확인!"_s};
    // The triggers cover every hook rule, and the ten results are exactly the cap.
    QTest::addRow("hook, all rules (cap 10)")
        << u"hook"_s << QStringList{u"가스 누설 냉방"_s, u""_s, u"실외기"_s}
        << QStringList{u"압력부터 정확하게!"_s, u"냉매 상태 먼저 확인!"_s, u"충전 전 점검부터!"_s,
                       u"새는 곳부터 확인!"_s, u"누설 여부 꼼꼼하게!"_s, u"연결부부터 체크!"_s,
                       u"찬바람 약할 때!"_s, u"안 시원할 때 체크!"_s, u"토출온도까지 확인!"_s,
                       u"실외기 반응까지 확인!"_s};
    QTest::addRow("hook, fallback") << u"hook"_s << QStringList{u""_s, u""_s, u""_s}
                                    << QStringList{u"냉방 상태부터 확인!"_s, u"가스충전 전 점검!"_s, u"시운전까지 확인!"_s};
}

void TestTitleKeywords::pools()
{
    QFETCH(QString, pool);
    QFETCH(QStringList, in);
    QFETCH(QStringList, expected);
    // If a pool name matches no branch, got stays empty, so a misspelled pool fails the comparison
    // unless that row's expected list is also empty.
    QStringList got;
    if (pool == u"job"_s)
        got = _title_job_keywords(in.at(0), in.at(1), in.at(2), in.at(3));
    else if (pool == u"work"_s)
        got = _compact_work_variants(in.at(0), in.at(1), in.at(2));
    else if (pool == u"symptom"_s)
        got = _symptom_variants(in.at(0), in.at(1));
    else if (pool == u"benefit"_s)
        got = _title_benefit_variants(in.at(0), in.at(1), in.at(2));
    else if (pool == u"question"_s)
        got = _title_question_variants(in.at(0), in.at(1), in.at(2));
    else if (pool == u"hook"_s)
        got = _title_hook_variants(in.at(0), in.at(1), in.at(2));
    QCOMPARE(got, expected);
    // When the second symptom input is empty, the short symptom keyword must equal the head of the
    // symptom list. The two functions have to agree on the first choice.
    if (pool == u"symptom"_s && in.at(1).isEmpty())
        QCOMPARE(_short_symptom_keyword(in.at(0)), expected.first());
}

void TestTitleKeywords::type_keywords_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("variants");
    // The rows index TYPES by position, so TYPES must have at least seven entries in this order.
    QTest::addRow("벽걸이") << TYPES.at(0) << u"벽걸이에어컨"_s << QStringList{u"벽걸이에어컨"_s, u"벽걸이"_s, u"벽걸이형"_s};
    QTest::addRow("스탠드") << TYPES.at(1) << u"스탠드에어컨"_s << QStringList{u"스탠드에어컨"_s, u"스탠드"_s, u"스탠드형"_s};
    // The keyword and the first variant are both 멀티에어컨, while 투인원 itself comes last in the list.
    QTest::addRow("투인원") << TYPES.at(2) << u"멀티에어컨"_s << QStringList{u"멀티에어컨"_s, u"멀티형"_s, u"투인원"_s};
    QTest::addRow("천장형 시스템") << TYPES.at(3) << u"시스템에어컨"_s
                                   << QStringList{u"시스템에어컨"_s, u"시스템"_s, u"천장형"_s};
    QTest::addRow("업소용") << TYPES.at(4) << u"업소용냉난방기"_s << QStringList{u"업소용냉난방기"_s};
    QTest::addRow("인버터") << TYPES.at(5) << u"인버터에어컨"_s << QStringList{u"인버터에어컨"_s};
    QTest::addRow("중고") << TYPES.at(6) << u"중고에어컨"_s << QStringList{u"중고에어컨"_s};
    // Text made only of blanks normalizes to the generic 에어컨, and that is the only variant.
    QTest::addRow("empty") << u"  "_s << u"에어컨"_s << QStringList{u"에어컨"_s};
    // On its own, 천장형 gets its own keyword, but its two trailing variants are the same as in the
    // 천장형 시스템 row.
    QTest::addRow("천장형 alone") << u"천장형"_s << u"천장형에어컨"_s
                                  << QStringList{u"천장형에어컨"_s, u"시스템"_s, u"천장형"_s};
    // Two types in one string normalize to 멀티에어컨. Its three variants are followed by 스탠드, and the
    // list stops at the cap of 4.
    QTest::addRow("벽걸이+스탠드, cap 4") << u"벽걸이 스탠드"_s << u"멀티에어컨"_s
                                          << QStringList{u"멀티에어컨"_s, u"멀티형"_s, u"투인원"_s, u"스탠드"_s};
}

void TestTitleKeywords::type_keywords()
{
    QFETCH(QString, typ);
    QFETCH(QString, keyword);
    QFETCH(QStringList, variants);
    QCOMPARE(_normalize_type_keyword(typ), keyword);
    // The first variant is always expected to be the normalized keyword; odd_inputs_keep_promises
    // checks the same thing with blanks removed.
    QCOMPARE(_type_variants(typ), variants);
}

void TestTitleKeywords::brand_and_env_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("brand_kw");
    QTest::addColumn<QString>("envv");
    QTest::addColumn<QString>("env_kw");
    QTest::addRow("LG / 아파트") << u"LG"_s << u"LG"_s << u"아파트"_s << u"아파트"_s;
    // An empty expected keyword means the value is dropped: 브랜드무관, 중소기업 and 기타 give no brand,
    // 학원/병원 and 공장/창고 give no environment, but 빌라 is kept.
    QTest::addRow("브랜드무관 / 학원/병원") << u"브랜드무관"_s << QString() << u"학원/병원"_s << QString();
    QTest::addRow("중소기업 / 공장/창고") << u"중소기업"_s << QString() << u"공장/창고"_s << QString();
    QTest::addRow("기타 / 빌라") << u"기타"_s << QString() << u"빌라"_s << u"빌라"_s;
    // Blanks around both values are trimmed before the lookup.
    QTest::addRow("trimmed") << u" 삼성 "_s << u"삼성"_s << u" 오피스텔 "_s << u"오피스텔"_s;
    QTest::addRow("empty") << QString() << QString() << QString() << QString();
}

void TestTitleKeywords::brand_and_env()
{
    QFETCH(QString, brand);
    QFETCH(QString, brand_kw);
    QFETCH(QString, envv);
    QFETCH(QString, env_kw);
    QCOMPARE(_brand_keyword(brand), brand_kw);
    QCOMPARE(_env_keyword(envv), env_kw);
}

void TestTitleKeywords::odd_inputs_keep_promises_data()
{
    QTest::addColumn<QString>("text");
    // These rows check only the range promises, not exact values. The "huge" row is 4 characters ×
    // 50000 = 200000 characters.
    QTest::addRow("empty") << QString();
    QTest::addRow("emoji") << u"😀🔥 가스 💨"_s;
    QTest::addRow("mixed scripts") << u"Кондиционер 冷媒 냉매 gas"_s;
    QTest::addRow("huge") << QString(u"아무말 "_s).repeated(50000);
}

void TestTitleKeywords::odd_inputs_keep_promises()
{
    QFETCH(QString, text);
    // This holds for a list that is not empty and has at most cap entries, so every pool must
    // return something even for useless input.
    auto in_range = [](const QStringList &l, qsizetype cap) { return !l.isEmpty() && l.size() <= cap; };
    QVERIFY(in_range(_title_job_keywords(text, text, text, text), 8));
    QVERIFY(!_title_job_keyword(text).isEmpty());
    QVERIFY(in_range(_compact_work_variants(text, text, text), 6));
    QVERIFY(in_range(_symptom_variants(text, text), 6));
    QVERIFY(in_range(_title_benefit_variants(text, text, text), 8));
    QVERIFY(in_range(_title_question_variants(text, text, text), 6));
    QVERIFY(in_range(_title_hook_variants(text, text, text), 10));
    QVERIFY(in_range(_type_variants(text), 4));
    // The first type variant must equal the normalized keyword with its spaces removed, whatever
    // the input.
    QCOMPARE(_type_variants(text).first(), QString(_normalize_type_keyword(text)).remove(u' '));
    // The lengths here are QString sizes, which count UTF-16 units, so each emoji counts as two.
    for (const QString &s : _symptom_variants(text, text))
        QVERIFY(!s.isEmpty() && s.size() <= 20);
}

// A main function without a GUI; none of these functions needs widgets.
QTEST_GUILESS_MAIN(TestTitleKeywords)
#include "test_title_keywords.moc"
