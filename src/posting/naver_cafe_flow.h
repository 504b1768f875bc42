#pragma once
// The Naver Cafe branch of posting, run by XePoster::post_once in Naver mode.

#include <QString>
#include <QStringList>

#include <optional>

namespace brevanta {

class XePoster;

// One post to a cafe board; raises UserError (after a debug snapshot) on failure.
void naver_cafe_post_once(XePoster &poster, const QString &title, const QString &body,
                          const QString &top_image_dir = {}, const QString &extra_image_dir = {},
                          const QStringList &top_image_files = {}, const QStringList &extra_image_files = {},
                          const std::optional<QString> &cafe_board_url = std::nullopt);

} // namespace brevanta
