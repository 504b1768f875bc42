/*
 * Writes one post through the shared pipeline under a mutex. It reduces the region to the reader's
 * form and merges the caller's recent lists with the stored history. It then refreshes the
 * prepared recent texts and the place-aware post memory, lets the dispatcher write a title and
 * body, forces the title keyword when strict, and runs the finishing pass. Last, it puts the
 * result in front of the recent lists, the history and the told posts; prepared_ and recent_posts_
 * carry over between calls, so calls must not overlap.
 */
#include "writer/generation_service.h"

#include "common/log.h"
#include "common/random.h"
#include "common/text.h"
#include "content/upper_regions.h"
#include "quality/body_forms.h"
#include "quality/content_finishing.h"
#include "quality/quality_history.h"
#include "titles/title_rules.h"

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// Moves value to the front, dropping any earlier copy, then trims to limit: [a, b, c] with b and
// limit 2 gives [b, a]. An empty value leaves the list as it is.
void push_front_unique(QStringList &list, const QString &value, int limit)
{
    if (value.isEmpty())
        return;
    list.removeAll(value);
    list.prepend(value);
    if (list.size() > limit)
        list.resize(limit);
}

} // namespace

QString GenerationService::fresh_diversity_salt()
{
    // Example: 1234567 ms and a draw of 512 give "34567-512"; the millisecond part repeats every
    // 100 seconds.
    const qint64 ms = clock().now_ns() / 1'000'000;
    return QString::number(ms % 100000) + u'-' + QString::number(SharedRng::instance().randint(100, 999));
}

void GenerationService::remember_generated_output(const QString &title, const QString &body,
                                                  const QString &region, RecentMemoryRef memory)
{
    // Collapsing blank runs first makes titles that differ only in spacing one entry.
    const QString clean_title = collapse_space_runs(title).trimmed();
    push_front_unique(memory.titles, clean_title, RECENT_TITLES_KEEP);
    push_front_unique(memory.body_openings, _extract_body_opening(body), RECENT_OPENINGS_KEEP);
    push_front_unique(memory.bodies, _extract_body_signature(body), RECENT_BODIES_KEEP);
    if (memory.history)
        memory.history->remember(clean_title, body, region, memory.last_quality_warnings);
}

GenerationResult GenerationService::generate(const GenerationRequest &request, RecentMemoryRef memory)
{
    std::lock_guard<std::mutex> lock(mu_);
    // Readers never see a board address or "전체" of a list entry.
    ContentArgs a = request.args;
    a.region = reader_region(a.region);

    GenerationResult result;
    result.diversity_salt =
        request.diversity_salt.isEmpty() ? fresh_diversity_salt() : request.diversity_salt;

    // The in-memory lists first, then the stored history (repeats allowed).
    RecentLists stored;
    // With no history the stored lists stay empty and only memory is used.
    if (memory.history) {
        const QualityHistory h = memory.history->record();
        stored = {h.titles, h.body_openings, h.bodies};
    }
    const QStringList titles = memory.titles + stored.titles;
    const QStringList openings = memory.body_openings + stored.openings;
    const QStringList bodies = memory.bodies + stored.bodies;

    // The first call builds prepared_; later calls pass the merged lists to update.
    if (prepared_)
        prepared_->update(titles, openings, bodies);
    else
        prepared_.emplace(titles, openings, bodies);
    // The caller's whole posts know their place; the recent lists and the history give titles
    // and first paragraphs only.
    recent_posts_ = RecentPosts();
    recent_posts_.add_place(a.region);
    if (memory.told)
        for (const ToldPost &t : *memory.told)
            recent_posts_.add_place(t.region);
    if (memory.told) {
        for (const ToldPost &t : *memory.told) {
            recent_posts_.add_post(t.body, t.region);
            recent_posts_.add_title(t.title);
        }
    }
    // List and history bodies carry no region, so they are added with an empty place.
    for (const QString &b : bodies)
        recent_posts_.add_post(b, QString());
    for (const QString &t : titles)
        recent_posts_.add_title(t);
    prepared_->set_posts(&recent_posts_);

    // An empty writer is passed as null.
    const OpenAiTextWriter *writer = request.openai_writer ? &request.openai_writer : nullptr;
    TitleBody post =
        gen_title_body_with(request.use_openai, writer, a, memory.titles, memory.body_openings, memory.bodies,
                            result.diversity_salt, &stored, request.strict_title_keyword, &*prepared_);

    // Done before finishing so the finishing pass works on the title that carries the keyword.
    if (request.strict_title_keyword)
        post.title = _ensure_title_keyword(post.title, a.region, a.job, TITLE_MAX_CHARS);

    const FinishedContent done = _finalize_quality_content(
        post.title, post.body, a.region, a.job, a.brand, a.typ, a.envv, a.symptom, a.request, a.work,
        a.company, a.phone, *prepared_, TITLE_MAX_CHARS, result.diversity_salt);
    result.title = done.title;
    result.body = done.body;
    result.warnings = done.warnings;

    // Stored before remembering, because the history records these warnings with the post.
    memory.last_quality_warnings = result.warnings;
    if (!result.warnings.isEmpty())
        log_warning(u"[QUALITY] %1"_s.arg(result.warnings.join(u" / "_s)));

    remember_generated_output(result.title, result.body, a.region, memory);
    if (memory.told) {
        // Newest first, capped at TOLD_POSTS_KEEP (40).
        memory.told->prepend({result.title, result.body, a.region});
        if (memory.told->size() > TOLD_POSTS_KEEP)
            memory.told->resize(TOLD_POSTS_KEEP);
    }
    return result;
}

} // namespace brevanta
