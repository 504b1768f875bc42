#pragma once
// The program's own request to the Responses API: length rows, structure lines, the system
// text and the user prompt of one attempt.

#include "content/content_args.h"
#include "titles/prompt_direction.h"

#include <QString>
#include <QStringList>

namespace brevanta {

struct OpenAiLengthRow {
    QString length_prompt;    // "약 1200~1800자"
    int max_output_tokens = 0;
    QString para_prompt;      // "최소 6문단"
    int retry_budget = 0;     // the single retry's budget after a cut-off empty reply
};

// The row of a length option; any value but "짧게" and "중간" counts as "길게".
OpenAiLengthRow openai_length_row(const QString &length);
// min(8000, max(int(1.35 × budget), budget + 1500)).
int openai_retry_budget(int budget);
// "기사 관점" for the time point "기사 작성", else "고객 후기 톤".
QString openai_perspective(const QString &timept);
// The body-structure instruction of a writing style.
QString openai_structure_line(const QString &style);
// Trimmed, blank entries dropped, cut to the first cap entries.
QStringList openai_recent_list(const QStringList &items, int cap);
// True for model ids that take a reasoning effort ("gpt-5…", "o…").
bool openai_uses_reasoning(const QString &model);

// The system text (instructions) for a direction.
QString openai_system_text(const PromptDirection &direction);

// The recent lists given here are the cut ones (8 titles, 6 openings, 4 bodies).
struct OpenAiPromptInput {
    ContentArgs args;
    PromptDirection direction;
    QStringList recent_titles;
    QStringList recent_openings;
    QStringList recent_bodies;
    QString diversity_salt;
};

// The user prompt (input) of one attempt.
QString openai_user_prompt(const OpenAiPromptInput &in);

} // namespace brevanta
