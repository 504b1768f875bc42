#pragma once
// Typing the title and body into the Naver editor: small chunks through DevTools text
// insertion with human pauses, a real Enter key for every line break, and a check that
// the text really is in the editor's own areas.

#include "posting/xe_poster.h"

#include <QString>

#include <optional>

namespace brevanta {

// Python-style repr of a short text for the log ('abc').
QString naver_repr(const QString &s);

// Raises UserError (after a snapshot) when the title cannot be found or typed.
void naver_fill_title_only(XePoster &poster, const QString &title);
// Raises UserError (after a snapshot) when the body cannot be found or typed.
void naver_insert_body_text_at_end(XePoster &poster, const QString &body);
bool naver_type_body_after_top_image(XePoster &poster, const QString &body);
bool naver_type_text_into_target(XePoster &poster, const Located &target, const QString &text,
                                 const QString &role = QStringLiteral("body"), bool clear_existing = false,
                                 bool after_top_image = false);
bool naver_send_typing_chunks(XePoster &poster, const QString &text, const std::optional<Element> &el,
                              const QString &role = QStringLiteral("body"));
bool naver_editor_target_contains_text(XePoster &poster, const Element &el, const QString &text,
                                       const QString &role = QStringLiteral("body"));
bool naver_dispatch_enter_key(XePoster &poster, int times = 1);
void naver_press_enter_for_new_body_paragraph(XePoster &poster, int times = 1);
void naver_dispatch_editor_events(XePoster &poster, const Element &el) noexcept;

} // namespace brevanta
