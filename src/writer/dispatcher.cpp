/*
 * Produces one title and body for a post. gen_title_body_with runs attempts with the OpenAI writer
 * or the local writers, each attempt with its own salt from attempt_salt. Every pair gets the
 * region prefix on its title and is measured with check_against_recent and job_consistency. The
 * first pair that passes both is returned, else the best one seen. gen_title_body and
 * openai_text_writer turn a shared client into the writer callable it takes.
 */
#include "writer/dispatcher.h"

#include "ai/openai_client.h"
#include "ai/openai_text.h"
#include "common/errors.h"
#include "common/log.h"
#include "common/random.h"
#include "content/upper_regions.h"
#include "quality/penalties.h"
#include "titles/title_rules.h"
#include "writer/local_compose.h"
#include "writer/job_consistency.h"
#include "writer/local_diversity.h"

#include <exception>
#include <optional>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

// Example: salt "" on attempt 2 at clock 1234567 ms with a draw of 512 gives "auto|a2|34567|512".
// The clock and the draw make repeated calls differ even for the same attempt number.
QString attempt_salt(const QString &diversity_salt, int attempt)
{
    const qint64 ms = clock().now_ns() / 1'000'000;
    const qint64 tail = SharedRng::instance().randint(100, 999);
    return (diversity_salt.isEmpty() ? u"auto"_s : diversity_salt) + u"|a"_s + QString::number(attempt)
        + u'|' + QString::number(ms % 100000) + u'|' + QString::number(tail);
}

RepetitionVerdict check_against_recent(const TitleBody &candidate, const RecentLists &recent)
{
    // Builds a RecentTexts from the three lists on every call; a caller checking many candidates
    // saves this work with the other overload.
    return check_against_recent(candidate, RecentTexts(recent.titles, recent.openings, recent.bodies));
}

RepetitionVerdict check_against_recent(const TitleBody &candidate, const RecentTexts &recent)
{
    const DiversityVerdict d = diversity_verdict(candidate.title, candidate.body, recent);
    RepetitionVerdict v;
    // The penalty is kept for every candidate, even one that fails the pass, because it ranks the
    // fallback choice.
    v.penalty = d.combined_penalty();
    // The reuse test reads every remembered title, so it runs only for a pair that passed the rest.
    v.passes = d.title_penalty < ACCEPT_TITLE_PENALTY_BELOW && !d.too_similar_body &&
               !title_reuse_reaches(candidate.title, recent, ACCEPT_TITLE_REUSE_BELOW);
    return v;
}

TitleBody gen_title_body_with(bool use_openai, const OpenAiTextWriter *openai_writer,
                              const ContentArgs &raw_args, const QStringList &recent_titles,
                              const QStringList &recent_openings, const QStringList &recent_bodies,
                              const QString &diversity_salt, const RecentLists *history,
                              bool strict_title_keyword, const RecentTexts *prepared_local)
{
    // Readers never see a board address or a trailing "전체" of a list entry.
    ContentArgs args = raw_args;
    args.region = reader_region(raw_args.region);

    std::optional<TitleBody> best;
    double best_penalty = 999.0;
    qsizetype best_breaks = 0;

    RecentLists recent{recent_titles, recent_openings, recent_bodies};
    // Only the local path merges history; the OpenAI writer below still receives only the caller's
    // recent lists.
    if (history && !use_openai) {
        recent.titles += history->titles;
        recent.openings += history->openings;
        recent.bodies += history->bodies;
    }
    // Prepared once: every attempt and every title candidate is measured against these.
    std::optional<RecentTexts> own;
    if (use_openai || !prepared_local)
        own.emplace(recent.titles, recent.openings, recent.bodies);
    // When prepared_local is given on the local path, the lists merged above are not measured;
    // every check uses the caller's prepared texts instead.
    const RecentTexts &prepared = own ? *own : *prepared_local;
    const int attempts = use_openai ? GENERATION_ATTEMPTS : LOCAL_ATTEMPT_BUDGET;

    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QString salt = attempt_salt(diversity_salt, attempt);
        TitleBody pair;
        if (use_openai) {
            // Checked inside the loop, so a missing writer throws on the first attempt before any
            // text is produced.
            if (!openai_writer || !*openai_writer)
                throw UserError(u"OpenAI 사용이 켜져 있지만 클라이언트를 만들 수 없습니다."_s);
            pair = (*openai_writer)(args, recent_titles, recent_openings, recent_bodies, salt);
        } else {
            // The local writers see the history too, so their own picks avoid it. The diversity
            // pass writes the post used; the full composition is only its fallback, so it is
            // made only when the pass leaves a part empty (the search runs many attempts).
            try {
                // A throwing diversity pass is logged and leaves pair empty, so the fallback below
                // composes both the title and the body.
                pair = _enhance_local_template_diversity(QString(), QString(), args, prepared, salt);
            } catch (const std::exception &e) {
                log_warning(u"로컬 글 다양화 처리 실패: %1"_s.arg(error_text(e)));
            }
            if (pair.title.isEmpty() || pair.body.isEmpty()) {
                const TitleBody composed = _gen_title_body_local(args, prepared, salt);
                if (pair.title.isEmpty())
                    pair.title = composed.title;
                if (pair.body.isEmpty())
                    pair.body = composed.body;
            }
        }
        // Applied before the check, so the repetition and consistency tests see the title as it
        // will be returned.
        pair.title = _force_title_region_prefix(pair.title, args.region, TITLE_MAX_CHARS);
        if (strict_title_keyword && !use_openai)
            pair.title = _ensure_title_keyword(pair.title, args.region, args.job, TITLE_MAX_CHARS);

        const RepetitionVerdict verdict = check_against_recent(pair, prepared);
        // A post that contradicts its own options loses to one that does not, whatever
        // its repetition penalty.
        const qsizetype breaks = job_consistency(pair.title, pair.body, args).size();
        // Fewer option contradictions win first, and the penalty only breaks ties. For example, a
        // pair with 1 break and penalty 0.2 loses to a later pair with 0 breaks and penalty 0.9.
        if (!best || breaks < best_breaks || (breaks == best_breaks && verdict.penalty < best_penalty)) {
            best = pair;
            best_penalty = verdict.penalty;
            best_breaks = breaks;
        }
        // The early return ends the search; when no pair passes, every attempt runs.
        if (verdict.passes && breaks == 0)
            return pair;
    }
    // best is always set here, because both attempt counts are positive and the first iteration
    // always stores its pair.
    TitleBody chosen = *best;
    chosen.title = _force_title_region_prefix(chosen.title, args.region, TITLE_MAX_CHARS);
    return chosen;
}

OpenAiTextWriter openai_text_writer(std::shared_ptr<const OpenAiClient> client, const QString &model)
{
    // The client pointer and the model are captured by value, so the writer keeps the client alive
    // after the caller drops its own handle.
    return [client = std::move(client), model](const ContentArgs &a, const QStringList &titles,
                                               const QStringList &openings, const QStringList &bodies,
                                               const QString &salt) {
        const auto [title, body] = _gen_title_body_openai(client.get(), model, a, titles, openings, bodies, salt);
        return TitleBody{title, body};
    };
}

TitleBody gen_title_body(bool use_openai, std::shared_ptr<const OpenAiClient> client, const QString &model,
                         const ContentArgs &args, const QStringList &recent_titles,
                         const QStringList &recent_openings, const QStringList &recent_bodies,
                         const QString &diversity_salt)
{
    OpenAiTextWriter writer;
    // A null client leaves writer empty and null is passed on, so use_openai then throws at the
    // first attempt.
    if (client)
        writer = openai_text_writer(std::move(client), model);
    return gen_title_body_with(use_openai, writer ? &writer : nullptr, args, recent_titles, recent_openings,
                               recent_bodies, diversity_salt);
}

} // namespace brevanta
