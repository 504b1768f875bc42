// The whole local pipeline over a few hundred varied posts, the recent memory and the
// history file.

#include "common/random.h"
#include "common/text.h"
#include "content/region_names.h"
#include "quality/quality_history.h"
#include "titles/title_keywords.h"
#include "titles/title_rules.h"
#include "writer/diversity_report.h"
#include "writer/generation_service.h"
#include "writer_test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace brevanta::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The recent lists a service reads and updates, plus the history store and the told-post record,
// kept together for one test.
struct Memory {
    QStringList titles, openings, bodies, warnings;
    QualityHistoryStore history;
    ToldPosts told;
    RecentMemoryRef ref(bool with_history = true, bool with_told = false)
    {
        // The history store and the told-post record are passed only when asked for and are null
        // otherwise. Most tests pass false for history so that no history file is written.
        return {titles, openings, bodies, warnings, with_history ? &history : nullptr, with_told ? &told : nullptr};
    }
};

// Short place keywords a title may open with (short city, city, local and their pairs).
// The place keywords a title may open with: never a province or the formal name of a
// metropolitan city ("서울 역삼동", not "서울특별시 …").
QStringList place_keywords(const QString &region)
{
    // Each candidate's words are joined with no blank, so they compare against a title that has
    // also had its blanks removed.
    QStringList out;
    for (const QString &k : title_place_candidates(region))
        out.append(split_ws(k).join(QString()));
    return out;
}

// Drops every blank, so comparisons ignore spacing: "수원 에어컨" and "수원에어컨" compare equal.
QString no_space(const QString &s)
{
    return split_ws(s).join(QString());
}

} // namespace

class TestGenerationService final : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so the directory stays in place for every test in this
    // class.
    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Set before any test runs, so anything the code under test finds through this variable
        // stays inside the temporary directory.
        qputenv("BREVANTA_USER_DATA_DIR", dir_.path().toUtf8());
    }
    // Runs after every test. It clears the clock pointer, because several tests point it at a
    // FixedClock that lives on their own stack.
    void cleanup() { set_clock(nullptr); }

    // 210 posts over seven regions, including one without a district, with four phone formats.
    // Every post must meet the output rules checked below.
    void many_varied_posts()
    {
        const QStringList regions = {u"경기도 수원시 권선동"_s, u"서울특별시 강남구 역삼동"_s, u"경기도 오산시 궐동"_s,
                                     u"부산광역시 해운대구 우동"_s, u"제주특별자치도 제주시 애월읍"_s,
                                     u"경기도 수원시"_s, u"충청북도 청주시 상당구 용암동"_s};
        // Matches an optional area prefix (0 and one or two digits), then 3 or 4 digits and 4
        // digits, with an optional "-", "." or blank between groups. The lookarounds stop it from
        // matching inside a longer run of digits, so "010-1234-5678" matches but a 12-digit number
        // does not.
        static const QRegularExpression phone(u"(?<!\\d)(?:0\\d{1,2}[-. ]?)?\\d{3,4}[-. ]?\\d{4}(?!\\d)"_s,
                                              QRegularExpression::UseUnicodePropertiesOption);
        const QStringList phones = {u"010-1234-5678"_s, u"02 123 4567"_s, u"031.987.6543"_s, u"01099998888"_s};
        GenerationService service;
        Memory m;
        for (int i = 0; i < 210; ++i) {
            // Short memories keep the run quick; the rejection path has its own tests.
            if (i % 4 == 0) {
                m.titles.clear();
                m.openings.clear();
                m.bodies.clear();
            }
            ContentArgs a = varied_args(i, regions);
            // Each post gets the next of the four formats in turn: i = 5 takes "02 123 4567".
            a.phone = phones.at(i % phones.size());
            GenerationRequest req;
            req.args = a;
            const GenerationResult r = service.generate(req, m.ref(false));
            const QString ctx = a.region + u" | "_s + r.title + u"\n"_s + r.body;
            QVERIFY2(!r.title.isEmpty() && !r.body.isEmpty(), qPrintable(ctx));
            // The body must show no phone pattern, and not even the entered digits once its blanks
            // are removed: for "02 123 4567" the body may not contain "021234567".
            QVERIFY2(!phone.match(r.body).hasMatch(), qPrintable(ctx));
            QVERIFY2(!no_space(r.body).contains(QString(a.phone).remove(QRegularExpression(u"\\D"_s))), qPrintable(ctx));
            // A brace left in the output would be a placeholder that was never filled.
            QVERIFY2(!r.body.contains(u'{') && !r.body.contains(u'}') && !r.title.contains(u'{'), qPrintable(ctx));
            // The length is counted in code points and checked against the title limit.
            QVERIFY2(cp_len(r.title) <= TITLE_MAX_CHARS, qPrintable(ctx));
            bool leads = false;
            for (const QString &k : place_keywords(a.region))
                leads = leads || no_space(r.title).startsWith(k);
            QVERIFY2(leads, qPrintable(ctx));
            // A title may not open with the formal name of a province or a metropolitan city.
            for (const QString &formal : {u"서울특별시"_s, u"부산광역시"_s, u"제주특별자치도"_s, u"경기도"_s})
                QVERIFY2(!no_space(r.title).startsWith(formal), qPrintable(ctx));
            QVERIFY2(no_space(r.title).contains(_title_job_keyword(a.job)), qPrintable(ctx));
        }
    }

    // Two separate memories, the same request, the same salt and the same seed must give identical
    // output while the clock is fixed.
    void fixed_seed_and_clock_give_the_same_post()
    {
        FixedClock fixed;
        set_clock(&fixed);
        GenerationRequest req;
        req.args = sample_args(u"광고형"_s, u"길게"_s);
        req.diversity_salt = u"fixed"_s;
        GenerationService service;
        Memory m1, m2;
        // The generator is seeded again before the second call, because the first call has moved
        // the shared generator on.
        SharedRng::instance().seed(7);
        const GenerationResult one = service.generate(req, m1.ref(false));
        SharedRng::instance().seed(7);
        const GenerationResult two = service.generate(req, m2.ref(false));
        QCOMPARE(two.title, one.title);
        QCOMPARE(two.body, one.body);
        QCOMPARE(two.warnings, one.warnings);
    }

    // Twelve posts of one order for one area: with the session's whole posts known, fewer of
    // their sentences are told again than with the recent lists alone. The known posts are
    // kept newest first.
    void earlier_posts_are_not_retold()
    {
        FixedClock fixed;
        set_clock(&fixed);
        const auto restore = qScopeGuard([] { set_clock(nullptr); });
        // Seeds with 12, writes twelve posts of one order and counts the sentences already seen in
        // an earlier post of the same run. The result of with_told is compared against a run with
        // the told record left null.
        const auto run = [](bool with_told) {
            GenerationService service;
            Memory m;
            QStringList seen;
            int retold = 0;
            SharedRng::instance().seed(12);
            for (int i = 0; i < 12; ++i) {
                GenerationRequest req;
                req.args = sample_args(u"정보형"_s, u"중간"_s);
                const GenerationResult r = service.generate(req, m.ref(false, with_told));
                // Only the text before the first "업체명:" is split into sentences; when that marker
                // is missing, section returns the whole body.
                const QStringList sentences = post_sentences(r.body.section(u"업체명:"_s, 0, 0));
                for (const QString &s : sentences)
                    retold += seen.contains(s) ? 1 : 0;
                seen += sentences;
                if (with_told) {
                    // QCOMPARE returns from the enclosing function when it fails. Wrapping it in a
                    // void lambda lets it compile inside a lambda that returns an int.
                    [&] {
                        QCOMPARE(m.told.size(), i + 1);
                        QCOMPARE(m.told.first().body, r.body);
                        QCOMPARE(m.told.first().title, r.title);
                    }();
                }
            }
            return retold;
        };
        // Each run seeds the shared generator itself, so the order of the two runs does not change
        // either count.
        const int with_told = run(true), without = run(false);
        qInfo("sentences told again: %d with the posts known, %d without", with_told, without);
        QVERIFY2(with_told < without, qPrintable(u"%1 vs %2"_s.arg(with_told).arg(without)));
    }

    // The service keeps the recent lists prepared between posts; it must write what a new
    // service would from the same lists, also after a list shrinks or a repeat comes back.
    void a_kept_service_writes_what_a_new_one_would()
    {
        FixedClock fixed;
        set_clock(&fixed);
        const QStringList regions = {u"경기도 수원시 권선동"_s, u"서울특별시 강남구 역삼동"_s};
        GenerationService kept;
        Memory a, b;
        // At i == 6 both title lists are emptied, and at i == 8 both opening lists get their first
        // entry again at the end. This tests that prepared state follows a list that shrinks or
        // one that repeats.
        for (int i = 0; i < 10; ++i) {
            if (i == 6) {
                a.titles.clear();
                b.titles.clear();
            }
            if (i == 8) {
                a.openings.append(a.openings.value(0));
                b.openings.append(b.openings.value(0));
            }
            GenerationRequest req;
            req.args = varied_args(i, regions);
            // The salt cycles through three values, so salts repeat across posts.
            req.diversity_salt = u"kept%1"_s.arg(i % 3);
            // The same seed before each service makes any difference come from the state the kept
            // service holds.
            SharedRng::instance().seed(quint64(100 + i));
            const GenerationResult one = kept.generate(req, a.ref(false));
            // A new service on every pass has nothing prepared from earlier posts.
            GenerationService fresh;
            SharedRng::instance().seed(quint64(100 + i));
            const GenerationResult two = fresh.generate(req, b.ref(false));
            QCOMPARE(one.title, two.title);
            QCOMPARE(one.body, two.body);
            QCOMPARE(one.warnings, two.warnings);
        }
    }

    void remembers_in_memory_and_history()
    {
        // Deleting the file first means the file checked below can only come from these two posts.
        QFile::remove(_quality_history_path());
        GenerationService service;
        Memory m;
        GenerationRequest req;
        req.args = sample_args();
        const GenerationResult one = service.generate(req, m.ref());
        const GenerationResult two = service.generate(req, m.ref());
        // An empty request salt is filled with a fresh one on each call, so the two posts get
        // different salts.
        QVERIFY(one.diversity_salt != two.diversity_salt);
        // The newest post is kept first in the recent list.
        QCOMPARE(m.titles.value(0), two.title);
        QVERIFY(m.titles.contains(one.title));
        QVERIFY(QFile::exists(_quality_history_path()));
        const QualityHistory stored = _load_quality_history();
        QCOMPARE(stored.titles.value(0), two.title);
        // The history file also records the region of each post.
        QCOMPARE(stored.regions.value(0), u"경기도 수원시 권선동"_s);

        // A second run starts from the file, as a new CLI process does.
        QStringList t, r, o, b;
        QualityHistoryStore fresh;
        // Loading into empty lists shows the file alone carries both titles across to a new store.
        fresh.load_and_merge(t, r, o, b);
        QVERIFY(t.contains(one.title) && t.contains(two.title));
    }

    // Without a history store nothing touches the file, but the in-memory title list still takes
    // the post.
    void no_history_leaves_the_file_alone()
    {
        QFile::remove(_quality_history_path());
        GenerationService service;
        Memory m;
        GenerationRequest req;
        req.args = sample_args();
        service.generate(req, m.ref(false));
        QVERIFY(!QFile::exists(_quality_history_path()));
        QCOMPARE(m.titles.size(), 1);
    }

    // Writes 25 posts and then repeats one, to check the caps on each recent list and that a
    // repeated title is not stored twice.
    void recent_lists_keep_their_limits()
    {
        Memory m;
        for (int i = 0; i < 25; ++i) {
            const QString body = u"본문 %1 첫 문단입니다.\n\n둘째 문단 %1"_s.arg(i);
            // The titles carry runs of blanks. The checks below find them with single blanks, so
            // remembering collapses the spacing.
            GenerationService::remember_generated_output(u"수원  제목   %1"_s.arg(i), body, u"경기도 수원시"_s, m.ref(false));
        }
        // The same title again moves to the front instead of appearing twice.
        GenerationService::remember_generated_output(u"수원 제목 10"_s, u"다른 본문"_s, QString(), m.ref(false));
        // Each recent list is cut to its own keep constant however many posts come in.
        QCOMPARE(m.titles.size(), RECENT_TITLES_KEEP);
        QCOMPARE(m.titles.first(), u"수원 제목 10"_s);
        QCOMPARE(m.titles.count(u"수원 제목 10"_s), 1);
        // After the repeated title moved to the front, the newest of the 25 titles stands second.
        QCOMPARE(m.titles.at(1), u"수원 제목 24"_s);
        QCOMPARE(m.openings.size(), RECENT_OPENINGS_KEEP);
        // An opening is the body's first paragraph, the text before the blank line.
        QCOMPARE(m.openings.at(1), u"본문 24 첫 문단입니다."_s);
        QCOMPARE(m.bodies.size(), RECENT_BODIES_KEEP);
    }

    void salt_shape()
    {
        // 1 to 5 digits, a dash, then a three-digit number from 100 to 999.
        static const QRegularExpression shape(u"^\\d{1,5}-[1-9]\\d\\d$"_s);
        QVERIFY(shape.match(GenerationService::fresh_diversity_salt()).hasMatch());
    }
};

QTEST_GUILESS_MAIN(TestGenerationService)
#include "test_generation_service.moc"
