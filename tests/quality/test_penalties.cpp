// Body forms (paragraphs, opening, signature), penalties, the title pick and reuse score.

#include "quality/body_forms.h"
#include "quality/penalties.h"
#include "quality/recent_texts.h"
#include "quality/similarity.h"

#include "common/text.h"

#include <QtTest>

#include <bit>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

// Titles that share no syllable with each other or with the probes below.
QStringList unrelated_titles(int n)
{
    // Builds "xq", the index, then "zz", so n = 3 gives xq0zz, xq1zz, xq2zz; the tests below rely
    // on each scoring exactly 0 against the Korean probes.
    QStringList out;
    for (int k = 0; k < n; ++k)
        out.append(u"xq"_s + QString::number(k) + u"zz"_s);
    return out;
}

// Linear congruential generator whose only state is x, so one seed always replays the same
// sequence and each data row rebuilds the same texts.
struct Lcg {
    quint64 x;
    int next()
    {
        // Once stepped, x stays below 2^31, so next returns x >> 16, a value in 0..32767.
        x = (x * 1103515245u + 12345u) % (1u << 31);
        return int(x >> 16);
    }
};

// Post-like text: words of a small syllable set (so texts resemble each other), blanks,
// punctuation, now and then a Latin word, paragraphs every few sentences.
QString post_text(Lcg &rng, int sentences)
{
    static const QString SYLLABLES = u"에어컨가스충전냉매보충실외기배관누설점검수원오산권선동후기현장작업"_s;
    QString out;
    for (int s = 0; s < sentences; ++s) {
        const int words = 3 + rng.next() % 6;
        for (int w = 0; w < words; ++w) {
            // About one word in thirteen is the fixed Latin token; it carries its own blank, so
            // continue skips the blank that follows syllable words.
            if (rng.next() % 13 == 0) {
                out += u"R410A "_s;
                continue;
            }
            const int len = 1 + rng.next() % 4;
            for (int k = 0; k < len; ++k)
                out += SYLLABLES.at(rng.next() % SYLLABLES.size());
            out += u' ';
        }
        out += (rng.next() % 3 == 0) ? u"입니다!"_s : u"했습니다."_s;
        // Every fourth sentence (s = 3, 7, …) closes with a blank line, so longer texts hold
        // several paragraphs; a non-empty text always ends in whitespace.
        out += (s % 4 == 3) ? u"\n\n"_s : u" "_s;
    }
    return out;
}

struct Recent {
    QStringList titles, openings, bodies;
};

// Recent lists as a session builds them, with the odd blank entry and a repeat.
Recent recent_lists(int seed, int n_titles, int n_bodies)
{
    Lcg rng{quint64(seed)};
    Recent r;
    for (int k = 0; k < n_titles; ++k)
        r.titles.append(k == 5 ? u"  "_s : py_strip(post_text(rng, 1)).left(16 + rng.next() % 30));
    for (int k = 0; k < n_bodies; ++k) {
        // Entry 3 uses entry 0's stored signature as its body, so the lists hold a near repeat of
        // an earlier post.
        const QString body = k == 3 ? r.bodies.value(0) : post_text(rng, 4 + rng.next() % 16);
        // Entry 7 gets an empty opening; one append per k to each list keeps openings and bodies
        // index-aligned.
        r.openings.append(k == 7 ? QString() : _extract_body_opening(body));
        r.bodies.append(_extract_body_signature(body));
    }
    return r;
}

quint64 bits(double v)
{
    // QCOMPARE on doubles tolerates a tiny relative difference; comparing the raw bits instead
    // demands the same result to the last bit.
    return std::bit_cast<quint64>(v);
}

// The title pick written out plainly, without dropping candidates early.
QString plain_pick(const QStringList &candidates, const QStringList &recent_titles)
{
    QStringList pool;
    for (const QString &c : candidates) {
        // An entry that is empty after collapsing and stripping is skipped, and a repeat of an
        // entry already pooled is kept only at its first position.
        const QString t = py_strip(collapse_space_runs(c));
        if (!t.isEmpty() && !pool.contains(t))
            pool.append(t);
    }
    // Blanks are cleaned out before the first 20 are taken, so they use up none of the 20 places.
    const QStringList recent = clean_recent_list(recent_titles).mid(0, 20);
    QString best;
    double best_score = 999.0;
    for (const QString &entry : pool) {
        double max = 0.0, sum = 0.0;
        for (const QString &r : recent) {
            const double v = _text_similarity(entry, r);
            max = std::max(max, v);
            sum += v;
        }
        // With similarities 0.9 and 0.5 the score is 0.75 × 0.9 + 0.25 × 0.7 = 0.85; with no
        // recent titles it is 0.
        double score = 0.75 * max + 0.25 * (recent.isEmpty() ? 0.0 : sum / double(recent.size()));
        // Entries outside 16..50 code points pay 0.06, so without recent titles the first in-band
        // entry wins, or the first entry when none is in band.
        if (cp_len(entry) < 16 || cp_len(entry) > 50)
            score += 0.06;
        // Strict less-than keeps the earlier entry on ties, the rule the faster pick must match.
        if (score < best_score) {
            best_score = score;
            best = entry;
        }
    }
    return best;
}

} // namespace

class TestPenalties final : public QObject {
    Q_OBJECT

private slots:
    // Breaks are lines that are empty or hold only blanks and tabs; paragraphs are trimmed, CRLF
    // acts as LF, and whitespace-only input gives an empty list.
    void paragraphs_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("blank line") << u"첫째\n\n둘째"_s << QStringList{u"첫째"_s, u"둘째"_s};
        QTest::addRow("whitespace between breaks") << u" 첫째 \n \t\n\n  둘째\n"_s << QStringList{u"첫째"_s, u"둘째"_s};
        QTest::addRow("windows breaks") << u"첫째\r\n\r\n둘째"_s << QStringList{u"첫째"_s, u"둘째"_s};
        QTest::addRow("single break stays inside") << u"첫째\n둘째"_s << QStringList{u"첫째\n둘째"_s};
        QTest::addRow("blank only") << u" \n\n \n"_s << QStringList{};
    }
    void paragraphs()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, expected);
        QCOMPARE(split_paragraphs(body), expected);
    }

    void opening_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::addRow("first paragraph") << u"  안녕하세요 수원입니다.\n\n두번째"_s << u"안녕하세요 수원입니다."_s;
        // A line starting with the company label is dropped with its break before the first
        // paragraph is taken.
        QTest::addRow("company line dropped") << u"업체명: 예시설비\n오늘은 권선동 현장입니다.\n\n끝"_s
                                              << u"오늘은 권선동 현장입니다."_s;
        // A mid-line label cuts only the rest of its line, keeping the text before it with its
        // trailing blank.
        QTest::addRow("company mid-line") << u"안내 업체명: 예시\n둘째 줄"_s << u"안내 \n둘째 줄"_s;
        QTest::addRow("cut to 90") << QString(100, u'가') << QString(90, u'가');
        QTest::addRow("no paragraph") << u"  \n "_s << QString();
    }
    void opening()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QCOMPARE(_extract_body_opening(body), expected);
    }

    // The rows show the rules: the first three paragraphs are joined by single blanks, blank runs
    // are collapsed but single breaks kept, everything from the company label on is dropped, and
    // the result is cut to max_len.
    void signature_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("max_len");
        QTest::addColumn<QString>("expected");
        QTest::addRow("three paragraphs joined") << u"하나\n\n둘\n\n셋\n\n넷"_s << 760 << u"하나 둘 셋"_s;
        QTest::addRow("runs collapsed, single break kept")
            << u"하나  둘\n셋\n\n넷   다섯"_s << 760 << u"하나 둘\n셋 넷 다섯"_s;
        QTest::addRow("everything from the company label on")
            << u"본문입니다.\n\n업체명: 예시\n\n다음 문단"_s << 760 << u"본문입니다."_s;
        QTest::addRow("starts with company label") << u"업체명: 예시\n본문"_s << 760 << QString();
        QTest::addRow("cut") << u"가나다라마"_s << 3 << u"가나다"_s;
    }
    void signature()
    {
        QFETCH(QString, body);
        QFETCH(int, max_len);
        QFETCH(QString, expected);
        QCOMPARE(_extract_body_signature(body, max_len), expected);
    }

    // Without recent lists everything is zero; lists of only blank or null entries count as empty,
    // and an empty title scores zero even against a real entry.
    void no_recent_data_means_no_penalty()
    {
        const QString body = u"수원 에어컨 가스충전 후기입니다.\n\n오늘 작업 내용입니다."_s;
        QCOMPARE(_title_similarity_penalty(u"수원 에어컨가스충전"_s), 0.0);
        QCOMPARE(_title_similarity_penalty(u"수원 에어컨가스충전"_s, {u" "_s, QString()}), 0.0);
        QCOMPARE(_title_similarity_penalty(QString(), {u"수원"_s}), 0.0);
        QCOMPARE(_body_similarity_penalty(body), 0.0);
        QCOMPARE(_combined_diversity_penalty(u"제목"_s, body), 0.0);
        QVERIFY(!_is_too_similar_body(body));
        QCOMPARE(_title_reuse_score(u"수원"_s), 0.0);
    }

    void title_penalty_weights_and_cap()
    {
        const QString title = u"수원 에어컨가스충전"_s;
        const double s1 = 14.0 / 18.0; // against 오산 에어컨가스충전
        const double s2 = 0.9;         // against 수원 에어컨가스충전 후기
        const QStringList recent{u" 오산 에어컨가스충전 "_s, QString(), u"수원 에어컨가스충전 후기"_s};
        // The null entry is dropped and the others trimmed, leaving max 0.9 and mean about 0.8389,
        // so 0.648 + 0.2349 ≈ 0.8829.
        QCOMPARE(_title_similarity_penalty(title, recent), 0.72 * s2 + 0.28 * ((s1 + s2) / 2.0));

        // Only the first 20 (after dropping blanks) count.
        QStringList twenty = unrelated_titles(19) + QStringList{title};
        // Nineteen unrelated titles score 0 and the copy scores 1: 0.72 × 1 + 0.28 × 1/20 = 0.734.
        QCOMPARE(_title_similarity_penalty(title, twenty), 0.72 * 1.0 + 0.28 * (1.0 / 20.0));
        QStringList past = unrelated_titles(20) + QStringList{title};
        // The copy is now 21st, outside the first 20, so the penalty is exactly 0.
        QCOMPARE(_title_similarity_penalty(title, past), 0.0);
    }

    void body_penalty_and_staleness()
    {
        const QString body = u"수원 권선동 에어컨 가스충전 현장입니다.\n\n냉방이 약해서 점검했습니다."_s;
        // Built by the same helpers that fill a session's lists, so these are the very strings the
        // recent lists would hold.
        const QString opening = _extract_body_opening(body);
        const QString signature = _extract_body_signature(body);
        // Same opening only: 0.32 + 0.08.
        QCOMPARE(_body_similarity_penalty(body, {}, {opening}), 0.32 + 0.08);
        // An opening match alone, worth 0.40, already marks the body as too similar.
        QVERIFY(_is_too_similar_body(body, {}, {opening}));
        // Same signature only: 0.46 + 0.14, and the body threshold.
        QCOMPARE(_body_similarity_penalty(body, {signature}, {}), 0.46 + 0.14);
        // A signature match gives 0.60. Below, an empty title leaves 0.58 times the opening-only
        // body penalty, which pins openings as the argument before bodies.
        QVERIFY(_is_too_similar_body(body, {signature}, {}));
        // Argument order of the combined penalty: openings before bodies.
        QCOMPARE(_combined_diversity_penalty(QString(), body, {}, {opening}, {}), 0.58 * (0.32 + 0.08));
        // Only the first 12 recent bodies count.
        QStringList thirteen = unrelated_titles(12) + QStringList{signature};
        // The signature is 13th, past the first 12 bodies, so it is ignored.
        QCOMPARE(_body_similarity_penalty(body, thirteen, {}), 0.0);
        QVERIFY(!_is_too_similar_body(body, thirteen, unrelated_titles(3)));
    }

    void pick_diverse_title_data()
    {
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QString>("expected");
        QTest::addRow("empty") << QStringList{} << QStringList{} << QString();
        QTest::addRow("blank strings") << QStringList{u" "_s, u"\n\t"_s} << QStringList{} << QString();
        // With no recent titles, the 5-character first candidate pays 0.06, while the 21-character
        // second scores 0 and beats the equal third by coming first.
        QTest::addRow("no recent: first of length 16 to 50")
            << QStringList{u"짧은 제목"_s, u"수원 에어컨 가스충전 꼼꼼한 현장 후기"_s, u"수원 에어컨 가스충전 두번째 후보 제목"_s}
            << QStringList{} << u"수원 에어컨 가스충전 꼼꼼한 현장 후기"_s;
        // Both are short and pay 0.06, so the first wins, returned with its blank runs collapsed
        // and trimmed.
        QTest::addRow("no recent, none in range: first")
            << QStringList{u"  짧은   제목 "_s, u"다른 제목"_s} << QStringList{} << u"짧은 제목"_s;
        QTest::addRow("least similar wins")
            << QStringList{u"수원 에어컨가스충전 현장 후기 정리"_s, u"오산 실외기 냉매 보충 작업 이야기"_s}
            << QStringList{u"수원 에어컨가스충전 현장 후기 모음"_s} << u"오산 실외기 냉매 보충 작업 이야기"_s;
    }
    void pick_diverse_title()
    {
        QFETCH(QStringList, candidates);
        QFETCH(QStringList, recent);
        QFETCH(QString, expected);
        QCOMPARE(_pick_diverse_title(candidates, recent), expected);
    }

    void reuse_score_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<double>("expected");
        QTest::addRow("same after normalisation") << u"수원 에어컨가스충전!"_s << QStringList{u"수원에어컨가스충전"_s} << 1.0;
        // Unlike the penalty's first-20 cap, the reuse score scans the whole list: the copy at
        // index 30 still gives 1.
        QTest::addRow("no cap on the list")
            << u"수원 에어컨가스충전"_s << (unrelated_titles(30) + QStringList{u"수원에어컨가스충전"_s}) << 1.0;
        // The score is the highest single similarity, 14/18 here, not a weighted mix.
        QTest::addRow("largest similarity")
            << u"수원 에어컨가스충전"_s << QStringList{u"오산 에어컨가스충전"_s, u"무관"_s} << 14.0 / 18.0;
        QTest::addRow("punctuation-only title") << u"!!"_s << QStringList{u"??"_s} << 0.0;
    }
    void reuse_score()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, recent);
        QFETCH(double, expected);
        QCOMPARE(_title_reuse_score(title, recent), expected);
    }

    void prepared_recent_texts_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("titles");
        QTest::addColumn<int>("bodies");
        QTest::addRow("nothing recent") << 1 << 0 << 0;
        QTest::addRow("a few") << 2 << 3 << 2;
        QTest::addRow("past the caps") << 3 << 45 << 20;
        QTest::addRow("past the caps, other texts") << 4 << 60 << 30;
    }
    // The checks against a RecentTexts prepared once give exactly (bit for bit) what the
    // same checks give on the plain lists, for titles and bodies close to the recent ones
    // and far from them; and a RecentTexts moved on to the next lists matches a fresh one.
    void prepared_recent_texts()
    {
        QFETCH(int, seed);
        QFETCH(int, titles);
        QFETCH(int, bodies);
        const Recent r = recent_lists(seed, titles, bodies);
        // A seed other than the lists' seed, so the random probes do not replay the recent
        // entries' sequence.
        Lcg rng{quint64(seed * 31)};
        QStringList probe_titles{QString(), u"!!"_s, post_text(rng, 1).left(30)};
        QStringList probe_bodies{QString(), post_text(rng, 12)};
        if (!r.titles.isEmpty())
            probe_titles << r.titles.first() << r.titles.last() + u" 후기"_s;
        if (!r.bodies.isEmpty())
            probe_bodies << r.bodies.first() << r.bodies.last() + u"\n\n추가 문단입니다."_s;

        // The lists a session would have one post earlier: the newest entry not there yet.
        const RecentTexts fresh(r.titles, r.openings, r.bodies);
        // moved starts one post behind, without the newest entry and with an extra old title, then
        // update catches it up; it must then answer exactly as fresh does.
        RecentTexts moved(r.titles.mid(1) + QStringList{u"옛 제목"_s}, r.openings.mid(1), r.bodies.mid(1));
        moved.update(r.titles, r.openings, r.bodies);

        for (const RecentTexts *prepared : std::initializer_list<const RecentTexts *>{&fresh, &moved}) {
            for (const QString &t : probe_titles) {
                QCOMPARE(bits(_title_similarity_penalty(t, *prepared)), bits(_title_similarity_penalty(t, r.titles)));
                QCOMPARE(bits(_title_reuse_score(t, *prepared)), bits(_title_reuse_score(t, r.titles)));
                // Every score reaches 0.0 and none reaches 1.01; title_reuse_reaches must agree
                // with the plain comparison at each threshold.
                for (const double threshold : {0.0, 0.5, 0.94, 1.0, 1.01})
                    QCOMPARE(title_reuse_reaches(t, *prepared, threshold),
                             _title_reuse_score(t, r.titles) >= threshold);
            }
            for (const QString &b : probe_bodies) {
                QCOMPARE(bits(_body_similarity_penalty(b, *prepared)),
                         bits(_body_similarity_penalty(b, r.bodies, r.openings)));
                QCOMPARE(_is_too_similar_body(b, *prepared), _is_too_similar_body(b, r.bodies, r.openings));
                for (const QString &t : probe_titles) {
                    // The plain combined penalty takes titles, openings and bodies in that order;
                    // it is the reference for both the prepared call and the verdict.
                    const double combined = _combined_diversity_penalty(t, b, r.titles, r.openings, r.bodies);
                    QCOMPARE(bits(_combined_diversity_penalty(t, b, *prepared)), bits(combined));
                    const DiversityVerdict v = diversity_verdict(t, b, *prepared);
                    QCOMPARE(bits(v.combined_penalty()), bits(combined));
                    QCOMPARE(bits(v.title_penalty), bits(_title_similarity_penalty(t, r.titles)));
                    QCOMPARE(v.too_similar_body, _is_too_similar_body(b, r.bodies, r.openings));
                }
            }
            const QString expected = plain_pick(probe_titles, r.titles);
            QCOMPARE(_pick_diverse_title(probe_titles, *prepared), expected);
            QCOMPARE(_pick_diverse_title(probe_titles, r.titles), expected);
        }
    }

    // Candidates are dropped early once they cannot beat the best one; the pick must stay
    // the one of the plain rule, ties to the earliest candidate included.
    void pick_drops_candidates_early()
    {
        for (int seed = 10; seed < 16; ++seed) {
            const Recent r = recent_lists(seed, 25, 0);
            Lcg rng{quint64(seed)};
            QStringList candidates;
            for (int k = 0; k < 30; ++k)
                candidates.append(k % 5 == 4 ? r.titles.value(k) : py_strip(post_text(rng, 1)).left(12 + rng.next() % 45));
            // Once trimmed, this repeats candidate 3, so both picks must keep only its first copy.
            candidates.append(candidates.at(3) + u" "_s); // the same entry again, after trimming
            QCOMPARE(_pick_diverse_title(candidates, RecentTexts(r.titles, {}, {})), plain_pick(candidates, r.titles));
        }
    }
};

QTEST_GUILESS_MAIN(TestPenalties)
#include "test_penalties.moc"
