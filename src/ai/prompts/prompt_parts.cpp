/*
 * Plain string builders for prompt sections. Two of them concatenate their arguments behind fixed
 * labels into one condition line each. Two lookup tables map a style or a tone name to a hint
 * phrase. A constant rule block is built once; the tables and the block are function-local statics
 * created on first use.
 */
#include "ai/prompts/prompt_parts.h"

#include <QHash>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

// Arguments are inserted as given, so an empty length yields "글 길이:, …". The trailing ", " stays
// after the last field.
QString _build_write_cond(const QString &length, const QString &style, const QString &tone,
                          const QString &lang, const QString &timept)
{
    return u"글 길이:"_s + length + u", 글 스타일:"_s + style + u", 말투:"_s + tone + u", 언어:"_s
        + lang + u", 시점:"_s + timept + u", "_s;
}

// Same shape as the write line. The floor argument is labelled "실외기 상태" and elev is labelled
// "접근성".
QString _build_detail_cond(const QString &workers, const QString &floor, const QString &elev,
                           const QString &equip, const QString &need_time, const QString &cost,
                           const QString &asopt)
{
    return u"작업 인원:"_s + workers + u", 실외기 상태:"_s + floor + u", 접근성:"_s + elev
        + u", 장비:"_s + equip + u", 작업 시간:"_s + need_time + u", 비용:"_s + cost + u", A/S:"_s
        + asopt + u", "_s;
}

QString _style_sentence(const QString &style)
{
    static const QHash<QString, QString> hints = {
        {u"광고형"_s, u"신뢰감, 작업 완성도 강조, 검색 노출 친화"_s},
        {u"정보형"_s, u"설명 중심, 확인 흐름 명확, 과장 없는 안내"_s},
        {u"후기형"_s, u"현장 후기 느낌, 작업 전후 변화 중심, 상담 흐름 포함"_s},
        {u"상담유도형"_s, u"문의 유도 자연스러움, 궁금증 선해소, 부담 없는 연결"_s},
        {u"SEO정보형"_s, u"검색형 제목, 정보성 소제목, 설명형 문단, 지역 키워드 자연 반영"_s},
        {u"칼럼형"_s, u"질문형 소제목, 해설 중심, 차분한 칼럼 흐름"_s},
        {u"가이드형"_s, u"원인-점검-작업-안내 순서, 실용 정보 중심, 이해 쉬운 구조"_s},
        {u"문제해결형"_s, u"문제 원인 분석, 왜 점검이 필요한지 설명, 해결 흐름 중심"_s},
        {u"사례형"_s, u"문의부터 방문, 점검, 작업, 마무리까지 실제 사례처럼 서술"_s},
        {u"FAQ형"_s, u"고객이 자주 묻는 질문을 먼저 던지고 답하는 구조"_s},
        {u"비교설명형"_s,
         u"정상과 이상, 단순 냉매 보충과 누설 점검, 압력 확인과 토출온도 확인을 비교 설명"_s},
        {u"AI혼합형"_s, u"정보형, 사례형, 문제해결형, 상담형 요소를 섞어 지루하지 않게 전개"_s},
    };
    // The lookup matches the whole string exactly. Any unknown, differently spelled or empty style
    // gets this default hint, so a new style value needs its own entry here to get a specific
    // hint.
    return hints.value(style, u"현장감, 자연스러운 문단 전개, 신뢰 중심"_s);
}

QString _tone_sentence(const QString &tone)
{
    static const QHash<QString, QString> hints = {
        {u"격식체"_s, u"차분함, 신뢰감, 정중함"_s},
        {u"친근체"_s, u"부담 없음, 쉬운 표현, 편안한 설명"_s},
        {u"전문가"_s, u"전문성, 절차 중심, 냉매 점검 기준 명확"_s},
        {u"권유형"_s, u"현장 확인 필요성 안내, 과하지 않은 권유"_s},
        {u"상담형"_s, u"상담하듯 설명, 질문에 답하는 흐름"_s},
    };
    // Same exact-match rule as styles: any tone not in the table, including an empty one, gets the
    // default hint.
    return hints.value(tone, u"안정적 말투, 이해 쉬움, 과장 없음"_s);
}

QString _naver_update_rule_block()
{
    // Joined once into a static QString with '\n' between lines and none at the end. Callers add
    // their own blank line after it.
    static const QString block = QStringList{
        u"- 첫 문단은 평범한 인사나 업체 소개로 시작하지 말고, 고객이 겪는 증상/질문/상황 훅으로 시작합니다."_s,
        u"- 본문 초반에는 요약/현장 상황 정리/체크 포인트 중 하나를 자연스럽게 넣되, 매번 같은 제목과 형식을 반복하지 않습니다."_s,
        u"- 단순 홍보문 대신 상담 접수 → 현장 확인 → 냉매 점검 기준 → 실제 작업 → 시운전/안내 순서가 보이게 작성합니다."_s,
        u"- 숫자, 기간, 위치, 장비명, 작업 시간, 비용 안내 기준, A/S 기준처럼 검증 가능한 구체 정보를 최소 4개 이상 넣습니다."_s,
        u"- 사진을 넣는 글이라면 장비 사진만 반복하지 말고 충전 전 압력 확인, 냉매 충전 장면, 충전 후 시운전 확인처럼 맥락이 보이는 설명 문장을 붙입니다."_s,
        u"- 마지막은 일방적 광고 문구가 아니라 독자가 댓글/상담으로 답하기 쉬운 질문을 던진 뒤 업체명과 문의전화를 안내합니다."_s,
        u"- 금지: 무의미한 키워드 나열, 동일 이미지 설명 반복, '무조건 해결/100% 보장' 표현, 내용 없는 인사말, 본문과 무관한 소통 소재."_s,
    }.join(u'\n');
    return block;
}

} // namespace brevanta
