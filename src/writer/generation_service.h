#pragma once
// The generation pipeline shared by the window and brevanta-cli, free of any UI:
// dispatcher, the title-keyword rule when strict, the finishing pass against the recent
// lists and the quality history, then recording the post in memory and in the history.
//
// The recent lists belong to the caller (the window keeps them in its state); the service
// serialises generation steps so the window and the posting worker never change them at
// the same time.

#include "content/content_args.h"
#include "quality/recent_posts.h"
#include "writer/dispatcher.h"

#include <QStringList>

#include <mutex>
#include <optional>

namespace brevanta {

class QualityHistoryStore;

// Recent-output limits after a generation (newest first).
inline constexpr int RECENT_TITLES_KEEP = 20;
inline constexpr int RECENT_OPENINGS_KEEP = 12;
inline constexpr int RECENT_BODIES_KEEP = 12;
// Whole posts kept so the next one can avoid retelling them.
inline constexpr int TOLD_POSTS_KEEP = 40;

// The caller's recent-output memory. history may be null (nothing read or written).
struct RecentMemoryRef {
    QStringList &titles;                // _recent_titles
    QStringList &body_openings;         // _recent_body_openings
    QStringList &bodies;                // _recent_bodies (body signatures)
    QStringList &last_quality_warnings; // _last_quality_warnings
    QualityHistoryStore *history = nullptr;
    // The whole posts written before, with their region (null: none known). The recent lists
    // keep only the first paragraphs, and the place tells two jobs of one area apart.
    ToldPosts *told = nullptr;
};

struct GenerationRequest {
    ContentArgs args;                   // the post's region is args.region
    bool use_openai = false;
    OpenAiTextWriter openai_writer;     // empty when no client could be made
    bool strict_title_keyword = true;
    QString diversity_salt;             // empty: a fresh salt is made
};

struct GenerationResult {
    QString title;
    QString body;
    QStringList warnings;
    QString diversity_salt;
};

class GenerationService final {
public:
    GenerationService() = default;
    GenerationService(const GenerationService &) = delete;
    GenerationService &operator=(const GenerationService &) = delete;

    // One post through the whole pipeline, remembered in memory (and history). Throws
    // UserError when the OpenAI path fails; the local path does not throw.
    GenerationResult generate(const GenerationRequest &request, RecentMemoryRef memory);

    // A fresh salt "m-r": the clock's milliseconds modulo 100000 and a draw in [100, 999].
    static QString fresh_diversity_salt();
    // Puts a post in front of the recent lists (20 titles, 12 openings, 12 signatures) and
    // records it in the history when there is one.
    static void remember_generated_output(const QString &title, const QString &body,
                                          const QString &region, RecentMemoryRef memory);

private:
    std::mutex mu_;
    // The recent lists and history as last prepared; the next post prepares only what is new.
    std::optional<RecentTexts> prepared_;
    RecentPosts recent_posts_;
};

} // namespace brevanta
