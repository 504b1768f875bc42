#pragma once
// The real ContentPipeline: the writer's generation service with the OpenAI writer when the
// snapshot asks for it. Runs on the posting worker; works on copies of the recent lists and
// records the post in the quality history (whose store serialises its own access).

#include "core/generation/controller.h"

#include <memory>

namespace brevanta {

class QualityHistoryStore;

// history may be null (nothing read from or written to the history file).
ContentPipeline content_pipeline(std::shared_ptr<QualityHistoryStore> history);

} // namespace brevanta
