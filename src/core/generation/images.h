#pragma once
// AI pictures of one post (`_prepare_ai_images_for_post`) and the image prompts for the
// window's settings. Runs on the posting worker: the image API is slow.

#include "common/cfg.h"
#include "common/random.h"
#include "content/content_args.h"
#include "core/runs/controller.h"

namespace brevanta {

// The number of pictures: forced_count when > 0, else a draw in
// [max(1, n_min), max(max(1, n_min), n_max)] (0 counts as 1 and 2).
int ai_image_count(qint64 n_min, qint64 n_max, int forced_count, Rng &rng);

// With ai_image_on off: no files, no folder. Otherwise makes the pictures in a new temporary
// folder "zelvano_aiimg_*" with the typed key (else OPENAI_API_KEY); the first file is the
// top picture. A failure removes the folder and is passed on.
ImageFiles prepare_ai_images_for_post(const Cfg &cfg, const ContentArgs &args, const QString &typed_key);

} // namespace brevanta
