/*
 * Holds the fixed keyword rule tables that the title keyword pools draw from, plus word lists for
 * premises, brandless brand values and region names. Each accessor builds a function-local static
 * on its first call and returns a reference to it, so every caller shares one unchanging instance.
 * Rules are tested in listed order, and each rule whose trigger occurs appends all of its phrases.
 * The listed order therefore sets the pool's order before duplicates are removed and the cap is
 * applied. The fallback list is used only when no rule fires, and the symptom table leaves its
 * fallback empty.
 */
#include "titles/title_keyword_tables.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

const KeywordPoolTable &job_keyword_table()
{
    // Triggers are tested against whitespace-free text, and several rules can fire together. For
    // example, a source containing both 가스 and 실외기 gets the three phrases of the first rule, then
    // the two of the seventh. Repeats across rules are removed later, and the job pool is capped
    // at 8.
    static const KeywordPoolTable t = {
        {
            {{u"가스"_s}, {u"에어컨가스충전"_s, u"가스충전"_s, u"에어컨가스보충"_s}},
            {{u"냉매"_s}, {u"에어컨냉매충전"_s, u"냉매충전"_s, u"냉매보충"_s}},
            {{u"부족"_s, u"약함"_s, u"미지근"_s, u"시원"_s, u"냉방"_s}, {u"에어컨냉방점검"_s, u"찬바람약함"_s, u"냉방불량점검"_s}},
            {{u"누설"_s, u"새"_s, u"성에"_s, u"결로"_s}, {u"냉매누설점검"_s, u"에어컨누설점검"_s, u"배관누설확인"_s}},
            {{u"압력"_s, u"게이지"_s}, {u"냉매압력점검"_s, u"게이지압력확인"_s}},
            {{u"토출"_s, u"온도"_s}, {u"토출온도확인"_s, u"냉방온도점검"_s}},
            {{u"실외기"_s, u"밸브"_s}, {u"실외기점검"_s, u"실외기밸브점검"_s}},
            {{u"벽걸이"_s}, {u"벽걸이에어컨가스충전"_s, u"벽걸이냉매충전"_s}},
            {{u"스탠드"_s}, {u"스탠드에어컨가스충전"_s, u"스탠드냉매충전"_s}},
            {{u"시스템"_s, u"천장"_s}, {u"시스템에어컨냉매충전"_s, u"천장형에어컨가스충전"_s}},
        },
        {u"에어컨가스충전"_s, u"에어컨냉매충전"_s, u"냉방점검"_s},
    };
    return t;
}

const KeywordPoolTable &work_keyword_table()
{
    // Unlike the other pools, this one is tested against the text with its blanks. Its cap of 6
    // cuts the tail. For example, 가스, 냉매 and 압력 fire three rules giving nine distinct phrases, and
    // only the first two rules' six phrases survive.
    static const KeywordPoolTable t = {
        {
            {{u"가스"_s}, {u"가스충전"_s, u"에어컨가스충전"_s, u"가스보충"_s}},
            {{u"냉매"_s}, {u"냉매충전"_s, u"냉매보충"_s, u"냉매점검"_s}},
            {{u"압력"_s, u"게이지"_s}, {u"압력점검"_s, u"게이지확인"_s, u"냉매압력확인"_s}},
            {{u"누설"_s, u"새"_s}, {u"누설점검"_s, u"냉매누설확인"_s, u"배관연결부점검"_s}},
            {{u"토출"_s, u"온도"_s, u"냉방"_s, u"찬바람"_s, u"미지근"_s}, {u"토출온도확인"_s, u"냉방상태점검"_s, u"찬바람점검"_s}},
            {{u"진공"_s}, {u"진공작업"_s, u"진공후충전"_s}},
            {{u"실외기"_s, u"밸브"_s}, {u"실외기점검"_s, u"밸브확인"_s}},
            {{u"시운전"_s, u"작동"_s}, {u"시운전확인"_s, u"작동상태확인"_s}},
        },
        {u"에어컨가스충전"_s, u"냉매점검"_s},
    };
    return t;
}

const KeywordPoolTable &symptom_keyword_table()
{
    // The empty fallback is never used. When no rule fires, _symptom_variants uses the first 10
    // code points of the source instead.
    static const KeywordPoolTable t = {
        {
            {{u"찬바람"_s, u"약"_s}, {u"찬바람약함"_s, u"냉방약함"_s, u"냉방점검"_s}},
            {{u"미지근"_s, u"시원"_s, u"냉방"_s}, {u"냉방불량"_s, u"미지근한바람"_s, u"냉방성능점검"_s}},
            {{u"가스"_s, u"부족"_s}, {u"가스부족의심"_s, u"가스충전필요"_s, u"에어컨가스점검"_s}},
            {{u"냉매"_s}, {u"냉매부족의심"_s, u"냉매충전"_s, u"냉매상태점검"_s}},
            {{u"누설"_s, u"새"_s, u"성에"_s, u"결로"_s}, {u"냉매누설의심"_s, u"누설점검"_s, u"배관연결부확인"_s}},
            {{u"압력"_s, u"게이지"_s}, {u"압력확인"_s, u"게이지점검"_s}},
            {{u"토출"_s, u"온도"_s}, {u"토출온도확인"_s, u"온도점검"_s}},
            {{u"실외기"_s, u"밸브"_s}, {u"실외기점검"_s, u"밸브확인"_s}},
        },
        {},
    };
    return t;
}

const KeywordPoolTable &benefit_keyword_table()
{
    // A source matching both 가스 and 누설 yields 4 + 3 = 7 phrases, under the cap of 8. The three
    // fallback phrases apply only when nothing fires.
    static const KeywordPoolTable t = {
        {
            {{u"가스"_s, u"냉매"_s}, {u"정확하게"_s, u"압력확인"_s, u"상태점검"_s, u"충전상담"_s}},
            {{u"누설"_s, u"새"_s}, {u"누설확인"_s, u"원인점검"_s, u"연결부체크"_s}},
            {{u"찬바람"_s, u"냉방"_s, u"미지근"_s}, {u"냉방회복"_s, u"온도확인"_s, u"찬바람체크"_s}},
            {{u"실외기"_s, u"밸브"_s}, {u"실외기점검"_s, u"밸브체크"_s}},
        },
        {u"현장확인"_s, u"냉방점검"_s, u"충전상담"_s},
    };
    return t;
}

const KeywordPoolTable &question_keyword_table()
{
    // Entries end in "?" and are trimmed rather than stripped of blanks. The pool is capped at 6,
    // so firing all four rules (10 phrases) keeps only the first two rules' phrases.
    static const KeywordPoolTable t = {
        {
            {{u"가스"_s, u"냉매"_s, u"부족"_s}, {u"가스충전필요할까?"_s, u"냉매부족일까?"_s, u"충전만하면될까?"_s}},
            {{u"찬바람"_s, u"냉방"_s, u"미지근"_s}, {u"왜안시원할까?"_s, u"찬바람약한이유?"_s, u"냉방점검필요?"_s}},
            {{u"누설"_s, u"새"_s}, {u"냉매새는걸까?"_s, u"누설점검필요?"_s}},
            {{u"압력"_s, u"게이지"_s}, {u"압력확인필요?"_s, u"게이지점검해야할까?"_s}},
        },
        {u"가스충전필요?"_s, u"현장확인필요?"_s},
    };
    return t;
}

const KeywordPoolTable &hook_keyword_table()
{
    // The phrases contain inner spaces, which survive because this pool is only trimmed. Firing
    // all four rules gives 3 + 3 + 3 + 2 = 11 phrases, and the cap of 10 drops the last one.
    static const KeywordPoolTable t = {
        {
            {{u"가스"_s, u"냉매"_s}, {u"압력부터 정확하게!"_s, u"냉매 상태 먼저 확인!"_s, u"충전 전 점검부터!"_s}},
            {{u"누설"_s, u"새"_s}, {u"새는 곳부터 확인!"_s, u"누설 여부 꼼꼼하게!"_s, u"연결부부터 체크!"_s}},
            {{u"찬바람"_s, u"냉방"_s, u"미지근"_s}, {u"찬바람 약할 때!"_s, u"안 시원할 때 체크!"_s, u"토출온도까지 확인!"_s}},
            {{u"실외기"_s, u"밸브"_s}, {u"실외기 반응까지 확인!"_s, u"밸브 상태도 체크!"_s}},
        },
        {u"냉방 상태부터 확인!"_s, u"가스충전 전 점검!"_s, u"시운전까지 확인!"_s},
    };
    return t;
}

const QStringList &title_env_words()
{
    // _env_keyword keeps a premises value only when the trimmed value exactly equals one of these
    // words.
    static const QStringList w = {u"빌라"_s, u"업소"_s, u"투룸"_s, u"학원"_s, u"매장"_s,
                                  u"상가"_s, u"원룸"_s, u"사무실"_s, u"아파트"_s, u"오피스텔"_s};
    return w;
}

const QStringList &brandless_values()
{
    // A brand that exactly equals one of these, after trimming, becomes an empty brand keyword.
    static const QStringList w = {u"브랜드무관"_s, u"중소기업"_s, u"기타"_s};
    return w;
}

} // namespace brevanta

namespace brevanta {

const QStringList &title_region_strip_names()
{
    // Names are kept as exact full strings. Membership is by string equality, so a shortened form
    // is not in the list.
    static const QStringList w = {
        u"서울특별시"_s, u"부산광역시"_s, u"대구광역시"_s, u"인천광역시"_s, u"광주광역시"_s,
        u"대전광역시"_s, u"울산광역시"_s, u"세종특별자치시"_s, u"경기도"_s, u"강원도"_s,
        u"충청북도"_s, u"충청남도"_s, u"전라북도"_s, u"전북특별자치도"_s, u"전라남도"_s,
        u"경상북도"_s, u"경상남도"_s, u"제주특별자치도"_s};
    return w;
}

} // namespace brevanta
