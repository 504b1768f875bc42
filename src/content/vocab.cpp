/*
 * Holds the fixed Korean option lists for the content settings. vocabularies() is the registry
 * that ties each list to a ContentArgs field name, a display label and a default value. Every
 * registered default appears in its own list, though not always first. default_content_args writes
 * each registry default into its field and then sets company and phone from separate constants.
 * vocabulary_for_field finds a registry entry by field name.
 */
#include "content/vocab.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

const QStringList JOBS = {u"에어컨 가스충전"_s, u"에어컨 냉매충전"_s, u"에어컨 냉매 보충"_s, u"벽걸이 에어컨 가스충전"_s, u"스탠드 에어컨 가스충전"_s, u"시스템에어컨 냉매충전"_s, u"업소용 냉난방기 가스충전"_s};
const QStringList TYPES = {u"벽걸이 에어컨"_s, u"스탠드 에어컨"_s, u"투인원/멀티형"_s, u"천장형 시스템에어컨"_s, u"업소용 냉난방기"_s, u"인버터 에어컨"_s, u"중고 에어컨"_s};
const QStringList BRANDS = {u"삼성"_s, u"LG"_s, u"캐리어"_s, u"위니아"_s, u"귀뚜라미"_s, u"중소기업"_s, u"브랜드무관"_s};
const QStringList ENVS = {u"아파트"_s, u"오피스텔"_s, u"원룸"_s, u"상가"_s, u"사무실"_s, u"학원/병원"_s, u"공장/창고"_s};
const QStringList SYMPTOMS = {u"찬바람 약함"_s, u"냉방이 잘 안 됨"_s, u"미지근한 바람 나옴"_s, u"가스 부족 의심"_s, u"냉매 누설 의심"_s, u"실외기만 돌고 시원하지 않음"_s, u"토출 온도 확인 필요"_s, u"배관 결로/성에 확인 필요"_s};
const QStringList REQUESTS = {u"가스충전 요청"_s, u"냉매충전 요청"_s, u"냉매 보충 요청"_s, u"냉방 성능 점검 요청"_s, u"냉매 누설 점검 요청"_s, u"매니폴드 게이지 압력 확인 요청"_s, u"토출온도 확인 요청"_s, u"시운전 후 상태 확인 요청"_s};
const QStringList REFRIGERANTS = {u"R-410A 냉매"_s, u"R-32 냉매"_s, u"R-22 냉매"_s, u"냉매 압력 점검"_s, u"냉매 누설 확인"_s, u"진공 후 냉매 보충"_s, u"토출온도 확인 후 충전"_s};
const QStringList WORKS = {u"냉매 압력 점검"_s, u"누설 여부 확인"_s, u"에어컨 가스충전"_s, u"냉매 보충"_s, u"진공 작업"_s, u"냉매 라인 연결부 점검"_s, u"토출온도 확인"_s, u"시운전 확인"_s, u"실외기 밸브 점검"_s};
// The default for LENGTHS is the last option, "길게", not the first.
const QStringList LENGTHS = {u"짧게"_s, u"중간"_s, u"길게"_s};
const QStringList STYLES = {u"광고형"_s, u"정보형"_s, u"후기형"_s, u"상담유도형"_s, u"SEO정보형"_s, u"칼럼형"_s, u"가이드형"_s, u"문제해결형"_s, u"사례형"_s, u"FAQ형"_s, u"비교설명형"_s, u"AI혼합형"_s};
const QStringList TITLE_STYLES = {u"다양성강화형"_s, u"후킹형"_s, u"검색형짧은형"_s, u"지역키워드형"_s, u"질문형"_s, u"임팩트형"_s, u"브랜드강조형"_s, u"검색+후킹형"_s, u"브랜드+증상형"_s, u"지역+질문형"_s, u"AI혼합형"_s, u"기본형"_s};
const QStringList TONES = {u"격식체"_s, u"친근체"_s, u"전문가"_s, u"권유형"_s, u"상담형"_s};
const QStringList LANGS = {u"한국어"_s};
const QStringList TIMEPTS = {u"기사 작성"_s, u"고객 후기"_s};
const QStringList WORKERS = {u"1명"_s, u"2명"_s, u"2인1조"_s, u"3명"_s};
const QStringList FLOORS = {u"옥상"_s, u"실외기실"_s, u"외벽 난간"_s, u"창밖 실외기"_s, u"천장 점검구"_s, u"건물 측면"_s};
const QStringList ELEV = {u"접근성 양호"_s, u"보통"_s, u"사다리 필요"_s, u"고소작업 필요"_s, u"협소공간"_s};
const QStringList EQUIPS = {u"매니폴드 게이지"_s, u"냉매 저울"_s, u"진공펌프"_s, u"토크렌치"_s, u"누설 탐지기"_s, u"온도계"_s, u"배관 컷터/확관기"_s, u"사다리/고소장비"_s, u"냉매 회수 장비"_s, u"질소 압력 테스트 장비"_s};
// TIMES is registered under the field "need_time", and its default is the second option.
const QStringList TIMES = {u"30분~1시간"_s, u"1~2시간"_s, u"2~3시간"_s, u"반나절"_s, u"하루"_s};
const QStringList COSTS = {u"냉매 종류 확인 후 안내"_s, u"충전량 확인 후 안내"_s, u"누설 여부 확인 후 안내"_s, u"현장 상태 확인 후 안내"_s, u"실외기 접근성 확인 후 안내"_s};
const QStringList AS_OPTS = {u"충전 후 냉방 상태 확인"_s, u"압력/토출온도 재점검 가능"_s, u"작업 후 시운전 확인"_s, u"협의 후 재방문 점검"_s};
// This list is not in the registry. vocabulary_for_field never returns it and default_content_args
// leaves it alone.
const QStringList MAPPING_PICK_MODES = {u"셔플순환"_s, u"순환"_s, u"랜덤"_s};

const QList<Vocabulary> &vocabularies()
{
    // The registry is built once, on the first call, and each entry points at one of the lists
    // above. Registry order is the order callers iterate in.
    static const QList<Vocabulary> all = {
        {"JOBS", "job", u"서비스"_s, &JOBS, u"에어컨 가스충전"_s},
        {"TYPES", "typ", u"기기 종류"_s, &TYPES, u"벽걸이 에어컨"_s},
        {"BRANDS", "brand", u"브랜드"_s, &BRANDS, u"삼성"_s},
        {"ENVS", "envv", u"현장 환경"_s, &ENVS, u"아파트"_s},
        {"SYMPTOMS", "symptom", u"증상"_s, &SYMPTOMS, u"찬바람 약함"_s},
        {"REQUESTS", "request", u"요청"_s, &REQUESTS, u"가스충전 요청"_s},
        {"REFRIGERANTS", "refrigerant", u"냉매 점검 방식"_s, &REFRIGERANTS, u"R-410A 냉매"_s},
        {"WORKS", "work", u"작업"_s, &WORKS, u"냉매 압력 점검"_s},
        {"LENGTHS", "length", u"길이"_s, &LENGTHS, u"길게"_s},
        {"STYLES", "style", u"스타일"_s, &STYLES, u"AI혼합형"_s},
        {"TITLE_STYLES", "title_style", u"제목형식"_s, &TITLE_STYLES, u"다양성강화형"_s},
        {"TONES", "tone", u"말투"_s, &TONES, u"전문가"_s},
        {"LANGS", "lang", u"언어"_s, &LANGS, u"한국어"_s},
        {"TIMEPTS", "timept", u"시점"_s, &TIMEPTS, u"기사 작성"_s},
        {"WORKERS", "workers", u"작업 인원"_s, &WORKERS, u"1명"_s},
        {"FLOORS", "floor", u"실외기 상태"_s, &FLOORS, u"옥상"_s},
        {"ELEV", "elev", u"접근성"_s, &ELEV, u"접근성 양호"_s},
        {"EQUIPS", "equip", u"장비"_s, &EQUIPS, u"매니폴드 게이지"_s},
        {"TIMES", "need_time", u"작업 시간"_s, &TIMES, u"1~2시간"_s},
        {"COSTS", "cost", u"비용 안내"_s, &COSTS, u"냉매 종류 확인 후 안내"_s},
        {"AS_OPTS", "asopt", u"A/S"_s, &AS_OPTS, u"충전 후 냉방 상태 확인"_s},
    };
    return all;
}

const Vocabulary *vocabulary_for_field(const QString &field)
{
    // The comparison is exact and case-sensitive. An unknown field gives nullptr.
    for (const Vocabulary &v : vocabularies())
        if (field == QLatin1String(v.field))
            return &v;
    return nullptr;
}

ContentArgs default_content_args()
{
    ContentArgs a;
    for (const Vocabulary &v : vocabularies())
        *a.field_by_name(QLatin1String(v.field)) = v.default_value;
    // Company and phone come from constants rather than the registry, and are set after the loop.
    a.company = QString::fromUtf16(DEFAULT_COMPANY);
    a.phone = QString::fromUtf16(DEFAULT_PHONE);
    return a;
}

} // namespace brevanta
