// Local posts per second through the dispatcher and the finishing pass, against realistic
// recent lists (40 titles, 20 openings, 20 body signatures), as the window runs them.

#include "content/vocab.h"
#include "quality/body_forms.h"
#include "quality/content_finishing.h"
#include "quality/recent_texts.h"
#include "titles/title_rules.h"
#include "writer/dispatcher.h"
#include "writer/generation_service.h"
#include "writer/local_compose.h"
#include "writer/local_diversity.h"

#include <benchmark/benchmark.h>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

// Times local post generation at several depths: the dispatcher plus the finishing pass, a full
// GenerationService call after forty earlier posts, single local attempts with plain and with
// prepared lists, and one search attempt with its verdict. All cases start from bench_args.
// recent_lists and the service memory are function-local statics filled on first use by generating
// posts, so that setup runs before the timed loops. Rate counters turn iteration counts into posts
// or attempts per second.
ContentArgs bench_args()
{
    ContentArgs a = default_content_args();
    a.region = u"경기도 수원시 권선동"_s;
    a.style = u"광고형"_s;
    a.length = u"길게"_s;
    return a;
}

struct RecentLists {
    QStringList titles, openings, bodies;
};

// Fills the lists the way a working session does: by generating posts.
const RecentLists &recent_lists()
{
    static const RecentLists lists = [] {
        RecentLists r;
        const QStringList regions = {u"경기도 수원시 권선동"_s, u"경기도 오산시 궐동"_s, u"서울특별시 강남구 역삼동"_s,
                                     u"부산광역시 해운대구 우동"_s};
        const QStringList styles = {u"광고형"_s, u"정보형"_s, u"후기형"_s, u"FAQ형"_s, u"칼럼형"_s};
        // Runs until 40 distinct titles exist; repeated titles are skipped, while openings and
        // bodies stop at 20 each, so the loop may run past 40 iterations and the three lists are
        // not index-aligned. Regions cycle every 4 and styles every 5, so a region-style pair
        // repeats every 20 iterations, and only the salt QString::number(i) then tells those draws
        // apart.
        for (int i = 0; r.titles.size() < 40; ++i) {
            ContentArgs a = bench_args();
            a.region = regions.at(i % regions.size());
            a.style = styles.at(i % styles.size());
            // Passes empty recent lists, so each seed post is drawn without reference to the ones
            // before it.
            const TitleBody p = gen_title_body_with(false, nullptr, a, {}, {}, {}, QString::number(i));
            if (!r.titles.contains(p.title))
                r.titles.append(p.title);
            if (r.openings.size() < 20)
                r.openings.append(_extract_body_opening(p.body));
            if (r.bodies.size() < 20)
                r.bodies.append(_extract_body_signature(p.body));
        }
        return r;
    }();
    return lists;
}

void BM_local_post_pipeline(benchmark::State &state)
{
    const RecentLists &r = recent_lists();
    const ContentArgs a = bench_args();
    for (auto _ : state) {
        const QString salt = GenerationService::fresh_diversity_salt();
        TitleBody p = gen_title_body_with(false, nullptr, a, r.titles, r.openings, r.bodies, salt);
        // The keyword pass runs before finishing, and _finalize_quality_content receives the
        // adjusted title.
        p.title = _ensure_title_keyword(p.title, a.region, a.job, TITLE_MAX_CHARS);
        const FinishedContent done = _finalize_quality_content(
            p.title, p.body, a.region, a.job, a.brand, a.typ, a.envv, a.symptom, a.request, a.work,
            a.company, a.phone, r.titles, r.openings, r.bodies, TITLE_MAX_CHARS, salt);
        benchmark::DoNotOptimize(done);
    }
    // kIsRate divides the iteration count by the elapsed time, giving posts per second.
    state.counters["posts_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_local_post_pipeline)->Unit(benchmark::kMillisecond);

// One post through the service after forty others of the session, whose whole bodies are
// known: the drafts and line draws that avoid retelling them are in the time.
void BM_service_post_after_forty(benchmark::State &state)
{
    // Holds the state that RecentMemoryRef points into, including the told posts, so the forty
    // setup posts leave their lists and ToldPosts behind for the timed call.
    struct Memory {
        QStringList titles, openings, bodies, warnings;
        ToldPosts told;
    };
    static const Memory session = [] {
        Memory m;
        GenerationService service;
        const QStringList regions = {u"경기도 수원시 권선동"_s, u"부산광역시 해운대구 우동"_s};
        for (int i = 0; i < 40; ++i) {
            GenerationRequest req;
            req.args = bench_args();
            req.args.region = regions.at(i % regions.size());
            service.generate(req, RecentMemoryRef{m.titles, m.openings, m.bodies, m.warnings, nullptr, &m.told});
        }
        return m;
    }();
    GenerationService service;
    for (auto _ : state) {
        // Copies the session each iteration so the timed post starts from the same forty-post
        // memory and never sees an earlier iteration's output; the copy counts in the time.
        Memory m = session;
        GenerationRequest req;
        req.args = bench_args();
        const GenerationResult r =
            service.generate(req, RecentMemoryRef{m.titles, m.openings, m.bodies, m.warnings, nullptr, &m.told});
        benchmark::DoNotOptimize(r);
    }
    state.counters["posts_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_service_post_after_forty)->Unit(benchmark::kMillisecond);

void BM_local_attempt(benchmark::State &state)
{
    const RecentLists &r = recent_lists();
    const ContentArgs a = bench_args();
    int i = 0;
    for (auto _ : state) {
        // An incrementing number as salt makes each attempt differ yet repeat the same way across
        // runs.
        const QString salt = QString::number(++i);
        // The plain-list overloads, so any preparation of the recent lists is repeated in every
        // attempt.
        const TitleBody full = _gen_title_body_local(a, r.titles, r.openings, r.bodies, salt);
        const TitleBody p = _enhance_local_template_diversity(full.title, full.body, a, r.titles, r.openings,
                                                              r.bodies, salt);
        benchmark::DoNotOptimize(p);
    }
    state.counters["attempts_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_local_attempt)->Unit(benchmark::kMillisecond);

// The same work against lists prepared once, as the attempts of one post share them.
void BM_local_attempt_prepared(benchmark::State &state)
{
    const RecentLists &r = recent_lists();
    // Prepared once before the loop; both calls then take the RecentTexts overloads.
    const RecentTexts prepared(r.titles, r.openings, r.bodies);
    const ContentArgs a = bench_args();
    int i = 0;
    for (auto _ : state) {
        const QString salt = QString::number(++i);
        const TitleBody full = _gen_title_body_local(a, prepared, salt);
        const TitleBody p = _enhance_local_template_diversity(full.title, full.body, a, prepared, salt);
        benchmark::DoNotOptimize(p);
    }
    state.counters["attempts_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_local_attempt_prepared)->Unit(benchmark::kMillisecond);

// One attempt of the local search: the diversity pass and the verdict, lists prepared once.
void BM_local_search_attempt(benchmark::State &state)
{
    const RecentLists &r = recent_lists();
    const RecentTexts prepared(r.titles, r.openings, r.bodies);
    const ContentArgs a = bench_args();
    int i = 0;
    for (auto _ : state) {
        const QString salt = QString::number(++i);
        // Starts the diversity pass from an empty title and body, then times check_against_recent
        // on its result against the same prepared lists.
        const TitleBody p = _enhance_local_template_diversity(QString(), QString(), a, prepared, salt);
        benchmark::DoNotOptimize(check_against_recent(p, prepared));
    }
    state.counters["attempts_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_local_search_attempt)->Unit(benchmark::kMillisecond);

} // namespace
