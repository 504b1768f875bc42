/*
 * Holds the fixed table of eight writing directions, reorders it for a body style and draws one
 * direction per post. prompt_directions() builds the table once; prompt_directions_for_style()
 * puts a style's preferred names first; _select_prompt_direction() hashes the post's fields with a
 * salt and indexes into that order, so the order decides which direction a given hash lands on.
 */
#include "titles/prompt_direction.h"

#include "common/random.h"
#include "content/region_names.h"

#include <QHash>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

const QList<PromptDirection> &prompt_directions()
{
    // Built once on first use and returned by reference; its order is the base order the other
    // functions fall back on. Each entry lists name, goal, opening, flow, focus and avoid, in the
    // field order of PromptDirection.
    static const QList<PromptDirection> directions = {
        {u"현장상담형"_s,
         u"고객이 어떤 불편을 느껴 문의했는지와 상담 과정, 현장 도착 후 설명 흐름이 살아 있는 글"_s,
         u"첫 문단은 고객 문의 배경과 현장 환경을 자연스럽게 꺼내며 시작하고, 바로 작업 자랑으로 시작하지 마세요."_s,
         u"문의 배경 → 방문 후 1차 확인 → 왜 무리하게 바로 충전하지 않았는지 설명 → 냉매 점검 포인트 → 실제 작업 → 마무리 안내"_s,
         u"고객이 왜 그런 요청을 했는지와 기사 입장에서 어떤 판단을 했는지 드러내세요."_s,
         u"모든 문단 끝을 비슷한 홍보 멘트로 마무리하지 마세요."_s},
        {u"원인추적형"_s,
         u"증상이 왜 생겼는지 하나씩 좁혀 가며 설명하는 글"_s,
         u"첫 문단에서 증상을 먼저 던지고, 그 증상이 꼭 냉방 상태 문제만 뜻하지는 않는다는 점을 짚어 주세요."_s,
         u"증상 제시 → 가능한 원인 분류 → 현장 냉매 점검 기준 → 실내기/실외기 상태/배관/배수 판단 → 실제 조치 → 재발 방지 안내"_s,
         u"무조건 충전하는 방식이 아니라 왜 현장 확인이 먼저인지 설득력 있게 설명하세요."_s,
         u"같은 의미의 '꼼꼼하게 확인했습니다'를 반복하지 마세요."_s},
        {u"작업과정형"_s,
         u"작업 순서와 현장 흐름이 또렷하게 보이는 글"_s,
         u"도입에서 장비 종류, 현장 위치, 불편 증상을 짧게 묶어 보여준 뒤 바로 작업 전 확인으로 넘어가세요."_s,
         u"현장 정보 → 작업 전 확인 → 사용 장비와 확인 방식 → 실제 작업 → 시운전 → 안내"_s,
         u"무엇을 어떤 순서로 했는지가 읽히도록 작성하세요."_s,
         u"모든 문단을 추상적인 설명으로만 채우지 말고 실제 행동을 넣으세요."_s},
        {u"전후비교형"_s,
         u"작업 전 상태와 작업 후 변화를 비교하며 읽히는 글"_s,
         u"작업 전에는 어떤 불편이 있었고, 작업 후에는 어떤 변화가 있었는지를 예고하는 식으로 시작하세요."_s,
         u"작업 전 상태 → 고객 요청 → 현장 확인 이유 → 작업 내용 → 작업 후 반응과 변화 → 추가 안내"_s,
         u"전후 차이를 과장 없이, 체감 위주로 설명하세요."_s,
         u"무조건 완벽 해결, 100% 보장 같은 표현은 금지합니다."_s},
        {u"사례기록형"_s,
         u"하루 작업일지처럼 차분하게 기록되는 현장 사례 글"_s,
         u"도입은 '이번 현장은'처럼 자연스럽게 시작하되, 상담 내용과 현장 조건을 함께 넣으세요."_s,
         u"상담 접수 → 방문 → 현장 확인 → 판단 근거 → 작업 진행 → 마무리 기록"_s,
         u"읽는 사람이 실제 방문 과정을 따라가듯 이해할 수 있게 구성하세요."_s,
         u"후기형이라도 감탄사나 과장된 칭찬 문구를 남발하지 마세요."_s},
        {u"정보가이드형"_s,
         u"현장 사례를 바탕으로 일반 고객도 이해하기 쉽게 설명하는 글"_s,
         u"첫 문단에서 흔히 오해하는 부분 하나를 짚고, 이번 현장에서 왜 그 부분을 먼저 설명했는지 연결하세요."_s,
         u"오해 포인트 → 실제 현장 상황 → 냉매 확인 기준 → 작업 기준 → 작업 후 주의사항 → 상담 안내"_s,
         u"설명은 쉽되, 현장 사례가 빠지지 않게 유지하세요."_s,
         u"사전식 설명만 길어지고 현장 묘사가 사라지지 않게 하세요."_s},
        {u"비교설명형"_s,
         u"비슷해 보이는 상황의 차이를 비교하면서 이해시키는 글"_s,
         u"증상 하나를 제시한 뒤, 단순 냉방 상태 문제와 다른 원인이 섞인 경우를 대비해 왜 구분이 필요한지로 시작하세요."_s,
         u"증상 제시 → 비슷한 상황 비교 → 현장 판단 포인트 → 실제 선택한 작업 → 결과와 안내"_s,
         u"냉매 보충과 냉매충전, 냉매 라인 점검과 기존 냉매 상태 확인, 실외기 작동 방식의 차이를 자연스럽게 드러내세요."_s,
         u"비교만 하고 실제 현장 작업 내용이 빠지지 않게 하세요."_s},
        {u"문제해결형"_s,
         u"불편 증상에서 출발해 해결까지 이어지는 흐름이 선명한 글"_s,
         u"도입은 고객이 체감한 문제를 먼저 보여주고, 바로 원인을 단정하지 않고 확인이 필요하다는 점을 강조하세요."_s,
         u"불편 증상 → 원인 추정 → 현장 확인과 판단 → 작업 → 결과 확인 → 사후 안내"_s,
         u"왜 그 작업을 선택했는지 납득되게 설명하세요."_s,
         u"원인 진단을 지나치게 단정적으로 쓰지 마세요."_s},
    };
    return directions;
}

namespace {

// Preferred directions per body style; styles not listed keep the base order.
const QHash<QString, QStringList> &style_preferences()
{
    // Values are matched against direction names exactly; a name with no match in the table is
    // skipped without notice. 문제해결형 and 비교설명형 are both style keys and direction names. AI혼합형 lists
    // seven names, so only 정보가이드형 follows them in base order.
    static const QHash<QString, QStringList> prefs = {
        {u"사례형"_s, {u"사례기록형"_s, u"현장상담형"_s, u"전후비교형"_s}},
        {u"후기형"_s, {u"전후비교형"_s, u"사례기록형"_s, u"현장상담형"_s}},
        {u"문제해결형"_s, {u"문제해결형"_s, u"원인추적형"_s, u"비교설명형"_s}},
        {u"가이드형"_s, {u"정보가이드형"_s, u"원인추적형"_s, u"작업과정형"_s}},
        {u"FAQ형"_s, {u"정보가이드형"_s, u"비교설명형"_s, u"원인추적형"_s}},
        {u"비교설명형"_s, {u"비교설명형"_s, u"원인추적형"_s, u"정보가이드형"_s}},
        {u"칼럼형"_s, {u"원인추적형"_s, u"정보가이드형"_s, u"비교설명형"_s}},
        {u"SEO정보형"_s, {u"정보가이드형"_s, u"작업과정형"_s, u"현장상담형"_s}},
        {u"AI혼합형"_s,
         {u"현장상담형"_s, u"원인추적형"_s, u"작업과정형"_s, u"전후비교형"_s, u"사례기록형"_s,
          u"비교설명형"_s, u"문제해결형"_s}},
    };
    return prefs;
}

} // namespace

QList<PromptDirection> prompt_directions_for_style(const QString &style)
{
    const QList<PromptDirection> &base = prompt_directions();
    const auto it = style_preferences().constFind(style);
    // An unknown or empty style gets a copy of the base order.
    if (it == style_preferences().constEnd())
        return base;
    QList<PromptDirection> ordered;
    // Preferred names are placed in the order the style lists them, each by scanning the base
    // table.
    for (const QString &name : *it) {
        for (const PromptDirection &d : base) {
            if (d.name == name)
                ordered.append(d);
        }
    }
    // The remaining directions keep their base order; with the shown tables each direction appears
    // exactly once, so every ordering holds all eight.
    for (const PromptDirection &d : base) {
        if (!it->contains(d.name))
            ordered.append(d);
    }
    return ordered;
}

PromptDirection _select_prompt_direction(const QString &style, const QString &region,
                                         const QString &brand, const QString &typ,
                                         const QString &symptom, const QString &request,
                                         const QString &refrigerant, const QString &work,
                                         const QString &diversity_salt)
{
    const QList<PromptDirection> ordered = prompt_directions_for_style(style);
    // Without a salt the clock makes the pick vary between calls; with one, equal inputs always
    // draw the same direction.
    const QString salt =
        diversity_salt.isEmpty() ? QString::number(clock().now_ns()) : diversity_salt;
    // Every field, empty ones included, holds a fixed slot between the '|' separators; the
    // trailing tag sets this seed apart from other seeds built from the same fields, and changing
    // it or the field order changes every pick.
    const QString seed = QStringList{style, region, brand, typ, symptom, request, refrigerant,
                                     work, salt, u"prompt-direction-v2"_s}
                             .join(u'|');
    // The index is taken modulo the style's order, so one seed can land on different directions
    // for different styles.
    return ordered.at(_stable_index(seed, ordered.size()));
}

} // namespace brevanta
