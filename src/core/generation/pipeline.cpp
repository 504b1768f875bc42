/*
 * Wraps one GenerationService, shared by every call, into a ContentPipeline. Each call turns the
 * snapshot into a GenerationRequest and adds an OpenAI writer only when the snapshot uses AI. It
 * returns the post together with the recent lists as they stand after generate has used them.
 */
#include "core/generation/pipeline.h"

#include "ai/openai_client.h"
#include "ai/openai_text.h"
#include "quality/quality_history.h"
#include "writer/generation_service.h"

namespace brevanta {

ContentPipeline content_pipeline(std::shared_ptr<QualityHistoryStore> history)
{
    auto service = std::make_shared<GenerationService>();
    return [service, history](const ContentSnapshot &snap) {
        GenerationRequest req;
        req.args = snap.args;
        req.use_openai = snap.use_ai;
        req.strict_title_keyword = snap.strict_title_keyword;
        req.diversity_salt = snap.salt;
        if (snap.use_ai) {
            // A new client per generation holds the snapshot's key; the writer lambda keeps it
            // alive through its shared_ptr.
            auto client = std::make_shared<OpenAiClient>(snap.api_key);
            req.openai_writer = [client, model = snap.model](const ContentArgs &a, const QStringList &titles,
                                                             const QStringList &openings, const QStringList &bodies,
                                                             const QString &salt) {
                const auto [title, body] =
                    _gen_title_body_openai(client.get(), model, a, titles, openings, bodies, salt);
                return TitleBody{title, body};
            };
        }
        PostContent out;
        // The output lists start as the snapshot's copies and are handed to generate through
        // RecentMemoryRef, so PostContent carries them afterwards; history may be null.
        out.recent_titles = snap.recent_titles;
        out.recent_openings = snap.recent_openings;
        out.recent_bodies = snap.recent_bodies;
        out.told_posts = snap.told_posts;
        QStringList warnings;
        const GenerationResult r =
            service->generate(req, RecentMemoryRef{out.recent_titles, out.recent_openings, out.recent_bodies,
                                                   warnings, history.get(), &out.told_posts});
        out.title = r.title;
        out.body = r.body;
        out.warnings = r.warnings;
        return out;
    };
}

} // namespace brevanta
