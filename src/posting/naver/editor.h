#pragma once
// The Naver editor's title and body targets across frames, the editor-ready wait, pop-up
// closing, and putting the caret where typing must begin.

#include "posting/xe_poster.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevanta {

const QStringList &naver_title_selectors();
const QStringList &naver_body_selectors();

// Runs a script in the current document; failures throw like the client does.
QJsonValue naver_run_js(XePoster &poster, const QString &script, const QJsonArray &args = {});
// Switches to the top-level document, ignoring errors.
void naver_to_top(XePoster &poster) noexcept;

// Closes the editor's pop-up layers ("나중에", "취소", "닫기", "확인"), one click per word at
// most, one script per frame. Long labels and anything inside the title or body are never
// clicked. Never throws.
// `chains`: frames already listed in this poll (the ones up to 3 deep are searched).
// Returns whether something was clicked.
bool naver_close_editor_popups(XePoster &poster, const QList<FrameChain> *chains = nullptr) noexcept;

// The finders return with the browser inside the target's frame chain.
// `chains`: frames already listed (5 deep) in this poll; listed afresh when none.
std::optional<Located> naver_find_title_target(XePoster &poster, const QList<FrameChain> *chains = nullptr);
std::optional<Located> naver_find_body_target(XePoster &poster, const std::optional<Located> &title = std::nullopt,
                                              const QList<FrameChain> *chains = nullptr);
bool naver_is_title_element(XePoster &poster, const Element &el);
bool naver_wait_editor_ready(XePoster &poster, double timeout_s = 25);

// Focus record of the role's root area, read in the current document.
QJsonObject naver_focus_state(XePoster &poster, const Element &el, const QString &role = QStringLiteral("body"));
// A real mouse click at window coordinates through DevTools.
bool naver_click_by_viewport_point(XePoster &poster, double x, double y);
// Puts the caret into the title area (up to 4 attempts); returns inside the title's chain.
bool naver_focus_title_target(XePoster &poster, const Located &title);
bool naver_clear_focused_title_by_keyboard(XePoster &poster);
// In the target's document: focus and caret for the role; see the flow for the steps.
bool naver_prepare_caret_for_typing(XePoster &poster, const Located &target, const QString &role,
                                    bool clear_existing = false, bool after_top_image = false);
bool naver_commit_title_and_focus_body_for_next_step(XePoster &poster);
bool naver_focus_body_below_top_image_in_current_frame(XePoster &poster);

// A candidate answered by a page script: its chain, element and the script's record.
struct ScriptCandidate {
    Located where;
    QJsonObject info;
};
// Runs `script` in every frame down to max_depth; it answers an array of {i, el, ...}.
// The result is ordered by i (the script's selector order), then by frame, then as answered.
QList<ScriptCandidate> naver_candidates_by_script(XePoster &poster, const QString &script, int max_depth = 7);

// Chain identity (same frames in the same order).
bool naver_same_chain(const FrameChain &a, const FrameChain &b);

} // namespace brevanta
