#pragma once
// The page scripts of the Naver flows. Each does one whole search or action inside one
// document, so a poll costs one round trip per frame rather than one per element.
// All of them start with the shared helpers (text normalising, the page visibility rule,
// labels) and take their inputs through `arguments`.

#include <QString>

namespace brevanta::naver_js {

// Shared helpers put in front of every script below.
const QString &prelude();

// --- editor targets and focus ---
// args: selectors (array), role ("title"|"body"), title element or null.
// -> {index, el}: the first visible match in selector order (body: not a title element); index -1 when none.
const QString &first_by_selectors();
// args: none -> element or null.
const QString &find_title();
// args: title element or null -> element or null.
const QString &find_body();
// args: element -> boolean.
const QString &is_title_element();
// args: element, role -> focus state record.
const QString &focus_state();
// args: element -> focus state record with x, y, targetTag, targetClass.
const QString &focus_title();
// args: element, after_top_image -> boolean.
const QString &prepare_body_caret();
// args: title element -> true.
const QString &commit_title_events();
// args: body element -> boolean (caret inside the main area, outside the title).
const QString &focus_body_after_title();
// args: none -> boolean.
const QString &focus_below_top_image();
// args: frame element (in the current document) -> {x, y} of its content box on the page.
const QString &frame_content_offset();

// --- pop-ups ---
// args: words (array), selectors (array, "//" for XPath with %W% for the word's literal)
// -> array per word of {index, el} (index -1 when none).
const QString &popup_candidates();

// --- typing ---
const QString &dispatch_editor_events(); // args: element
const QString &target_contains_text();   // args: element, fragment, role -> boolean
const QString &has_any_image();          // args: selector -> boolean

// --- images ---
const QString &file_dialog_blocker();
const QString &format_toolbar_guard();
const QString &click_photo_in_frame();
const QString &make_file_input_usable(); // args: element
const QString &body_end_caret();         // args: body element -> boolean
const QString &count_images();           // -> integer
// Blocker and guard installed, then the image count when arguments[0] is true (one pass per frame).
const QString &patch_and_count_images();
const QString &image_confirm_candidates(); // -> array of elements, in order

// --- cafe ---
const QString &write_error_text();     // -> first 2000 characters of the rendered body text
const QString &click_write_in_frame(); // -> boolean
const QString &find_write_href();      // -> absolute address or ""
const QString &register_candidates();  // -> array of {i (selector index), el}
// args: posted title -> {url, text, pw, titleShown, rowHref}: what this document shows after
// "등록" (see register_check.h).
const QString &register_evidence();

// --- like and comment ---
const QString &article_signs();      // -> boolean
const QString &like_candidates();    // -> array of {i, el, pressed, labelled}
const QString &comment_field();      // -> element or null
const QString &comment_fill();       // args: element, comment -> true
const QString &comment_register_candidates(); // -> array of {i, el}
const QString &scroll_to_fraction(); // args: fraction of the page height

} // namespace brevanta::naver_js
