#pragma once
// The full-structure local composer: a complete post (title and body) from the phrase
// tables, laid out by writing style and length, with no network access.

#include "content/content_args.h"
#include "quality/recent_texts.h"
#include "writer/local_types.h"

#include <QStringList>

namespace brevanta {

// Paragraph limits of the section layout by detail level (opening, closing and contact
// included).
inline constexpr int LOCAL_TARGET_MAX[3] = {8, 11, 15};

// recent_openings and recent_bodies are accepted for symmetry with the other writers and
// not used. Never throws on odd content.
TitleBody _gen_title_body_local(const ContentArgs &args, const QStringList &recent_titles,
                                const QStringList &recent_openings, const QStringList &recent_bodies,
                                const QString &diversity_salt);
// The same against recent texts prepared once.
TitleBody _gen_title_body_local(const ContentArgs &args, const RecentTexts &recent,
                                const QString &diversity_salt);

} // namespace brevanta
