// Section headings, summary blocks and contact endings of the local writer.
// Data only: the Korean texts are the program's own wording and are kept exactly as
// written, odd particles and spacing included. {field} marks are filled before use.

#include "writer/phrases.h"

namespace brevanta::phrases {

using namespace Qt::Literals::StringLiterals;

// Section heading lines.
const QStringList HEADINGS_SITUATION = {
    u"현장 도착 후 먼저 확인한 부분"_s,
    u"처음 확인한 현장 조건"_s,
    u"방문 후 체크한 내용"_s,
    u"작업 전 상황 정리"_s,
    u"현장에서 바로 본 포인트"_s,
    u"첫 확인은 이렇게 진행했습니다"_s,
};

// Section heading lines.
const QStringList HEADINGS_CHECK = {
    u"가스충전 작업 전 확인 기준"_s,
    u"바로 점검하지 않는 이유"_s,
    u"현장 확인이 먼저 필요한 이유"_s,
    u"냉방 상태 확인 과정"_s,
    u"작업 방향을 잡는 기준"_s,
    u"배관과 실외기 상태를 나눠 보는 방법"_s,
};

// Section heading lines.
const QStringList HEADINGS_WORK = {
    u"실제 작업 진행 과정"_s,
    u"가스충전 작업은 이렇게 진행했습니다"_s,
    u"현장 조건에 맞춘 작업"_s,
    u"확인 후 작업 흐름"_s,
    u"작업 중 확인한 부분"_s,
    u"무리하지 않고 맞춘 작업 과정"_s,
};

// Section heading lines.
const QStringList HEADINGS_AFTER = {
    u"작업 후 확인과 안내"_s,
    u"마무리 시운전 확인"_s,
    u"작업 후 달라진 부분"_s,
    u"끝나기 전에 다시 본 항목"_s,
    u"사후 안내 기준"_s,
    u"작업 완료 후 체크"_s,
};

// Section heading lines.
const QStringList HEADINGS_PHOTO = {
    u"사진으로 남기면 좋은 장면"_s,
    u"사진 설명을 붙일 때 좋은 포인트"_s,
    u"작업 사진은 이렇게 보는 게 좋습니다"_s,
    u"현장 사진 구성 팁"_s,
    u"이미지와 함께 보면 좋은 내용"_s,
};

// Section heading lines.
const QStringList HEADINGS_COST = {
    u"비용과 시간 안내"_s,
    u"작업 시간과 비용 기준"_s,
    u"현장별 비용이 달라지는 이유"_s,
    u"상담 시 안내드린 기준"_s,
    u"A/S 안내까지 정리"_s,
};

// Section heading lines.
const QStringList HEADINGS_CLOSING = {
    u"이런 증상이라면 확인해보세요"_s,
    u"마무리하며"_s,
    u"비슷한 상황이라면"_s,
    u"문의 전 알려주시면 좋은 내용"_s,
    u"현장 상담 전 체크사항"_s,
};

// Section heading lines.
const QStringList HEADINGS_COMPARE = {
    u"비슷해 보여도 다른 부분"_s,
    u"냉매 보충과 냉매충전의 차이"_s,
    u"증상별로 달라지는 판단"_s,
};

// Section heading lines.
const QStringList HEADINGS_SUMMARY = {
    u"이번 현장 요약"_s,
    u"작업 전 체크 포인트"_s,
    u"핵심 내용 정리"_s,
    u"현장 상황 먼저 보기"_s,
    u"방문 전후 확인 내용"_s,
    u"오늘 현장의 기준"_s,
};

// Section heading lines.
const QStringList HEADINGS_CONSULT = {
    u"상담할 때 알려주시면 좋은 내용"_s,
    u"문의 전 체크사항"_s,
    u"상담 안내"_s,
};

// Section heading lines.
const QStringList HEADINGS_COLUMN = {
    u"조금 더 자세히 보면"_s,
    u"현장에서 자주 보는 차이"_s,
    u"냉방 상태를 보는 기준"_s,
};

// Closing contact paragraphs; {company} and {phone} are filled.
const QStringList CONTACT_ENDINGS = {
    u"비슷한 증상이 있다면 현장 상황과 실외기 상태를 함께 알려주시면 상담이 더 정확합니다.\n\n업체명: {company}\n문의전화: {phone}"_s,
    u"문의하실 때는 증상이 시작된 시점, 에어컨 종류, 실외기 상태를 같이 말씀해주시면 확인 방향을 잡는 데 도움이 됩니다.\n\n업체명: {company}\n문의전화: {phone}"_s,
    u"실내기/실외기 상태가 애매하거나 냉매충전가 필요한 상황이라면 무리하게 진행하기보다 먼저 현장 조건을 확인해보는 편이 좋습니다.\n\n업체명: {company}\n문의전화: {phone}"_s,
    u"현장마다 냉매 라인 상태와 냉방 상태이 달라서, 정확한 안내는 상태 확인 후 말씀드리는 방식으로 진행합니다.\n\n업체명: {company}\n문의전화: {phone}"_s,
};

// Summary blocks; fields are inserted as they are.
const QStringList SUMMARY_VARIANTS = {
    u"이번 현장 핵심만 먼저 정리하면\n- 문의 증상: {symptom}\n- 요청 내용: {request}\n- 확인 기준: {refrigerant}\n- 진행 작업: {work}\n- 마무리 안내: 작업 시간 {need_time}, 비용 {cost}, A/S {asopt}"_s,
    u"작업 전에 먼저 본 부분\n1. 실외기 상태는 {floor}, 접근성은 {elev} 수준인지 확인\n2. 고객님이 말씀하신 증상은 '{symptom}'인지 재확인\n3. {refrigerant} 기준으로 냉방 상태과 시운전 반응 점검\n4. 최종적으로 '{work}' 방향이 맞는지 판단"_s,
    u"현장 상황을 짧게 말하면, {symptom} 증상 때문에 {request} 요청이 들어온 경우였습니다. 작업은 {workers} 기준으로 진행했고, 실외기 상태가 {floor}라서 접근성({elev})을 먼저 확인한 뒤 {refrigerant} 상태를 살폈습니다."_s,
    u"방문 전 상담에서 확인한 내용은 세 가지였습니다. 첫째는 증상이 언제부터 시작됐는지, 둘째는 장비 실내기/실외기 상태와 배수 방향이 어떤지, 셋째는 실외기 쪽 접근이 가능한지였습니다. 현장에서는 이 내용을 기준으로 {work}까지 이어갔습니다."_s,
    u"이번 글은 단순히 '{work}'만 했다는 기록이 아니라, 왜 {symptom} 증상이 생겼는지 확인하고 작업 방향을 잡은 과정에 가깝습니다. 냉매 점검 방식은 {refrigerant} 기준으로 봤고, 비용은 {cost} 방식으로 안내했습니다."_s,
    u"체크 포인트\n증상 - {symptom}\n요청 - {request}\n위치 - 실외기 {floor}, 접근성 {elev}\n작업 - {work}\n사후 안내 - {asopt}"_s,
    u"처음부터 결론을 정해두고 작업하지 않았습니다. {symptom} 증상은 실내기/실외기 상태, 냉매 라인 상태, 실외기 작동 조건에 따라 접근이 달라질 수 있습니다. 그래서 {refrigerant} 기준 확인과 {work} 진행 여부를 순서대로 나눠 판단했습니다."_s,
};

} // namespace brevanta::phrases
