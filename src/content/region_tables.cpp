// Fixed region name tables used by the region name rules.

#include "content/region_names.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

// Short and formal spellings of each province are both listed, so a token is dropped however the
// entry writes it. Metropolitan cities such as "인천" are not in the list, so they are kept.
const QStringList TITLE_DROP_PROVINCE_TOKENS = {
    u"강원"_s, u"경기"_s, u"경남"_s, u"경북"_s, u"전남"_s, u"전북"_s, u"제주"_s, u"충남"_s,
    u"충북"_s, u"강원도"_s, u"경기도"_s, u"제주도"_s, u"경상남도"_s, u"경상북도"_s,
    u"전라남도"_s, u"전라북도"_s, u"충청남도"_s, u"충청북도"_s, u"제주특별자치도"_s};

// Where endings overlap, the longer suffix comes first. An in-order trial therefore meets "특별자치시"
// before "시" and strips it whole.
const QStringList CITY_SUFFIXES = {u"특별자치시"_s, u"특별자치도"_s, u"광역시"_s, u"특별시"_s,
                                   u"자치시"_s, u"자치도"_s, u"시"_s, u"군"_s, u"구"_s};

const QStringList LOCAL_NAME_ENDINGS = {u"구"_s, u"동"_s, u"읍"_s, u"면"_s, u"리"_s};

const QStringList TITLE_PRESETS = {u"도시고정형"_s, u"상세우선형"_s, u"도시상세형"_s,
                                   u"브랜드우선형"_s, u"증상선두형"_s, u"질문섞기형"_s};

QStringList region_preset_preferences(const QString &city_core)
{
    // Each listed city core maps to three presets, best first.
    static const QHash<QString, QStringList> table = {
        {u"안산"_s, {u"도시고정형"_s, u"증상선두형"_s, u"도시상세형"_s}},
        {u"광명"_s, {u"상세우선형"_s, u"도시상세형"_s, u"질문섞기형"_s}},
        {u"부평"_s, {u"질문섞기형"_s, u"상세우선형"_s, u"도시고정형"_s}},
        {u"계양"_s, {u"증상선두형"_s, u"질문섞기형"_s, u"도시상세형"_s}},
        {u"수원"_s, {u"도시상세형"_s, u"도시고정형"_s, u"브랜드우선형"_s}},
        {u"시흥"_s, {u"브랜드우선형"_s, u"도시상세형"_s, u"증상선두형"_s}},
        {u"안양"_s, {u"도시고정형"_s, u"상세우선형"_s, u"질문섞기형"_s}},
        {u"부천"_s, {u"상세우선형"_s, u"브랜드우선형"_s, u"도시고정형"_s}},
        {u"인천"_s, {u"도시상세형"_s, u"브랜드우선형"_s, u"질문섞기형"_s}},
        {u"화성"_s, {u"브랜드우선형"_s, u"도시상세형"_s, u"도시고정형"_s}},
    };
    // The lookup is exact. Any unlisted name, including one that still carries a suffix such as
    // "안산시", gets the empty list QHash::value returns for a missing key.
    return table.value(city_core);
}

} // namespace brevanta
