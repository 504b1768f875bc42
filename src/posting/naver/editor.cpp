/*
 * Finds and drives the Naver post editor through WebDriver across nested frames. It locates the
 * title and body fields, dismisses pop-up layers that sit over them, places the caret, and clears
 * or commits the title. The frame-aware searches list frame chains, switch into each one, run a
 * page script there, and keep the best hit. A found target is returned with the driver left inside
 * its frame chain, while a failed search goes back to the top document. When a single frame or
 * step throws, the error is swallowed and the next strategy runs: selectors, then finder script,
 * synthetic click, DevTools input, WebDriver actions, and finally plain keys.
 */
#include "posting/naver/editor.h"

#include "common/log.h"
#include "common/random.h"
#include "posting/naver/scripts.h"

#include <QJsonDocument>
#include <QPointF>

#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

QString state_text(const QJsonObject &state)
{
    // Compact JSON keeps a whole state object on one log line.
    return QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact));
}

// Stage one of a target search: the selectors in order across every frame (one script per
// frame). Stage two: the finder script, frame by frame.
std::optional<Located> find_target(XePoster &p, const QStringList &selectors, const QString &role,
                                   const QString &finder, const std::optional<Located> &title,
                                   const QList<FrameChain> *listed)
{
    // Without a driver there is no page to search, so the caller simply sees "not found".
    if (!p.driver)
        return std::nullopt;
    // Reusing the caller's frame listing avoids enumerating frames again on every poll; otherwise
    // chains down to depth 5 are listed here.
    const QList<FrameChain> chains = listed ? *listed : p._frame_chains(5);
    const QJsonArray sels = QJsonArray::fromStringList(selectors);
    // The script gets the title element only in the title's own frame chain and null elsewhere. An
    // element reference belongs to one document and cannot be passed into another.
    auto title_for = [&](const FrameChain &chain) -> QJsonValue {
        if (title && naver_same_chain(title->chain, chain))
            return title->element.to_json();
        return QJsonValue(QJsonValue::Null);
    };
    // The lowest index reported by any frame wins. A tie keeps the frame listed first, because the
    // comparison is strict. An index of 0 cannot be beaten, so the scan stops as soon as one
    // appears.
    int best_index = INT_MAX;
    std::optional<Located> best;
    for (const FrameChain &chain : chains) {
        try {
            // A frame that has gone away, or a script that throws inside it, only skips that
            // frame.
            p._switch_to_frame_chain(chain);
            const QJsonObject hit =
                naver_run_js(p, naver_js::first_by_selectors(), {sels, role, title_for(chain)}).toObject();
            const int index = hit.value(u"index"_s).toInt(-1);
            const auto el = WebDriver::as_element(hit.value(u"el"_s));
            if (index >= 0 && el && index < best_index) {
                best_index = index;
                best = Located{chain, *el};
                if (index == 0)
                    break;
            }
        } catch (const std::exception &) {
        }
    }
    if (best) {
        // The loop left the driver in the last frame it tried, so the winner's chain has to be
        // re-entered before returning. If that switch fails, stage two still gets its turn.
        try {
            p._switch_to_frame_chain(best->chain);
            return best;
        } catch (const std::exception &) {
        }
    }
    for (const FrameChain &chain : chains) {
        try {
            p._switch_to_frame_chain(chain);
            // Only the body finder receives the title argument. The title finder runs with no
            // arguments.
            const QJsonArray args = role == u"body"_s ? QJsonArray{title_for(chain)} : QJsonArray{};
            const auto el = WebDriver::as_element(naver_run_js(p, finder, args));
            if (el)
                return Located{chain, *el};
        } catch (const std::exception &) {
        }
    }
    // Reached only when both stages found nothing, so the driver is returned to the top document.
    naver_to_top(p);
    return std::nullopt;
}

// Offset of a chain's document on the window, so a point inside a frame can be clicked.
std::optional<QPointF> chain_offset(XePoster &p, const FrameChain &chain)
{
    try {
        // Starting from the top, each frame's content offset is measured in its parent's document
        // and added up before stepping into the frame. For example, a frame at (10,100) holding
        // one at (0,40) gives (10,140). Any failure returns nullopt and may leave the driver
        // partway down the chain.
        p.driver->switch_to_default_content();
        QPointF offset;
        for (const Element &frame : chain) {
            const QJsonObject o = naver_run_js(p, naver_js::frame_content_offset(), {frame.to_json()}).toObject();
            offset += QPointF(o.value(u"x"_s).toDouble(), o.value(u"y"_s).toDouble());
            p.driver->switch_to_frame(frame);
        }
        return offset;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QJsonObject key_event(const QString &type, const QString &key, const QString &code, int vk, int modifiers = 0,
                      bool native = false)
{
    // Parameters for DevTools Input.dispatchKeyEvent. In that protocol's modifier bitmask, 2 means
    // Ctrl. The native flag also copies the key code into nativeVirtualKeyCode.
    QJsonObject o{{u"type"_s, type}, {u"key"_s, key}, {u"code"_s, code}, {u"windowsVirtualKeyCode"_s, vk}};
    if (native)
        o.insert(u"nativeVirtualKeyCode"_s, vk);
    if (modifiers)
        o.insert(u"modifiers"_s, modifiers);
    return o;
}

QJsonObject key_actions(const QJsonArray &steps)
{
    // A W3C WebDriver key input source with the id "keyboard", holding the given steps for
    // perform_actions.
    return QJsonObject{{u"type"_s, u"key"_s}, {u"id"_s, u"keyboard"_s}, {u"actions"_s, steps}};
}

QJsonObject key_step(const QString &type, const QString &value)
{
    return QJsonObject{{u"type"_s, type}, {u"value"_s, value}};
}

} // namespace

const QStringList &naver_title_selectors()
{
    // Tried in this order, so specific placeholder matches beat generic contenteditable ones, and
    // the earliest selector that matches decides the target.
    static const QStringList s{
        u"textarea.textarea_input[placeholder*='제목을 입력']"_s, u"textarea[placeholder*='제목을 입력']"_s,
        u"textarea[placeholder*='제목']"_s, u"textarea[placeholder*='제목 입력']"_s, u"input[placeholder*='제목 입력']"_s,
        u"[data-placeholder*='제목 입력']"_s, u"[aria-label*='제목 입력']"_s, u"[placeholder*='제목']"_s,
        u"[data-placeholder*='제목']"_s, u"[aria-label*='제목']"_s, u"div.se-title-text"_s, u".se-title-text"_s,
        u".se-title-text p"_s, u"div[class*='se-title']"_s, u"div[class*='se-title'] p"_s,
        u"[class*='title'] [contenteditable='true']"_s, u"[contenteditable='true'][data-placeholder*='제목']"_s,
        u"[contenteditable='true'][aria-label*='제목']"_s};
    return s;
}

const QStringList &naver_body_selectors()
{
    // Ordered from specific prompt texts down to any contenteditable element. The whole main
    // container is the last-resort match.
    static const QStringList s{
        u"[data-placeholder*='내용을 입력']"_s, u"[aria-label*='내용을 입력']"_s, u"[placeholder*='내용을 입력']"_s,
        u"[data-placeholder*='내용']"_s, u"[aria-label*='내용']"_s, u"[placeholder*='내용']"_s,
        u"[data-placeholder*='글감과 함께']"_s, u"[aria-label*='글감과 함께']"_s, u"[placeholder*='글감과 함께']"_s,
        u"[data-placeholder*='나의 일상을 기록']"_s, u"[aria-label*='나의 일상을 기록']"_s,
        u"div.se-main-container div.se-component.se-text"_s, u"div.se-main-container .se-section-text"_s,
        u"div.se-main-container .se-module-text"_s, u"div.se-main-container .se-text-paragraph"_s,
        u"div.se-main-container .se-component-content"_s, u".se-section-text [contenteditable='true']"_s,
        u".se-component-content [contenteditable='true']"_s, u".se-main-container [contenteditable='true']"_s,
        u"[contenteditable='true'] .se-text-paragraph"_s, u"div[contenteditable='true']"_s,
        u"p[contenteditable='true']"_s, u"[contenteditable='true']"_s, u".se-main-container"_s};
    return s;
}

QJsonValue naver_run_js(XePoster &poster, const QString &script, const QJsonArray &args)
{
    // Runs in whichever frame the driver is in at the moment. Exceptions go back to the caller,
    // which is expected to catch them.
    return poster.driver->execute_script(script, args);
}

void naver_to_top(XePoster &poster) noexcept
{
    // Used on cleanup paths, so any failure is swallowed rather than thrown from a noexcept
    // function.
    try {
        if (poster.driver)
            poster.driver->switch_to_default_content();
    } catch (...) {
    }
}

QList<ScriptCandidate> naver_candidates_by_script(XePoster &poster, const QString &script, int max_depth)
{
    // Collects every element the script reports in each frame down to max_depth, together with its
    // info object, and then returns to the top document.
    QList<ScriptCandidate> out;
    for (const FrameChain &chain : poster._frame_chains(max_depth)) {
        try {
            poster._switch_to_frame_chain(chain);
            for (const QJsonValue &v : naver_run_js(poster, script).toArray()) {
                const QJsonObject o = v.toObject();
                if (const auto el = WebDriver::as_element(o.value(u"el"_s)))
                    out.append(ScriptCandidate{Located{chain, *el}, o});
            }
        } catch (const std::exception &) {
        }
    }
    naver_to_top(poster);
    // A stable sort by "i" keeps frame-listing order among equal ranks. A missing "i" counts as 0.
    std::stable_sort(out.begin(), out.end(), [](const ScriptCandidate &a, const ScriptCandidate &b) {
        return a.info.value(u"i"_s).toInt() < b.info.value(u"i"_s).toInt();
    });
    return out;
}

bool naver_same_chain(const FrameChain &a, const FrameChain &b)
{
    // Two chains are the same only when they hold equal frame elements in the same order.
    return a == b;
}

bool naver_close_editor_popups(XePoster &poster, const QList<FrameChain> *listed) noexcept
{
    bool any = false;
    try {
        if (!poster.driver)
            return false;
        // The dismiss words are "later", "cancel", "close" and "OK", in this order. The order
        // matters because of how the list of remaining words shrinks after each click.
        static const QStringList words{u"나중에"_s, u"취소"_s, u"닫기"_s, u"확인"_s};
        static const QJsonArray selectors{u"button"_s,
                                          u"a"_s,
                                          u"span"_s,
                                          u"div[role='button']"_s,
                                          u"button[class*='btn']"_s,
                                          u"//*[self::button or self::a or self::span or self::div][contains(normalize-space(), %W%)]"_s};
        // There are at most as many rounds as there are words, and each round clicks at most one
        // button.
        QStringList remaining = words;
        // A click may close a layer and reveal or remove others, so after a click the words
        // still to do are looked up afresh.
        for (int round = 0; round < words.size() && !remaining.isEmpty(); ++round) {
            QList<FrameChain> chains;
            // The first round reuses the caller's listing, keeping only chains of length 3 or less
            // to match the depth of 3 used in later rounds.
            if (round == 0 && listed) {
                for (const FrameChain &c : *listed)
                    if (c.size() <= 3)
                        chains << c;
            } else {
                chains = poster._frame_chains(3);
            }
            // The script returns one entry per remaining word, in the same order. For each word,
            // the lowest index and its element are kept across all frames.
            QList<int> best_index(remaining.size(), INT_MAX);
            QList<std::optional<Located>> best(remaining.size());
            for (const FrameChain &chain : chains) {
                try {
                    poster._switch_to_frame_chain(chain);
                    const QJsonArray found = naver_run_js(poster, naver_js::popup_candidates(),
                                                          {QJsonArray::fromStringList(remaining), selectors})
                                                 .toArray();
                    for (qsizetype w = 0; w < remaining.size() && w < found.size(); ++w) {
                        const QJsonObject hit = found.at(w).toObject();
                        const int index = hit.value(u"index"_s).toInt(-1);
                        const auto el = WebDriver::as_element(hit.value(u"el"_s));
                        if (index >= 0 && el && index < best_index[w]) {
                            best_index[w] = index;
                            best[w] = Located{chain, *el};
                        }
                    }
                } catch (const std::exception &) {
                }
            }
            qsizetype clicked = -1;
            // Words are tried in order, and the first click that succeeds ends the round. If no
            // click works in a round, the loop stops.
            for (qsizetype w = 0; w < remaining.size(); ++w) {
                if (!best[w])
                    continue;
                try {
                    poster._switch_to_frame_chain(best[w]->chain);
                    if (poster._try_click(best[w]->element)) {
                        clicked = w;
                        break;
                    }
                } catch (const std::exception &) {
                }
            }
            naver_to_top(poster);
            if (clicked < 0)
                break;
            any = true;
            // Drops the clicked word and every word before it, including words that had no
            // candidate. For example, with all four words remaining, a click on "cancel" at w=1
            // leaves "close" and "OK".
            remaining = remaining.mid(clicked + 1);
        }
    } catch (...) {
    }
    naver_to_top(poster);
    // True when at least one button was clicked, which tells callers such as the readiness poll
    // that the frame listing is stale.
    return any;
}

std::optional<Located> naver_find_title_target(XePoster &poster, const QList<FrameChain> *chains)
{
    return find_target(poster, naver_title_selectors(), u"title"_s, naver_js::find_title(), std::nullopt, chains);
}

std::optional<Located> naver_find_body_target(XePoster &poster, const std::optional<Located> &title,
                                              const QList<FrameChain> *chains)
{
    return find_target(poster, naver_body_selectors(), u"body"_s, naver_js::find_body(), title, chains);
}

bool naver_is_title_element(XePoster &poster, const Element &el)
{
    try {
        // Runs in the current frame only. A script failure counts as "not the title".
        return naver_run_js(poster, naver_js::is_title_element(), {el.to_json()}).toBool();
    } catch (const std::exception &) {
        return false;
    }
}

bool naver_wait_editor_ready(XePoster &poster, double timeout_s)
{
    // Polls about every 0.4 s until both fields are found or the deadline passes. It always makes
    // at least one attempt, even with a timeout of zero.
    const double end = deadline_after(timeout_s);
    for (;;) {
        // One frame listing serves the whole poll unless a pop-up click changed the page.
        QList<FrameChain> chains = poster._frame_chains(5);
        if (naver_close_editor_popups(poster, &chains))
            chains = poster._frame_chains(5);
        const auto title = naver_find_title_target(poster, &chains);
        const auto body = naver_find_body_target(poster, title, &chains);
        if (title && body) {
            naver_to_top(poster);
            return true;
        }
        if (clock().monotonic_s() >= end)
            break;
        sleep_s(0.4);
    }
    naver_to_top(poster);
    return false;
}

QJsonObject naver_focus_state(XePoster &poster, const Element &el, const QString &role)
{
    try {
        const QJsonValue v = naver_run_js(poster, naver_js::focus_state(), {el.to_json(), role});
        // Every failure is reduced to the same shape, {ok:false, reason}, with reason set to
        // "empty" for a non-object result or to the exception message.
        if (!v.isObject())
            return QJsonObject{{u"ok"_s, false}, {u"reason"_s, u"empty"_s}};
        return v.toObject();
    } catch (const std::exception &e) {
        return QJsonObject{{u"ok"_s, false}, {u"reason"_s, QString::fromUtf8(e.what())}};
    }
}

bool naver_click_by_viewport_point(XePoster &poster, double x, double y)
{
    try {
        // Dispatches three DevTools mouse events at window coordinates: move, then a left press,
        // then a left release. True means the events were sent, not that anything was hit.
        auto mouse = [&](const QString &type, const QString &button, int clicks) {
            QJsonObject o{{u"type"_s, type}, {u"x"_s, x}, {u"y"_s, y}, {u"button"_s, button}};
            if (clicks)
                o.insert(u"clickCount"_s, clicks);
            poster.driver->execute_cdp(u"Input.dispatchMouseEvent"_s, o);
        };
        mouse(u"mouseMoved"_s, u"none"_s, 0);
        mouse(u"mousePressed"_s, u"left"_s, 1);
        mouse(u"mouseReleased"_s, u"left"_s, 1);
        sleep_s(0.2);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool naver_focus_title_target(XePoster &poster, const Located &title)
{
    QJsonObject last;
    // Up to four attempts, 0.25 s apart. The script either reports the field focused or returns a
    // point to click. After such a click the state is checked again, because a click alone proves
    // nothing. The last state is logged if all attempts fail.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0)
            sleep_s(0.25);
        try {
            poster._switch_to_frame_chain(title.chain);
            const QJsonObject st = naver_run_js(poster, naver_js::focus_title(), {title.element.to_json()}).toObject();
            last = st;
            if (st.value(u"ok"_s).toBool())
                return true;
            if (st.contains(u"x"_s) && st.contains(u"y"_s)) {
                // The point is in the frame's own coordinates; the click needs window ones.
                const auto offset = chain_offset(poster, title.chain);
                // Without a window offset the click point cannot be placed, so this attempt is
                // skipped.
                if (!offset)
                    continue;
                if (naver_click_by_viewport_point(poster, st.value(u"x"_s).toDouble() + offset->x(),
                                                  st.value(u"y"_s).toDouble() + offset->y())) {
                    poster._switch_to_frame_chain(title.chain);
                    last = naver_focus_state(poster, title.element, u"title"_s);
                    if (last.value(u"ok"_s).toBool())
                        return true;
                }
            }
        } catch (const std::exception &e) {
            last = QJsonObject{{u"ok"_s, false}, {u"reason"_s, QString::fromUtf8(e.what())}};
        }
    }
    log_warning(u"네이버 제목칸 포커스 실패: %1"_s.arg(state_text(last)));
    return false;
}

bool naver_clear_focused_title_by_keyboard(XePoster &poster)
{
    const QString ctrl = u"\uE009"_s, backspace = u"\uE003"_s;
    try {
        poster.driver->perform_actions(QJsonArray{key_actions(QJsonArray{
            key_step(u"keyDown"_s, ctrl), key_step(u"keyDown"_s, u"a"_s), key_step(u"keyUp"_s, u"a"_s),
            key_step(u"keyUp"_s, ctrl), key_step(u"keyDown"_s, backspace), key_step(u"keyUp"_s, backspace)})});
        sleep_s(0.15);
        return true;
    } catch (const std::exception &) {
    }
    try {
        // Ctrl is held through the "a" events (modifier 2). The Control keyUp carries no modifier.
        const QList<QJsonObject> events{
            key_event(u"keyDown"_s, u"Control"_s, u"ControlLeft"_s, 17, 2),
            key_event(u"keyDown"_s, u"a"_s, u"KeyA"_s, 65, 2),
            key_event(u"keyUp"_s, u"a"_s, u"KeyA"_s, 65, 2),
            key_event(u"keyUp"_s, u"Control"_s, u"ControlLeft"_s, 17),
            key_event(u"keyDown"_s, u"Backspace"_s, u"Backspace"_s, 8),
            key_event(u"keyUp"_s, u"Backspace"_s, u"Backspace"_s, 8)};
        for (const QJsonObject &e : events)
            poster.driver->execute_cdp(u"Input.dispatchKeyEvent"_s, e);
        sleep_s(0.15);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool naver_prepare_caret_for_typing(XePoster &poster, const Located &target, const QString &role,
                                    bool clear_existing, bool after_top_image)
{
    if (role == u"title"_s) {
        // The title path fails, leaving a debug snapshot, when focus cannot be obtained or the
        // active element and selection do not check out.
        if (!naver_focus_title_target(poster, target)) {
            poster._dump_debug(u"naver_title_focus_failed"_s);
            return false;
        }
        poster._switch_to_frame_chain(target.chain);
        const QJsonObject st = naver_focus_state(poster, target.element, u"title"_s);
        if (!st.value(u"ok"_s).toBool()) {
            log_warning(u"네이버 제목칸 active/selection 확인 실패: %1"_s.arg(state_text(st)));
            poster._dump_debug(u"naver_title_focus_state_failed"_s);
            return false;
        }
        // Clearing may move focus, so the title is focused again afterwards. The result of the
        // clear itself is not checked.
        if (clear_existing) {
            naver_clear_focused_title_by_keyboard(poster);
            if (!naver_focus_title_target(poster, target)) {
                poster._dump_debug(u"naver_title_refocus_failed"_s);
                return false;
            }
        }
        poster._switch_to_frame_chain(target.chain);
        return true;
    }

    poster._switch_to_frame_chain(target.chain);
    try {
        // On the body path a failed strong click is ignored, because the caret script below can
        // still place the caret.
        poster._click_element_strong(target.element, role);
    } catch (const std::exception &) {
    }
    bool placed = false;
    try {
        placed = naver_run_js(poster, naver_js::prepare_body_caret(), {target.element.to_json(), after_top_image}).toBool();
    } catch (const std::exception &) {
    }
    // The fallback keys are sent only when the caret has to go below a top image and the script
    // did not manage it. On the body path the function always returns true.
    if (placed || !after_top_image)
        return true;
    try {
        // First fallback: End, then a newline inserted through DevTools, which opens a fresh line
        // after the image. Next comes End+Enter through WebDriver actions, and last, plain
        // send_keys to the active element.
        poster.driver->execute_cdp(u"Input.dispatchKeyEvent"_s, key_event(u"keyDown"_s, u"End"_s, u"End"_s, 35, 0, true));
        poster.driver->execute_cdp(u"Input.dispatchKeyEvent"_s, key_event(u"keyUp"_s, u"End"_s, u"End"_s, 35, 0, true));
        poster.driver->execute_cdp(u"Input.insertText"_s, QJsonObject{{u"text"_s, u"\n"_s}});
        sleep_s(0.25);
        return true;
    } catch (const std::exception &) {
    }
    const QString end = QString::fromUtf16(keys::END), enter = QString::fromUtf16(keys::ENTER);
    try {
        poster.driver->perform_actions(QJsonArray{key_actions(QJsonArray{
            key_step(u"keyDown"_s, end), key_step(u"keyUp"_s, end), key_step(u"keyDown"_s, enter),
            key_step(u"keyUp"_s, enter)})});
        sleep_s(0.25);
        return true;
    } catch (const std::exception &) {
    }
    try {
        poster.driver->send_keys(poster.driver->active_element(), end + enter);
        sleep_s(0.25);
    } catch (const std::exception &) {
    }
    return true;
}

bool naver_commit_title_and_focus_body_for_next_step(XePoster &poster)
{
    // True once the title events were dispatched or a body field was found, even if focusing the
    // body then failed.
    bool done = false;
    try {
        const QList<FrameChain> chains = poster._frame_chains(5);
        const auto title = naver_find_title_target(poster, &chains);
        if (title) {
            naver_run_js(poster, naver_js::commit_title_events(), {title->element.to_json()});
            done = true;
        }
        const auto body = naver_find_body_target(poster, title, &chains);
        if (!body) {
            log_warning(u"네이버 제목 입력 후 본문 포커스 준비: 본문 후보를 찾지 못했습니다."_s);
            naver_to_top(poster);
            return done;
        }
        // If the script cannot focus the body, a Tab keypress is sent. It counts as focused once
        // the key is dispatched, without any check.
        bool focused = naver_run_js(poster, naver_js::focus_body_after_title(), {body->element.to_json()}).toBool();
        done = true;
        if (!focused) {
            try {
                const QString tab = u"\uE004"_s;
                poster.driver->perform_actions(
                    QJsonArray{key_actions(QJsonArray{key_step(u"keyDown"_s, tab), key_step(u"keyUp"_s, tab)})});
                sleep_s(0.25);
                focused = true;
            } catch (const std::exception &) {
            }
        }
        if (focused)
            log_info(u"네이버 제목 입력 후 본문 포커스 준비 완료"_s);
        else
            log_warning(u"네이버 제목 입력 후 본문 포커스 준비가 완전하지 않습니다. 후속 루틴에서 재시도합니다."_s);
    } catch (const std::exception &e) {
        log_warning(u"네이버 제목 입력 후 본문 포커스 준비 실패: %1"_s.arg(QString::fromUtf8(e.what())));
    }
    naver_to_top(poster);
    return done;
}

bool naver_focus_body_below_top_image_in_current_frame(XePoster &poster)
{
    try {
        // Runs in the current frame only, so the caller must already have switched into the
        // editor's frame chain.
        return naver_run_js(poster, naver_js::focus_below_top_image()).toBool();
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace brevanta
