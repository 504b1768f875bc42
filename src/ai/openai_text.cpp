/*
 * Produces a title and a body for one post through the Responses API. prepare picks a prompt
 * direction from the style, the content fields and the salt, cuts the recent lists, and builds the
 * system text, the user prompt and the length row. request_json wraps these into a request, and
 * send posts it. _gen_title_body_openai retries once with a larger budget when the reply ran out
 * of tokens before producing any text. It then splits the text into title candidates and a body,
 * mixes in locally built candidates, and strips prompt leakage. build_openai_text_request builds
 * the same request body without sending it.
 */
#include "ai/openai_text.h"

#include "ai/openai_prompt.h"
#include "ai/openai_reply.h"
#include "ai/prompts/prompt_leakage.h"
#include "common/cancel.h"
#include "common/log.h"
#include "common/text.h"
#include "quality/penalties.h"
#include "titles/prompt_direction.h"
#include "titles/title_dispatch.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// Changing a cap changes how much history reaches the prompt; the title cap also limits how many
// earlier titles _pick_diverse_title compares against.
constexpr int RECENT_TITLES_CAP = 8;
constexpr int RECENT_OPENINGS_CAP = 6;
constexpr int RECENT_BODIES_CAP = 4;

QString clean_candidate_line(const QString &line)
{
    // The bullet is removed first and then the number, so "- 3) 제목" becomes "제목"; a number written
    // before a bullet leaves the bullet in place.
    static const QRegularExpression bullet(u"^\\s*[-•*]\\s*"_s, UNICODE_RE);
    static const QRegularExpression number(u"^\\d+[.)]\\s*"_s, UNICODE_RE);
    QString t = py_strip(line);
    t.remove(bullet);
    t.remove(number);
    return py_strip(t);
}

ordered_json request_json(const QString &model, const QString &instructions, const QString &input,
                          int max_output_tokens)
{
    ordered_json req = {{"model", ss(model)},
                        {"instructions", ss(instructions)},
                        {"input", ss(input)},
                        {"max_output_tokens", max_output_tokens}};
    // Only models matched by openai_uses_reasoning get the reasoning field; other models receive
    // no reasoning key.
    if (openai_uses_reasoning(model))
        req["reasoning"] = {{"effort", "low"}};
    return req;
}

struct Prepared {
    QString instructions;
    QString input;
    OpenAiLengthRow row;
    QStringList titles;
};

Prepared prepare(const ContentArgs &a, const QStringList &recent_titles,
                 const QStringList &recent_openings, const QStringList &recent_bodies,
                 const QString &salt)
{
    OpenAiPromptInput in;
    in.args = a;
    // The salt feeds the direction choice as well as the prompt, so different salts can also
    // change the system text.
    in.direction = _select_prompt_direction(a.style, a.region, a.brand, a.typ, a.symptom,
                                            a.request, a.refrigerant, a.work, salt);
    in.recent_titles = openai_recent_list(recent_titles, RECENT_TITLES_CAP);
    in.recent_openings = openai_recent_list(recent_openings, RECENT_OPENINGS_CAP);
    in.recent_bodies = openai_recent_list(recent_bodies, RECENT_BODIES_CAP);
    in.diversity_salt = salt;
    // The cut title list is returned, so the title picker compares against exactly the titles the
    // prompt showed.
    return {openai_system_text(in.direction), openai_user_prompt(in), openai_length_row(a.length),
            in.recent_titles};
}

// One round trip: the reply parsed as JSON (a reply that is not JSON is an error).
ordered_json send(const OpenAiClient &client, const ordered_json &request)
{
    const QByteArray body = client.post_json(u"/responses"_s, dump_json(request, -1));
    QString why;
    auto reply = parse_json(body, &why);
    // A 2xx reply that is not JSON becomes an OpenAiError with status 0, carrying the parser's
    // reason.
    if (!reply)
        throw OpenAiError(u"OpenAI 응답을 읽을 수 없습니다: %1"_s.arg(why));
    return *reply;
}

QString incomplete_reason(const ordered_json &reply)
{
    // Missing incomplete_details gives null, and looking up a field of null gives null again, so
    // the result is empty text rather than an exception.
    return _coerce_openai_text(_openai_obj_get(_openai_obj_get(reply, "incomplete_details"), "reason"));
}

} // namespace

OpenAiReplyParts split_openai_reply(const QString &text)
{
    // The non-greedy first group stops at the first newline that is followed by the body marker,
    // and the second group takes everything to the end, because DotMatchesEverything lets '.'
    // cross lines.
    static const QRegularExpression block(
        u"제목후보\\s*:\\s*(.*?)\\n\\s*본문\\s*:\\s*(.*)$"_s,
        UNICODE_RE | QRegularExpression::DotMatchesEverythingOption);
    OpenAiReplyParts parts;
    const QRegularExpressionMatch m = block.match(text);
    if (m.hasMatch()) {
        parts.body = py_strip(m.captured(2));
        for (const QString &line : split_lines(m.captured(1))) {
            const QString t = clean_candidate_line(line);
            if (!t.isEmpty())
                parts.candidates << t;
        }
        return parts;
    }
    // This is the fallback when the candidates header is missing: everything before the first body
    // marker, minus any title label, becomes a single candidate.
    const qsizetype at = text.indexOf(u"본문:"_s);
    if (at >= 0) {
        QString head = text.left(at);
        head.remove(u"제목:"_s);
        head = py_strip(head);
        if (!head.isEmpty())
            parts.candidates << head;
        // at + 3 skips the three-character body marker.
        parts.body = py_strip(text.mid(at + 3));
        return parts;
    }
    // With no marker at all, the whole reply becomes the body, untrimmed and with no candidates.
    parts.body = text;
    return parts;
}

QByteArray build_openai_text_request(const QString &model, const ContentArgs &a,
                                     const QStringList &recent_titles,
                                     const QStringList &recent_openings,
                                     const QStringList &recent_bodies,
                                     const QString &diversity_salt, int max_output_tokens)
{
    const Prepared p = prepare(a, recent_titles, recent_openings, recent_bodies, diversity_salt);
    // A positive max_output_tokens overrides the length row's budget; zero or a negative value
    // uses the row.
    return dump_json(request_json(model, p.instructions, p.input,
                                  max_output_tokens > 0 ? max_output_tokens : p.row.max_output_tokens),
                     -1);
}

QPair<QString, QString> _gen_title_body_openai(const OpenAiClient *client, const QString &model,
                                               const ContentArgs &a,
                                               const QStringList &recent_titles,
                                               const QStringList &recent_openings,
                                               const QStringList &recent_bodies,
                                               const QString &diversity_salt)
{
    if (!client)
        throw UserError(u"OpenAI 클라이언트가 준비되지 않았습니다."_s);
    const Prepared p = prepare(a, recent_titles, recent_openings, recent_bodies, diversity_salt);
    // The request is not const, so the retry can change only the token budget and resend the same
    // request.
    ordered_json request = request_json(model, p.instructions, p.input, p.row.max_output_tokens);
    try {
        ordered_json reply = send(*client, request);
        auto [text, meta] = _extract_openai_response_text(reply);
        log_info(client->redact(u"OpenAI 응답 메타: "_s + meta));
        // Only an empty text whose incomplete reason is max_output_tokens triggers the retry, and
        // other empty replies fail below. For example, an empty reply to the middle length's
        // 4000-token request is retried at 5500.
        if (text.isEmpty() && incomplete_reason(reply) == u"max_output_tokens"_s) {
            // The budget ran out before any text (reasoning ate it): one retry, bounded cost.
            request["max_output_tokens"] = p.row.retry_budget;
            log_info(u"OpenAI max_output_tokens 부족으로 비용안전 재시도: %1"_s.arg(p.row.retry_budget));
            reply = send(*client, request);
            std::tie(text, meta) = _extract_openai_response_text(reply);
            log_info(client->redact(u"OpenAI 재시도 응답 메타: "_s + meta));
        }
        if (text.isEmpty())
            throw OpenAiError(u"OpenAI 텍스트 없음 | "_s + meta);
        log_info(u"OpenAI 텍스트 추출 성공: %1 chars"_s.arg(cp_len(text)));

        const OpenAiReplyParts parts = split_openai_reply(text);
        QStringList candidates = parts.candidates;
        // Local candidates are appended after the model's, so a title can be picked even when the
        // reply had none.
        candidates << _build_diverse_title_candidates(a.title_style, a.region, a.job, a.brand, a.typ,
                                                      a.envv, a.symptom, a.request, a.work,
                                                      diversity_salt);
        QString title = _pick_diverse_title(candidates, p.titles);
        // A fallback title is built when the picker returns nothing from the candidates.
        if (title.isEmpty()) {
            title = _build_impact_title(a.title_style, a.region, a.job, a.brand, a.typ, a.envv,
                                        a.symptom, a.request, a.work, diversity_salt);
        }
        title = _remove_prompt_leakage(title);
        const QString body = _remove_prompt_leakage(parts.body);
        // The check runs after leakage removal, so a body made only of leaked prompt text also
        // fails.
        if (body.isEmpty()) {
            throw OpenAiError(u"OpenAI 본문 생성 결과가 비어 있습니다. 응답 미리보기="_s
                              + cp_left(collapse_ws(text), 220));
        }
        return {title, body};
    } catch (const Cancelled &) {
        throw; // stopped by the user: not a failure of the service
    } catch (const std::exception &e) {
        const QString why = client->redact(error_text(e));
        // The status is carried over from an OpenAiError, so the rethrown error keeps the HTTP
        // code, while other exceptions give 0. Errors thrown inside the try, including this
        // function's own, are also wrapped with the failure prefix.
        const auto *api = dynamic_cast<const OpenAiError *>(&e);
        const int status = api ? api->status() : 0;
        log_error(u"OpenAI 생성 실패: "_s + why,
                  status ? u"HTTP 상태 %1, 요청 모델 %2"_s.arg(status).arg(model)
                         : u"요청 모델 %1"_s.arg(model));
        throw OpenAiError(u"OpenAI 글 생성 실패: "_s + why, status);
    }
}

} // namespace brevanta
