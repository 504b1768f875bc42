#pragma once
// The previews around generation: title candidates, the prompt windows and the keyword
// window. UI-free: each action returns the text window to show (or warns and returns none).

#include "content/content_args.h"
#include "core/ui_hooks.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brevanta {

class AppState;
class GenerationController;
class RegionController;

struct TextWindowPage {
    QString title;
    QString text;
    QString description;
};

enum class PromptKind { All, Title, Body, Seo, Image };

// "preview-" followed by the clock's milliseconds modulo 100000, "-" and a draw in [10, 99].
QString preview_salt();
// Up to 12 cleaned, region-first, unique title candidates for the content.
QStringList build_preview_title_candidates(const ContentArgs &a, bool strict_title_keyword, const QString &salt);
// 2 when the larger of the two counts is at least 2, else 1 (0 or unreadable: 1 and 2).
int image_prompt_count(const QString &min_text, const QString &max_text);

class PreviewActions final {
public:
    PreviewActions(AppState &state, RegionController &regions, GenerationController &gen, UiHooks hooks)
        : s_(state), regions_(regions), gen_(gen), hooks_(std::move(hooks))
    {
    }
    // `_prompt_args`: options prepared as for generation, region required.
    std::optional<ContentArgs> _prompt_args();
    std::optional<TextWindowPage> title_candidates();
    std::optional<TextWindowPage> prompt_window(PromptKind kind);
    TextWindowPage keywords();

private:
    AppState &s_;
    RegionController &regions_;
    GenerationController &gen_;
    UiHooks hooks_;
};

} // namespace brevanta
