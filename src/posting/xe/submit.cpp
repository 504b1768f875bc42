// The posting entry and the XE board post: title, pictures, body, submit, result.
#include "posting/naver/cafe_flow.h"
#include "posting/xe_poster.h"

#include "common/errors.h"
#include "common/log.h"
#include "common/random.h"
#include "common/text.h"
#include "posting/webdriver/errors.h"
#include "posting/xe/submit_check.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
// The site's offer to restore an autosaved draft when the write page opens.
bool is_draft_offer(const QString &text)
{
    // Matches the site's draft-restore question in any of several spellings that differ only by a
    // space; the last case needs both words, so a message that only mentions a saved post does not
    // count.
    return text.contains(u"자동 저장"_s) || text.contains(u"자동저장"_s) || text.contains(u"임시 저장"_s)
        || text.contains(u"임시저장"_s) || (text.contains(u"저장된 글"_s) && text.contains(u"복구"_s));
}

// Where the title shows on the page: "article" (the page is the article), the address of a
// board row's link holding it, or "" when the title is not on the page.
const QString TITLE_ON_PAGE_JS = uR"JS(
    var frag = arguments[0];
    if (document.readyState !== 'complete' || !document.body) return '';
    var norm = function (t) { return (t || '').replace(/\s+/g, ' ').trim(); };
    var links = document.querySelectorAll('a[href]');
    for (var i = 0; i < links.length; i++) {
        if (norm(links[i].innerText).indexOf(frag) >= 0 && links[i].href !== location.href
            && !/dispBoardWrite/.test(links[i].href)) {
            if (document.querySelector('.read_body, .rd_body, .documentView, .read_header')) return 'article';
            return links[i].href;
        }
    }
    return norm(document.body.innerText).indexOf(frag) >= 0 ? 'article' : '';
)JS"_s;

// A surrogate code unit marks a character outside the Basic Multilingual Plane; an emoji such as
// U+1F600 takes two UTF-16 units, so one surrogate is enough to answer true.
bool has_non_bmp(const QString &s)
{
    for (QChar c : s)
        if (c.isSurrogate())
            return true;
    return false;
}

// Moves the driver back to the top-level document; a failure is swallowed, so callers go on in
// whatever frame the driver is in.
void to_top(WebDriver &d)
{
    try {
        d.switch_to_default_content();
    } catch (const std::exception &) {
    }
}

// Keeps the words of an alert the loop took (and closed); a notice of success goes to the log.
void note_alert(XePageLook &look, const QString &raw)
{
    const QString text = raw.trimmed();
    look.alerts << text;
    // Only success notices are logged; every alert is still kept in `look.alerts`, where
    // `xe_judge_submit` treats any non-success words as a refusal.
    if (xe_is_success_notice(text))
        log_info(u"등록 안내: %1"_s.arg(text));
}

// Closes an open alert and ignores every failure, including "no alert", so it can be called
// whether or not the driver already closed the dialog.
void accept_alert_quietly(WebDriver &d)
{
    try {
        d.accept_alert();
    } catch (const std::exception &) {
    }
}

// One look at the page after the click, for xe_judge_submit. An alert that opens meanwhile
// cuts the look short: the driver told its words in the failed command, it is closed here
// when the driver left it open, and what was not read yet stays "nothing seen". Reading
// stops early once the site said no, which no other fact can outweigh.
XePageLook look_at_page(XePoster &p, const QString &fragment, const QString &error_before)
{
    WebDriver &d = *p.driver;
    XePageLook look;
    // Both helpers let `UnexpectedAlertError` through to the outer catch, which ends the look; any
    // other driver failure reads as "absent" or "no address".
    auto present = [&d](const QString &sel) {
        try {
            return !d.find_elements(By::Css, sel).isEmpty();
        } catch (const UnexpectedAlertError &) {
            throw;
        } catch (const std::exception &) {
            return false;
        }
    };
    auto address = [&d]() -> QString {
        try {
            return d.current_url();
        } catch (const UnexpectedAlertError &) {
            throw;
        } catch (const std::exception &) {
            return {};
        }
    };
    // The outer try catches an alert from any step below. Facts read before it keep their values
    // and later ones stay at their `XePageLook` defaults, e.g. `editor_open` stays true.
    try {
        try {
            const QString text = d.alert_text();
            accept_alert_quietly(d);
            note_alert(look, text);
            // A success notice does not end the look: the page is still read, because the verdict
            // needs an address, a title or a result block as proof.
            if (!xe_is_success_notice(look.alerts.last()))
                return look;
        } catch (const NoAlertError &) {
        } catch (const UnexpectedAlertError &) {
            throw;
        } catch (const std::exception &) {
        }
        look.error_box = p._page_error_text();
        // An error box counts only when its words differ from the box already shown before the
        // click (`error_before`), so a stale message is not taken as the answer.
        if (!look.error_box.isEmpty() && look.error_box != error_before)
            return look;
        look.url = address();
        bool editor_open = false;
        QStringList editor_sels = p._title_input_candidates();
        editor_sels << p.cfg.list(u"selector_textareas"_s) << p.cfg.list(u"selector_iframes"_s);
        for (const QString &sel : editor_sels)
            editor_open = editor_open || present(sel);
        look.editor_open = editor_open;
        if (!fragment.isEmpty()) {
            try {
                look.title_at = d.execute_script(TITLE_ON_PAGE_JS, {fragment}).toString();
            } catch (const UnexpectedAlertError &) {
                throw;
            } catch (const std::exception &) {
            }
            // The address is read a second time only for an article match, since the browser may
            // have moved on after `current_url` was first read.
            if (look.title_at == u"article"_s)
                look.url_after_title = address();
        }
        look.body_present = present(u"body"_s);
        for (const QString &sel : xe_result_selectors())
            if (present(sel))
                look.result_selectors << sel;
    } catch (const UnexpectedAlertError &e) {
        accept_alert_quietly(d);
        note_alert(look, e.alert_text());
    }
    return look;
}

CheckResult to_check_result(const XeSubmitVerdict &v)
{
    // Only `Posted` maps to ok. The callers here pass only decided or timed-out verdicts, so a
    // refusal or a time-out gives ok = false with the verdict's reason.
    return {v.state == XeSubmitVerdict::State::Posted, v.reason, v.url};
}
} // namespace

void XePoster::post_once(const QString &title, const QString &body, const QString &top_image_dir,
                         const QString &extra_image_dir, const QStringList &top_image_files,
                         const QStringList &extra_image_files, const std::optional<QString> &naver_category_name)
{
    // Cleared first so that a failure, a dry run or the Naver path without an address leaves it
    // empty.
    last_article_url.clear();
    // With `naver_blog_mode` set, the whole post goes through `naver_cafe_post_once` and the board
    // flow below is skipped.
    if (cfg.flag(u"naver_blog_mode"_s)) {
        naver_cafe_post_once(*this, title, body, top_image_dir, extra_image_dir, top_image_files, extra_image_files,
                             naver_category_name);
        return;
    }
    post_board_once(title, body, top_image_dir, extra_image_dir, top_image_files, extra_image_files);
}

void XePoster::post_board_once(const QString &title, const QString &body, const QString &top_image_dir,
                               const QString &extra_image_dir, const QStringList &top_image_files,
                               const QStringList &extra_image_files)
{
    const QString board_url = norm_url(cfg.text(u"board_url"_s));
    // `norm_url` turns a blank setting into the empty text, so whitespace alone also stops here.
    if (board_url.isEmpty())
        throw UserError(u"board_url이 비어있습니다."_s);
    // The browser is started lazily on the first post and reused afterwards.
    if (!driver)
        _boot();
    driver->get(board_url);

    // If the write button could not be clicked, the first link to `dispBoardWrite` is opened
    // directly. Any failure here is ignored, because `_wait_write_form` then reports a missing
    // form or a refusal.
    if (!_click_write_button()) {
        try {
            if (auto a = driver->find_element(By::Css, u"a[href*='dispBoardWrite']"_s)) {
                const QString href = driver->attribute(*a, u"href"_s).value_or(QString());
                if (!href.isEmpty())
                    driver->get(href);
            }
        } catch (const std::exception &) {
        }
    }
    _wait_write_form(15);

    // Title.
    std::optional<Element> title_el;
    // The first candidate selector that finds an element wins, so the candidates' order sets
    // priority.
    for (const QString &sel : _title_input_candidates()) {
        if ((title_el = _safe_find(By::Css, sel)))
            break;
    }
    if (title_el) {
        try {
            driver->clear(*title_el);
        } catch (const std::exception &) {
        }
        bool typed = false;
        if (!has_non_bmp(title)) { // chromedriver cannot type emoji; the script path can
            try {
                driver->send_keys(*title_el, title);
                typed = true;
            } catch (const std::exception &) {
            }
        }
        if (!typed) {
            try {
                driver->execute_script(u"arguments[0].value = arguments[1];"_s, {title_el->to_json(), title});
            } catch (const std::exception &) {
            }
        }
        // Lets the page's own listeners see the new value; a value set by script raises no input
        // events by itself.
        _dispatch_field_events(BodyTarget{u"textarea"_s, title_el, std::nullopt});
    } else {
        // With no title field found, the title is typed as keys sent to the page body.
        try {
            if (auto b = driver->find_element(By::TagName, u"body"_s))
                driver->send_keys(*b, title);
        } catch (const std::exception &) {
        }
    }

    _set_caret_to_end();

    // Top image: the post's own file first, else one from the folder.
    QStringList top_candidates = top_image_files;
    // Listed files come first and only the first candidate is uploaded. With both files and a
    // folder given, the folder's pick is appended but unused.
    if (!top_image_dir.trimmed().isEmpty())
        top_candidates << _pick_images(top_image_dir, 1);
    bool top_uploaded = false;
    int images_after_top = 0;
    if (!top_candidates.isEmpty()) {
        top_uploaded = _upload_files_via_inputs({top_candidates.first()});
        if (top_uploaded) {
            sleep_s(0.35);
            // Counted after a short pause so that the image has time to appear; the check after
            // the body is typed compares against this number.
            images_after_top = _count_editor_images();
        }
    }

    if (!_type_like_human(body, top_uploaded)) {
        _dump_debug(u"body_input_failed"_s);
        throw UserError(u"본문이 에디터에 정상 입력되지 않았습니다. selector_textareas / selector_iframes / selector_editables 설정을 확인하세요."_s);
    }

    if (top_uploaded) {
        sleep_s(0.2);
        // `max(1, …)` demands at least one image even when the first count read 0. Example: count
        // 2 after upload, 1 after body, so 1 < 2 throws.
        if (_count_editor_images() < std::max(1, images_after_top)) {
            _dump_debug(u"top_image_deleted_after_body"_s);
            throw UserError(u"본문 입력 중 상단 이미지가 지워졌습니다. 이미지 업로드 후 Enter 위치가 사이트 에디터와 맞지 않습니다."_s);
        }
    }

    // Extra images.
    QStringList extras = extra_image_files;
    if (!extra_image_dir.trimmed().isEmpty()) {
        qint64 lo = cfg.integer(u"extra_images_min"_s, 1);
        qint64 hi = cfg.integer(u"extra_images_max"_s, 3);
        // A zero setting falls back to the defaults. Example: min 0, max 0 gives randint(1, 3);
        // min 5, max 2 gives randint(5, 5), so exactly five images are picked.
        if (lo == 0)
            lo = 1;
        if (hi == 0)
            hi = 3;
        const qint64 n = SharedRng::instance().randint(lo, std::max(lo, hi));
        extras << _pick_images(extra_image_dir, int(n));
    }
    // A failed upload is retried once after scrolling to the bottom; the second result is not
    // checked.
    if (!extras.isEmpty() && !_upload_files_via_inputs(extras)) {
        try {
            driver->execute_script(u"window.scrollTo(0, document.body.scrollHeight);"_s);
            sleep_s(0.4);
        } catch (const std::exception &) {
        }
        _upload_files_via_inputs(extras);
    }

    if (cfg.flag(u"DRY_RUN"_s)) {
        log_info(u"Dry-run: submit 생략"_s);
        // Nothing may stay on the server: the site would autosave the filled form.
        _discard_draft();
        return;
    }

    // An empty address is kept if the driver cannot tell it; the judge then compares later
    // addresses against the empty text.
    QString before_url;
    try {
        before_url = driver->current_url();
    } catch (const std::exception &) {
    }
    // Makes the snapshot of result blocks and the button search below run in the top-level
    // document, not in whatever frame the driver is in.
    to_top(*driver);
    const QStringList present_before = _result_selectors_present();
    if (!_click_submit_button()) {
        _dump_debug(u"submit_not_found"_s);
        throw UserError(u"등록 버튼을 찾지 못했거나 클릭하지 못했습니다. selector_submit_list를 보강하거나 사이트 구조를 확인하세요."_s);
    }
    // Passing the title switches on `title_checked`, so an address change alone is not taken as
    // proof.
    const CheckResult res = _wait_for_submit_result(before_url, 15, present_before, title);
    if (!res.ok) {
        _dump_debug(u"submit_failed"_s);
        // The site's own words when it said why ("alert:…", "message:…"). Both failures are
        // this post's: an unconfirmed one may be up already, so it is never tried again as a
        // passing fault, whatever words the site used.
        for (const QString &p : {u"alert:"_s, u"message:"_s})
            if (res.reason.startsWith(p))
                throw PostFailure(u"등록 실패: "_s + res.reason.mid(p.size()), PostFailureKind::Post);
        throw PostFailure(u"등록 후 완료 상태를 확인하지 못했습니다: "_s + res.reason, PostFailureKind::Post);
    }
    log_info(u"등록 완료 감지: %1"_s.arg(res.reason));
    // Set only after a confirmed post; the address is the article's or that of its row in the
    // board list.
    last_article_url = res.url;
}

void XePoster::_wait_write_form(double timeout_s)
{
    QString refusal;
    // All title candidates are joined into one CSS selector group, so a single lookup covers them.
    const QString title_sel = _title_input_candidates().join(u", "_s);
    QStringList body_sels = cfg.list(u"selector_textareas"_s) + cfg.list(u"selector_iframes"_s);
    if (body_sels.isEmpty())
        body_sels = QStringList{u"textarea"_s, u"iframe"_s};
    // Returns true to end the wait with a refusal and false to keep waiting after a declined draft
    // offer. `still_open` is false when the words came from `UnexpectedAlertError`.
    auto take_alert = [&](const QString &raw, bool still_open) {
        const QString text = raw.trimmed();
        if (is_draft_offer(text)) {
            // Declining makes the site delete the draft; chromedriver already did when it
            // met the dialog in another command.
            if (still_open) {
                try {
                    driver->dismiss_alert();
                } catch (const std::exception &) {
                }
            }
            log_info(u"자동 저장 글 복구 안내를 거절함"_s);
            return false;
        }
        if (still_open) {
            try {
                driver->accept_alert();
            } catch (const std::exception &) {
            }
        }
        refusal = text;
        return true;
    };
    bool form_ready = false;
    std::optional<double> title_since;
    // The result of `wait_until` is ignored: on time-out the code still checks for a late alert,
    // and a form never seen only logs a warning.
    wait_until(timeout_s, [&] {
        try {
            try {
                return take_alert(driver->alert_text(), true);
            } catch (const NoAlertError &) {
            }
            const QString box = _page_error_text();
            if (!box.isEmpty()) {
                refusal = box;
                return true;
            }
            // Until the page reports `complete`, the element checks are skipped for this poll.
            if (!driver->execute_script(u"return document.readyState === 'complete';"_s).toBool())
                return false;
            const bool title = !driver->find_elements(By::Css, title_sel).isEmpty();
            bool body = false;
            for (const QString &sel : body_sels)
                body = body || !driver->find_elements(By::Css, sel).isEmpty();
            form_ready = title || body;
            if (!title)
                return body;
            // A rich editor builds its frame after the page has loaded (and after asking about
            // a saved draft): give the body a moment to appear next to the title.
            if (body)
                return true;
            // Two-second grace, scaled like other waits. Example: a title seen at t=3.0 with no
            // body ends the wait at about t=5.0, or sooner once the body frame appears.
            if (!title_since)
                title_since = deadline_after(2.0);
            return clock().monotonic_s() >= *title_since;
        } catch (const UnexpectedAlertError &e) {
            return take_alert(e.alert_text(), false);
        }
    });
    // Checked only when no refusal was found. A draft offer met here is declined too, and any
    // other dialog becomes the refusal.
    if (refusal.isEmpty()) {
        // A dialog can still come right after the editor is built.
        try {
            const QString late = driver->alert_text();
            take_alert(late, true);
        } catch (const UnexpectedAlertError &e) {
            take_alert(e.alert_text(), false);
        } catch (const std::exception &) {
        }
    }
    if (!refusal.isEmpty()) {
        _dump_debug(u"write_refused"_s);
        throw UserError(u"글쓰기 화면을 열 수 없습니다: "_s + refusal);
    }
    if (!form_ready)
        log_warning(u"글쓰기 화면의 입력 요소를 확인하지 못함"_s);
}

void XePoster::_discard_draft()
{
    // Without a browser there is no form to empty, so the call does nothing.
    if (!driver)
        return;
    to_top(*driver);
    // Stops the editor's autosave timer, locks the autosave object, blanks every title field and
    // CKEditor instance, and asks the site to delete its saved draft. It returns true only when
    // that delete function existed and was called.
    static const QString script = uR"JS(
        var titles = arguments[0];
        try { if (window.editorEnableAutoSave) clearTimeout(window.editorEnableAutoSave.timer); } catch (e) {}
        try { if (window.editorAutoSaveObj) window.editorAutoSaveObj.locked = true; } catch (e) {}
        titles.forEach(function (sel) {
            document.querySelectorAll(sel).forEach(function (el) { el.value = ''; });
        });
        try {
            if (window.CKEDITOR) for (var k in CKEDITOR.instances) CKEDITOR.instances[k].setData('');
        } catch (e) {}
        var removed = false;
        try {
            if (typeof window.editorRemoveSavedDoc === 'function') { window.editorRemoveSavedDoc(); removed = true; }
        } catch (e) {}
        return removed;
    )JS"_s;
    bool asked_site = false;
    try {
        asked_site = driver->execute_script(script, {QJsonArray::fromStringList(_title_input_candidates())}).toBool();
    } catch (const std::exception &) {
    }
    const BodyTarget target = _enter_editor_body();
    // The body is replaced with empty text for a textarea or iframe target; a "page" target is
    // left as it is.
    if (target.found() && target.kind != u"page"_s)
        _replace_editor_text_js(QString());
    if (asked_site)
        sleep_s(1.0); // the site's delete request is asynchronous
    log_info(u"Dry-run: 입력 내용과 사이트 임시저장 글을 지움"_s);
}

bool XePoster::_click_submit_button()
{
    if (!driver)
        return false;
    QStringList candidates;
    // Configured selectors come first, trimmed and with blanks dropped; `dedupe_keep_order` then
    // drops repeats of a built-in selector, so the configured order decides.
    for (const QString &s : cfg.list(u"selector_submit_list"_s))
        if (!s.trimmed().isEmpty())
            candidates << s.trimmed();
    candidates << u"button[type='submit']"_s << u"input[type='submit']"_s << u".xe-submit"_s << u".btn.submit"_s
               << u".btn_submit"_s << u".bd_btn.blue.used"_s;
    candidates = dedupe_keep_order(candidates);
    for (const QString &sel : candidates) {
        for (const Element &el : _safe_find_all(By::Css, sel)) {
            try {
                bool shown = true;
                try {
                    // If visibility cannot be read, the element is assumed shown and a click is
                    // tried.
                    shown = driver->is_displayed(el);
                } catch (const std::exception &) {
                }
                if (!shown)
                    continue;
                if (_try_click(el)) {
                    log_info(u"제출 클릭 성공 selector=%1"_s.arg(sel));
                    return true;
                }
            } catch (const std::exception &) {
            }
        }
    }
    // Second tier: a button chosen by its label, from words that mark a submit and words that mark
    // other actions to avoid. The third tier submits a form by script.
    if (auto generic = _find_generic_submit_button()) {
        if (_try_click(generic)) {
            log_info(u"제출 클릭 성공 generic button"_s);
            return true;
        }
    }
    if (_submit_via_form_request()) {
        log_info(u"제출 성공 requestSubmit/form submit 폴백"_s);
        return true;
    }
    return false;
}

std::optional<Element> XePoster::_find_generic_submit_button()
{
    return _find_generic_action_button(
        {u"등록"_s, u"작성완료"_s, u"저장"_s, u"완료"_s, u"확인"_s, u"게시"_s, u"발행"_s, u"submit"_s, u"post"_s,
         u"publish"_s, u"save"_s, u"write"_s},
        {u"취소"_s, u"목록"_s, u"삭제"_s, u"수정"_s, u"미리보기"_s, u"cancel"_s, u"list"_s, u"delete"_s, u"preview"_s});
}

bool XePoster::_submit_via_form_request()
{
    if (!driver)
        return false;
    to_top(*driver);
    // Tries, in order, `requestSubmit` on the first form that supports it, passing that form's
    // submit button when there is one, then a click on any form's submit button, then plain
    // `submit()`. The name of the path taken is returned, or '' when none worked.
    static const QString script = uR"JS(
        var forms = Array.prototype.slice.call(document.forms);
        var pick = function (f) { return f.querySelector("button[type='submit'], input[type='submit']"); };
        for (var i = 0; i < forms.length; i++) {
            try {
                if (typeof forms[i].requestSubmit === 'function') {
                    var b = pick(forms[i]);
                    if (b) forms[i].requestSubmit(b); else forms[i].requestSubmit();
                    return 'requestSubmit';
                }
            } catch (e) {}
        }
        for (var j = 0; j < forms.length; j++) {
            try { var btn = pick(forms[j]); if (btn) { btn.click(); return 'button-click'; } } catch (e) {}
        }
        for (var k = 0; k < forms.length; k++) {
            try { forms[k].submit(); return 'submit'; } catch (e) {}
        }
        return '';
    )JS"_s;
    try {
        return !driver->execute_script(script).toString().isEmpty();
    } catch (const std::exception &) {
        return false;
    }
}

QStringList XePoster::_result_selectors_present()
{
    QStringList out;
    // Taken just before the click; `xe_judge_submit` ignores these blocks as proof afterwards.
    for (const QString &sel : xe_result_selectors())
        if (_safe_find(By::Css, sel))
            out << sel;
    return out;
}

CheckResult XePoster::_wait_for_submit_result(const QString &before_url, double timeout_s,
                                              const QStringList &present_before, const QString &title)
{
    const double end = deadline_after(timeout_s);
    // A blank title gives no fragment, so `title_checked` is false and a changed address alone
    // proves the post.
    const QString fragment = title.trimmed().isEmpty() ? QString() : _text_fragment_for_check(title);
    XeSubmitStart start{before_url, present_before, {}, !fragment.isEmpty()};
    QList<XePageLook> looks;
    // Reads the error box already on screen before the first look; it is the baseline against
    // which new boxes count as a refusal.
    try {
        start.error_box = _page_error_text();
    } catch (const UnexpectedAlertError &e) {
        // The site answered before the first look: the driver told the alert's words here
        // and nowhere else. Close it when the driver left it open, so the page can be read.
        accept_alert_quietly(*driver);
        XePageLook first;
        note_alert(first, e.alert_text());
        looks << first;
        const XeSubmitVerdict v = xe_judge_submit(start, looks, false);
        if (v.state != XeSubmitVerdict::State::Pending)
            return to_check_result(v);
    } catch (const std::exception &) {
    }
    // Every look is kept and the whole list is judged each time; a look is judged only against
    // `start`, so earlier pending looks stay pending and only the newest can decide.
    for (;;) {
        looks << look_at_page(*this, fragment, start.error_box);
        const XeSubmitVerdict v = xe_judge_submit(start, looks, false);
        if (v.state != XeSubmitVerdict::State::Pending)
            return to_check_result(v);
        sleep_s(0.35);
        // After time runs out, no new look is taken: the same looks are judged once more with
        // `time_up`, which turns "not yet" into `submit_timeout`.
        if (clock().monotonic_s() >= end)
            return to_check_result(xe_judge_submit(start, looks, true));
    }
}

} // namespace brevanta
