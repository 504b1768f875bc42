#pragma once
// One post written through the OpenAI Responses API: the request, the single token retry,
// the reply splitting, the title choice against recent titles and the leak clean-up.

#include "ai/openai_client.h"
#include "content/content_args.h"

#include <QPair>
#include <QString>
#include <QStringList>

namespace brevanta {

struct OpenAiReplyParts {
    QStringList candidates; // the AI's title candidates, in order
    QString body;
};

// Splits a reply into title candidates and body ("제목후보:" block, else "제목: … 본문:",
// else the whole text as the body).
OpenAiReplyParts split_openai_reply(const QString &text);

// The request body (JSON) of one attempt; exposed so tests can see exactly what is sent.
QByteArray build_openai_text_request(const QString &model, const ContentArgs &a,
                                     const QStringList &recent_titles,
                                     const QStringList &recent_openings,
                                     const QStringList &recent_bodies,
                                     const QString &diversity_salt, int max_output_tokens = 0);

// Writes one post and returns (title, body). Blocks until the reply arrives. Throws UserError
// "OpenAI 클라이언트가 준비되지 않았습니다." without a client, and OpenAiError
// "OpenAI 글 생성 실패: …" for every failure after that (the service's own errors included).
QPair<QString, QString> _gen_title_body_openai(const OpenAiClient *client, const QString &model,
                                               const ContentArgs &a,
                                               const QStringList &recent_titles,
                                               const QStringList &recent_openings,
                                               const QStringList &recent_bodies,
                                               const QString &diversity_salt);

} // namespace brevanta
