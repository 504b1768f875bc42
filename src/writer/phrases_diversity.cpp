// Paragraph pools and title patterns of the local diversity pass.
// Data only: the Korean texts are the program's own wording and are kept exactly as
// written, odd particles and spacing included. {field} marks are filled before use.

#include "writer/phrases.h"

namespace brevanta::phrases {

using namespace Qt::Literals::StringLiterals;

// Openings of the diversity pass.
const QStringList DIVERSE_OPENINGS = {
    u"{r}에서 {symptomv} 때문에 문의가 들어온 현장입니다. 처음부터 {jobv}만 바로 진행하기보다, 사용 환경과 장비 반응을 먼저 확인하는 방향으로 접근했습니다."_s,
    u"이번 글은 {r_alt} {envv2} 현장에서 진행한 {workv} 과정을 정리한 내용입니다. 고객님 요청은 {reqv}였고, 실제 상태를 확인하면서 필요한 부분만 차분히 진행했습니다."_s,
    u"겉으로 보기에는 단순한 {symptomv}처럼 보여도 현장마다 원인이 다를 수 있습니다. {r} 현장에서도 바로 결론을 내기보다 기본 점검부터 순서대로 확인했습니다."_s,
    u"{brandv} {typv}를 사용 중인 {r_alt} 현장에서 {reqv} 문의가 접수되었습니다. 작업 전에는 증상과 현장 조건을 같이 봐야 불필요한 반복 작업을 줄일 수 있습니다."_s,
    u"이번 현장은 작업 자체보다 먼저 상태를 구분하는 과정이 중요했습니다. {r} {envv2} 조건에서 {symptomv}이 어떻게 나타나는지부터 확인했습니다."_s,
};

// First middle paragraph.
const QStringList DIVERSE_SITUATION_BLOCKS = {
    u"현장에서는 실외기 위치 {floorv}, 접근성 {elevv}, 작업 인원 {workersv} 조건을 먼저 확인했습니다. 같은 작업이라도 설치 위치나 이동 동선에 따라 점검 순서가 달라질 수 있기 때문입니다."_s,
    u"상담 단계에서 들은 내용과 실제 장비 반응이 항상 같지는 않습니다. 그래서 {symptomv}, {reqv}, 사용 환경을 함께 보면서 어느 구간을 먼저 확인할지 정리했습니다."_s,
    u"먼저 주변 환경과 장비 운전 상태를 살핀 뒤, 바로 작업으로 넘어가지 않고 필요한 확인 항목을 나눠서 체크했습니다. 이 과정이 있어야 작업 후 설명도 더 명확해집니다."_s,
};

// Process paragraphs (two or three per post).
const QStringList DIVERSE_PROCESS_BLOCKS = {
    u"작업은 {workv} 흐름으로 진행했습니다. {equipv}을 사용해 상태를 확인하고, 필요 구간을 다시 점검하면서 무리하게 진행하지 않도록 했습니다."_s,
    u"확인 과정에서는 {gasv} 기준도 함께 참고했습니다. 수치만 보고 판단하기보다 운전 반응, 연결부 상태, 작업 후 변화까지 같이 보는 방식으로 진행했습니다."_s,
    u"중간 점검 후에는 장비 반응을 다시 확인했습니다. 작업 전 증상과 비교해 어떤 부분이 달라졌는지 보는 것이 마무리 판단에 도움이 됩니다."_s,
    u"작업 과정에서 중요한 부분은 빠르게 끝내는 것보다 필요한 순서를 빠뜨리지 않는 것입니다. 이번 현장도 확인, 조정, 재확인 순서로 안정적으로 진행했습니다."_s,
};

// Guide paragraphs (two or three per post).
const QStringList DIVERSE_GUIDE_BLOCKS = {
    u"이런 증상은 같은 이름의 작업이라도 현장 조건에 따라 결과가 달라질 수 있습니다. 특히 {r}처럼 주거 형태나 상가 구조가 섞인 지역은 장비 위치와 사용 시간이 함께 영향을 줍니다."_s,
    u"작업 시간은 {needv} 정도로 안내드렸고, 비용은 {costv} 기준으로 설명했습니다. 현장마다 상태가 다르기 때문에 실제 확인 후 안내하는 방식이 가장 안전합니다."_s,
    u"마무리 후에는 {asv} 기준으로 다시 확인할 수 있도록 안내했습니다. 작업 직후만 보는 것보다 일정 시간 운전 후 상태까지 체크하는 편이 좋습니다."_s,
    u"비슷한 증상이 반복된다면 단순히 사용을 이어가기보다 점검 시점을 잡는 것이 좋습니다. 작은 이상을 초기에 확인하면 불필요한 추가 작업을 줄이는 데 도움이 됩니다."_s,
};

// Closing paragraph.
const QStringList DIVERSE_SUMMARY_BLOCKS = {
    u"정리하면 이번 {r} 현장은 {symptomv} 원인을 좁혀 보고, {workv}를 필요한 범위에서 진행한 사례입니다. 작업 후에는 운전 상태를 다시 보며 안정적으로 마무리했습니다."_s,
    u"이번 사례처럼 {reqv} 문의가 있을 때는 현장 조건, 장비 반응, 작업 필요성을 함께 보는 것이 중요합니다. 결과만큼이나 과정 설명도 고객 입장에서는 중요한 부분입니다."_s,
    u"{r_alt}에서 비슷한 상황이 있다면 증상만 보고 판단하기보다 현재 상태를 먼저 확인해보는 것이 좋습니다. 현장에 맞는 순서로 진행해야 결과도 더 안정적입니다."_s,
};

// Appended for the long length, before the contact paragraph.
const QStringList DIVERSE_LONG_EXTRAS = {
    u"사진을 함께 넣는다면 작업 전 상태, 점검 중인 장면, 작업 후 확인 화면 순서로 배치하면 글 흐름이 더 자연스럽습니다."_s,
    u"또한 작업 후에는 사용자가 직접 확인할 수 있는 부분과 다시 문의해야 하는 상황을 구분해 안내하는 것이 좋습니다."_s,
};

// FAQ paragraphs ("FAQ형"), two lines each.
const QStringList DIVERSE_FAQ = {
    u"Q. {symptomv}이 보이면 바로 {jobv}를 해야 하나요?\nA. 바로 단정하기보다는 {r} 현장의 사용 환경과 장비 반응을 먼저 확인하는 것이 좋습니다. 증상은 비슷해도 실제 원인은 달라질 수 있습니다."_s,
    u"Q. 현장에서는 어떤 부분을 먼저 봤나요?\nA. 실외기 위치 {floorv}, 접근성 {elevv}, 작업 인원 {workersv} 조건을 확인하고 {equipv}을 이용해 기본 상태를 점검했습니다."_s,
    u"Q. 실제 작업은 어떻게 진행됐나요?\nA. {workv} 흐름으로 진행했고, 작업 후에는 운전 반응과 안정성을 다시 확인했습니다."_s,
    u"Q. 작업 후 안내는 어떻게 하나요?\nA. 작업 시간은 {needv}, 비용은 {costv} 기준으로 안내했고, 이후에는 {asv} 기준으로 다시 확인할 수 있도록 설명했습니다."_s,
};

// Title patterns; {r1}{jk} and {r2}{jk} are joined without a space on purpose.
const QStringList DIVERSE_TITLE_PATTERNS = {
    u"{r1}{jk}"_s,
    u"{r1} {jk} 진행 과정"_s,
    u"{r1} {sym} 확인 후 {jk}"_s,
    u"{r1} {req} 상담 사례"_s,
    u"{r2} {typv} {workv}"_s,
    u"{r1} 현장 조건에 맞춘 {jk}"_s,
    u"{r1} {jk} 전 확인할 점"_s,
    u"{r2}{jk} 작업 전후 체크"_s,
    u"{r1} {sym} 원인 확인 사례"_s,
    u"{r1} {workv} 꼼꼼하게 진행"_s,
};

// Contact paragraph of the diversity pass.
const QString DIVERSE_CONTACT = u"업체명: {companyv}, 문의전화: {phonev}"_s;

// Province names dropped from the front of a region choice.
const QStringList REGION_CHOICE_PROVINCES = {
    u"경기도"_s,
    u"강원도"_s,
    u"충청북도"_s,
    u"충북"_s,
    u"충청남도"_s,
    u"충남"_s,
    u"전라북도"_s,
    u"전북"_s,
    u"전라남도"_s,
    u"전남"_s,
    u"경상북도"_s,
    u"경북"_s,
    u"경상남도"_s,
    u"경남"_s,
    u"제주특별자치도"_s,
    u"제주도"_s,
};

} // namespace brevanta::phrases
