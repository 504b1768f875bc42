/*
 * Builds the text of one Responses API attempt from the content options. The pieces are a length
 * row with its token budgets, a per-style structure instruction, the system instructions from a
 * prompt direction, and a long numbered user prompt. openai_user_prompt calls openai_length_row,
 * openai_perspective and openai_structure_line itself. It embeds the recent titles, openings and
 * bodies it is given, which callers cut with openai_recent_list beforehand. The user prompt ends
 * with a fixed output layout whose markers are what split_openai_reply looks for, so the two must
 * change together.
 */
#include "ai/openai_prompt.h"

#include "ai/prompts/prompt_parts.h"
#include "common/text.h"
#include "titles/title_style_rules.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

int openai_retry_budget(int budget)
{
    // Worked values: 2200 gives max(2970, 3700) = 3700; 4000 gives max(5400, 5500) = 5500; 6000
    // gives max(8100, 7500) = 8100, which is capped to 8000. The cast truncates before the
    // comparison.
    return std::min(8000, std::max(int(1.35 * budget), budget + 1500));
}

OpenAiLengthRow openai_length_row(const QString &length)
{
    OpenAiLengthRow row;
    // Each row is filled with a retry_budget of 0 and then set below, so the retry budget always
    // follows the formula rather than a written-in number.
    if (length == u"짧게"_s)
        row = {u"약 700~1000자"_s, 2200, u"최소 4문단"_s, 0};
    else if (length == u"중간"_s)
        row = {u"약 1200~1800자"_s, 4000, u"최소 6문단"_s, 0};
    else
        row = {u"최소 2000자 이상"_s, 6000, u"최소 7~8문단"_s, 0};
    row.retry_budget = openai_retry_budget(row.max_output_tokens);
    return row;
}

QString openai_perspective(const QString &timept)
{
    return timept == u"기사 작성"_s ? u"기사 관점"_s : u"고객 후기 톤"_s;
}

QString openai_structure_line(const QString &style)
{
    // The table is built once on the first call; unknown styles, including an empty one, get the
    // general paragraph instruction.
    static const QHash<QString, QString> lines = {
        {u"SEO정보형"_s,
         u"본문은 정보형 카페 글처럼 소제목 4~6개를 넣어 작성하세요. 마지막에 키워드/해시태그를 강제로 붙이기보다, 실제 사람이 읽기 좋은 설명형 카페 흐름을 우선하세요."_s},
        {u"칼럼형"_s,
         u"본문은 질문형 또는 해설형 소제목 4~6개를 넣은 칼럼 구조로 작성하세요. 광고 문구보다 원인 설명과 판단 기준이 살아 있어야 합니다."_s},
        {u"가이드형"_s,
         u"본문은 '증상 확인 → 현장 확인 이유 → 실제 작업 → 작업 후 안내' 흐름의 가이드형 구조로 구성하세요."_s},
        {u"문제해결형"_s,
         u"본문은 '어떤 문제가 보였는지 → 왜 이런 증상이 생기는지 → 왜 무리하게 바로 충전하면 안 되는지 → 어떤 확인과 작업을 했는지 → 결과와 안내' 순서로 전개하세요."_s},
        {u"사례형"_s,
         u"본문은 상담 접수, 방문, 현장 확인, 작업 진행, 작업 후 안내 순서의 사례형 글로 작성하세요. 실제 현장 스토리처럼 자연스럽되 과장 없이 서술하세요."_s},
        {u"FAQ형"_s,
         u"본문은 고객이 자주 궁금해하는 질문형 소제목 4~6개로 구성하되, Q/A만 짧게 끊지 말고 설명형 문단으로 이어가세요."_s},
        {u"비교설명형"_s,
         u"본문은 냉매 보충과 냉매충전, 냉매 라인 점검과 기존 냉매 상태 확인, 충전 전 확인과 실제 점검의 차이를 자연스럽게 비교하면서 설명하세요."_s},
        {u"AI혼합형"_s,
         u"본문을 쓰기 전에 내부적으로 정보형, 사례형, 문제해결형, 상담형 구조를 잠깐 비교한 뒤 가장 덜 뻔한 흐름으로 구성하세요."_s},
    };
    return lines.value(style, u"본문은 일반 문단형으로 작성하되, 문단마다 주제가 분명하게 이어지도록 하세요."_s);
}

QStringList openai_recent_list(const QStringList &items, int cap)
{
    QStringList out;
    // Items are taken in the given order, so callers put the most relevant first; the size check
    // follows each append, so for a cap of 1 or more the list never grows past it.
    for (const QString &item : items) {
        const QString t = py_strip(item);
        if (!t.isEmpty())
            out << t;
        if (out.size() >= cap)
            break;
    }
    return out;
}

bool openai_uses_reasoning(const QString &model)
{
    // Any id starting with the letter o matches; this decides whether request_json adds a
    // reasoning effort.
    return model.startsWith(u"gpt-5"_s) || model.startsWith(u'o');
}

QString openai_system_text(const PromptDirection &d)
{
    // The direction's name is spliced into the middle, so each direction gives a different system
    // text.
    return u"당신은 에어컨 가스충전, 냉매충전, 냉방 성능 점검, 누설 점검, 시운전 관련 글을 작성하는 전문가입니다. 이번 글은 "_s
        + d.name
        + u" 관점으로 쓰며, 같은 홍보문 패턴을 반복하지 않고 실제 상담과 판단, 작업 흐름이 드러나게 작성하세요. 프롬프트 문장을 그대로 출력하지 마세요. 네이버 업데이트형 콘텐츠 설계에 맞춰 도입 훅, 초반 요약 또는 상황 정리, 과정성, 구체 사례, 질문형 마무리를 반영하세요. 단, 같은 요약 제목과 문장 골격을 반복하지 마세요."_s;
}

namespace {

QString joined_or_none(const QStringList &items)
{
    // An empty list prints a fixed word for none, so the rule line never ends on a bare colon.
    return items.isEmpty() ? u"없음"_s : items.join(u" / "_s);
}

} // namespace

QString openai_user_prompt(const OpenAiPromptInput &in)
{
    const ContentArgs &a = in.args;
    const PromptDirection &d = in.direction;
    // This is the same row that sets the token budget of the request, so the paragraph and length
    // wording match the max_output_tokens that is sent.
    const OpenAiLengthRow row = openai_length_row(a.length);
    QStringList l;
    l << u"다음 정보로 에어컨 가스충전/냉매충전 작업 글을 작성하세요."_s;
    l << u"업무:"_s + a.job + u", 종류:"_s + a.typ + u", 브랜드:"_s + a.brand + u", 환경:"_s + a.envv
            + u", 증상상황:"_s + a.symptom + u", 요청:"_s + a.request + u", 냉매 점검 방식:"_s
            + a.refrigerant + u", 작업:"_s + a.work + u", 지역:"_s + a.region + u", 업체:"_s + a.company;
    l << u"세부조건: 작업 인원="_s + a.workers + u", 실외기 상태="_s + a.floor + u", 접근성="_s + a.elev
            + u", 장비="_s + a.equip + u", 작업 시간="_s + a.need_time + u", 비용="_s + a.cost
            + u", A/S="_s + a.asopt;
    l << u"작성조건: 길이="_s + a.length + u", 스타일="_s + a.style + u", 말투="_s + a.tone
            + u", 언어="_s + a.lang + u", 시점="_s + a.timept + u", 관점="_s
            + openai_perspective(a.timept);
    // An empty salt is written as the automatic marker, so the line is always present.
    l << u"숨은 다양화 키: "_s + (in.diversity_salt.isEmpty() ? u"자동"_s : in.diversity_salt);
    l << QString() << u"네이버 업데이트 반영 원칙:"_s << _naver_update_rule_block() << QString()
      << u"반드시 지킬 사항:"_s;
    l << u"1) 결과물은 제목후보 10개와 본문 1개만 작성합니다."_s
      << u"2) 제목후보 10개는 서로 문장 골격이 분명히 달라야 합니다. 지역앞세움/동네앞세움/브랜드앞세움/증상상황앞세움/질문형/후킹형/점검형/상담형 중 최소 6가지 이상 섞으세요."_s
      << u"3) 제목은 다음 규칙을 따르되, 예시 문구를 그대로 베끼지 마세요: "_s
            + _title_style_prompt(a.title_style)
      << u"   단, 제목후보 10개 모두 선택된 지역명 전체('"_s + a.region
            + u"')를 제목 앞부분에 그대로 포함해야 합니다. 예: '대전 동구'를 '동구'나 '동'으로 줄이지 마세요."_s
      << u"4) 최근에 자주 나온 제목 패턴은 피하세요: "_s + joined_or_none(in.recent_titles)
      << u"5) 본문은 "_s + row.para_prompt
            + u" 분량의 자연스러운 한국어 글로 작성합니다. 단순 목록 나열은 금지하되, 본문 초반에는 요약/현장 상황 정리/체크 포인트/짧은 사례 도입 중 하나를 자연스럽게 넣습니다. '한눈에 보는 현장 체크'라는 제목은 반복 사용하지 말고, 글마다 제목과 형식을 바꾸세요."_s
      << u"6) 분량은 "_s + row.length_prompt + u" 수준으로 충분히 길고 풍부하게 작성합니다. 너무 짧게 끝내지 마세요."_s
      << u"7) 글의 시작과 첫 문단 흐름은 최근 도입과 다르게 하세요: "_s + joined_or_none(in.recent_openings)
      << u"8) 방향은 "_s + d.name + u" 관점으로 잡고, 도입 방향은 '"_s + d.opening + u"', 문단 흐름은 '"_s
            + d.flow + u"', 핵심은 '"_s + d.focus
            + u"'를 따르세요. 최근 본문과 비슷한 문단 순서나 핵심 문장을 반복하지 마세요: "_s
            + joined_or_none(in.recent_bodies)
      << u"9) '증상상황', '요청', '냉매 점검 방식', '작업' 네 정보가 본문에 모두 자연스럽게 드러나야 하며, 문장 그대로 반복하지 마세요."_s
      << u"10) 스타일과 말투는 분위기에만 반영하고, 다음 설명 문구를 본문에 그대로 쓰지 마세요: "_s
            + _style_sentence(a.style) + u" / "_s + _tone_sentence(a.tone)
      << u"11) 글 구성은 반드시 다음 지시를 따르세요: "_s + openai_structure_line(a.style)
      << u"12) 첫 문단은 증상·질문·상황 중 하나로 독자를 붙잡는 훅으로 시작하고, 평범한 인사말이나 업체 소개로 시작하지 마세요."_s
      << u"13) 본문 중간에는 작업 시간, 실외기 상태, 접근성, 장비명, 냉매 점검 방식, 비용 안내 기준, A/S 기준 중 최소 4개를 구체적으로 넣으세요."_s
      << u"14) 사진을 넣는 글처럼 읽히도록 충전 전 위치 확인, 냉매압력/토출온도 점검, 충전 후 시운전 장면을 설명하는 문장을 1문단 이상 포함하세요. 단, 실제 사진이 없는데 '아래 사진'이라고 단정하지 마세요."_s
      << u"15) 테스트/샘플/데모 같은 표현, 과장 광고, 허위 보장 표현은 금지합니다."_s
      << u"16) 마지막 문단에는 독자가 댓글/상담으로 답하기 쉬운 질문 1개를 자연스럽게 넣고, 비용은 '"_s
            + a.cost + u"' 기준, A/S는 '"_s + a.asopt
            + u"' 기준으로 안내한 뒤, 맨 마지막 줄에 반드시 '업체명: "_s + a.company + u", 문의전화: "_s
            + a.phone + u"'를 넣으세요."_s;
    // These lines give the exact layout split_openai_reply parses: a candidates header, ten
    // numbered lines, a blank line, and then the body marker.
    l << QString() << u"출력형식:"_s << u"제목후보:"_s;
    for (int i = 1; i <= 10; ++i)
        l << u"%1. ..."_s.arg(i);
    l << QString() << u"본문: ..."_s;
    // Lines are joined with single newlines, and the empty QString() entries become the blank
    // lines between sections.
    return l.join(u'\n');
}

} // namespace brevanta
