#pragma once
// Program-wide constants shared by the window, the AI clients and the browser side.

#include <QString>
#include <QStringList>

namespace brevanta {

// Text models offered in the window; generation always uses the default (cost safety).
inline const QStringList OPENAI_MODEL_CHOICES{QStringLiteral("gpt-5.4-mini")};
inline constexpr char16_t OPENAI_DEFAULT_MODEL[] = u"gpt-5.4-mini";

inline const QStringList OPENAI_IMAGE_MODEL_CHOICES{
    QStringLiteral("gpt-image-1-mini"), QStringLiteral("gpt-image-1"), QStringLiteral("gpt-image-1.5")};
inline constexpr char16_t OPENAI_IMAGE_DEFAULT_MODEL[] = u"gpt-image-1-mini";

// The portal's home page: the first page the automated and the login Chrome open.
inline constexpr char16_t NAVER_HOME_URL[] = u"https://www.naver.com/";

} // namespace brevanta
