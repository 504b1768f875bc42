// brevanta-cli prompt: prints the text of a prompt window (full post, titles, body, SEO set or
// images) for the given options, ready to paste into ChatGPT.

#include "ai/openai_images.h"
#include "ai/prompts/chatgpt_prompts.h"
#include "cli/cli.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace brevanta::cli {

namespace {

// Builds the text of the chosen kind and prints it. Returns the parser's exit code on bad options,
// 2 on a bad kind or count, and 0 otherwise.
int run_prompt(const QStringList &args)
{
    ArgParser p(u"prompt"_s, u"프롬프트 창의 글(전체/제목/본문/SEO/이미지)을 출력합니다."_s);
    p.add_option(u"kind"_s, u"프롬프트 종류: full, title, body, seo, image"_s, u"full"_s);
    p.add_content_flags(true);
    p.add_option(u"salt"_s, u"글 방향 선택용 값 (full, body; 없으면 실행할 때마다 달라짐)"_s);
    p.add_option(u"image-style"_s, u"이미지 스타일 (image): 실사형, 깔끔형, 카페형"_s,
                 QString::fromUtf16(IMAGE_STYLE_DEFAULT));
    // Read only when the kind is image.
    p.add_option(u"count"_s, u"이미지 프롬프트 수 (image, 1~4)"_s, u"2"_s);
    if (!p.parse(args))
        return p.exit_code();

    const ContentArgs a = p.content();
    // Trimmed so " full " still matches, but the comparison is case-sensitive, so "Full" reaches
    // the error branch.
    const QString kind = p.value(u"kind"_s).trimmed();
    QString text;
    if (kind == u"full"_s) {
        // The salt goes through as given (empty when unset), and only to the full and body kinds.
        text = build_user_chatgpt_prompt(a, p.value(u"salt"_s));
    } else if (kind == u"title"_s) {
        text = build_user_chatgpt_title_prompt(a);
    } else if (kind == u"body"_s) {
        text = build_user_chatgpt_body_prompt(a, p.value(u"salt"_s));
    } else if (kind == u"seo"_s) {
        text = build_user_chatgpt_seo_prompt(a);
    } else if (kind == u"image"_s) {
        qint64 count = 0;
        if (!p.int_value(u"count"_s, &count))
            return 2;
        // The clamp keeps the narrowing to int from wrapping: 5000000000 becomes 100 and -7
        // becomes -1. The 1~4 range named in the help is not checked here.
        text = build_user_chatgpt_image_prompt(a, p.value(u"image-style"_s), int(std::clamp<qint64>(count, -1, 100)));
    } else {
        err(u"--kind 값은 full, title, body, seo, image 중 하나여야 합니다: %1\n"_s.arg(kind));
        return 2;
    }
    // Adds a line break only when the text lacks one, so the output always ends with a break.
    out(text.endsWith(u'\n') ? text : text + u'\n');
    return 0;
}

} // namespace

BREVANTA_CLI_COMMAND(prompt, u"프롬프트 창의 글 출력 (전체/제목/본문/SEO/이미지)"_s, run_prompt);

} // namespace brevanta::cli
