#pragma once
// The one entry point through which the program gets a new post: up to three attempts with
// the OpenAI writer or the local writer, each with a fresh salt, every attempt measured
// against the recent titles, openings and bodies; the first that differs enough wins, else
// the least repetitive one.

#include "content/content_args.h"
#include "quality/recent_texts.h"
#include "writer/local_types.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace brevanta {

class OpenAiClient;

inline constexpr int GENERATION_ATTEMPTS = 3;
// A local attempt costs no network, so the local path keeps drawing up to this many
// candidates until one passes every repetition check, then takes the least repetitive.
inline constexpr int LOCAL_ATTEMPT_BUDGET = 24;
inline constexpr double ACCEPT_TITLE_PENALTY_BELOW = 0.72;
// A title this close to any remembered title is replaced by the finishing pass; the local
// search skips such candidates instead.
inline constexpr double ACCEPT_TITLE_REUSE_BELOW = 0.94;

// What a candidate is measured against: the recent lists (newest first), and for the local
// path the quality history behind them.
struct RecentLists {
    QStringList titles;
    QStringList openings;
    QStringList bodies;
};

struct RepetitionVerdict {
    double penalty = 0.0; // combined penalty, lower is better
    bool passes = true;   // title penalty below 0.72, body not too similar, title not reused
};

// The one place a candidate is checked against the recent output.
RepetitionVerdict check_against_recent(const TitleBody &candidate, const RecentLists &recent);
// The same against the lists prepared once (what the attempts of one post share).
RepetitionVerdict check_against_recent(const TitleBody &candidate, const RecentTexts &recent);

// One OpenAI attempt: content, recent titles, openings, bodies and the attempt salt in,
// (title, body) out; throws UserError with the message for the user.
using OpenAiTextWriter = std::function<TitleBody(const ContentArgs &, const QStringList &,
                                                 const QStringList &, const QStringList &,
                                                 const QString &)>;

// The salt of attempt n: caller's salt (or "auto"), "|a", n, "|", the clock's milliseconds
// modulo 100000, "|", and a draw in [100, 999] from the process-wide generator.
QString attempt_salt(const QString &diversity_salt, int attempt);

// Every candidate, local or OpenAI, is also checked against its options (job_consistency):
// one that contradicts them is taken only when no attempt does better.
// use_openai with no writer throws UserError("OpenAI 사용이 켜져 있지만 클라이언트를 만들 수
// 없습니다."). Errors of the OpenAI writer end the call; the local path never throws.
// The region is used in its clean form (no board address, no "전체"). The OpenAI path makes
// three attempts; the local path up to LOCAL_ATTEMPT_BUDGET, checked against the recent
// lists followed by history (when given), with the strict title-keyword rule applied to
// each candidate first when strict_title_keyword is set, so the check sees the final title.
// A caller that writes many posts may pass those local lists (recent followed by history)
// already prepared as prepared_local; the OpenAI path does not read it.
TitleBody gen_title_body_with(bool use_openai, const OpenAiTextWriter *openai_writer, const ContentArgs &args,
                              const QStringList &recent_titles, const QStringList &recent_openings,
                              const QStringList &recent_bodies, const QString &diversity_salt,
                              const RecentLists *history = nullptr, bool strict_title_keyword = false,
                              const RecentTexts *prepared_local = nullptr);

// The OpenAI writer of one client and model, for the dispatcher and the generation service.
// The client is shared so the writer may outlive the caller's handle (posting thread).
OpenAiTextWriter openai_text_writer(std::shared_ptr<const OpenAiClient> client, const QString &model);

// The dispatcher as the window calls it: client may be null (then use_openai fails with the
// message above).
TitleBody gen_title_body(bool use_openai, std::shared_ptr<const OpenAiClient> client, const QString &model,
                         const ContentArgs &args, const QStringList &recent_titles,
                         const QStringList &recent_openings, const QStringList &recent_bodies,
                         const QString &diversity_salt);

} // namespace brevanta
