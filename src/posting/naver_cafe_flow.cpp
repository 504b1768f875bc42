#include "posting/naver_cafe_flow.h"

#include "common/errors.h"
#include "posting/xe_poster.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

// Placeholder until the cafe flow lands; keeps every caller linking.
void naver_cafe_post_once(XePoster &, const QString &, const QString &, const QString &, const QString &,
                          const QStringList &, const QStringList &, const std::optional<QString> &)
{
    throw UserError(u"네이버 카페 등록 기능은 아직 준비되지 않았습니다."_s);
}

} // namespace brevanta
