/*
 * Holds the fixed texts of the finishing pass as function-local statics built on first use, plus
 * the warning messages returned as new strings on each call.
 */
#include "quality/quality_phrases.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

const QStringList &contact_labels()
{
    static const QStringList labels = {
        u"업체명"_s, u"상호"_s,   u"회사명"_s, u"문의전화"_s, u"전화번호"_s, u"연락처"_s,
        u"대표번호"_s, u"휴대폰"_s, u"핸드폰"_s, u"카톡"_s,     u"카카오톡"_s,
    };
    return labels;
}

const QList<QPair<QString, QString>> &forbidden_promise_replacements()
{
    // Entries are applied in list order, so a longer phrase placed earlier is replaced before a
    // shorter one that it contains.
    static const QList<QPair<QString, QString>> table = {
        {u"100% 보장"_s, u"꼼꼼히 확인"_s},
        {u"100%해결"_s, u"상태 확인 후 안내"_s},
        {u"무조건 해결"_s, u"상태 확인 후 안내"_s},
        {u"무조건 가능"_s, u"현장 확인 후 안내"_s},
        {u"최저가 보장"_s, u"합리적인 기준으로 안내"_s},
        {u"전국 최저가"_s, u"합리적인 기준"_s},
        {u"완벽 해결"_s, u"꼼꼼한 확인"_s},
        {u"즉시 완벽"_s, u"상태 확인 후"_s},
    };
    return table;
}

const QStringList &unique_title_suffixes()
{
    static const QStringList suffixes = {
        u"현장확인"_s, u"작업기준"_s, u"체크사항"_s, u"상담포인트"_s, u"시공정리"_s,
    };
    return suffixes;
}

QString reused_title_warning()
{
    return u"최근 사용 제목과 같거나 매우 유사해 제목 후보를 교체했습니다."_s;
}

QString repeated_paragraphs_warning(int dropped)
{
    // The placeholder is replaced as text, so the message needs no argument numbering.
    return u"본문에서 반복 문단 {dropped}개를 자동 정리했습니다."_s.replace(u"{dropped}"_s, QString::number(dropped));
}

QString similar_body_warning()
{
    return u"최근 본문과 도입/문단 흐름이 유사합니다. 다음 글은 옵션이나 글 스타일을 바꾸는 것이 좋습니다."_s;
}

QString keyword_overuse_warning(const QStringList &notes)
{
    // The notes are joined in the order given.
    return u"키워드 반복이 많습니다: "_s + notes.join(u", "_s);
}

QString keyword_overuse_note(const QString &keyword, int count)
{
    return keyword + u"("_s + QString::number(count) + u"회)"_s;
}

} // namespace brevanta
