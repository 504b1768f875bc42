#pragma once
// The one entry point through which the program gets a new post: up to three attempts with
// the OpenAI writer or the local writer, each with a fresh salt, every attempt measured
// against the recent titles, openings and bodies; the first that differs enough wins, else
// the least repetitive one.

#include "content/content_args.h"
#include "writer/local_types.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace brevanta {

class OpenAiClient;

inline constexpr int GENERATION_ATTEMPTS = 3;
inline constexpr double ACCEPT_TITLE_PENALTY_BELOW = 0.72;

// One OpenAI attempt: content, recent titles, openings, bodies and the attempt salt in,
// (title, body) out; throws UserError with the message for the user.
using OpenAiTextWriter = std::function<TitleBody(const ContentArgs &, const QStringList &,
                                                 const QStringList &, const QStringList &,
                                                 const QString &)>;

// The salt of attempt n: caller's salt (or "auto"), "|a", n, "|", the clock's milliseconds
// modulo 100000, "|", and a draw in [100, 999] from the process-wide generator.
QString attempt_salt(const QString &diversity_salt, int attempt);

// use_openai with no writer throws UserError("OpenAI 사용이 켜져 있지만 클라이언트를 만들 수
// 없습니다."). Errors of the OpenAI writer end the call; the local path never throws.
TitleBody gen_title_body_with(bool use_openai, const OpenAiTextWriter *openai_writer,
                              const ContentArgs &args, const QStringList &recent_titles,
                              const QStringList &recent_openings, const QStringList &recent_bodies,
                              const QString &diversity_salt);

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
