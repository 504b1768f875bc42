/*
 * Cuts a fixed list of prompt-like sentences out of a text, then tidies the gaps those cuts leave.
 */
#include "ai/prompts/prompt_leakage.h"

#include "common/text.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

const QStringList &prompt_leak_phrases()
{
    // A function-local static, built on first call and shared by every caller. Removal matches
    // exact text only, so a sentence broken across lines or with different spacing stays in.
    static const QStringList phrases = {
        u"실제 현장 후기를 읽는 느낌이 나도록 작업 전후 변화와 상담 과정을 자연스럽게 담았습니다."_s,
        u"무리한 표현 없이 차분하고 신뢰감 있는 톤으로 안내드립니다."_s,
        u"부담 없이 읽히면서도 현장에서 필요한 정보가 빠지지 않도록 풀어냈습니다."_s,
        u"실내기/실외기 상태 확인, 냉매 라인 상태, 압력·토출온도 확인 같은 핵심 절차가 전문적으로 드러나게 정리했습니다."_s,
        u"현재 증상을 오래 방치하지 않도록 현장 확인 필요성을 자연스럽게 안내하는 방향입니다."_s,
        u"고객이 실제 문의할 때 듣고 싶은 설명을 먼저 건네는 느낌으로 구성했습니다."_s,
        u"지역 검색에서 바로 눈에 띄도록 신뢰감과 작업 완성도를 강조하는 방향으로 정리했습니다."_s,
        u"단순 홍보보다 현장 상태 확인과 냉매 점검 흐름이 이해되도록 설명형 문장으로 정리했습니다."_s,
        u"문의 전에 궁금해할 만한 부분을 먼저 짚어주고 상담 연결이 자연스럽게 이어지도록 구성했습니다."_s,
        u"현장 상황과 작업 흐름이 분명하게 느껴지도록 자연스럽게 구성했습니다."_s,
        u"읽는 사람이 부담 없이 이해할 수 있는 안정적인 말투로 정리했습니다."_s,
    };
    return phrases;
}

QString _remove_prompt_leakage(const QString &text)
{
    // A stretch from one line break to the last of at least three, whitespace in between.
    static const QRegularExpression blank_lines(u"\\n\\s*\\n\\s*\\n+"_s, UNICODE_RE);
    // Matches ASCII spaces only; runs of tabs or other whitespace are kept.
    static const QRegularExpression space_runs(u" {2,}"_s);
    QString out = text;
    // The phrases are removed first so the squeezing below also closes the holes they leave. For
    // example, "A X B" with X removed becomes "A  B", which then collapses to "A B".
    for (const QString &phrase : prompt_leak_phrases())
        out.remove(phrase);
    out.replace(blank_lines, u"\n\n"_s);
    out.replace(space_runs, u" "_s);
    return py_strip(out);
}

} // namespace brevanta
