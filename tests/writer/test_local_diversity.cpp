// The diversity pass: region choices, job keywords, the pattern title and the short body.

#include "common/random.h"
#include "writer/local_diversity.h"
#include "writer/phrases.h"
#include "writer_test_support.h"

#include <QRegularExpression>
#include <QTest>

using namespace brevanta;
using namespace brevanta::testing;
using namespace Qt::Literals::StringLiterals;

class TestLocalDiversity final : public QObject {
    Q_OBJECT

private slots:
    // Resets the clock to the default after every slot, so a FixedClock installed by one test
    // cannot carry over into the next.
    void cleanup() { set_clock(nullptr); }

    // Each row pairs a raw region with the exact ordered list expected back. The empty region and
    // the placeholder value both reduce to the single generic choice. A region without a district
    // gives only the two city forms. The province part, including Seoul's long form, never appears
    // in any expected choice.
    void region_choices_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QStringList>("choices");
        QTest::addRow("suwon") << u"경기도 수원시 권선동"_s
                               << QStringList{u"권선동"_s, u"수원시"_s, u"수원"_s, u"수원시 권선동"_s};
        QTest::addRow("empty") << QString() << QStringList{u"지역"_s};
        QTest::addRow("placeholder") << u"없음"_s << QStringList{u"지역"_s};
        QTest::addRow("city only") << u"경기도 오산시"_s << QStringList{u"오산시"_s, u"오산"_s};
        QTest::addRow("seoul by its short name")
            << u"서울특별시 강남구 역삼동"_s << QStringList{u"역삼동"_s, u"서울 강남구"_s, u"서울 강남구 역삼동"_s};
        QTest::addRow("gangwon province dropped")
            << u"강원특별자치도 강릉시 교동"_s << QStringList{u"교동"_s, u"강릉시"_s, u"강릉"_s, u"강릉시 교동"_s};
    }
    void region_choices()
    {
        QFETCH(QString, region);
        QFETCH(QStringList, choices);
        // QCOMPARE on the lists checks order as well as contents, so each row also fixes which
        // choice comes first.
        QCOMPARE(_local_region_choices(region, u"salt"_s), choices);
    }

    void job_keywords_have_no_spaces()
    {
        // The four inputs are the job, symptom, request and work. The first keyword is expected to
        // be the job with its space removed: "에어컨 가스충전" becomes "에어컨가스충전".
        const QStringList kws = _local_job_keywords(u"에어컨 가스충전"_s, u"찬바람 약함"_s, u"가스충전 요청"_s,
                                                    u"냉매 압력 점검"_s);
        QVERIFY(!kws.isEmpty());
        QCOMPARE(kws.first(), u"에어컨가스충전"_s);
        // Building a set and comparing its size with the list's size shows that no keyword appears
        // twice.
        QCOMPARE(QSet<QString>(kws.begin(), kws.end()).size(), kws.size());
        for (const QString &k : kws)
            QVERIFY(!k.contains(u' '));
        // Even with all four inputs empty, the keyword list must not come back empty.
        QCOMPARE(_local_job_keywords(QString(), QString(), QString(), QString()).isEmpty(), false);
    }

    void body_shape_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("length");
        // min and max are inclusive bounds on the paragraph count, and the count includes the
        // final contact paragraph.
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        // One paragraph per step of the job (the work of a repaired leak takes more); a short
        // post still has its arrival, a long one may explain (a long FAQ always does).
        QTest::addRow("short") << u"정보형"_s << u"짧게"_s << 8 << 8;
        QTest::addRow("medium") << u"후기형"_s << u"중간"_s << 9 << 11;
        QTest::addRow("long") << u"광고형"_s << u"길게"_s << 10 << 14;
        QTest::addRow("faq short") << u"FAQ형"_s << u"짧게"_s << 7 << 7;
        QTest::addRow("faq long") << u"FAQ형"_s << u"길게"_s << 8 << 8;
    }
    void body_shape()
    {
        QFETCH(QString, style);
        QFETCH(QString, length);
        QFETCH(int, min);
        QFETCH(int, max);
        const ContentArgs a = sample_args(style, length);
        // Forty salts, "0" to "39", drive different random draws, and every resulting body must
        // keep the same shape.
        for (int i = 0; i < 40; ++i) {
            const QString body = _local_diverse_body(QString(), QString(), a, {}, {}, QString::number(i));
            const QStringList paras = paragraphs_of(body);
            QVERIFY2(paras.size() >= min && paras.size() <= max, qPrintable(body));
            // Whatever the draw, the last paragraph is the contact line filled with the company
            // and phone from sample_args.
            QCOMPARE(paras.last(), u"업체명: zavudeduz, 문의전화: 010-1234-5678"_s);
            QCOMPARE(QSet<QString>(paras.begin(), paras.end()).size(), paras.size());
            // An opening brace left anywhere means some placeholder in the body was not filled.
            QVERIFY(!body.contains(u'{'));
            if (style == u"FAQ형"_s) {
                // In FAQ style, paragraphs 1 to 4 come right after the opening paragraph 0. Each
                // must be a question line starting with "Q. " and an answer line, with exactly one
                // line break between them.
                for (int q = 1; q <= 4; ++q) {
                    QCOMPARE(paras.at(q).count(u'\n'), 1);
                    QVERIFY(paras.at(q).startsWith(u"Q. "_s));
                }
            }
            // Paragraphs are put together from sentences: none appears twice in a post.
            QStringList sentences;
            // The contact paragraph is excluded from this check. The lookbehind splits after ".",
            // "?" or "!" and keeps the punctuation on its sentence. The bare "Q." and "A."
            // fragments are dropped, because they repeat in every FAQ pair by design.
            for (const QString &p : paras.mid(0, paras.size() - 1))
                for (const QString &x : p.split(QRegularExpression(u"(?<=[.?!])\\s+"_s), Qt::SkipEmptyParts))
                    if (x != u"Q."_s && x != u"A."_s) // the FAQ marks
                        sentences.append(x);
            QCOMPARE(QSet<QString>(sentences.begin(), sentences.end()).size(), sentences.size());
        }
    }

    void placeholder_symptom_reads_as_discomfort()
    {
        // With the symptom set to the placeholder value, no body may print that placeholder word.
        // Forty salts give the classic question many chances to be drawn.
        ContentArgs a = sample_args(u"FAQ형"_s);
        a.symptom = u"없음"_s;
        for (int i = 0; i < 40; ++i) {
            const QString body = _local_diverse_body(QString(), QString(), a, {}, {}, QString::number(i));
            QVERIFY(!body.contains(u"없음"_s));
            // The classic question, when drawn, reads with the particle that fits.
            QVERIFY(!body.contains(u"Q. 불편 증상이 보이면"_s)
                    || body.contains(u"Q. 불편 증상이 보이면 바로 에어컨 가스충전을 해야 하나요?"_s));
        }
    }

    void title_patterns()
    {
        ContentArgs a = sample_args();
        a.symptom = u"없음"_s;
        // These are the region choices for the sample region. Every generated title must begin
        // with one of them.
        const QStringList regions = _local_region_choices(a.region);
        QSet<QString> titles;
        // Two hundred salts exercise the title patterns. Each title must stay within the length
        // limit and contain no double space.
        for (int i = 0; i < 200; ++i) {
            const QString t = _local_diverse_title(u"원래 제목"_s, a, {}, QString::number(i));
            QVERIFY(t.size() <= LOCAL_DIVERSE_TITLE_MAX);
            QVERIFY2(!t.contains(u"  "_s), qPrintable(t));
            bool leads = false;
            for (const QString &r : regions)
                leads = leads || t.startsWith(r);
            QVERIFY2(leads, qPrintable(t));
            titles.insert(t);
        }
        // More than five distinct titles out of 200 shows that the chosen pattern really varies
        // with the salt.
        QVERIFY(titles.size() > 5);
        // With recent titles the pick avoids them.
        const QString first = _local_diverse_title(QString(), a, {}, u"k"_s);
        for (int i = 0; i < 20; ++i)
            QVERIFY(_local_diverse_title(QString(), a, {first}, QString::number(i)) != first);
    }

    void whole_pass_finishes_the_post()
    {
        const ContentArgs a = sample_args(u"광고형"_s, u"길게"_s);
        // The pass is run on a long advertising-style post, with every optional input left empty.
        const TitleBody post = _enhance_local_template_diversity(u"들어온 제목"_s, u"들어온 본문"_s, a, {}, {}, {},
                                                                 u"salt"_s);
        // The incoming title is always replaced, and the new one must respect the same length
        // limit as a directly generated title.
        QVERIFY(post.title != u"들어온 제목"_s);
        QVERIFY(post.title.size() <= LOCAL_DIVERSE_TITLE_MAX);
        // The finishing pass removes the contact paragraph and the number.
        QVERIFY(!post.body.contains(u"010-1234-5678"_s));
        QVERIFY(!post.body.contains(u"업체명"_s));
        // Removing the contact paragraph must still leave some body text.
        QVERIFY(!post.body.trimmed().isEmpty());
    }

    void fixed_clock_gives_fixed_pass()
    {
        // With the clock frozen, two runs with identical inputs must return an identical title and
        // body.
        FixedClock fixed;
        set_clock(&fixed);
        const ContentArgs a = sample_args(u"문제해결형"_s);
        const TitleBody one = _enhance_local_template_diversity(u"t"_s, u"b"_s, a, {}, {}, {}, u"s"_s);
        QCOMPARE(_enhance_local_template_diversity(u"t"_s, u"b"_s, a, {}, {}, {}, u"s"_s), one);
    }
};

QTEST_GUILESS_MAIN(TestLocalDiversity)
#include "test_local_diversity.moc"
