/*
 * Drives one window generation on the UI side. prepare_options may rewrite the option state,
 * snapshot_for copies everything the writing needs, and _generate hands that copy and a copy of
 * the pipeline to the posting worker. Results come back through ui_post, where accept_content
 * writes the worker's recent lists back into AppState and records the post. The worker therefore
 * only sees copies, which is why the reset refuses while the worker is busy.
 */
#include "core/generation/controller.h"

#include "common/app_constants.h"
#include "common/cancel.h"
#include "common/errors.h"
#include "common/log.h"
#include "common/random.h"
#include "common/text.h"
#include "core/regions/controller.h"
#include "core/runs/runner.h"
#include "core/state/app_state.h"

namespace brevanta {

QString worker_busy_message()
{
    return u"다른 작업(글 생성 또는 등록)이 진행 중입니다.\n끝난 뒤 다시 시도하거나 '정지'를 누르세요."_s;
}

GenerationController::GenerationController(AppState &state, RegionController &regions, PostingRunner &runner,
                                           QObject *parent)
    : QObject(parent), s_(state), regions_(regions), runner_(runner)
{
}

// A clock part and a random part: at 1234567890 ms the clock part is 67890, followed by a dash and
// a draw from 100 to 999.
QString GenerationController::diversity_salt()
{
    const qint64 ms = clock().now_ns() / 1'000'000;
    return QString::number(ms % 100000) + u'-' + QString::number(SharedRng::instance().randint(100, 999));
}

// ---- option preparation ----

QString GenerationController::_rand_pick(const QString &pool_key, const QString &current) const
{
    // A missing or empty pool keeps the current value; otherwise the pool alone decides, whatever
    // the current value was.
    const QStringList pool = s_.rand_pools.value(pool_key);
    if (pool.isEmpty())
        return current;
    return SharedRng::instance().choice_or_empty(pool);
}

void GenerationController::_maybe_randomize_for_generation()
{
    if (!s_.auto_random_on.get())
        return;
    for (const OptionVar &o : s_.options())
        o.var->set(_rand_pick(o.pool_key, o.var->get()));
}

void GenerationController::_randomize_all_options_except_region()
{
    // Draws from each option's full vocabulary, ignoring rand_pools and the auto-random switch;
    // options without a vocabulary list keep their value.
    for (const OptionVar &o : s_.options()) {
        if (o.vocab && !o.vocab->isEmpty())
            o.var->set(SharedRng::instance().choice_or_empty(*o.vocab));
    }
}

bool GenerationController::prepare_options()
{
    // The region is checked before any option changes, so a false return leaves the options
    // untouched.
    if (s_.region_only_random_on.get()) {
        if (regions_._region_for_precheck().isEmpty())
            return false;
        _randomize_all_options_except_region();
    } else {
        _maybe_randomize_for_generation();
    }
    return true;
}

// ---- one generation ----

bool GenerationController::_ensure_openai_client()
{
    if (!s_.use_openai.get())
        return false;
    if (py_strip(s_.openai_key.get()).isEmpty()) {
        hooks_.error(u"OpenAI"_s, u"API Key를 입력하거나 .env(OPENAI_API_KEY)를 설정하세요."_s);
        return false;
    }
    return true;
}

ContentSnapshot GenerationController::snapshot_for(const QString &region)
{
    ContentSnapshot snap;
    snap.use_ai = _ensure_openai_client();
    // The model state is set to the default before it is read, so every snapshot carries the
    // default model.
    s_.openai_model.set(QString::fromUtf16(OPENAI_DEFAULT_MODEL));
    snap.model = s_.openai_model.get();
    if (snap.use_ai)
        snap.api_key = py_strip(s_.openai_key.get());
    snap.args = s_._current_args_snapshot(region);
    snap.strict_title_keyword = s_.strict_title_keyword.get();
    snap.salt = diversity_salt();
    // Copies: the worker edits these and returns them in PostContent, and the shared state changes
    // only in accept_content.
    snap.recent_titles = s_._recent_titles;
    snap.recent_openings = s_._recent_body_openings;
    snap.recent_bodies = s_._recent_bodies;
    snap.told_posts = s_._told_posts;
    return snap;
}

void GenerationController::accept_content(const PostContent &content, const QString &region)
{
    // Replaced rather than merged, because the worker started from the snapshot copies and its
    // lists already hold the earlier entries.
    s_._recent_titles = content.recent_titles;
    s_._recent_body_openings = content.recent_openings;
    s_._recent_bodies = content.recent_bodies;
    s_._told_posts = content.told_posts;
    s_._last_quality_warnings = content.warnings;
    _remember_recent_post(collapse_ws(content.title), region);
}

void GenerationController::_remember_recent_post(const QString &title, const QString &region)
{
    if (title.isEmpty())
        return;
    const RecentPost rec{clock().local_now().toString(u"yyyy-MM-dd HH:mm"_s), py_strip(region), title};
    // Newest first; an older entry whose trimmed title equals the new one is dropped, then the
    // list is cut to RECENT_POSTS_MAX. With 20 entries, one of them a duplicate, the result is the
    // new one plus the other 19.
    QList<RecentPost> kept{rec};
    for (const RecentPost &p : s_._recent_posts) {
        if (py_strip(p.title) != title)
            kept << p;
    }
    while (kept.size() > RECENT_POSTS_MAX)
        kept.removeLast();
    s_._recent_posts = kept;
    emit s_.recent_posts_changed();
}

QStringList GenerationController::recent_posts_lines() const
{
    QStringList out;
    // Time, [region] and title are joined by two spaces, with empty parts left out; an entry with
    // all three empty gives no line.
    for (const RecentPost &p : s_._recent_posts.mid(0, RECENT_POSTS_MAX)) {
        QStringList parts;
        if (!p.time.isEmpty())
            parts << p.time;
        if (!p.region.isEmpty())
            parts << u'[' + p.region + u']';
        if (!p.title.isEmpty())
            parts << p.title;
        const QString line = parts.join(u"  "_s);
        if (!line.isEmpty())
            out << line;
    }
    // Fallback: up to RECENT_POSTS_MAX non-empty recent titles, each prefixed by the region at the
    // same index when _recent_regions has one.
    if (out.isEmpty()) {
        int shown = 0;
        for (qsizetype i = 0; i < s_._recent_titles.size() && shown < RECENT_POSTS_MAX; ++i) {
            const QString t = s_._recent_titles.at(i);
            if (t.isEmpty())
                continue;
            ++shown;
            const QString r = s_._recent_regions.value(i);
            out << (r.isEmpty() ? t : u'[' + r + u"] "_s + t);
        }
    }
    if (out.isEmpty())
        out << u"최근 게시물이 없습니다."_s;
    return out;
}

// ---- window actions ----

void GenerationController::_generate()
{
    if (runner_.busy()) {
        hooks_.info(u"안내"_s, worker_busy_message());
        return;
    }
    // A true return may already have randomised the options, so a missing region below leaves the
    // new values in place.
    if (!prepare_options()) {
        hooks_.warn(u"확인"_s, u"지역을 먼저 선택하세요.\n이 모드는 지역만 고정하고 나머지 옵션을 랜덤으로 생성합니다."_s);
        return;
    }
    const auto resolved = regions_._resolve_region_and_profile(true);
    if (!resolved.region) {
        hooks_.warn(u"확인"_s, u"글 지역을 먼저 선택하세요."_s);
        return;
    }
    const QString region = *resolved.region;
    // Snapshot and pipeline are copied on the UI thread, so a later set_pipeline or option change
    // does not affect this job.
    const ContentSnapshot snap = snapshot_for(region);
    const ContentPipeline pipeline = pipeline_;
    hooks_.loading(u"글 생성 중"_s);
    const bool queued = runner_.run([this, snap, region, pipeline] {
        try {
            if (!pipeline)
                throw UserError(u"글 생성 기능을 사용할 수 없습니다."_s);
            const PostContent content = pipeline(snap);
            runner_.ui_post([this, content, region] {
                accept_content(content, region);
                hooks_.preview(content.title, content.body);
                regions_._touch_recent_region(region);
                hooks_.loaded();
            });
        } catch (const JobAborted &) {
            // Passed on to the runner instead of being reported here.
            throw;
        } catch (const Cancelled &) {
            runner_.ui_post([this] {
                hooks_.loaded();
                s_.current_status.set(u"작업을 중지했습니다."_s);
            });
        } catch (const std::exception &e) {
            // The error text is taken on the worker, so only a QString crosses to the UI thread.
            const QString msg = error_text(e);
            runner_.ui_post([this, msg] {
                hooks_.loaded();
                hooks_.error(u"글 작성 실패"_s, msg);
            });
        }
    });
    if (!queued) {
        hooks_.loaded();
        hooks_.info(u"안내"_s, worker_busy_message());
    }
}

void GenerationController::_reset_diversity_memory()
{
    if (runner_.busy()) { // a running generation would write the lists back
        hooks_.info(u"안내"_s, worker_busy_message());
        return;
    }
    s_._recent_regions.clear();
    s_._recent_titles.clear();
    s_._recent_body_openings.clear();
    s_._recent_bodies.clear();
    s_._told_posts.clear();
    s_._recent_posts.clear();
    // Without an installed reset, the stored history is left as it is.
    if (reset_history_)
        reset_history_();
    emit s_.recent_posts_changed();
    hooks_.info(u"초기화"_s, u"최근 지역/제목/본문 도입/본문 패턴/게시물 기록과 저장 이력을 초기화했습니다."_s);
}

} // namespace brevanta
