#pragma once
// The four prompts the prompt windows show for the user to paste into ChatGPT by hand:
// the full post, titles only, the body only, and an SEO set. The program never sends these.

#include "content/content_args.h"

#include <QString>

namespace brevanta {

// The full-post and body prompts draw a writing direction; without a salt it follows the
// clock, so reopening the window may show another direction. A salt fixes it.
QString build_user_chatgpt_prompt(const ContentArgs &a, const QString &direction_salt = QString());
QString build_user_chatgpt_body_prompt(const ContentArgs &a,
                                       const QString &direction_salt = QString());
QString build_user_chatgpt_title_prompt(const ContentArgs &a);
QString build_user_chatgpt_seo_prompt(const ContentArgs &a);

} // namespace brevanta
