#pragma once
// Pictures into the Naver editor through a file input of the page (never a system file
// dialog), with the page patched against dialogs and stray formatting clicks, and extra
// pictures spread between body paragraphs.

#include "posting/xe_poster.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanta {

class Rng;

bool naver_upload_images(XePoster &poster, const QStringList &paths);
// Raises UserError when a group of images confirms nothing.
bool naver_insert_body_with_random_extra_images(XePoster &poster, const QString &body, const QStringList &images);
int naver_count_editor_images(XePoster &poster);
bool naver_wait_for_image_increase(XePoster &poster, int prev, double timeout_s = 25);
bool naver_focus_body_end_for_image(XePoster &poster);
QList<Located> naver_file_input_candidates(XePoster &poster);
void naver_make_file_input_usable(XePoster &poster, const Element &el) noexcept;
bool naver_send_files_to_available_input(XePoster &poster, const QStringList &paths);
bool naver_install_file_dialog_blocker_current_frame(XePoster &poster) noexcept;
void naver_install_file_dialog_blocker_all_frames(XePoster &poster, int max_depth = 7) noexcept;
// Closes native file dialogs of the browser this poster started (Windows only).
void naver_close_native_file_dialogs(XePoster &poster) noexcept;
bool naver_install_format_toolbar_guard_current_frame(XePoster &poster) noexcept;
bool naver_install_format_toolbar_guard_all_frames(XePoster &poster, int max_depth = 7) noexcept;
bool naver_click_photo_toolbar_in_current_frame(XePoster &poster);
bool naver_click_photo_toolbar_button(XePoster &poster);
bool naver_click_image_dialog_confirm(XePoster &poster);

// Body paragraphs: split at blank lines (a line feed, any whitespace, one or more line
// feeds), trimmed, empty ones dropped.
QStringList naver_split_paragraphs(const QString &body);
// Which paragraph (1-based) each image follows: positions 2..P-1 shuffled, images shuffled,
// the k-th image after positions[k mod count]. Empty when P < 3.
QList<QPair<int, QString>> naver_plan_extra_images(int paragraph_count, const QStringList &images, Rng &rng);

} // namespace brevanta
