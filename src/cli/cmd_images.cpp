// brevanta-cli images: asks the OpenAI Images API for pictures of the job and saves them as
// progressive JPEGs (ai_image_01.jpg, ...). The key comes from OPENAI_API_KEY or .env only,
// never from the command line (where it would end up in shell histories and process lists).

#include "ai/openai_images.h"
#include "cli/cli.h"
#include "common/app_constants.h"
#include "common/errors.h"

#include <QDir>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace brevanta::cli {

namespace {

// The match is exact and case-sensitive. On a mismatch it prints the flag, the allowed values and
// the value given, and returns false so the caller exits with 2.
bool check_choice(const ArgParser &p, const QString &name, const QStringList &choices)
{
    if (choices.contains(p.value(name)))
        return true;
    err(u"--%1 값은 %2 중 하나여야 합니다: %3\n"_s.arg(name, choices.join(u", "_s), p.value(name)));
    return false;
}

int run_images(const QStringList &args)
{
    ArgParser p(u"images"_s, u"OpenAI 이미지 API로 현장 사진을 만들어 JPG로 저장합니다 (키: OPENAI_API_KEY 또는 .env)."_s);
    p.add_option(u"count"_s, u"만들 이미지 수 (1~4)"_s, u"2"_s);
    p.add_option(u"out"_s, u"저장 폴더 (없으면 만듦)"_s);
    p.add_content_flags(true);
    p.add_option(u"image-style"_s, u"이미지 스타일: 실사형, 깔끔형, 카페형"_s, QString::fromUtf16(IMAGE_STYLE_DEFAULT));
    p.add_option(u"quality"_s, u"품질: low, medium, high"_s, QString::fromUtf16(IMAGE_QUALITY_DEFAULT));
    p.add_option(u"size"_s, u"크기: 1024x1024, 1024x1536, 1536x1024"_s, QString::fromUtf16(IMAGE_SIZE_DEFAULT));
    p.add_option(u"model"_s, u"이미지 모델"_s, QString::fromUtf16(OPENAI_IMAGE_DEFAULT_MODEL));
    p.add_option(u"seed"_s, u"프롬프트 순서를 고정하는 값 (없으면 매번 달라짐)"_s);
    if (!p.parse(args))
        return p.exit_code();
    qint64 count = 0;
    if (!p.int_value(u"count"_s, &count))
        return 2;
    // A --out that is blank or only whitespace counts as missing.
    const QString out_dir = p.value(u"out"_s).trimmed();
    if (out_dir.isEmpty()) {
        err(u"--out 저장 폴더를 지정하세요.\n"_s);
        return 2;
    }
    // The checks run left to right and stop at the first bad value, so only one error is reported.
    // The model is checked against a constant list, the others against lists returned by
    // functions.
    if (!check_choice(p, u"image-style"_s, image_style_choices()) || !check_choice(p, u"quality"_s, image_quality_choices())
        || !check_choice(p, u"size"_s, image_size_choices()) || !check_choice(p, u"model"_s, OPENAI_IMAGE_MODEL_CHOICES))
        return 2;

    const OpenAiClient client;
    // The key check comes before any prompt is built, so a missing key fails with exit 1 and no
    // request is made.
    if (!client.has_key()) {
        err(u"OpenAI API 키가 없습니다. OPENAI_API_KEY 환경 변수나 .env 파일에 넣으세요.\n"_s);
        return 1;
    }
    // The count is clamped to -1..100 before narrowing to int, so a huge qint64 cannot overflow
    // the conversion. An empty --seed is passed through as is.
    const QStringList prompts = build_image_prompts(p.content(), p.value(u"image-style"_s),
                                                    int(std::clamp<qint64>(count, -1, 100)), p.value(u"seed"_s));
    try {
        const QStringList paths = generate_ai_images_as_jpg(&client, p.value(u"model"_s), prompts, out_dir,
                                                            p.value(u"quality"_s), p.value(u"size"_s));
        // Each saved file is printed on its own stdout line with the platform's separators, which
        // makes the output easy to pipe.
        for (const QString &path : paths)
            out(QDir::toNativeSeparators(path) + u'\n');
    } catch (const std::exception &e) {
        // The error text goes through the client's redact before it reaches stderr.
        err(u"이미지 생성 실패: %1\n"_s.arg(client.redact(error_text(e))));
        return 1;
    }
    return 0;
}

} // namespace

BREVANTA_CLI_COMMAND(images, u"OpenAI로 현장 이미지 생성 (progressive JPG 저장)"_s, run_images);

} // namespace brevanta::cli
