/*
 * Types a title or body into the Naver editor inside a frame chain and then checks that the text
 * arrived. Text is normalised to LF line ends and split into chunks. Each chunk goes through
 * DevTools Input.insertText, falling back to keystrokes. Body line breaks become Enter key events,
 * and editor events fire every eighth input and at the end. naver_type_text_into_target does the
 * ordered work: switch frame, prepare the caret, confirm title focus, type, wait, then verify by
 * script. The two public fillers find targets after closing popups and throw UserError after a
 * debug dump. A body on a page with images first tries the below-top-image route, then the general
 * one.
 */
#include "posting/naver/typing.h"

#include "common/errors.h"
#include "common/log.h"
#include "common/random.h"
#include "common/text.h"
#include "posting/naver/editor.h"
#include "posting/naver/scripts.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// CRLF is replaced before lone CR, so "a\r\nb\rc" becomes "a\nb\nc"; the other order would turn
// each CRLF into two breaks.
QString normalise_line_ends(QString s)
{
    s.replace(u"\r\n"_s, u"\n"_s);
    s.replace(u'\r', u'\n');
    return s;
}

// One Input.dispatchKeyEvent payload for Enter, where type is "keyDown" or "keyUp" and both key
// code fields carry 13.
QJsonObject enter_event(const QString &type)
{
    return QJsonObject{{u"type"_s, type}, {u"key"_s, u"Enter"_s}, {u"code"_s, u"Enter"_s},
                       {u"windowsVirtualKeyCode"_s, 13}, {u"nativeVirtualKeyCode"_s, 13}};
}

// Sends key down, then key up. An exception from either call reaches the caller, which picks its
// own fallback.
void send_enter_events(XePoster &p)
{
    p.driver->execute_cdp(u"Input.dispatchKeyEvent"_s, enter_event(u"keyDown"_s));
    p.driver->execute_cdp(u"Input.dispatchKeyEvent"_s, enter_event(u"keyUp"_s));
}

// Tries DevTools text insertion first, then keystrokes to the focused element. Returns false only
// when both throw a std::exception; other exceptions pass through.
bool deliver_chunk(XePoster &p, const QString &chunk)
{
    try {
        p.driver->execute_cdp(u"Input.insertText"_s, QJsonObject{{u"text"_s, chunk}});
        return true;
    } catch (const std::exception &) {
    }
    try {
        p.driver->send_keys(p.driver->active_element(), chunk);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Selector list for has_any_image: images in the main container, in any element whose class
// contains "se-main", or the plain "img" alternative, which matches any image in the frame.
const QString IMAGE_IN_MAIN = u".se-main-container img, [class*=\"se-main\"] img, img"_s;

} // namespace

// The backslash is escaped first so the backslashes added for \n, \t and \r are not doubled. Text
// with a single quote and no double quote is wrapped in double quotes unescaped; otherwise single
// quotes are escaped. Example: it's gives "it's", and a newline b gives 'a\nb'.
QString naver_repr(const QString &s)
{
    QString out = s;
    out.replace(u'\\', u"\\\\"_s).replace(u'\n', u"\\n"_s).replace(u'\t', u"\\t"_s).replace(u'\r', u"\\r"_s);
    if (out.contains(u'\'') && !out.contains(u'"'))
        return u'"' + out + u'"';
    out.replace(u'\'', u"\\'"_s);
    return u'\'' + out + u'\'';
}

// Every failure is swallowed, so callers can fire events mid-typing without guarding.
void naver_dispatch_editor_events(XePoster &poster, const Element &el) noexcept
{
    try {
        naver_run_js(poster, naver_js::dispatch_editor_events(), {el.to_json()});
    } catch (...) {
    }
}

// Runs at least once even for zero or negative times. Each round tries the DevTools key pair, then
// one Enter keystroke to the active element, then waits a random 0.12 to 0.26 s. Returns true if
// any round got through.
bool naver_dispatch_enter_key(XePoster &poster, int times)
{
    bool delivered = false;
    for (int i = 0; i < std::max(1, times); ++i) {
        try {
            send_enter_events(poster);
            delivered = true;
        } catch (const std::exception &) {
            try {
                poster.driver->send_keys(poster.driver->active_element(), QString::fromUtf16(keys::ENTER));
                delivered = true;
            } catch (const std::exception &) {
            }
        }
        sleep_s(SharedRng::instance().with([](Rng &r) { return r.uniform(0.12, 0.26); }));
    }
    return delivered;
}

// Same loop as naver_dispatch_enter_key, but the fallback is a WebDriver actions key down/up pair.
// Failures are ignored and not reported, and the pause is a fixed 0.18 s.
void naver_press_enter_for_new_body_paragraph(XePoster &poster, int times)
{
    for (int i = 0; i < std::max(1, times); ++i) {
        try {
            send_enter_events(poster);
        } catch (const std::exception &) {
            try {
                const QString enter = QString::fromUtf16(keys::ENTER);
                poster.driver->perform_actions(QJsonArray{QJsonObject{
                    {u"type"_s, u"key"_s},
                    {u"id"_s, u"keyboard"_s},
                    {u"actions"_s, QJsonArray{QJsonObject{{u"type"_s, u"keyDown"_s}, {u"value"_s, enter}},
                                              QJsonObject{{u"type"_s, u"keyUp"_s}, {u"value"_s, enter}}}}}});
            } catch (const std::exception &) {
            }
        }
        sleep_s(0.18);
    }
}

// Returns false for text that is empty after line-end normalisation. Otherwise it returns whether
// any chunk or Enter got through, so a partial delivery still returns true.
bool naver_send_typing_chunks(XePoster &poster, const QString &text, const std::optional<Element> &el,
                              const QString &role)
{
    const QString t = normalise_line_ends(text);
    if (t.isEmpty())
        return false;
    bool delivered = false;
    int count = 0;
    // Editor events fire only when an element was given.
    auto events = [&]() {
        if (el)
            naver_dispatch_editor_events(poster, *el);
    };
    // The body keeps its lines: each non-empty line is typed in chunks, with an Enter between
    // lines but none after the last. For "a\n\nb" the lines are a, empty and b, so typing gives a,
    // Enter, Enter, b, and the empty line becomes an empty paragraph.
    if (role == u"body"_s) {
        const QStringList lines = t.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            if (!line.isEmpty()) {
                for (const QString &chunk : XePoster::_iter_human_chunks(line)) {
                    if (!deliver_chunk(poster, chunk)) {
                        log_warning(u"네이버 본문 조각 입력 중단: chunk=%1"_s.arg(naver_repr(cp_left(chunk, 20))));
                        // A failed body chunk returns at once, skipping the closing editor events.
                        return delivered;
                    }
                    delivered = true;
                    ++count;
                    // Chunks and Enters share one counter, so events fire on every eighth
                    // delivered input of either kind.
                    if (count % 8 == 0)
                        events();
                    XePoster::_human_typing_pause(chunk, count);
                }
            }
            if (i + 1 < lines.size()) {
                if (!naver_dispatch_enter_key(poster, 1)) {
                    log_warning(u"네이버 본문 Enter 입력 실패: line_index=%1"_s.arg(i));
                    return delivered;
                }
                delivered = true;
                ++count;
                events();
                XePoster::_human_typing_pause(u"\n"_s, count);
            }
        }
    } else {
        // Other roles such as the title are typed as one line with breaks turned into spaces. A
        // failure only breaks the loop, so the closing events still fire.
        QString line = t;
        line.replace(u'\n', u' ');
        for (const QString &chunk : XePoster::_iter_human_chunks(line)) {
            if (!deliver_chunk(poster, chunk)) {
                log_warning(u"네이버 조각 입력 중단(%1): chunk=%2"_s.arg(role, naver_repr(cp_left(chunk, 20))));
                break;
            }
            delivered = true;
            ++count;
            if (count % 8 == 0)
                events();
            XePoster::_human_typing_pause(chunk, count);
        }
    }
    events();
    return delivered;
}

// Looks for the fragment from _text_fragment_for_check, not the full text. An empty fragment or a
// script error counts as not found.
bool naver_editor_target_contains_text(XePoster &poster, const Element &el, const QString &text, const QString &role)
{
    const QString fragment = XePoster::_text_fragment_for_check(text);
    if (fragment.isEmpty())
        return false;
    try {
        return naver_run_js(poster, naver_js::target_contains_text(), {el.to_json(), fragment, role}).toBool();
    } catch (const std::exception &) {
        return false;
    }
}

// Every exit after the frame switch returns to the top frame; the frame chain is switched again
// after caret preparation and after typing, before each script that must run inside the editor
// frame.
bool naver_type_text_into_target(XePoster &poster, const Located &target, const QString &text, const QString &role,
                                 bool clear_existing, bool after_top_image)
{
    bool ok = false;
    try {
        poster._switch_to_frame_chain(target.chain);
        // clear_existing and after_top_image are passed only to caret preparation; a failure here
        // ends the attempt before any text is sent.
        if (!naver_prepare_caret_for_typing(poster, target, role, clear_existing, after_top_image)) {
            log_warning(u"네이버 입력 전 포커스 준비 실패(%1)"_s.arg(role));
            naver_to_top(poster);
            return false;
        }
        poster._switch_to_frame_chain(target.chain);
        if (role == u"title"_s) {
            // For the title, the focus-state script must report ok. Otherwise the function dumps
            // debug and stops before typing into the wrong field.
            const QJsonObject st = naver_focus_state(poster, target.element, u"title"_s);
            if (!st.value(u"ok"_s).toBool()) {
                log_warning(u"네이버 제목 입력 직전 포커스가 제목칸이 아닙니다: %1"_s.arg(
                    QString::fromUtf8(QJsonDocument(st).toJson(QJsonDocument::Compact))));
                poster._dump_debug(u"naver_title_focus_before_typing_failed"_s);
                naver_to_top(poster);
                return false;
            }
        }
        // When nothing was delivered, ok stays false and no verification runs.
        if (naver_send_typing_chunks(poster, text, target.element, role)) {
            sleep_s(0.35);
            poster._switch_to_frame_chain(target.chain);
            ok = naver_editor_target_contains_text(poster, target.element, text, role);
            if (!ok)
                log_warning(u"네이버 입력 검증 실패(%1): 실제 에디터 영역에서 텍스트 조각을 찾지 못했습니다."_s.arg(role));
        }
    } catch (const std::exception &e) {
        log_warning(u"네이버 타이핑 입력 실패(%1): %2"_s.arg(role, QString::fromUtf8(e.what())));
        ok = false;
    }
    naver_to_top(poster);
    return ok;
}

void naver_fill_title_only(XePoster &poster, const QString &title)
{
    QList<FrameChain> chains = poster._frame_chains(5);
    // The chains are listed again when closing popups reports true, so the title search runs on
    // the frames that remain.
    if (naver_close_editor_popups(poster, &chains))
        chains = poster._frame_chains(5);
    const auto target = naver_find_title_target(poster, &chains);
    if (!target) {
        poster._dump_debug(u"naver_title_not_found"_s);
        throw UserError(u"네이버 카페 제목 입력칸을 찾지 못했습니다. 자동화 크롬창이 실제 글쓰기 화면인지, 임시저장/알림 팝업이 떠 있는지 확인하세요."_s);
    }
    // clear_existing is true so the typed title replaces any text already in the field.
    if (!naver_type_text_into_target(poster, *target, title, u"title"_s, true, false)) {
        poster._dump_debug(u"naver_title_typing_failed"_s);
        throw UserError(u"네이버 카페 제목 타이핑 입력에 실패했습니다. 제목칸 포커스를 확인하세요."_s);
    }
    sleep_s(0.4);
}

// A body that is blank after py_strip counts as success without touching the page. The function
// tries each frame chain (argument 7) whose main area holds an image and returns true on the first
// that verifies.
bool naver_type_body_after_top_image(XePoster &poster, const QString &body)
{
    if (py_strip(body).isEmpty())
        return true;
    for (const FrameChain &chain : poster._frame_chains(7)) {
        try {
            poster._switch_to_frame_chain(chain);
            if (!naver_run_js(poster, naver_js::has_any_image(), {IMAGE_IN_MAIN}).toBool())
                continue;
            std::optional<Element> main = poster._safe_find(By::Css, u".se-main-container"_s);
            if (!main)
                main = poster._safe_find(By::Css, u"[class*='se-main']"_s);
            if (!naver_focus_body_below_top_image_in_current_frame(poster))
                continue;
            // Enter before typing so the body starts in a new paragraph below the image.
            naver_press_enter_for_new_body_paragraph(poster, 1);
            if (naver_send_typing_chunks(poster, body, main, u"body"_s)) {
                sleep_s(0.4);
                poster._switch_to_frame_chain(chain);
                // With no main container found, delivery alone counts as success; otherwise the
                // main area is checked first.
                if (!main || naver_editor_target_contains_text(poster, *main, body, u"body"_s)) {
                    naver_to_top(poster);
                    return true;
                }
                // Falls back to a search of every frame for the body fragment.
                if (poster._text_exists_anywhere(XePoster::_text_fragment_for_check(body), 7)) {
                    naver_to_top(poster);
                    return true;
                }
            }
        } catch (const std::exception &e) {
            // An exception in one chain is logged and the next chain is tried.
            log_warning(u"네이버 상단이미지 아래 본문 입력 시도 실패: %1"_s.arg(QString::fromUtf8(e.what())));
        }
    }
    naver_to_top(poster);
    return false;
}

void naver_insert_body_text_at_end(XePoster &poster, const QString &body)
{
    // Blank bodies are skipped. The title target is found first because the body search takes it
    // as input.
    if (py_strip(body).isEmpty())
        return;
    QList<FrameChain> chains = poster._frame_chains(5);
    if (naver_close_editor_popups(poster, &chains))
        chains = poster._frame_chains(5);
    const auto title = naver_find_title_target(poster, &chains);
    const auto target = naver_find_body_target(poster, title, &chains);
    if (!target) {
        poster._dump_debug(u"naver_body_not_found"_s);
        throw UserError(u"네이버 카페 본문 입력칸을 찾지 못했습니다. 본문 placeholder 또는 에디터 본문 영역이 보이는지 확인하세요."_s);
    }
    bool has_image = false;
    try {
        poster._switch_to_frame_chain(target->chain);
        // A failed image probe counts as no image.
        has_image = naver_run_js(poster, naver_js::has_any_image(), {u".se-main-container img, img"_s}).toBool();
    } catch (const std::exception &) {
    }
    // Back to the top frame before the dedicated routine, which walks the frame chains itself.
    naver_to_top(poster);
    if (has_image) {
        if (naver_type_body_after_top_image(poster, body)) {
            sleep_s(0.7);
            return;
        }
        log_warning(u"상단이미지 아래 전용 본문 입력 실패, 일반 본문 입력 루틴으로 재시도합니다."_s);
    }
    // has_image is passed as after_top_image, so caret preparation can place the caret below the
    // image when the dedicated routine failed.
    if (!naver_type_text_into_target(poster, *target, body, u"body"_s, false, has_image)) {
        poster._dump_debug(u"naver_body_typing_failed"_s);
        throw UserError(u"네이버 카페 본문 타이핑 입력에 실패했습니다. 상단 이미지 아래 문단 생성 또는 본문 포커스를 확인하세요."_s);
    }
    sleep_s(0.7);
}

} // namespace brevanta
