/*
 * Builds the preview pages shown around generation from the current option state. Title candidates
 * use the title dispatcher and the same cleaning rules as real titles. The prompt windows first
 * prepare options exactly as a generation would, and the keyword page reads the state directly.
 * Every failure path warns through the hooks and returns no page.
 */
#include "core/generation/previews.h"

#include "ai/openai_images.h"
#include "ai/prompts/chatgpt_prompts.h"
#include "ai/prompts/prompt_leakage.h"
#include "common/random.h"
#include "common/text.h"
#include "content/keywords_hashtags.h"
#include "content/particles.h"
#include "titles/title_dispatch.h"
#include "titles/title_rules.h"
#include "core/state/app_state.h"
#include "core/generation/controller.h"
#include "core/regions/controller.h"

namespace brevanta {

namespace {
// The title length limit given to both the region prefix and the keyword rule.
constexpr int TITLE_LIMIT = 70;
constexpr int PREVIEW_CANDIDATES_MAX = 12;
const QString RANDOM_NOTE = u"\n랜덤 옵션이 켜져 있으면 프롬프트를 열 때도 같은 랜덤 규칙이 적용됩니다."_s;
} // namespace

QString preview_salt()
{
    const qint64 ms = clock().now_ns() / 1'000'000;
    return u"preview-"_s + QString::number(ms % 100000) + u'-' + QString::number(SharedRng::instance().randint(10, 99));
}

QStringList build_preview_title_candidates(const ContentArgs &a, bool strict_title_keyword, const QString &salt)
{
    const QStringList raw = _build_diverse_title_candidates(a.title_style, a.region, a.job, a.brand, a.typ, a.envv,
                                                            a.symptom, a.request, a.work, salt);
    QStringList out;
    for (const QString &c : raw) {
        // Each raw candidate is stripped of prompt leakage, gets the region prefix and, in strict
        // mode, the keyword, then has its whitespace collapsed before the duplicate check.
        QString t = _remove_prompt_leakage(c);
        t = _force_title_region_prefix(t, a.region, TITLE_LIMIT);
        if (strict_title_keyword)
            t = _ensure_title_keyword(t, a.region, a.job, TITLE_LIMIT);
        t = collapse_ws(t);
        if (!t.isEmpty() && !out.contains(t))
            out << t;
        // Stops at PREVIEW_CANDIDATES_MAX unique titles, even if more raw candidates remain.
        if (out.size() >= PREVIEW_CANDIDATES_MAX)
            break;
    }
    return out;
}

int image_prompt_count(const QString &min_text, const QString &max_text)
{
    bool ok = false;
    // Unreadable or 0 means unset, giving 1 and 2. So "0" and "" give max 2 and return 2, "1" and
    // "1" return 1, "3" and "1" return 2, and "-5" and "-1" return 1.
    qint64 lo = min_text.trimmed().toLongLong(&ok);
    if (!ok || lo == 0)
        lo = 1;
    qint64 hi = max_text.trimmed().toLongLong(&ok);
    if (!ok || hi == 0)
        hi = 2;
    return std::max(lo, hi) >= 2 ? 2 : 1;
}

std::optional<ContentArgs> PreviewActions::_prompt_args()
{
    // prepare_options may randomise the shared option state, so the prompt shows the values a
    // generation would use and they stay set.
    if (!gen_.prepare_options()) {
        hooks_.warn(u"확인"_s, u"지역을 먼저 선택하세요.\n이 모드는 지역만 고정하고 나머지 옵션을 랜덤으로 생성합니다."_s);
        return std::nullopt;
    }
    const auto resolved = regions_._resolve_region_and_profile(true);
    if (!resolved.region) {
        hooks_.warn(u"확인"_s, u"글 지역을 먼저 선택하세요."_s);
        return std::nullopt;
    }
    return s_._current_args_snapshot(*resolved.region);
}

std::optional<TextWindowPage> PreviewActions::title_candidates()
{
    // Unlike the prompt windows, this does not prepare options, so no randomisation happens here.
    const auto resolved = regions_._resolve_region_and_profile(true);
    if (!resolved.region) {
        hooks_.warn(u"확인"_s, u"글 지역을 먼저 선택하세요."_s);
        return std::nullopt;
    }
    const ContentArgs a = s_._current_args_snapshot(*resolved.region);
    const QStringList titles = build_preview_title_candidates(a, s_.strict_title_keyword.get(), preview_salt());
    if (titles.isEmpty()) {
        hooks_.warn(u"제목 후보"_s, u"제목 후보를 만들지 못했습니다."_s);
        return std::nullopt;
    }
    QStringList lines;
    // Numbered from 1, one candidate per line.
    for (qsizetype i = 0; i < titles.size(); ++i)
        lines << QString::number(i + 1) + u". "_s + titles.at(i);
    return TextWindowPage{u"제목 후보 미리보기"_s, lines.join(u'\n'),
                          u"["_s + *resolved.region + u"] 기준 제목 후보입니다. 최근 제목과 최대한 덜 겹치도록 고른 후보들입니다."_s};
}

std::optional<TextWindowPage> PreviewActions::prompt_window(PromptKind kind)
{
    const auto a = _prompt_args();
    if (!a)
        return std::nullopt;
    switch (kind) {
    case PromptKind::All:
        return TextWindowPage{u"전체 글 프롬프트"_s, build_user_chatgpt_prompt(*a),
                              u"현재 선택한 옵션 기준으로 ChatGPT에 바로 붙여넣을 수 있는 전체 글 프롬프트입니다."_s + RANDOM_NOTE};
    case PromptKind::Title:
        return TextWindowPage{u"제목 프롬프트"_s, build_user_chatgpt_title_prompt(*a),
                              u"현재 선택한 옵션 기준으로 제목만 여러 개 생성하도록 요청하는 프롬프트입니다."_s + RANDOM_NOTE};
    case PromptKind::Body:
        return TextWindowPage{u"본문 프롬프트"_s, build_user_chatgpt_body_prompt(*a),
                              u"현재 선택한 옵션 기준으로 본문만 길게 생성하도록 요청하는 프롬프트입니다."_s + RANDOM_NOTE};
    case PromptKind::Seo:
        return TextWindowPage{u"SEO 프롬프트"_s, build_user_chatgpt_seo_prompt(*a),
                              u"제목 후보, 키워드, 해시태그, 소개문까지 한 번에 받기 위한 프롬프트입니다."_s + RANDOM_NOTE};
    case PromptKind::Image:
        return TextWindowPage{
            u"이미지 프롬프트"_s,
            build_user_chatgpt_image_prompt(*a, s_.ai_image_style.get(),
                                            image_prompt_count(s_.ai_image_min.text(), s_.ai_image_max.text())),
            u"현재 선택한 옵션 기준으로 이미지 생성기에 바로 넣을 수 있는 명령어입니다. 글생성/프롬프트 단계에서는 실제 "
            u"이미지를 만들지 않습니다."_s};
    }
    // Reached only for a value outside the enum.
    return std::nullopt;
}

TextWindowPage PreviewActions::keywords()
{
    // Takes the snapshot with no region argument and no region check, so this page never warns.
    const ContentArgs a = s_._current_args_snapshot();
    return TextWindowPage{u"키워드/해시태그"_s,
                          build_keywords_hashtags(a.job, a.typ, a.brand, a.envv, a.symptom, a.request, a.refrigerant,
                                                  a.work, a.region),
                          QString()};
}

} // namespace brevanta
