// The full-structure composer: layouts by style and length, headings, limits, the contact
// paragraph and determinism under a fixed clock.

#include "common/random.h"
#include "writer/local_compose.h"
#include "writer/phrases.h"
#include "writer_test_support.h"

#include <QTest>

using namespace brevanta;
using namespace brevanta::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fills every pool entry's placeholders from the same content args the post is built from, so
// tests compare against the exact text the composer can emit rather than raw templates.
QStringList filled(const QStringList &pool, const ContentArgs &a)
{
    return fill_placeholders(pool, content_placeholders(a));
}

// The paragraph text without its heading line (section paragraphs have at most two lines).
QString text_of(const QString &paragraph)
{
    const QStringList lines = paragraph.split(u'\n');
    // The last line is the body text whether or not a heading precedes it, so a one-line paragraph
    // comes back unchanged.
    return lines.last();
}

QString tidy(const QString &s)
{
    // Both sides of a pool match go through _local_safe_text, so whatever it rewrites cannot make
    // an otherwise equal paragraph fail to match.
    return _local_safe_text(s);
}

// True when the paragraph's text line, heading ignored, equals some pool entry after tidying; an
// empty pool always gives false.
bool from_pool(const QString &paragraph, const QStringList &pool)
{
    const QString t = tidy(text_of(paragraph));
    for (const QString &e : pool) {
        if (tidy(e) == t)
            return true;
    }
    return false;
}

} // namespace

class TestLocalCompose final : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and restores the default clock, so the fixed clock installed
    // by fixed_clock_gives_fixed_post cannot leak into later tests.
    void cleanup() { set_clock(nullptr); }

    // Expected total paragraph count for the FAQ style at each length.
    void faq_layout_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("count");
        QTest::addRow("short") << u"짧게"_s << 7;
        QTest::addRow("medium") << u"중간"_s << 8;
        QTest::addRow("long") << u"길게"_s << 9;
    }
    void faq_layout()
    {
        QFETCH(QString, length);
        QFETCH(int, count);
        const ContentArgs a = sample_args(u"FAQ형"_s, length);
        const QStringList qa = filled(phrases::QA_POOL, a);
        for (int i = 0; i < 10; ++i) {
            const TitleBody post = _gen_title_body_local(a, {}, {}, {}, u"s%1"_s.arg(i));
            const QStringList paras = paragraphs_of(post.body);
            // The count minus three is the number of Q&A entries: for "short" that is 7 − 3 = 4
            // entries at indices 2 to 5, leaving indices 0 and 1 before them and the contact
            // paragraph last.
            QCOMPARE(paras.size(), count);
            // The Q&A entries in order, each with its own line break, right before the contact.
            for (int q = 0; q < count - 3; ++q)
                QCOMPARE(paras.at(2 + q), qa.at(q));
            // The contact line is matched with its leading space, so the space before 업체명 is part
            // of the expected format.
            QVERIFY(paras.last().contains(u" 업체명: zavudeduz 문의전화: 010-1234-5678"_s));
            // The second paragraph must stay a single line, unlike the Q&A entries that follow it.
            QVERIFY(!paras.at(1).contains(u'\n'));
        }
    }

    // Eight styles times three lengths gives 24 rows; only the upper bound varies, while the lower
    // bound of 5 is fixed in the test itself.
    void section_layout_limits_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("max");
        const QStringList styles = {u"광고형"_s, u"정보형"_s, u"후기형"_s, u"비교설명형"_s, u"칼럼형"_s,
                                    u"상담유도형"_s, u"문제해결형"_s, u"SEO정보형"_s};
        for (const QString &s : styles) {
            QTest::addRow("%s short", qPrintable(s)) << s << u"짧게"_s << 8;
            QTest::addRow("%s medium", qPrintable(s)) << s << u"중간"_s << 11;
            QTest::addRow("%s long", qPrintable(s)) << s << u"길게"_s << 15;
        }
    }
    void section_layout_limits()
    {
        QFETCH(QString, style);
        QFETCH(QString, length);
        QFETCH(int, max);
        const ContentArgs a = sample_args(style, length);
        const QStringList closing = filled(phrases::CLOSING_POOL, a);
        for (int i = 0; i < 5; ++i) {
            const TitleBody post = _gen_title_body_local(a, {}, {}, {}, u"salt-%1"_s.arg(i));
            QVERIFY(!post.title.isEmpty());
            const QStringList paras = paragraphs_of(post.body);
            QVERIFY2(paras.size() <= max && paras.size() >= 5, qPrintable(post.body));
            // Every layout ends with a closing paragraph from CLOSING_POOL followed by the contact
            // paragraph.
            QVERIFY(from_pool(paras.at(paras.size() - 2), closing));
            QVERIFY(paras.last().endsWith(u"문의전화: 010-1234-5678"_s));
            // A leftover brace would mean a placeholder was never filled.
            QVERIFY(!post.body.contains(u'{'));
            // Paragraphs are one line, or a heading line and one line.
            QSet<QString> seen;
            for (const QString &p : paras) {
                QVERIFY(p.count(u'\n') <= 1);
                // No paragraph may repeat within one post, headings included, because the whole
                // paragraph string is compared.
                QVERIFY2(!seen.contains(p), qPrintable(p));
                seen.insert(p);
            }
        }
    }

    void story_styles_have_no_headings()
    {
        for (const QString &style : {u"후기형"_s, u"사례형"_s}) {
            const ContentArgs a = sample_args(style, u"길게"_s);
            const QStringList story = filled(phrases::STORY_OPENINGS, a);
            // 2 story openings among 14: 40 posts miss them all about once in 500 runs, so
            // keep drawing (at most 400) until one shows up.
            bool story_seen = false;
            // At least 40 posts are always checked for headings; the loop goes on only while no
            // story opening has appeared, up to 400 draws.
            for (int i = 0; i < 400 && (i < 40 || !story_seen); ++i) {
                const QStringList paras = paragraphs_of(_gen_title_body_local(a, {}, {}, {}, QString::number(i)).body);
                for (const QString &p : paras)
                    QVERIFY2(!p.contains(u'\n'), qPrintable(p));
                // Only the first paragraph is checked for a story opening, and it is compared
                // exactly, without tidying.
                story_seen = story_seen || story.contains(paras.first());
            }
            QVERIFY(story_seen);
        }
    }

    void compare_style_has_comparison_after_situation()
    {
        const ContentArgs a = sample_args(u"비교설명형"_s, u"짧게"_s);
        const QStringList situation = filled(phrases::SITUATION_POOL, a);
        const QStringList compare = filled(phrases::COMPARE_POOL, a);
        for (int i = 0; i < 15; ++i) {
            const QStringList paras = paragraphs_of(_gen_title_body_local(a, {}, {}, {}, QString::number(i)).body);
            qsizetype sit = -1;
            qsizetype cmp = -1;
            for (qsizetype k = 0; k < paras.size(); ++k) {
                // Finds the first situation paragraph, then the first comparison paragraph after
                // it; comparison text before the situation is ignored.
                if (sit < 0 && from_pool(paras.at(k), situation))
                    sit = k;
                else if (sit >= 0 && cmp < 0 && from_pool(paras.at(k), compare))
                    cmp = k;
            }
            // Index 0 is excluded, so the situation paragraph never opens the post.
            QVERIFY(sit >= 1);
            QVERIFY(cmp > sit && cmp <= sit + 2); // the summary may sit between them
            // The comparison paragraph must carry a heading line, and that heading must come from
            // HEADINGS_COMPARE.
            QVERIFY(phrases::HEADINGS_COMPARE.contains(paras.at(cmp).split(u'\n').first()));
        }
    }

    void column_style_puts_column_third()
    {
        const ContentArgs a = sample_args(u"칼럼형"_s, u"중간"_s);
        const QStringList column = filled(phrases::COLUMN_POOL, a);
        for (int i = 0; i < 15; ++i) {
            const QStringList paras = paragraphs_of(_gen_title_body_local(a, {}, {}, {}, QString::number(i)).body);
            // Index 3 is the fourth paragraph; it must be exactly a heading line plus one text
            // line.
            const QStringList lines = paras.at(3).split(u'\n');
            QCOMPARE(lines.size(), 2);
            QVERIFY(phrases::HEADINGS_COLUMN.contains(lines.first()));
            QVERIFY(from_pool(paras.at(3), column));
        }
    }

    void fixed_clock_gives_fixed_post()
    {
        FixedClock fixed;
        set_clock(&fixed);
        const ContentArgs a = sample_args(u"광고형"_s, u"길게"_s);
        const TitleBody first = _gen_title_body_local(a, {}, {}, {}, u"same"_s);
        // With the clock frozen, the same salt and args must reproduce an identical title and
        // body.
        QCOMPARE(_gen_title_body_local(a, {}, {}, {}, u"same"_s), first);
        fixed.advance_s(0.001);
        // Moving the clock by one millisecond must change the body, so the clock reading feeds the
        // draw alongside the salt.
        QVERIFY(_gen_title_body_local(a, {}, {}, {}, u"same"_s).body != first.body);
    }

    void odd_content_still_writes()
    {
        ContentArgs a; // everything empty
        a.style = u"알 수 없는 형식"_s;
        // Empty fields, an unknown style and an empty salt must still produce a body, with 미등록
        // standing in for both the name and the phone number.
        const TitleBody post = _gen_title_body_local(a, {}, {}, {}, QString());
        QVERIFY(!post.body.isEmpty());
        QVERIFY(post.body.contains(u"업체명: 미등록 문의전화: 미등록"_s));
    }
};

QTEST_GUILESS_MAIN(TestLocalCompose)
#include "test_local_compose.moc"
