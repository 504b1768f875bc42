/*
 * Assembles the four plain-text prompts from a ContentArgs. Each builder appends labelled sections
 * to a QStringList, with an empty entry between sections so the join on '\n' leaves a blank line,
 * and returns the joined text. The full-post and body builders first draw a PromptDirection from
 * the options and the salt, then spread its name, goal, opening, flow, focus and avoid fields over
 * several sections. The title and SEO builders use no direction and list only the nine core lines.
 * Shared pieces come from prompt_parts and the title-style rules.
 */
#include "ai/prompts/chatgpt_prompts.h"

#include "ai/prompts/prompt_parts.h"
#include "titles/prompt_direction.h"
#include "titles/title_style_rules.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// A post that contradicts its options loses to one that does not (the dispatcher's check);
// the model is told the same rule.
const QString JOB_CONSISTENCY_RULE =
    u"옵션 값은 문장 속 자연스러운 말로 풀어 쓰고, 옵션 이름을 따옴표나 빗금(/)으로 붙여 넣지 마. 선택한 냉매 말고 다른 냉매, 작업 인원보다 많은 사람, 현장 종류와 다른 장소, 접근성이 양호한 현장의 사다리나 고소 작업은 쓰지 마."_s;

// The first nine lines of the core information block (no company, no phone).
QStringList core_info_lines(const ContentArgs &a)
{
    // Fields go in as given, with no escaping or empty check, so an empty field still yields its
    // label line: an empty brand gives "- 브랜드: ".
    return {
        u"- 업무: "_s + a.job,
        u"- 종류: "_s + a.typ,
        u"- 브랜드: "_s + a.brand,
        u"- 현장 환경: "_s + a.envv,
        u"- 증상: "_s + a.symptom,
        u"- 고객 요청: "_s + a.request,
        u"- 냉매 점검 방식: "_s + a.refrigerant,
        u"- 실제 작업: "_s + a.work,
        u"- 지역: "_s + a.region,
    };
}

// The core lines plus company and phone, eleven lines in all. Only the full-post and body prompts
// use this; the title and SEO prompts stay on the nine core lines.
QStringList full_info_lines(const ContentArgs &a)
{
    QStringList lines = core_info_lines(a);
    lines << u"- 업체명: "_s + a.company << u"- 문의전화: "_s + a.phone;
    return lines;
}

// Only the style and the content fields reach the selection. Tone, length and the detail fields
// are not passed, so changing only those cannot change the direction drawn for a given salt.
PromptDirection direction_for(const ContentArgs &a, const QString &salt)
{
    return _select_prompt_direction(a.style, a.region, a.brand, a.typ, a.symptom, a.request,
                                    a.refrigerant, a.work, salt);
}

// Returns one comma-joined line ending in ", ". It is added as a single list entry, not as
// separate bullet lines.
QString write_cond(const ContentArgs &a)
{
    return _build_write_cond(a.length, a.style, a.tone, a.lang, a.timept);
}

QString detail_cond(const ContentArgs &a)
{
    return _build_detail_cond(a.workers, a.floor, a.elev, a.equip, a.need_time, a.cost, a.asopt);
}

// The single quotes are part of the returned text, because both prompts quote this line inside an
// instruction. An empty company or phone still leaves its label in place.
QString contact_line(const ContentArgs &a)
{
    return u"'업체명: "_s + a.company + u", 문의전화: "_s + a.phone + u"'"_s;
}

} // namespace

QString build_user_chatgpt_prompt(const ContentArgs &a, const QString &direction_salt)
{
    // The direction is drawn once and reused in both the purpose and writing-condition sections,
    // so every direction field comes from the same draw.
    const PromptDirection d = direction_for(a, direction_salt);
    QStringList l;
    // Each QString() appended becomes an empty line after the join, which is what separates the
    // sections.
    l << u"아래 조건을 모두 반영해서 한국어 카페 글 1개를 작성해줘."_s << QString();
    l << u"[글 목적]"_s << u"- 에어컨 가스충전/냉매충전 관련 현장형 카페 글 작성"_s
      << u"- 이번 글의 기본 접근법은 '"_s + d.name + u"'이며, "_s + d.goal
      << u"- 같은 톤의 홍보문만 반복하지 말고, 이번 글은 다른 각도에서 읽히도록 구성"_s << QString();
    // Streaming a QStringList into a QStringList appends its eleven lines in place rather than
    // nesting them.
    l << u"[핵심 정보]"_s << full_info_lines(a) << QString();
    l << u"[세부 조건]"_s << detail_cond(a) << QString();
    l << u"[작성 조건]"_s << write_cond(a) << u"- 제목 형식: "_s + a.title_style
      << u"- 제목 규칙: "_s + _title_style_prompt(a.title_style)
      << u"- 스타일 반영 방향: "_s + _style_sentence(a.style)
      << u"- 말투 반영 방향: "_s + _tone_sentence(a.tone)
      << u"- 이번 글 도입 방향: "_s + d.opening << u"- 이번 글 전개 순서: "_s + d.flow
      << u"- 이번 글 핵심 포인트: "_s + d.focus << u"- 이번 글 주의사항: "_s + d.avoid << QString();
    l << u"[네이버 업데이트 반영 원칙]"_s << _naver_update_rule_block() << QString();
    // The rules are numbered by hand in literal text, so inserting one means renumbering every
    // later rule. The region is inserted verbatim into rule 2.
    l << u"[반드시 지킬 사항]"_s << u"1. 제목 1개와 본문만 작성해줘."_s
      << u"2. 제목은 너무 길지 않게 만들되, 선택된 지역명 전체('"_s + a.region
            + u"')를 제목 앞부분에 그대로 넣어줘. 예: '대전 동구'를 '동구'나 '동'으로 줄이지 말 것."_s
      << u"3. 제목을 만들 때 프롬프트 속 예시 문구나 후킹 문구를 그대로 베끼지 말고, 내부적으로 여러 후보를 떠올린 뒤 가장 덜 뻔한 제목 1개만 선택해줘."_s
      << u"4. 같은 지역이라도 항상 같은 문장 골격(예: 지역+브랜드+증상상황+점검)으로 쓰지 말고, 강조 순서를 바꿔줘."_s
      << u"5. 본문에는 증상, 고객 요청, 냉매 상태 확인, 실제 작업, 작업 후 안내가 모두 들어가야 해."_s
      << u"6. 본문 구조는 도입 훅 → 초반 요약/상황 정리 또는 핵심 체크 → 과정 설명 → 전문 안내 포인트 → 실제 사례감 → 질문형 마무리 흐름을 우선해."_s
      << u"7. 현장감 있는 설명형 문장으로 작성하되, 문단마다 같은 말버릇이나 같은 결론 문장을 반복하지 마."_s
      << u"8. 프롬프트 문장이나 지시문을 그대로 출력하지 말고, 테스트/샘플/데모 같은 표현은 절대 쓰지 마."_s
      << u"9. 과장 광고, 허위 보장, 과도한 감탄 표현은 쓰지 마."_s
      << u"10. 문단 시작 패턴을 반복하지 말고, 어떤 글은 상담 배경으로, 어떤 글은 증상 설명으로, 어떤 글은 현장 조건으로 시작해도 된다."_s
      << u"11. 마지막 줄에는 반드시 "_s + contact_line(a) + u" 형식으로 넣어줘."_s
      << u"12. "_s + JOB_CONSISTENCY_RULE
      << u"13. 출력 형식은 아래처럼 맞춰줘."_s << QString() << u"제목: ..."_s << QString()
      << u"본문: ..."_s;
    // Joined with '\n' and no trailing newline, unlike the SEO prompt.
    return l.join(u'\n');
}

QString build_user_chatgpt_body_prompt(const ContentArgs &a, const QString &direction_salt)
{
    // This draws its own direction through a separate call. It matches the full prompt's direction
    // only when both get the same salt.
    const PromptDirection d = direction_for(a, direction_salt);
    QStringList l;
    // Compared with the full prompt, this drops the title style and title rules, adds a
    // paragraph-count line, keeps seven rules and ends with a body-only output section.
    l << u"아래 조건을 모두 반영해서 한국어 카페 본문만 작성해줘."_s << QString();
    l << u"[글 목적]"_s << u"- 에어컨 가스충전/냉매충전 관련 현장형 설명 글 작성"_s
      << u"- 이번 글 방향: "_s + d.name << u"- "_s + d.goal << QString();
    l << u"[핵심 정보]"_s << full_info_lines(a) << QString();
    l << u"[세부 조건]"_s << detail_cond(a) << QString();
    l << u"[작성 조건]"_s << write_cond(a) << u"- 스타일 반영 방향: "_s + _style_sentence(a.style)
      << u"- 말투 반영 방향: "_s + _tone_sentence(a.tone) << u"- 제목은 쓰지 말고 본문만 작성"_s
      << u"- 최소 5~7문단 이상으로 자연스럽게 연결"_s << u"- 도입 방향: "_s + d.opening
      << u"- 문단 흐름: "_s + d.flow << u"- 이번 글 핵심: "_s + d.focus
      << u"- 주의사항: "_s + d.avoid << QString();
    l << u"[네이버 업데이트 반영 원칙]"_s << _naver_update_rule_block() << QString();
    l << u"[반드시 지킬 사항]"_s
      << u"1. 증상, 고객 요청, 냉매 상태 확인, 실제 작업, 작업 후 안내가 모두 들어가야 해."_s
      << u"2. 도입 훅, 초반 요약/상황 정리 또는 핵심 체크, 과정 설명, 전문 안내, 사례감, 질문형 마무리를 자연스럽게 포함해."_s
      << u"3. 현장감 있는 설명형 문장으로 쓰고, 프롬프트 문장이나 지시문을 그대로 출력하지 마."_s
      << u"4. 매 문단을 비슷한 구조로 반복하지 말고, 문장 길이와 시작 방식을 조금씩 바꿔줘."_s
      << u"5. 테스트/샘플/데모 같은 표현은 절대 쓰지 마."_s
      << u"6. 마지막 줄에는 반드시 "_s + contact_line(a) + u" 형식으로 넣어줘."_s
      << u"7. "_s + JOB_CONSISTENCY_RULE << QString();
    l << u"[출력 형식]"_s << u"본문만 출력해줘."_s;
    return l.join(u'\n');
}

QString build_user_chatgpt_title_prompt(const ContentArgs &a)
{
    // No direction or salt is involved, and only the core lines are listed, so company and phone
    // stay out of the title request.
    QStringList l;
    l << u"아래 조건을 반영해서 한국어 카페 제목만 12개 작성해줘."_s << QString();
    l << u"[핵심 정보]"_s << core_info_lines(a) << QString();
    l << u"[제목 작성 규칙]"_s << u"- 제목 형식: "_s + a.title_style
      << u"- 제목 규칙: "_s + _title_style_prompt(a.title_style) << u"- 지역 키워드는 앞부분에 배치"_s
      << u"- 검색형 키워드를 살리고, 불필요한 조사와 장황한 설명 제거"_s
      << u"- 18~55자 안팎의 짧고 강한 제목 우선"_s
      << u"- 서로 비슷한 제목만 반복하지 말고 패턴을 다양하게 구성"_s
      << u"- '작업 이야기', '안내드립니다', '현장 후기' 같은 문구는 쓰지 마"_s << QString();
    // The output section asks for twelve numbered lines, matching the count in the opening line.
    l << u"[출력 형식]"_s << u"번호만 붙여서 제목 12개를 한 줄씩 출력해줘. 본문은 쓰지 마."_s;
    return l.join(u'\n');
}

QString build_user_chatgpt_seo_prompt(const ContentArgs &a)
{
    QStringList l;
    l << u"아래 조건을 바탕으로 네이버 카페용 SEO 세트를 작성해줘."_s << QString();
    l << u"[핵심 정보]"_s << core_info_lines(a) << QString();
    l << u"[작성 요청]"_s << u"1. 검색형 짧은 제목 10개"_s << u"2. 핵심 키워드 20개"_s
      << u"3. 해시태그 20개"_s << u"4. 카페 소개문 3개(각 80~120자)"_s
      << u"5. 메타 설명문 3개(각 60~90자)"_s
      << u"6. 서로 다른 접근의 글도입문 5개(상담형/증상형/원인형/작업형/전후비교형)"_s
      << u"7. 네이버 업데이트형 본문 설계안 3개(도입훅/한눈요약/과정/사진맥락/댓글질문 포함)"_s
      << QString();
    l << u"[규칙]"_s << u"- 지역 키워드를 앞쪽에 자연스럽게 배치"_s
      << u"- '에어컨가스충전', '에어컨냉매충전', '누설점검', '실외기점검' 등 검색 키워드 활용"_s
      << u"- 제목은 서로 너무 비슷하지 않게 구성"_s
      << u"- 도입부는 평범한 인사보다 증상·질문·상황 훅 우선"_s
      << u"- 요약/체크/과정/구체 사례/질문형 마무리가 보이는 구조 제안"_s
      << u"- 과장 광고성 표현 금지"_s << u"- 출력은 항목별로 구분해서 정리"_s;
    // The only builder that ends its text with a newline.
    return l.join(u'\n') + u'\n';
}

} // namespace brevanta
