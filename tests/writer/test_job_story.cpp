// Posts told as one job: the consistency check on good and bad texts, every table line
// against every job it claims to fit, and whole posts over many jobs (order of the steps,
// numbers repeated the same, nothing that contradicts the options).

#include "common/random.h"
#include "writer/diversity_report.h"
#include "writer/generation_service.h"
#include "writer/job.h"
#include "writer/job_consistency.h"
#include "writer/job_story.h"
#include "writer/local_diversity.h"
#include "writer_test_support.h"

#include <QFile>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace brevanta;
using namespace brevanta::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The tests cycle through these with i % size, so each region gets every tenth post.
const QStringList TEN_REGIONS = {
    u"경기도 수원시 권선동"_s,   u"서울특별시 강남구 역삼동"_s, u"부산광역시 해운대구 우동"_s,
    u"제주특별자치도 서귀포시"_s, u"경기도 고양시 일산동구 백석동"_s, u"대구광역시 수성구 범어동"_s,
    u"인천광역시 연수구 송도동"_s, u"충청남도 천안시 서북구 불당동"_s, u"강원특별자치도 강릉시 교동"_s,
    u"전라북도 전주시 완산구 효자동"_s,
};

// Every option drawn at random from the test's own generator.
ContentArgs random_args(Rng &rng, const QString &region)
{
    // Starts from the defaults so that fields with no vocabulary keep a value. Then the region
    // given overrides any region a vocabulary may have set.
    ContentArgs a = default_content_args();
    for (const Vocabulary &v : vocabularies())
        if (v.values && !v.values->isEmpty())
            *a.field_by_name(QLatin1String(v.field)) = rng.choice(*v.values);
    a.region = region;
    return a;
}

// The kgf/cm² values a text states, in order.
QStringList pressures_in(const QString &text)
{
    // Captures the number in front of the unit: "저압 8.6kgf/cm²" yields "8.6".
    static const QRegularExpression re(u"(\\d+(?:\\.\\d+)?)kgf/cm²"_s);
    QStringList out;
    auto it = re.globalMatch(text);
    while (it.hasNext())
        out.append(it.next().captured(1));
    return out;
}

} // namespace

class TestJobStory final : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { set_clock(nullptr); }

    // Each row sets one option and gives a body. A breaks value of true means the check must
    // report at least one fault, and false means it must report none.
    void consistency_check_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("breaks");
        QTest::addRow("other refrigerant") << u"refrigerant"_s << u"R-410A 냉매"_s
                                           << u"R-22 냉매를 보충했습니다."_s << true;
        QTest::addRow("same refrigerant") << u"refrigerant"_s << u"R-410A 냉매"_s
                                          << u"R-410A 냉매를 명판 용량대로 채웠습니다."_s << false;
        // The method option names no refrigerant, yet a body that names two different ones still
        // breaks.
        QTest::addRow("two refrigerants, method option")
            << u"refrigerant"_s << u"냉매 압력 점검"_s << u"R-32 장비에 R-410A를 넣었습니다."_s << true;
        // "22도" and "32도" are temperatures, not refrigerant names, so nothing breaks.
        QTest::addRow("a temperature is no refrigerant")
            << u"refrigerant"_s << u"R-32 냉매"_s << u"흡입 온도는 22도, 실내는 32도였습니다."_s << false;
        QTest::addRow("ladder on easy access") << u"elev"_s << u"접근성 양호"_s
                                               << u"사다리를 펴고 올라갔습니다."_s << true;
        QTest::addRow("ladder when needed") << u"elev"_s << u"사다리 필요"_s << u"사다리를 펴고 올라갔습니다."_s
                                            << false;
        QTest::addRow("second worker on a one-person job")
            << u"workers"_s << u"1명"_s << u"한 사람은 게이지를 보고, 다른 사람은 밸브를 열었습니다."_s << true;
        QTest::addRow("second worker on a crew") << u"workers"_s << u"2인1조"_s
                                                 << u"동료 기사가 사다리를 잡아 줬습니다."_s << false;
        QTest::addRow("shop words at an apartment")
            << u"envv"_s << u"아파트"_s << u"사장님께서 영업시간 전에 끝내 달라고 하셨습니다."_s << true;
        QTest::addRow("household words at a factory")
            << u"envv"_s << u"공장/창고"_s << u"같은 건물 다른 세대에서도 문의가 있었습니다."_s << true;
        QTest::addRow("factory words at a factory")
            << u"envv"_s << u"공장/창고"_s << u"관리자분께서 작업장 온도가 내려갔다고 하셨습니다."_s << false;
        QTest::addRow("symptom label in prose")
            << u"symptom"_s << u"미지근한 바람 나옴"_s << u"미지근한 바람 나옴 때문에 방문했습니다."_s << true;
        QTest::addRow("symptom told as a clause")
            << u"symptom"_s << u"미지근한 바람 나옴"_s << u"미지근한 바람이 나온다는 문의였습니다."_s << false;
        QTest::addRow("request label in prose")
            << u"request"_s << u"가스충전 요청"_s << u"요청은 가스충전 요청이었고 바로 갔습니다."_s << true;
        QTest::addRow("quoted access label")
            << u"elev"_s << u"보통"_s << u"접근 조건은 '보통' 수준이었습니다."_s << true;
        QTest::addRow("cost option told as prose")
            << u"cost"_s << u"냉매 종류 확인 후 안내"_s << u"비용은 냉매 종류 확인 후 안내해 드렸습니다."_s << false;
        // An option label with its slash copied into the prose breaks. The next row shows that
        // unit slashes such as "kgf/cm²" and "A/S" do not.
        QTest::addRow("slashed words") << u"envv"_s << u"학원/병원"_s << u"학원/병원에서 연락이 왔습니다."_s
                                       << true;
        QTest::addRow("units keep their slash") << u"envv"_s << u"아파트"_s
                                                << u"R-410A 저압은 8.6kgf/cm²였고 A/S도 약속했습니다."_s << false;
        QTest::addRow("line to the writer")
            << u"envv"_s << u"아파트"_s
            << u"사진을 함께 넣는다면 작업 전 상태 순서로 배치하면 글 흐름이 더 자연스럽습니다."_s << true;
        QTest::addRow("advice to the reader") << u"envv"_s << u"아파트"_s
                                              << u"필터는 2주에 한 번 정도 씻어 주세요."_s << false;
        QTest::addRow("ladder in a plant room") << u"floor"_s << u"실외기실"_s
                                                << u"사다리를 펴고 올라갔습니다."_s << true;
        // A ground-level unit reached by ladder breaks, while the same option with the unit high
        // on the wall does not.
        QTest::addRow("ladder to a unit on the ground")
            << u"floor"_s << u"건물 측면"_s
            << u"실외기는 건물 옆면 바닥에 놓여 있었습니다. 혼자 작업하는 날이라 사다리 다리를 단단히 고정했습니다."_s
            << true;
        QTest::addRow("ladder to a unit on the wall")
            << u"floor"_s << u"건물 측면"_s
            << u"실외기는 건물 옆면 외벽 높은 곳에 앵글로 달려 있었습니다. 사다리를 펴고 올라갔습니다."_s << false;
        QTest::addRow("reader asked to measure the pressure")
            << u"envv"_s << u"아파트"_s << u"다음 여름 시작 전에 한 번 더 압력을 재 보시면 좋습니다."_s << true;
        QTest::addRow("technician measured the pressure")
            << u"envv"_s << u"아파트"_s << u"기사님이 게이지로 압력을 재 보셨는데 낮았어요."_s << false;
        QTest::addRow("installation blamed on an old unit")
            << u"envv"_s << u"아파트"_s
            << u"12년 된 제품이었습니다. 처음 설치할 때 기본 충전량만 넣고, 15m나 되는 배관 길이만큼 추가하지 않은 것으로 보였습니다."_s
            << true;
        QTest::addRow("installation blamed on a recent onset")
            << u"envv"_s << u"아파트"_s
            << u"작년 여름부터 약해졌다고 하셨습니다. 3년 전 설치하면서 냉매를 넉넉히 채우지 않고 마무리한 것으로 보였습니다."_s
            << true;
        QTest::addRow("installation on a young unit weak from the start")
            << u"envv"_s << u"아파트"_s
            << u"2년 된 제품으로, 설치하고 얼마 안 돼서부터 약했다고 하셨습니다. 2년 전 설치하면서 냉매를 넉넉히 채우지 않고 마무리한 것으로 보였습니다."_s
            << false;
        QTest::addRow("old unit weak since installation")
            << u"envv"_s << u"아파트"_s << u"10년 된 제품인데 설치하고 얼마 안 돼서부터 약했다고 하셨습니다."_s << true;
        QTest::addRow("valve core called a joint")
            << u"envv"_s << u"아파트"_s
            << u"낡은 밸브 코어를 빼내고 새 코어로 바꾼 뒤 캡을 조였습니다. 수리한 연결부가 잘 버티는지 봐 주세요."_s
            << true;
        QTest::addRow("pipe called unopened after recovery")
            << u"envv"_s << u"아파트"_s
            << u"남은 냉매를 회수했습니다. 5년 동안 한 번도 열지 않았던 배관이라 진공을 잡았습니다."_s << true;
        QTest::addRow("customer asked to feel a temperature")
            << u"envv"_s << u"아파트"_s << u"한두 주 뒤에 바람이 15도 안팎으로 나오는지 느껴 보라고 하셨어요."_s << true;
        QTest::addRow("customer asked whether it is as cold")
            << u"envv"_s << u"아파트"_s << u"한두 주 뒤에도 바람이 오늘처럼 차가운지 봐 달라고 하셨어요."_s << false;
        QTest::addRow("customer asked about a difference by phone")
            << u"envv"_s << u"아파트"_s
            << u"오늘 11도까지 벌어진 온도 차가 그대로인지, 일주일쯤 지나 전화로 여쭤보기로 했습니다."_s << true;
        QTest::addRow("customer asked to judge a quantity")
            << u"envv"_s << u"아파트"_s
            << u"이번에 채운 310g가량이 몇 달 안에 다시 모자라면 누설 점검을 받아 보셔야 합니다."_s << true;
        QTest::addRow("cause found after none was found")
            << u"envv"_s << u"아파트"_s
            << u"새는 자리는 찾지 못했지만 모자란 만큼 채웠습니다. 이 현장도 이렇게 원인을 찾고 마무리했습니다."_s << true;
        QTest::addRow("cause found after a leak")
            << u"envv"_s << u"아파트"_s
            << u"플레어 연결부에서 거품이 올라왔습니다. 이 현장도 이렇게 원인을 찾고 마무리했습니다."_s << false;
        QTest::addRow("heading of a cause over no leak")
            << u"envv"_s << u"아파트"_s << u"찾아낸 원인\n비눗물을 발라 봤는데, 거품이 이는 곳은 한 군데도 없었습니다."_s
            << true;
        QTest::addRow("moisture blamed on a first opening")
            << u"envv"_s << u"아파트"_s << u"7년 만에 처음 연 배관이라 수분이 들었을 수 있어 진공을 잡았습니다."_s << true;
        QTest::addRow("equipment limit with soap only")
            << u"envv"_s << u"아파트"_s
            << u"비눗물로는 거품이 없었지만, 오늘 장비로는 잡히지 않을 만큼 새는 곳이 있을 수 있습니다."_s << true;
        QTest::addRow("equipment limit with a detector")
            << u"envv"_s << u"아파트"_s
            << u"탐지기에 반응이 없었지만, 오늘 장비로는 잡히지 않을 만큼 새는 곳이 있을 수 있습니다."_s << false;
        QTest::addRow("hearsay in a first-person review")
            << u"envv"_s << u"아파트"_s << u"온도계로 재 보니 바람이 24도라서 3도밖에 차이가 안 났대요."_s << true;
        QTest::addRow("doubled aircon word")
            << u"envv"_s << u"아파트"_s << u"천장형 시스템에어컨 에어컨 가스충전을 했습니다."_s << true;
        // Per the row names, a pressure reading given before the refrigerant is named breaks, and
        // the reverse order passes.
        QTest::addRow("pressure before the refrigerant")
            << u"refrigerant"_s << u"R-22 냉매"_s << u"저압이 2.7kgf/cm²였습니다. R-22 장비였습니다."_s << true;
        QTest::addRow("refrigerant before the pressure")
            << u"refrigerant"_s << u"R-22 냉매"_s << u"R-22 장비의 저압이 2.7kgf/cm²였습니다."_s << false;
        // A stated length longer than the booked time breaks unless the overrun is told as an
        // overrun.
        QTest::addRow("short booking told as longer")
            << u"need_time"_s << u"30분~1시간"_s << u"작업은 1시간 반 정도 걸렸습니다."_s << true;
        QTest::addRow("short booking overrun told")
            << u"need_time"_s << u"30분~1시간"_s
            << u"작업은 처음 잡은 1시간을 넘겨 2시간 가까이 걸렸습니다."_s << false;
        QTest::addRow("afternoon start and a day's work")
            << u"need_time"_s << u"하루"_s << u"오후 2시 반쯤 도착했습니다. 현장 작업은 하루 걸렸습니다."_s << true;
        QTest::addRow("morning start and a day's work")
            << u"need_time"_s << u"하루"_s << u"오전 9시쯤 도착했습니다. 현장 작업은 하루 걸렸습니다."_s << false;
        QTest::addRow("day booking told as half a day")
            << u"need_time"_s << u"하루"_s << u"누설 수리부터 충전까지 반나절 걸렸습니다."_s << true;
        QTest::addRow("day booking told as a day")
            << u"need_time"_s << u"하루"_s << u"누설 수리부터 충전까지 하루 걸렸습니다."_s << false;
    }
    void consistency_check()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, body);
        QFETCH(bool, breaks);
        // The baseline uses two workers, 보통 access and a refrigerant option that names no gas.
        // Only the row's own field then differs from the base.
        ContentArgs a = sample_args();
        a.workers = u"2명"_s;
        a.elev = u"보통"_s;
        a.refrigerant = u"냉매 압력 점검"_s;
        *a.field_by_name(field) = value;
        const QStringList faults = job_consistency(u"수원 에어컨 가스충전"_s, body, a);
        // The check passes when there are no faults and breaks is false, or when there are faults
        // and breaks is true.
        QVERIFY2(faults.isEmpty() != breaks, qPrintable(faults.join(u" / "_s)));
    }

    // The diversity report counts a contradiction among the rule breaks.
    void report_counts_contradictions()
    {
        const ContentArgs a = sample_args();
        const TitleBody bad{u"권선동 에어컨 가스충전 후기"_s, u"R-22 냉매를 보충했습니다."_s};
        // The bad body gives exactly one fault, which is the refrigerant contradiction. The same
        // title with the matching gas gives none.
        const QStringList faults = post_rule_faults(bad, a, true);
        QVERIFY2(faults.size() == 1 && faults.first().startsWith(u"옵션과 어긋남: 다른 냉매"_s),
                 qPrintable(faults.join(u" / "_s)));
        QVERIFY(post_rule_faults({bad.title, u"R-410A 냉매를 채웠습니다."_s}, a, true).isEmpty());
    }

    // "[a|b]" offers wordings: every use takes one of them, and the checks see them all.
    void wordings()
    {
        // Each bracket group multiplies the variants, and an empty alternative is allowed: 2 × 2 =
        // 4 results in bracket order. An unclosed bracket is kept as literal text.
        QCOMPARE(all_wordings(u"plain"), QStringList{u"plain"_s});
        QCOMPARE(all_wordings(u"[가|나]를 [|아주 ]잘"),
                 (QStringList{u"가를 잘"_s, u"가를 아주 잘"_s, u"나를 잘"_s, u"나를 아주 잘"_s}));
        QCOMPARE(all_wordings(u"[끝이 없는"), QStringList{u"[끝이 없는"_s});
        // A fixed seed makes the 200 picks repeatable. Over that many picks, all three wordings
        // must come up.
        Rng rng(3);
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString w = pick_wording(u"{gas}를 [채웠|넣었|보충했]습니다", rng);
            QVERIFY2(all_wordings(u"{gas}를 [채웠|넣었|보충했]습니다").contains(w), qPrintable(w));
            seen.insert(w);
        }
        QCOMPARE(seen.size(), 3);
    }

    void refrigerant_names()
    {
        // Different spellings of one refrigerant are normalized and listed once; the first row
        // yields only "R-410A".
        QCOMPARE(refrigerants_in(u"R-410A와 R410a, 410A 냉매"_s), QStringList{u"R-410A"_s});
        // A year such as "2022년" is not read as R-22.
        QCOMPARE(refrigerants_in(u"R-22 장비, R-32 장비, 2022년"_s), (QStringList{u"R-22"_s, u"R-32"_s}));
        QCOMPARE(refrigerant_named_by(u"R-32 냉매"_s), u"R-32"_s);
        QVERIFY(refrigerant_named_by(u"진공 후 냉매 보충"_s).isEmpty());
    }

    // Every line of the tables, filled for every job it claims to fit, keeps the job's options.
    void every_line_fits_its_jobs()
    {
        // Draws 400 random jobs over the ten regions. Every wording of every story line whose tags
        // fit the job is then filled and checked.
        Rng rng(26);
        int checked = 0;
        for (int i = 0; i < 400; ++i) {
            const ContentArgs a = random_args(rng, TEN_REGIONS.at(i % TEN_REGIONS.size()));
            const Job job = draw_job(a, u"권선동"_s, u"수원"_s, rng);
            for (const StoryLine &l : story_lines()) {
                // Lines that do not fit the job's tags are not used for it, so they are not
                // checked against it.
                if (!tags_fit(l.tags, job.tags))
                    continue;
                for (const QString &w : all_wordings(l.text)) {
                    const QString filled = fill_placeholders(w, job.values);
                    // After filling, no placeholder brace and no bracket or bar of the wording
                    // syntax may be left.
                    QVERIFY2(!filled.contains(u'{') && !filled.contains(u'}') && !filled.contains(u'[')
                                 && !filled.contains(u'|'),
                             qPrintable(filled));
                    // In a post the opening names the refrigerant before any reading.
                    const QStringList faults = job_consistency(QString(), job.gas + u" 장비. "_s + filled, a);
                    QVERIFY2(faults.isEmpty(), qPrintable(filled + u" :: "_s + faults.join(u" / "_s)));
                    ++checked;
                }
            }
        }
        // More than 10000 filled wordings must be checked, so that the loop has covered many
        // different lines and jobs.
        QVERIFY(checked > 10000);
    }

    // The customer is shown the leak or the gauge on the spot only where the outdoor unit can
    // be reached from the ground; on a roof, a railing or at height a photo is shown instead.
    void shown_on_site_only_where_reachable_data()
    {
        // Each place joins a location tag with an access tag; none of them is a spot reached from
        // the ground.
        QTest::addColumn<quint64>("place");
        QTest::addRow("roof") << quint64(job_tag::LRoof | job_tag::AEasy);
        QTest::addRow("railing") << quint64(job_tag::LRail | job_tag::ANormal);
        QTest::addRow("ceiling") << quint64(job_tag::LCeil | job_tag::AEasy);
        QTest::addRow("wall at height") << quint64(job_tag::LSide | job_tag::AHigh);
        QTest::addRow("on a ladder") << quint64(job_tag::LSide | job_tag::ALadder);
    }
    void shown_on_site_only_where_reachable()
    {
        QFETCH(quint64, place);
        // Phrases that show something to the customer on the spot.
        static const QRegularExpression shown(u"보여 드리|보여 주셨|보여 주셔서|확인시켜 드리|가리켜 드리"_s);
        const QList<StoryStep> on_site = {StoryStep::Cause, StoryStep::TestRun, StoryStep::CvVisit,
                                          StoryStep::CvWork, StoryStep::CvResult};
        // Every location and access bit, which is cleared from the line's tags before the row's
        // place is put in.
        const quint64 where = job_tag::LOCATION | job_tag::ACCESS;
        for (const StoryLine &l : story_lines()) {
            if (!on_site.contains(l.step))
                continue;
            // The job takes the line's other tags, so only the place decides.
            if (!tags_fit(l.tags, (l.tags & ~where) | place))
                continue;
            // A wording may offer to show something only if it is shown through a photo or a
            // phone.
            for (const QString &w : all_wordings(l.text))
                QVERIFY2(!shown.match(w).hasMatch() || w.contains(u"사진"_s) || w.contains(u"휴대폰"_s),
                         qPrintable(w));
        }
    }

    void numbers_fit_the_refrigerant()
    {
        Rng rng(7);
        for (int i = 0; i < 300; ++i) {
            const ContentArgs a = random_args(rng, u"경기도 수원시 권선동"_s);
            const Job job = draw_job(a, u"권선동"_s, u"수원"_s, rng);
            // Job values are stored as strings and are parsed here to be compared.
            const double after = job.values.value(u"low_after"_s).toDouble();
            const double before = job.values.value(u"low_before"_s).toDouble();
            // Charging must raise the low pressure.
            QVERIFY(before < after);
            // The low pressure after charging must fall in R-22's range or in the range for the
            // other gases.
            if (job.gas == u"R-22"_s)
                QVERIFY2(after >= 4.0 && after <= 5.5, qPrintable(job.values.value(u"low_after"_s)));
            else
                QVERIFY2(after >= 8.0 && after <= 9.5, qPrintable(job.values.value(u"low_after"_s)));
            // Per the names, the split after charging is 9 to 14 and the outlet temperature 12 to
            // 17. The intake minus the outlet must equal the split, for example 27 − 15 = 12.
            const int diff = job.values.value(u"diff_after"_s).toInt();
            QVERIFY(diff >= 9 && diff <= 14);
            const int out = job.values.value(u"out_after"_s).toInt();
            QVERIFY2(out >= 12 && out <= 17, qPrintable(job.values.value(u"out_after"_s)));
            QCOMPARE(job.values.value(u"intake"_s).toInt() - job.values.value(u"out_after"_s).toInt(), diff);
            // When the refrigerant option names a gas, the job uses that gas.
            if (!refrigerant_named_by(a.refrigerant).isEmpty())
                QCOMPARE(job.gas, refrigerant_named_by(a.refrigerant));
            // A shortage since installation is the pipe beyond the factory length: 20 g a metre
            // on a wall unit, never more than 50.
            const int charge = job.values.value(u"charge"_s).chopped(1).toInt();
            const int pipe_m = job.values.value(u"pipe_m"_s).toInt();
            if (job.tags & job_tag::HInstall) {
                QVERIFY2(charge >= 80 && charge <= std::max(80, (pipe_m - 5) * 50),
                         qPrintable(job.values.value(u"charge"_s) + u" for "_s + job.values.value(u"pipe_m"_s)));
                if (job.tags & job_tag::UWall)
                    QCOMPARE(charge, std::max(80, (pipe_m - 5) * 20));
            }
            // The hatch leads to the leak: a repair reached through the ceiling is in the ceiling,
            // and a ceiling is never reached in a harness.
            if ((job.tags & job_tag::LCeil) && job.leak && !a.need_time.startsWith(u"30분"_s))
                QVERIFY2(job.values.value(u"leak_spot"_s).startsWith(u"천장"_s), qPrintable(job.values.value(u"leak_spot"_s)));
            // Nor a roof, which is walked onto: no gear hauled up from below once up the stairs.
            if (job.tags & (job_tag::LCeil | job_tag::LRoof))
                QVERIFY(!(job.tags & job_tag::AHigh));
            // A ladder reaches a low wall.
            if ((job.tags & job_tag::ALadder) && !(job.tags & job_tag::LRoof))
                QVERIFY(job.values.value(u"top_floor"_s).toInt() <= 3);
        }
    }

    // Whole bodies: the steps in the trade's order, each number the same wherever repeated.
    void bodies_tell_the_job_in_order()
    {
        Rng rng(2026);
        for (int i = 0; i < 300; ++i) {
            ContentArgs a = random_args(rng, TEN_REGIONS.at(i % TEN_REGIONS.size()));
            // Fixing the business voice keeps every body in one voice for the order checks below.
            a.timept = u"기사 작성"_s;
            const Job job = draw_job(a, u"권선동"_s, u"수원"_s, rng);
            const QString body = compose_job_body(job, a, rng, QString());
            const QString spot = job.values.value(u"leak_spot"_s);
            const QString low_before = job.values.value(u"low_before"_s) + u"kgf/cm²"_s;
            const QString low_after = job.values.value(u"low_after"_s) + u"kgf/cm²"_s;
            // Every pressure stated is one of the job's.
            const QStringList allowed = {job.values.value(u"low_before"_s), job.values.value(u"low_after"_s),
                                         job.values.value(u"n2"_s), u"9.5"_s, u"5.5"_s};
            for (const QString &p : pressures_in(body))
                QVERIFY2(allowed.contains(p), qPrintable(p + u" :: "_s + body));
            const qsizetype measured = body.indexOf(low_before);
            const qsizetype reached = body.indexOf(low_after);
            // indexOf gives -1 for a missing text, so this needs both readings to be present and
            // the before reading to come first.
            QVERIFY2(measured >= 0 && reached > measured, qPrintable(body));
            if (job.leak) {
                // On a leak, each stage must appear after the one before it: the spot after the
                // first reading, the nitrogen pressure after the spot, the vacuum minutes searched
                // from the nitrogen onward, and the last mention of the nameplate amount after the
                // vacuum.
                const qsizetype found = body.indexOf(spot);
                const qsizetype nitrogen = body.indexOf(job.values.value(u"n2"_s) + u"kgf/cm²"_s);
                const qsizetype vacuum = body.indexOf(job.values.value(u"vac"_s) + u"분"_s, nitrogen);
                const qsizetype charged = body.lastIndexOf(job.values.value(u"nameplate"_s));
                if (!(found > measured && nitrogen > found && vacuum > nitrogen && charged > vacuum))
                    qWarning().noquote() << body;
                QVERIFY(found > measured && nitrogen > found && vacuum > nitrogen && charged > vacuum);
            } else {
                // With no leak there is no vacuum pump and no nitrogen, and the charged amount
                // comes after the first reading.
                QVERIFY2(!body.contains(u"진공펌프"_s) && !body.contains(u"질소"_s), qPrintable(body));
                QVERIFY2(body.indexOf(job.values.value(u"charge"_s)) > measured, qPrintable(body));
            }
            // The closing is last: nothing of the work after it, and its last word ends the post
            // (a recommendation or an invitation of the tone comes before it).
            const QStringList paras = paragraphs_of(body);
            QVERIFY2(!paras.last().contains(u"질소"_s) && !paras.last().contains(u"진공"_s), qPrintable(body));
            {
                // The body must end with one of the closing lines of slot 2, in the business tone
                // or in its friendly form.
                bool ends_on_last_word = false;
                for (const StoryLine &l : story_lines()) {
                    if (l.step != StoryStep::Closing || l.slot != 2)
                        continue;
                    for (const QString &w : all_wordings(l.text)) {
                        const QString last = fill_placeholders(w, job.values);
                        ends_on_last_word = ends_on_last_word || body.endsWith(last)
                            || body.endsWith(friendly_endings(last));
                    }
                }
                QVERIFY2(ends_on_last_word, qPrintable(body));
            }
        }
    }

    // What a reader of the trade would catch: a review in the technician's voice, a pipe opened
    // with refrigerant still in it, a nitrogen test with no hold, a cause at odds with the onset.
    void posts_agree_with_the_trade()
    {
        // 400 posts with fully random options, so both voices, all tones and jobs with and without
        // a leak are covered.
        Rng rng(2627);
        static const QRegularExpression opened(u"플레어|용접|코어"_s);
        for (int i = 0; i < 400; ++i) {
            ContentArgs a = random_args(rng, TEN_REGIONS.at(i % TEN_REGIONS.size()));
            const Job job = draw_job(a, u"권선동"_s, u"수원"_s, rng);
            const QString body = compose_job_body(job, a, rng, QString());
            // Builds the failure message as the reason followed by the whole body.
            const auto why = [&](const QString &what) { return (what + u" :: "_s + body).toLocal8Bit(); };
            // Setting, advice, repair words and the no-leak history, over every kind of job.
            const QStringList faults = job_consistency(QString(), body, a);
            QVERIFY2(faults.isEmpty(), why(faults.join(u" / "_s)).constData());
            // The onset fits the cause: weak since installation only on a young unit.
            if (!job.leak && job.values.value(u"years"_s).toInt() >= 4)
                QVERIFY2(!body.contains(u"설치 때"_s) && !body.contains(u"설치하면서"_s)
                             && !body.contains(u"설치할 때"_s) && !body.contains(u"얼마 안 돼서"_s),
                         why(u"install"_s).constData());
            // R-22 only in an old unit; an after-temperature sold as cold is cold.
            if (job.gas == u"R-22"_s)
                QVERIFY2(job.values.value(u"years"_s).toInt() >= 10, why(u"R-22 age"_s).constData());
            QVERIFY2(job.values.value(u"out_after"_s).toInt() <= 17, why(u"after"_s).constData());
            // "충분히" only for a vacuum of half an hour or more; a closing's conditional is
            // no pasted symptom label; no tip that says nothing.
            if (job.values.value(u"vac"_s).toInt() < 30)
                QVERIFY2(!body.contains(u"충분히 진공"_s) && !body.contains(u"분 동안 충분히"_s),
                         why(u"vacuum enough"_s).constData());
            QVERIFY2(!body.contains(u"다는 증상이 있다면"_s) && !body.contains(u"다는 증상이라면"_s),
                     why(u"symptom label"_s).constData());
            QVERIFY2(!body.contains(u"따로 신경 쓰실 것은 없습니다"_s), why(u"empty tip"_s).constData());
            // Nothing from nowhere: the unit's age, a room of the home and the day's heat are
            // introduced before the post refers back to them.
            // A review tells no reading: the whole body then stands before it.
            const qsizetype first_reading = body.indexOf(u"kgf/cm²"_s);
            // If the body states no reading, its whole length is used, so any age, room or heat
            // mentioned counts as told before the reading.
            const qsizetype reading = first_reading < 0 ? body.size() : first_reading;
            if (const qsizetype age = body.indexOf(job.values.value(u"years"_s) + u"년"_s); age >= 0)
                QVERIFY2(age < reading, why(u"age told late"_s).constData());
            const QString room = job.values.value(u"room"_s);
            if (QStringList{u"안방"_s, u"작은방"_s, u"아이 방"_s}.contains(room) && body.contains(room))
                QVERIFY2(body.indexOf(room) < reading, why(u"room from nowhere"_s).constData());
            const QString heat = job.values.value(u"temp_out"_s) + u"도"_s;
            // A reference back to today's heat must come after the temperature itself is stated.
            if (const qsizetype today = body.indexOf(u"오늘처럼 "_s + heat); today >= 0)
                QVERIFY2(body.indexOf(heat) < today, why(u"heat from nowhere"_s).constData());
            if (job.customer_voice)
                QVERIFY2(body.count(job.values.value(u"my_place"_s)) <= 2, why(u"my place"_s).constData());
            // A symptom seen on the pipes is told again when it is gone.
            for (const QString &seen : {u"성에"_s, u"물방울"_s})
                if (job.values.value(u"sym_says"_s).contains(seen))
                    QVERIFY2(body.count(seen) >= 2, why(seen).constData());
            if (job.customer_voice) {
                // The customer's own words: 해요체, or 합니다체 when the tone is formal.
                const bool formal = a.tone == u"격식체"_s;
                for (const QString &tech : {u"보여 드리고"_s, u"다녀왔습니다"_s, u"쟀습니다"_s})
                    QVERIFY2(!body.contains(tech), why(tech).constData());
                static const QRegularExpression polite(u"요[.!]"_s); // FAQ questions keep "…나요?"
                // A formal review may not have a sentence ending in 요. or 요!, and a friendly one
                // may not have 습니다. The failure message shows up to 30 characters before the
                // match.
                if (const QRegularExpressionMatch m = polite.match(body); formal && m.hasMatch())
                    QFAIL(why(body.mid(std::max<qsizetype>(0, m.capturedStart() - 30), 31)).constData());
                if (const qsizetype at = body.indexOf(u"습니다."_s); !formal && at >= 0)
                    QFAIL(why(body.mid(std::max<qsizetype>(0, at - 30), 34)).constData());
                // A named brand is named in the body.
                if (!job.values.value(u"brand"_s).isEmpty())
                    QVERIFY2(body.contains(job.values.value(u"brand"_s)), why(u"brand"_s).constData());
                // A crew of more than one is told as "…분이", never as a single "기사님이".
                if (job.crew > 1)
                    QVERIFY2(!body.contains(u"기사님이"_s) && body.contains(u"분이"_s), why(u"crew"_s).constData());
                // Twelve title candidates per review, none with a technician's ending or words.
                for (const QString &t : job_title_candidates(job, a, rng, 12, body))
                    for (const QString &tech : {u"니다"_s, u"작업 정리"_s, u"현장"_s})
                        QVERIFY2(!t.contains(tech), why(t).constData());
            }
            // A leak paragraph that names a flare, a weld or a core together with a repair verb
            // must also tell of recovery. A paragraph that says nitrogen is flowing is exempt. The
            // bools are summed to count the repair verbs.
            for (const QString &para : paragraphs_of(body)) {
                if (job.leak && opened.match(para).hasMatch() && !para.contains(u"질소를 흘려"_s)
                    && para.contains(u"조였") + para.contains(u"용접했") + para.contains(u"때웠") + para.contains(u"바꾸")
                        + para.contains(u"갈아 끼웠") + para.contains(u"고쳐") > 0)
                    QVERIFY2(para.contains(u"회수"_s) || para.contains(u"빼낸"_s) || para.contains(u"빼냈"_s),
                             why(u"no recovery"_s).constData());
            }
            // In the business voice, a leak body that mentions nitrogen must state the hold value.
            if (job.leak && body.contains(u"질소"_s) && !job.customer_voice)
                QVERIFY2(body.contains(job.values.value(u"hold"_s)), why(u"no hold"_s).constData());
            // Words that date the onset as recent are kept to leak jobs.
            if (!job.leak)
                for (const QString &recent : {u"이번 주"_s, u"며칠 전"_s, u"열흘쯤 전"_s, u"사흘 전"_s, u"일주일 전"_s})
                    QVERIFY2(!body.contains(recent), why(recent).constData());
            QVERIFY2(!body.contains(u"새지 않으면 줄지 않으니"_s), why(u"leak line"_s).constData());
            QVERIFY2(!body.contains(u"명판에서 냉매 종류를 확인한 뒤"_s), why(u"cost"_s).constData());
            QVERIFY2(!body.contains(u"한낮이라"_s), why(u"midday"_s).constData());
            if (body.contains(u"재 보고 정하자고"_s))
                QVERIFY2(job.values.value(u"req_obj"_s).contains(u"충전"_s)
                             || job.values.value(u"req_obj"_s).contains(u"보충"_s),
                         why(u"request"_s).constData());
            if (body.contains(u"진공 작업 없이 보충해도"_s))
                QVERIFY2(body.contains(u"A. 네,"_s), why(u"faq"_s).constData());
            // A pipe called long must be longer than 8 m.
            static const QRegularExpression long_run(u"(\\d+)m(까지 길게|나 되는)"_s);
            const QRegularExpressionMatch m = long_run.match(body);
            if (m.hasMatch())
                QVERIFY2(m.captured(1).toInt() > 8, why(u"pipe"_s).constData());
            // A weld inside the outdoor unit is found after its cover comes off, and brazed
            // with nitrogen flowing.
            if (job.leak && !job.customer_voice && body.contains(u"실외기 안쪽 저압 배관"_s)) {
                // The cover must be opened before the inner low-pressure pipe is mentioned.
                // indexOf's -1 for a missing cover fails the check.
                const qsizetype cover = body.indexOf(u"커버를 열"_s);
                QVERIFY2(cover >= 0 && cover < body.indexOf(u"실외기 안쪽 저압 배관"_s), why(u"cover"_s).constData());
                if (body.contains(u"용접했"_s) || body.contains(u"때웠"_s))
                    QVERIFY2(body.contains(u"질소를 흘려"_s), why(u"purge"_s).constData());
            }
        }
    }

    // The generator as the window runs it: 300 posts with random options over ten regions.
    void three_hundred_random_posts_keep_their_options()
    {
        Rng rng(300);
        for (int i = 0; i < 300; ++i) {
            const ContentArgs a = random_args(rng, TEN_REGIONS.at(i % TEN_REGIONS.size()));
            // Empty title and body, empty recent lists and the loop index as the salt. Each post
            // then stands alone, and repeating the run repeats the posts.
            const TitleBody post =
                _enhance_local_template_diversity(QString(), QString(), a, {}, {}, {}, QString::number(i));
            const QStringList faults = job_consistency(post.title, post.body, a);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u" / "_s) + u"\n"_s + post.title + u"\n"_s + post.body));
            QVERIFY2(post_rule_faults(post, a, false).isEmpty(),
                     qPrintable(post_rule_faults(post, a, false).join(u" / "_s) + u"\n"_s + post.body));
        }
    }

    // A judgement agrees with the size of what it judges: a split of 5 °C or less is clearly
    // short, and a pressure more than half a unit under the range is never "a little" low.
    void judgements_fit_the_readings_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::newRow("business post") << u"기사 작성"_s;
        QTest::newRow("review") << u"고객 후기"_s;
    }

    void judgements_fit_the_readings()
    {
        QFETCH(QString, voice);
        static const QStringList mild_split = {u"많이 빠진 상태는 아니"_s, u"많이 빠진 건 아니"_s,
                                               u"크게 모자란 건 아니"_s};
        static const QStringList little_low = {u"조금 낮은"_s, u"조금 낮다"_s, u"살짝 낮"_s,
                                               u"조금 못 미"_s, u"약간 낮은"_s, u"약간 낮다"_s};
        Rng rng(3301);
        for (int i = 0; i < 300; ++i) {
            ContentArgs a = random_args(rng, TEN_REGIONS.at(i % TEN_REGIONS.size()));
            a.timept = voice;
            const Job job = draw_job(a, u"권선동"_s, u"수원"_s, rng);
            const QString body = compose_job_body(job, a, rng, QString());
            // The floor is the lower bound of the "a~b" target. With a target of 7.5~8.5 and a
            // before reading of 6.8, the gap is 0.7, so none of the "a little low" words may
            // appear.
            const double floor = job.values.value(u"target"_s).section(u'~', 0, 0).toDouble();
            const double gap = floor - job.values.value(u"low_before"_s).toDouble();
            QVERIFY(floor > 0);
            for (const QString &w : little_low)
                QVERIFY2(gap <= 0.5 || !body.contains(w), qPrintable(w + u" :: "_s + body));
            // A split before charging of 5 or less may not be called mild.
            if (job.values.value(u"diff_before"_s).toInt() <= 5)
                for (const QString &w : mild_split)
                    QVERIFY2(!body.contains(w), qPrintable(w + u" :: "_s + body));
        }
    }

    // A repaired leak takes the nameplate amount and the long pipe's share: a review that names
    // the nameplate amount names the whole amount weighed in as well, in either tone.
    void review_tells_the_whole_recharge_data()
    {
        QTest::addColumn<QString>("tone");
        QTest::newRow("friendly") << u"친근체"_s;
        QTest::newRow("formal") << u"격식체"_s;
    }

    void review_tells_the_whole_recharge()
    {
        QFETCH(QString, tone);
        Rng rng(2611);
        int checked = 0;
        for (int i = 0; i < 400; ++i) {
            ContentArgs a = random_args(rng, TEN_REGIONS.at(i % TEN_REGIONS.size()));
            a.timept = u"고객 후기"_s;
            a.tone = tone;
            const Job job = draw_job(a, u"권선동"_s, u"수원"_s, rng);
            // Only leak jobs whose body names the nameplate amount are counted; the rest are
            // skipped.
            if (!job.leak)
                continue;
            const QString body = compose_job_body(job, a, rng, QString());
            if (!body.contains(job.values.value(u"nameplate"_s)))
                continue;
            ++checked;
            QVERIFY2(body.contains(job.values.value(u"recharge"_s)), qPrintable(body));
        }
        // At least eleven such reviews are needed, so the check is not passed on almost no cases.
        QVERIFY(checked > 10);
    }

    void titles_say_the_service_word_once()
    {
        Rng rng(48);
        for (int i = 0; i < 200; ++i) {
            const ContentArgs a = random_args(rng, TEN_REGIONS.at(i % TEN_REGIONS.size()));
            const Job job = draw_job(a, u"백석동"_s, u"고양시"_s, rng);
            const QString body = compose_job_body(job, a, rng, QString());
            for (const QString &t : job_title_candidates(job, a, rng, 12, body)) {
                // Every number a title names is in the body, with its unit.
                static const QRegularExpression number(u"(?<![\\d.-])(\\d+(?:\\.\\d+)?)(도|년)?"_s);
                auto it = number.globalMatch(t);
                while (it.hasNext()) {
                    const QRegularExpressionMatch m = it.next();
                    const QString n = m.captured(1);
                    // A number written without the dash, as in "R410", still matches the pattern
                    // and is skipped here.
                    if (n == u"410"_s || n == u"32"_s || n == u"22"_s)
                        continue; // a refrigerant's name
                    const QString told = m.captured(2).isEmpty()
                        ? n + u"kgf/cm²"_s
                        : n + m.captured(2);
                    QVERIFY2(body.contains(told) || (m.captured(2) == u"년"_s && body.contains(n + u"년"_s)),
                             qPrintable(t + u" :: "_s + body));
                }
                // The place, then a blank or, before a clause, "에서".
                static const QRegularExpression lead(u"^(백석동|고양시)(에서)? "_s);
                QVERIFY2(lead.match(t).hasMatch(), qPrintable(t));
                // The title style is delivered: a question asks, a brand title names the brand.
                if (a.title_style.contains(u"질문"_s))
                    QVERIFY2(t.contains(u'?'), qPrintable(a.title_style + u" :: "_s + t));
                // A title may have at most one comma.
                QVERIFY2(t.count(u',') <= 1, qPrintable(t));
                const QString brand = job.values.value(u"brand"_s);
                if (a.title_style.contains(u"브랜드"_s) && !brand.isEmpty())
                    QVERIFY2(t.contains(brand) && body.contains(brand), qPrintable(a.title_style + u" :: "_s + t));
                QVERIFY2(!t.contains(u'{') && !t.contains(u'/'), qPrintable(t));
                // A no-leak topic only on a no-leak job; a leak repair's topic names the leak.
                if (job.leak)
                    QVERIFY2(!t.contains(u"찾은 냉매 부족"_s) && !t.contains(u"누설 없는"_s)
                                 && !t.contains(u"모자란 양"_s) && !t.contains(u"시운전까지 확인한"_s),
                             qPrintable(t));
                // The charging word appears exactly once, as 충전 or as 보충.
                const int service = int(t.count(u"충전"_s) + t.count(u"보충"_s));
                QVERIFY2(service == 1, qPrintable(t));
            }
        }
    }

    void friendly_tone_data()
    {
        QTest::addColumn<QString>("formal");
        QTest::addColumn<QString>("friendly");
        // Each row turns a formal ending into its friendly form, whatever sentence comes before
        // it.
        QTest::addRow("past") << u"압력을 재 봤습니다."_s << u"압력을 재 봤어요."_s;
        QTest::addRow("do") << u"점검을 권합니다."_s << u"점검을 권해요."_s;
        QTest::addRow("copula after a consonant") << u"현장 작업은 여기까지입니다."_s << u"현장 작업은 여기까지예요."_s;
        QTest::addRow("copula after a vowel") << u"이번 현장은 원룸입니다."_s << u"이번 현장은 원룸이에요."_s;
        QTest::addRow("two sentences") << u"좋습니다. 있습니다."_s << u"좋아요. 있어요."_s;
        QTest::addRow("promise") << u"언제든 상담해 드리겠습니다."_s << u"언제든 상담해 드릴게요."_s;
        QTest::addRow("intent") << u"다녀온 작업을 예로 풀어 보겠습니다."_s << u"다녀온 작업을 예로 풀어 볼게요."_s;
        QTest::addRow("any past tense") << u"고정 상태부터 살폈습니다."_s << u"고정 상태부터 살폈어요."_s;
        QTest::addRow("table endings") << u"어느 쪽이 맞는지가 갈립니다. 저울로 계량해서 넣습니다."_s
                                       << u"어느 쪽이 맞는지가 갈려요. 저울로 계량해서 넣어요."_s;
    }
    void friendly_tone()
    {
        QFETCH(QString, formal);
        QFETCH(QString, friendly);
        QCOMPARE(friendly_endings(formal), friendly);
    }

    // Every line of the business's voice has a 해요체 form, every line of a review a 합니다체 form.
    void every_line_takes_both_tones()
    {
        for (const StoryLine &l : story_lines()) {
            // Review lines are the steps from CvInquiry through CvCompare in the enum's order;
            // every other step speaks for the business.
            const bool review = l.step >= StoryStep::CvInquiry && l.step <= StoryStep::CvCompare;
            for (const QString &text : all_wordings(l.text)) {
                if (review) {
                    static const QRegularExpression polite(u"요[.!]"_s);
                    // A review line in formal form may keep no 요 ending, and a business line in
                    // friendly form may keep no 니다. ending.
                    QVERIFY2(!polite.match(formal_endings(text)).hasMatch(), qPrintable(formal_endings(text)));
                } else {
                    QVERIFY2(!friendly_endings(text).contains(u"니다."_s), qPrintable(friendly_endings(text)));
                }
            }
        }
    }

    void formal_review_tone_data()
    {
        QTest::addColumn<QString>("friendly");
        QTest::addColumn<QString>("formal");
        QTest::addRow("past") << u"바로 일정을 잡아 주셨어요."_s << u"바로 일정을 잡아 주셨습니다."_s;
        // Hearsay, "…대요" and "…래요", becomes "…다고 합니다" and "…라고 합니다".
        QTest::addRow("hearsay") << u"다시 끼지 않았대요."_s << u"다시 끼지 않았다고 합니다."_s;
        QTest::addRow("what was told") << u"어딘가 새고 있다는 뜻이래요."_s << u"어딘가 새고 있다는 뜻이라고 합니다."_s;
        QTest::addRow("seen") << u"조금씩 맞추시더라고요."_s << u"조금씩 맞추셨습니다."_s;
        QTest::addRow("advice") << u"점검부터 받아 보세요."_s << u"점검부터 받아 보시기 바랍니다."_s;
        QTest::addRow("intent") << u"다시 연락드리려고요."_s << u"다시 연락드리려고 합니다."_s;
        QTest::addRow("recommend") << u"고민하시는 분들께 추천드려요."_s << u"고민하시는 분들께 추천드립니다."_s;
    }
    void formal_review_tone()
    {
        QFETCH(QString, friendly);
        QFETCH(QString, formal);
        QCOMPARE(formal_endings(friendly), formal);
    }

    // 40 posts in a row over four regions, half with random options, as the window writes
    // them: distinct sentences at least 70 % of all, none in more than 6 posts.
    // BREVANTA_POSTS_OUT=<file> keeps the posts and their options for reading.
    void forty_posts_share_few_sentences()
    {
        // A fixed clock and seed make the run repeatable; BREVANTA_POSTS_FREE=1 lets the
        // clock run to sample other sets.
        FixedClock fixed;
        const auto restore = qScopeGuard([] { set_clock(nullptr); });
        // Unless BREVANTA_POSTS_FREE is set, the clock stays fixed and the shared generator is
        // seeded with 40. The scope guard clears the clock on every way out.
        if (qEnvironmentVariableIsEmpty("BREVANTA_POSTS_FREE")) {
            set_clock(&fixed);
            SharedRng::instance().seed(40);
        }
        const QStringList regions = {u"경기도 수원시 권선동"_s, u"제주특별자치도 서귀포시"_s,
                                     u"경기도 고양시 일산동구 백석동"_s, u"부산광역시 해운대구 우동"_s};
        GenerationService service;
        QStringList titles, openings, bodies, warnings;
        ToldPosts told;
        QList<TitleBody> posts;
        QString dump;
        for (int i = 0; i < 40; ++i) {
            GenerationRequest request;
            request.args = default_content_args();
            // i / 10 changes the region every ten posts: posts 0 to 9 go to the first region and
            // posts 30 to 39 to the last.
            request.args.region = regions.at(i / 10);
            if (i % 2 == 1)
                request.args = random_content_options(request.args);
            // No history store is given. The told record and the recent lists are shared by all
            // forty posts, as in one session of the window.
            const GenerationResult r =
                service.generate(request, RecentMemoryRef{titles, openings, bodies, warnings, nullptr, &told});
            posts.append({r.title, r.body});
            const QStringList faults = job_consistency(r.title, r.body, request.args);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u" / "_s) + u"\n"_s + r.body));
            // A bare "우동" reads as noodles: the place goes with its district.
            static const QRegularExpression bare_dong(u"(?<!해운대구 )우동"_s);
            QVERIFY2(!bare_dong.match(r.title + u'\n' + r.body).hasMatch(), qPrintable(r.title + u'\n' + r.body));
            // Each dump entry shows the post's number, whether its options were default or random,
            // part of its option values, then the title and the body.
            dump += u"=== %1 %2\n[%3]\n%4\n\n%5\n\n"_s.arg(i + 1)
                        .arg(i % 2 ? u"random"_s : u"default"_s,
                             request.args.values().mid(0, 8).join(u" | "_s) + u" | "_s
                                 + request.args.values().mid(11).join(u" | "_s),
                             r.title, r.body);
        }
        const SentenceFigures f = sentence_figures(posts);
        // max(1, total) keeps an empty run from dividing by zero.
        const QString figures = u"sentences %1, distinct %2 (%3%), most posts %4"_s.arg(f.total).arg(f.distinct)
                                    .arg(100.0 * f.distinct / std::max(1, f.total), 0, 'f', 1)
                                    .arg(f.most_posts);
        qInfo("%s", qPrintable(figures));
        if (const QByteArray out = qgetenv("BREVANTA_POSTS_OUT"); !out.isEmpty()) {
            QFile file(QString::fromLocal8Bit(out));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write((dump + figures + u'\n').toUtf8());
        }
        // 70 % in whole numbers: 700 sentences need at least 490 distinct ones.
        QVERIFY2(f.distinct * 10 >= f.total * 7, qPrintable(figures));
        QVERIFY2(f.most_posts <= 6, qPrintable(figures));
    }

    void sentence_figures_count_posts()
    {
        // The shared sentence occurs three times over the two posts, yet most_posts is 2. It
        // counts the posts a sentence appears in, not how often it occurs.
        const QList<TitleBody> posts = {{u"t"_s, u"같은 문장이 여기 있습니다. 이 문장은 첫 글에만 있습니다."_s},
                                        {u"t"_s, u"같은 문장이 여기 있습니다. 같은 문장이 여기 있습니다."_s}};
        const SentenceFigures f = sentence_figures(posts);
        QCOMPARE(f.total, 4);
        QCOMPARE(f.distinct, 2);
        QCOMPARE(f.most_posts, 2);
    }
};

QTEST_GUILESS_MAIN(TestJobStory)
#include "test_job_story.moc"
