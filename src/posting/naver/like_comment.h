#pragma once
// After a cafe article is published: one like and one short comment by the author.
// Nothing here fails the post; every step answers false on trouble.

#include "posting/xe_poster.h"

#include <QString>

#include <optional>

namespace brevanta {

bool naver_cafe_like_and_comment_before_close(XePoster &poster, const QString &title, const QString &body);
bool naver_cafe_wait_article_after_register(XePoster &poster, double timeout_s = 15);
bool naver_cafe_click_like_after_post(XePoster &poster, double timeout_s = 10);
std::optional<Located> naver_cafe_find_comment_input_anywhere(XePoster &poster);
bool naver_cafe_fill_comment_input(XePoster &poster, const QString &comment, double timeout_s = 10);
bool naver_cafe_click_comment_register(XePoster &poster, double timeout_s = 8);

} // namespace brevanta
