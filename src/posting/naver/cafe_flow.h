#pragma once
// The Naver Cafe branch of posting, run by XePoster::post_once in Naver mode: a job tab
// beside the login tab, the board's write page, title, pictures and body, register,
// confirmation, like and comment, and closing the job tab.

#include "common/errors.h"
#include "posting/xe_poster.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brevanta {

// One post to a cafe board; raises UserError (after a debug snapshot) on failure.
void naver_cafe_post_once(XePoster &poster, const QString &title, const QString &body,
                          const QString &top_image_dir = {}, const QString &extra_image_dir = {},
                          const QStringList &top_image_files = {}, const QStringList &extra_image_files = {},
                          const std::optional<QString> &cafe_board_url = std::nullopt);

struct RegisterResult {
    bool ok = false;
    // Published: the evidence ("article_view", "url_changed_to_article", "board_list");
    // otherwise the Korean "등록 확인 실패: …" message.
    QString reason;
    QString article_url; // the published article's address, when known
    PostFailureKind kind = PostFailureKind::Post; // what a failure means for the run
};

bool naver_cafe_is_write_error_page(XePoster &poster);
bool naver_cafe_try_open_direct_write(XePoster &poster, const QString &address);
bool naver_cafe_click_write_in_current_frame(XePoster &poster);
QString naver_cafe_find_write_href_anywhere(XePoster &poster);
bool naver_cafe_click_write_button(XePoster &poster);
QString naver_cafe_resolve_login_base_handle(XePoster &poster);
void naver_cafe_keep_only_login_tab(XePoster &poster, const QString &base = {});
QString naver_cafe_open_job_tab(XePoster &poster);
void naver_cafe_close_completed_tab(XePoster &poster, const QString &base = {});
bool naver_cafe_open_write_page(XePoster &poster, const QString &address);
bool naver_cafe_click_register_button(XePoster &poster);
// Polls the tab until it shows the article titled `title`, a failure, or the time is up.
RegisterResult naver_cafe_wait_register_result(XePoster &poster, const QString &before, double timeout_s = 20,
                                               const QString &title = {});

} // namespace brevanta
