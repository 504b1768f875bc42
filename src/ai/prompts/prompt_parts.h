#pragma once
// Building blocks shared by the prompts shown to the user and the program's own OpenAI
// request: condition lines, style and tone hints and the rule block.

#include <QString>

namespace brevanta {

// "글 길이:…, 글 스타일:…, 말투:…, 언어:…, 시점:…, " (ends with ", ").
QString _build_write_cond(const QString &length, const QString &style, const QString &tone,
                          const QString &lang, const QString &timept);
// "작업 인원:…, 실외기 상태:…, …, A/S:…, " (ends with ", ").
QString _build_detail_cond(const QString &workers, const QString &floor, const QString &elev,
                           const QString &equip, const QString &need_time, const QString &cost,
                           const QString &asopt);
// Hint for a writing style; a fixed fallback for any other value.
QString _style_sentence(const QString &style);
// Hint for a tone; a fixed fallback for any other value.
QString _tone_sentence(const QString &tone);
// The seven rule lines, joined with line breaks.
QString _naver_update_rule_block();

} // namespace brevanta
