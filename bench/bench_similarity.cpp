// Speed of the similarity measure as the generation uses it: two body signatures of the
// full 760 characters, one title against the 20 most recent titles, and the checks of one
// generation attempt against recent lists as a session holds them (40 titles, 20 openings,
// 20 bodies), once with plain lists and once with the lists prepared once (RecentTexts).

#include "quality/body_forms.h"
#include "quality/penalties.h"
#include "quality/recent_texts.h"
#include "quality/similarity.h"

#include <benchmark/benchmark.h>

#include <QStringList>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds fixed Korean texts and recent lists once, then times the similarity calls of the quality
// code in Google Benchmark loops, with every result passed to DoNotOptimize so the call cannot be
// dropped. Plain-string entry points (_text_similarity, _title_similarity_penalty,
// _is_too_similar_body, _combined_diversity_penalty) are timed beside their prepared counterparts
// (CompareText, prepare_compare_texts, RecentTexts, diversity_verdict). In each pair, the
// difference is whether the preparation of the inputs falls inside the loop. The cost of
// preparation is timed on its own in prepare_signature, prepare_recent_texts and
// update_recent_texts_by_one_post. session_lists fills its lists on the first call, and all
// session benchmarks share them.
const QString BODY_A =
    u"안녕하세요. 오늘은 경기도 수원시 권선동의 한 아파트에서 진행한 에어컨 가스충전 현장 이야기를 정리해 보려고 합니다. "
    "고객님께서는 며칠 전부터 거실 스탠드 에어컨에서 찬바람이 약하게 나오고, 실외기 쪽 배관에 성에가 끼는 것 같다고 연락을 주셨습니다. "
    "여름이 시작되기 전에 미리 점검을 받고 싶으시다며 주말 오전으로 방문 일정을 잡으셨습니다.\n\n"
    "현장에 도착해서 먼저 실내기와 실외기의 작동 상태를 확인했습니다. 운전 전류와 토출 온도, 흡입 배관의 온도를 차례로 측정해 보니 "
    "냉매 압력이 기준보다 낮게 나오고 있었습니다. 배관 연결부와 플레어 너트 주변을 비눗물과 전자식 누설 탐지기로 꼼꼼히 살펴본 결과 "
    "실외기 쪽 저압 밸브 연결부에서 미세한 누설 흔적이 보였습니다. 누설 부위를 다시 조이고 보강한 뒤 질소로 압력 시험을 진행해 "
    "더 이상 새는 곳이 없는 것을 확인했습니다.\n\n"
    "이후 진공 작업으로 배관 내부의 공기와 수분을 충분히 빼낸 다음, 제품 명판에 적힌 냉매 종류와 용량을 기준으로 R410A 냉매를 "
    "저울로 계량하면서 보충했습니다. 충전이 끝난 뒤에는 삼십 분 정도 시운전을 하면서 토출구 온도와 배관 온도, 압력 변화를 다시 "
    "확인했고, 실내 토출 온도가 처음보다 확실히 낮아진 것을 고객님과 함께 확인했습니다. 필터 청소 방법과 실외기 주변 환기 요령도 "
    "함께 안내해 드렸습니다. 에어컨 냉방이 약하거나 실외기에서 평소와 다른 소리가 난다면 무리하게 사용하지 마시고 점검을 먼저 받아 "
    "보시길 권해 드립니다. 작은 누설도 오래 방치하면 압축기에 부담이 커지고 수리 비용이 늘어날 수 있습니다."_s;

// A second body on the same job in different wording, so the pair is close but not identical;
// signature_against_itself covers the identical case.
const QString BODY_B =
    u"반갑습니다. 이번에는 경기도 오산시 궐동의 상가 건물에서 진행한 천장형 시스템 에어컨 냉매 충전 작업을 소개해 드리겠습니다. "
    "사장님께서는 영업 시간 중에 매장 안이 충분히 시원해지지 않고, 실외기 팬은 도는데 찬바람이 금방 미지근해진다고 말씀하셨습니다. "
    "손님이 많은 시간대를 피해서 오후 늦게 방문해 점검을 시작했습니다.\n\n"
    "먼저 실내기 필터와 열교환기 상태를 확인하고, 실외기의 운전 전류와 저압 배관의 온도를 측정했습니다. 압력 게이지를 연결해 보니 "
    "냉매가 부족한 상태였고, 배관 보온재가 찢어진 구간에서 결로가 생기고 있었습니다. 연결부를 하나씩 점검하던 중 실내기 쪽 용접 "
    "부위 근처에서 누설이 의심되어 누설 탐지액과 탐지기로 다시 확인했고, 해당 부위를 보수한 뒤 질소 가압으로 이상이 없는 것을 "
    "확인했습니다.\n\n"
    "진공 펌프로 충분한 시간 동안 배관 내부를 정리한 다음 명판 기준에 맞춰 냉매를 계량 충전했습니다. 충전 후에는 냉방 운전을 "
    "이어가면서 실내 토출 온도와 압력, 전류 값을 기록해 두었고, 매장 안 온도가 눈에 띄게 내려간 것을 사장님과 함께 확인했습니다. "
    "찢어진 보온재도 새것으로 교체해 결로가 다시 생기지 않도록 마무리했습니다. 여름철 영업 전에 미리 점검해 두시면 갑작스러운 고장으로 "
    "영업에 지장이 생기는 일을 줄일 수 있습니다. 냉방 성능이 떨어졌다고 느끼신다면 부담 없이 상태 확인부터 받아 보시기 바랍니다. "
    "작업이 끝난 뒤에는 사용 중 궁금한 점이 생기면 언제든 편하게 물어보시라고 말씀드리고 현장을 깨끗하게 정리한 뒤 철수했습니다. 감사합니다."_s;

// Yields 20 titles from 5 places and 4 tails: the place cycles with k and the tail advances every
// 5 titles, so k = 7 gives places[2] with tails[1], and all 20 pairs differ.
QStringList recent_titles()
{
    const QStringList places{u"수원 권선동"_s, u"오산 궐동"_s, u"화성 동탄"_s, u"용인 수지"_s, u"성남 분당"_s};
    const QStringList tails{u"에어컨가스충전 현장 후기"_s, u"에어컨 냉매 보충 작업기"_s, u"에어컨 가스 누설 점검 후 충전"_s,
                            u"스탠드 에어컨 냉방 약할 때 점검"_s};
    QStringList out;
    for (int k = 0; k < 20; ++k)
        out.append(places.at(k % places.size()) + u" "_s + tails.at((k / places.size()) % tails.size()));
    return out;
}

// Shares its place and its first words with the first recent title, so the title comparison meets
// at least one close match.
const QString TITLE = u"수원 권선동 에어컨가스충전 냉방 약함 점검과 냉매 보충 후기"_s;

// Both CompareText objects are built before the loop, so only the comparison is timed; the
// counters set the signature lengths in characters beside the sizes the prepared forms report.
void signatures_prepared(benchmark::State &state)
{
    const QString sa = _extract_body_signature(BODY_A);
    const QString sb = _extract_body_signature(BODY_B);
    const CompareText a(sa);
    const CompareText b(sb);
    for (auto _ : state)
        benchmark::DoNotOptimize(text_similarity(a, b));
    state.counters["chars_a"] = double(sa.size());
    state.counters["chars_b"] = double(sb.size());
    state.counters["compared_a"] = double(a.size());
    state.counters["compared_b"] = double(b.size());
}
BENCHMARK(signatures_prepared);

// The same pair through the string overload, so whatever _text_similarity derives from its inputs
// is redone in every iteration.
void signatures_from_text(benchmark::State &state)
{
    const QString a = _extract_body_signature(BODY_A);
    const QString b = _extract_body_signature(BODY_B);
    for (auto _ : state)
        benchmark::DoNotOptimize(_text_similarity(a, b));
}
BENCHMARK(signatures_from_text);

// One prepared signature against itself, the case of an exact repeat.
void signature_against_itself(benchmark::State &state)
{
    const CompareText a(_extract_body_signature(BODY_A));
    for (auto _ : state)
        benchmark::DoNotOptimize(text_similarity(a, a));
}
BENCHMARK(signature_against_itself);

// Times only the building of a CompareText, the cost signatures_prepared keeps out of its loop.
void prepare_signature(benchmark::State &state)
{
    const QString a = _extract_body_signature(BODY_A);
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareText(a));
}
BENCHMARK(prepare_signature);

// The list is built once, but each call gets the plain strings, so anything the penalty derives
// from them is redone every iteration.
void title_against_20_recent(benchmark::State &state)
{
    const QStringList recent = recent_titles();
    for (auto _ : state)
        benchmark::DoNotOptimize(_title_similarity_penalty(TITLE, recent));
}
BENCHMARK(title_against_20_recent);

// Times the 20 prepared comparisons alone, summed so the loop cannot be dropped, without whatever
// _title_similarity_penalty makes of them.
void title_against_20_recent_prepared(benchmark::State &state)
{
    const std::vector<CompareText> recent = prepare_compare_texts(recent_titles());
    const CompareText title(TITLE);
    for (auto _ : state) {
        double sum = 0.0;
        for (const CompareText &r : recent)
            sum += text_similarity(title, r);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(title_against_20_recent_prepared);

// Twelve bodies alternate between BODY_B (even k) and BODY_A (odd k), each with its index appended
// so no two are equal; the candidate is BODY_A plus one sentence, so it lies close to the six odd
// entries.
void body_penalty_12_and_12(benchmark::State &state)
{
    QStringList bodies, openings;
    for (int k = 0; k < 12; ++k) {
        const QString body = (k % 2 ? BODY_A : BODY_B) + u"\n\n"_s + QString::number(k);
        bodies.append(_extract_body_signature(body));
        openings.append(_extract_body_opening(body));
    }
    const QString body = BODY_A + u" 추가 문장입니다."_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(_is_too_similar_body(body, bodies, openings));
}
BENCHMARK(body_penalty_12_and_12);

// Recent lists of a working session: 40 titles, 20 openings and 20 signatures of bodies
// that share their phrasing, as posts on the same job do.
struct SessionLists {
    QStringList titles, openings, bodies;
};

// A function-local static built by the lambda on the first call and read-only afterwards, so
// building the lists never falls inside a timed loop.
const SessionLists &session_lists()
{
    static const SessionLists lists = [] {
        SessionLists l;
        const QStringList titles = recent_titles();
        // Appending k keeps the 40 titles distinct although only 20 bases exist; k and k + 20
        // share a base.
        for (int k = 0; k < 40; ++k)
            l.titles.append(titles.at(k % titles.size()) + u" "_s + QString::number(k));
        for (int k = 0; k < 20; ++k) {
            const QString &base = k % 2 ? BODY_A : BODY_B;
            // Rotating each body at a cut point keeps its wording but moves its opening: k = 3
            // gives cut 111, so the body starts at character 111, and the first 111 characters
            // follow after a blank line, ahead of the index. Cuts stay below 200.
            const qsizetype cut = (k * 37) % 200;
            const QString body = base.mid(cut) + u"\n\n"_s + base.left(cut) + QString::number(k);
            l.openings.append(_extract_body_opening(body));
            l.bodies.append(_extract_body_signature(body));
        }
        return l;
    }();
    return lists;
}

// The tail of BODY_B after its first 50 characters, followed by the first 300 characters of
// BODY_A, so the attempt overlaps session bodies of both kinds.
const QString ATTEMPT_BODY = BODY_B.mid(50) + u"\n\n"_s + BODY_A.left(300);

// What the dispatcher asks of one attempt today: combined penalty, title penalty and the
// staleness test, each on the plain lists.
void attempt_checks_plain_lists(benchmark::State &state)
{
    const SessionLists &l = session_lists();
    for (auto _ : state) {
        // The combined penalty, the title penalty and the body test each receive the plain lists,
        // so all three calls sit in every iteration; the accept decision is a title penalty under
        // 0.72 and a body that is not too similar.
        const double penalty = _combined_diversity_penalty(TITLE, ATTEMPT_BODY, l.titles, l.openings, l.bodies);
        const bool accepted = _title_similarity_penalty(TITLE, l.titles) < 0.72
            && !_is_too_similar_body(ATTEMPT_BODY, l.bodies, l.openings);
        benchmark::DoNotOptimize(penalty);
        benchmark::DoNotOptimize(accepted);
    }
}
BENCHMARK(attempt_checks_plain_lists);

// The same answers from one verdict against lists prepared once per post.
void attempt_checks_prepared(benchmark::State &state)
{
    const SessionLists &l = session_lists();
    // Built once before the loop; each iteration then makes one diversity_verdict call on the
    // prepared lists in place of the three plain calls.
    const RecentTexts recent(l.titles, l.openings, l.bodies);
    for (auto _ : state) {
        const DiversityVerdict v = diversity_verdict(TITLE, ATTEMPT_BODY, recent);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(attempt_checks_prepared);

// Preparing the lists for a post, fresh and moved on by one post.
void prepare_recent_texts(benchmark::State &state)
{
    const SessionLists &l = session_lists();
    // Each iteration builds a fresh RecentTexts from all three lists.
    for (auto _ : state)
        benchmark::DoNotOptimize(RecentTexts(l.titles, l.openings, l.bodies));
}
BENCHMARK(prepare_recent_texts);

void update_recent_texts_by_one_post(benchmark::State &state)
{
    const SessionLists &l = session_lists();
    // The session lists moved back by one post: each list drops its first entry, and the titles
    // gain one at the end, so they keep 40 entries while openings and bodies keep 19.
    const SessionLists older{l.titles.mid(1) + QStringList{u"옛 제목"_s}, l.openings.mid(1), l.bodies.mid(1)};
    RecentTexts recent(older.titles, older.openings, older.bodies);
    bool newer = false;
    for (auto _ : state) {
        // Alternating between the two snapshots means that every update after the first is a
        // one-post change in one direction or the other; ClobberMemory keeps the update's writes
        // from being optimised away.
        newer = !newer;
        const SessionLists &to = newer ? l : older;
        recent.update(to.titles, to.openings, to.bodies);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(update_recent_texts_by_one_post);

// The title pick over 30 candidates against the 20 recent titles.
void pick_title_of_30(benchmark::State &state)
{
    const SessionLists &l = session_lists();
    QStringList candidates;
    // Prefixes of TITLE from 10 characters up, each tagged with its index; TITLE has 33
    // characters, and QString::left returns the whole string past that, so from k = 23 on every
    // candidate holds the full title before its tag.
    for (int k = 0; k < 30; ++k)
        candidates.append(TITLE.left(10 + k) + u" 후보 "_s + QString::number(k));
    const RecentTexts recent(l.titles, l.openings, l.bodies);
    for (auto _ : state)
        benchmark::DoNotOptimize(_pick_diverse_title(candidates, recent));
}
BENCHMARK(pick_title_of_30);

} // namespace
