/*
 * Makes the AI pictures for one post on the posting worker. The count is drawn from the min/max
 * settings and prompts are built from the content. The image API then writes JPG files into a
 * temporary folder, which outlives the call and is returned with the files.
 */
#include "core/generation/images.h"

#include "ai/openai_client.h"
#include "ai/openai_images.h"
#include "common/app_constants.h"
#include "common/errors.h"
#include "common/text.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace brevanta {

int ai_image_count(qint64 n_min, qint64 n_max, int forced_count, Rng &rng)
{
    if (forced_count > 0)
        return forced_count;
    // 0 means unset: n_min 0 becomes 1 and n_max 0 becomes 2. Then n_min=3 with n_max=1 gives
    // lo=hi=3, and a negative n_min is raised to 1.
    if (n_min == 0)
        n_min = 1;
    if (n_max == 0)
        n_max = 2;
    const qint64 lo = std::max<qint64>(1, n_min);
    const qint64 hi = std::max(lo, n_max);
    return int(rng.randint(lo, hi));
}

ImageFiles prepare_ai_images_for_post(const Cfg &cfg, const ContentArgs &args, const QString &typed_key)
{
    if (!cfg.flag(u"ai_image_on"_s))
        return {};
    QString key = py_strip(typed_key);
    if (key.isEmpty())
        key = py_strip(qEnvironmentVariable("OPENAI_API_KEY"));
    if (key.isEmpty())
        throw UserError(u"AI 이미지 생성용 API Key가 비어 있습니다."_s);
    OpenAiClient client(key);
    const int count = SharedRng::instance().with([&](Rng &rng) {
        return ai_image_count(cfg.integer(u"ai_image_min"_s, 1), cfg.integer(u"ai_image_max"_s, 2), 0, rng);
    });
    QString style = py_strip(cfg.text(u"ai_image_style"_s));
    if (style.isEmpty())
        style = u"실사형"_s;
    const QStringList prompts = build_image_prompts(args, style, count);
    // Returns before any folder exists.
    if (prompts.isEmpty())
        return {};
    QTemporaryDir tmp(QDir::tempPath() + u"/zelvano_aiimg_XXXXXX"_s);
    if (!tmp.isValid())
        throw UserError(u"AI 이미지 임시 폴더를 만들 수 없습니다."_s);
    // The returned files live in this folder, so it must outlive the call; only the catch below
    // removes it.
    tmp.setAutoRemove(false);
    const QString dir = tmp.path();
    try {
        QString model = py_strip(cfg.text(u"ai_image_model"_s));
        if (model.isEmpty())
            model = QString::fromUtf16(OPENAI_IMAGE_DEFAULT_MODEL);
        QString quality = py_strip(cfg.text(u"ai_image_quality"_s));
        if (quality.isEmpty())
            quality = u"low"_s;
        QString size = py_strip(cfg.text(u"ai_image_size"_s));
        if (size.isEmpty())
            size = u"1024x1024"_s;
        const QStringList files = generate_ai_images_as_jpg(&client, model, prompts, dir, quality, size);
        ImageFiles out;
        out.temp_dir = dir;
        // The first file is the top picture and the rest are extras; with no files, temp_dir is
        // still set and top stays empty.
        if (!files.isEmpty())
            out.top = {files.first()};
        out.extra = files.mid(1);
        return out;
    } catch (...) {
        QDir(dir).removeRecursively();
        throw;
    }
}

} // namespace brevanta
