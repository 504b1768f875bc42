// The variety goal of the local writer, measured the way `brevanta-cli diversity` measures
// it: posts written in a row with the window defaults and one region, each against the
// posts before it, and every post checked against the rules all posts keep.

#include "content/vocab.h"
#include "writer/diversity_report.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

// Posts written per row; the random-options row expects every one of them to pass both the title
// and the body check.
constexpr int POSTS = 100;

// Lists each fault as "#index reason" on its own line, so a failing check names which post broke
// which rule.
QString faults_text(const DiversityReport &r)
{
    QString t;
    for (const PostFault &f : r.faults)
        t += u"#%1 %2\n"_s.arg(f.index).arg(f.reason);
    return t;
}

} // namespace

class TestDiversityGoal final : public QObject {
    Q_OBJECT
private slots:
    void posts_in_a_row_data();
    void posts_in_a_row();
    void repeated_phrase_check_data();
    void repeated_phrase_check();
};

void TestDiversityGoal::posts_in_a_row_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<bool>("random_options");
    QTest::addColumn<int>("min_passed");
    // With the window defaults up to five of the hundred posts may miss the title or body goal,
    // but neither row allows any rule fault.
    QTest::addRow("window defaults") << u"경기도 수원시 권선동"_s << false << 95;
    QTest::addRow("random options") << u"경기도 수원시 권선동"_s << true << POSTS;
}

void TestDiversityGoal::posts_in_a_row()
{
    QFETCH(QString, region);
    QFETCH(bool, random_options);
    QFETCH(int, min_passed);
    DiversityRun run;
    run.args = default_content_args();
    run.args.region = region;
    run.count = POSTS;
    run.random_options = random_options;
    // One call writes all the posts in order, each measured against those before it, and returns
    // the counts, the mean similarity and the faults.
    const DiversityReport r = run_diversity(run);
    const QString summary = format_diversity_report(r, run);
    // The summary is printed even when every check passes, so the figures of a passing run can
    // still be read.
    qInfo().noquote() << summary;
    QVERIFY2(r.faults.isEmpty(), qPrintable(summary + faults_text(r)));
    QVERIFY2(r.titles_passed >= min_passed, qPrintable(summary));
    QVERIFY2(r.bodies_passed >= min_passed, qPrintable(summary));
    // An upper bound on the average title similarity over the run, checked in both rows.
    QVERIFY2(r.mean_title_similarity <= 0.55, qPrintable(summary));
}

void TestDiversityGoal::repeated_phrase_check_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("repeated");
    // A phrase that comes back with its blanks removed still counts as a repeat.
    QTest::addRow("blank-free copy") << u"수원 에어컨가스충전 찬바람 약함 확인 후 찬바람약함"_s << true;
    QTest::addRow("word twice") << u"수원 에어컨가스충전 수원 후기"_s << true;
    QTest::addRow("distinct") << u"수원 에어컨가스충전 찬바람 약함 원인 확인"_s << false;
    // Per the row name, a repeated word of one character does not count as a repeat, so this title
    // passes.
    QTest::addRow("one-character words may repeat") << u"수원 점검 후 충전 후 확인"_s << false;
}

void TestDiversityGoal::repeated_phrase_check()
{
    QFETCH(QString, title);
    QFETCH(bool, repeated);
    QCOMPARE(has_repeated_phrase(title), repeated);
}

QTEST_GUILESS_MAIN(TestDiversityGoal)
#include "test_diversity_goal.moc"
