/*
 * Drives one Naver cafe post through the WebDriver session held by XePoster. A job tab is opened
 * beside the remembered login tab. The write page is reached by direct write URLs or else by the
 * board's write button, and the title, images and body are filled in before the register button is
 * clicked. The tab's documents are then sampled every half second and judged until the post is
 * seen published or failed, or the wait runs out. Most steps search every chain from
 * _frame_chains(7) and return to the top document afterwards. poster.naver_login_base_handle marks
 * the tab that survives cleanup.
 */
#include "posting/naver/cafe_flow.h"

#include "common/errors.h"
#include "common/log.h"
#include "common/random.h"
#include "common/text.h"
#include "posting/naver/editor.h"
#include "posting/naver/images.h"
#include "posting/naver/like_comment.h"
#include "posting/naver/register_check.h"
#include "posting/naver/scripts.h"
#include "posting/naver/typing.h"
#include "posting/naver/urls.h"
#include "posting/webdriver/errors.h"

#include <QJsonObject>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

QString err(const std::exception &e)
{
    return error_text(e);
}

// Formats image lists for the log lines: each item goes through naver_repr, joined by ", " inside
// brackets.
QString py_list(const QStringList &items)
{
    QStringList parts;
    for (const QString &s : items)
        parts << naver_repr(s);
    return u'[' + parts.join(u", "_s) + u']';
}

// Only the first 2000 characters are searched. A page counts as a write error if it names a
// read-only board, contains both 글쓰기 권한 and 없, or contains write-error in any letter case.
bool write_error_text_in(const QString &text)
{
    const QString head = text.left(2000);
    return head.contains(u"읽기가 가능한 게시판"_s) || (head.contains(u"글쓰기 권한"_s) && head.contains(u"없"_s))
        || head.contains(u"write-error"_s, Qt::CaseInsensitive);
}

// A setting that is absent or 0 takes the fallback, so an unset extra_images_min gives 1. A
// negative value is returned as it is.
qint64 cfg_count(const Cfg &cfg, const QString &key, qint64 fallback)
{
    const qint64 v = cfg.integer(key, 0);
    return v == 0 ? fallback : v;
}

} // namespace

// Returns true for a write-error URL, or when any frame's text passes write_error_text_in. A
// failure inside one frame skips only that frame. Every exit goes back to the top document.
bool naver_cafe_is_write_error_page(XePoster &poster)
{
    try {
        if (poster.driver->current_url().contains(u"write-error"_s, Qt::CaseInsensitive))
            return true;
        // The cafe's framed form shows the error page inside a frame, so look there too.
        for (const FrameChain &chain : poster._frame_chains(7)) {
            try {
                poster._switch_to_frame_chain(chain);
                if (write_error_text_in(naver_run_js(poster, naver_js::write_error_text()).toString())) {
                    naver_to_top(poster);
                    return true;
                }
            } catch (const std::exception &) {
            }
        }
    } catch (const std::exception &) {
    }
    naver_to_top(poster);
    return false;
}

bool naver_cafe_try_open_direct_write(XePoster &poster, const QString &address)
{
    for (const QString &candidate : naver_cafe_write_url_candidates(address)) {
        try {
            // Each candidate starts from the top document. The 2.2 s pause and the popup closing
            // come before the error check.
            poster.driver->switch_to_default_content();
            log_info(u"[NAVER CAFE] 직접 글쓰기 URL 이동: %1"_s.arg(candidate));
            poster.driver->get(naver_norm_url(candidate));
            sleep_s(2.2);
            naver_close_editor_popups(poster);
            // A write-error page moves on to the next candidate without spending the 12 s editor
            // wait.
            if (naver_cafe_is_write_error_page(poster)) {
                log_warning(u"[NAVER CAFE] write-error 페이지 감지: %1"_s.arg(poster.driver->current_url()));
                continue;
            }
            if (naver_wait_editor_ready(poster, 12))
                return true;
        } catch (const std::exception &e) {
            // A failed candidate is logged and the next one is tried. The result is false only
            // after every candidate has failed or shown no editor.
            log_warning(u"[NAVER CAFE] 직접 글쓰기 URL 실패: %1 / %2"_s.arg(candidate, err(e)));
        }
    }
    return false;
}

bool naver_cafe_click_write_in_current_frame(XePoster &poster)
{
    try {
        // The script result is coerced to bool, and any exception counts as not clicked.
        return naver_run_js(poster, naver_js::click_write_in_frame()).toBool();
    } catch (const std::exception &) {
        return false;
    }
}

QString naver_cafe_find_write_href_anywhere(XePoster &poster)
{
    // The first non-empty href, in frame-chain order, is returned.
    for (const FrameChain &chain : poster._frame_chains(7)) {
        try {
            poster._switch_to_frame_chain(chain);
            const QString href = naver_run_js(poster, naver_js::find_write_href()).toString();
            if (!href.isEmpty()) {
                naver_to_top(poster);
                return href;
            }
        } catch (const std::exception &) {
        }
    }
    naver_to_top(poster);
    return {};
}

// Window handles are taken before clicking so a tab opened by the click can be told apart
// afterwards. The method first clicks in the first frame whose script reports a click; failing
// that, it loads a write href found in any frame. Returns false only when neither a click nor an
// href worked.
bool naver_cafe_click_write_button(XePoster &poster)
{
    QStringList before;
    try {
        before = poster.driver->window_handles();
    } catch (const std::exception &) {
    }
    bool clicked = false;
    for (const FrameChain &chain : poster._frame_chains(7)) {
        try {
            poster._switch_to_frame_chain(chain);
            if (naver_cafe_click_write_in_current_frame(poster)) {
                clicked = true;
                sleep_s(1.0);
                break;
            }
        } catch (const std::exception &) {
        }
    }
    naver_to_top(poster);
    if (!clicked) {
        const QString href = naver_cafe_find_write_href_anywhere(poster);
        if (href.isEmpty())
            return false;
        try {
            poster.driver->switch_to_default_content();
            poster.driver->get(href);
            sleep_s(1.5);
        } catch (const std::exception &) {
            return false;
        }
    }
    try {
        const QStringList after = poster.driver->window_handles();
        // When several handles are new, the last new one in the driver's list is used.
        if (after.size() > before.size()) {
            QString newest;
            for (const QString &h : after)
                if (!before.contains(h))
                    newest = h;
            if (!newest.isEmpty()) {
                poster.driver->switch_to_window(newest);
                sleep_s(1.0);
            }
        }
    } catch (const std::exception &) {
    }
    // True even when finding or switching to a new tab failed, because the click or navigation
    // itself succeeded.
    return true;
}

// Picks the tab that must survive cleanup: the remembered handle if still open, else the current
// tab, else the first handle. The choice is stored back into naver_login_base_handle. Returns
// empty when there is no driver, listing fails, or no handles exist.
QString naver_cafe_resolve_login_base_handle(XePoster &poster)
{
    if (!poster.driver)
        return {};
    try {
        const QStringList handles = poster.driver->window_handles();
        if (!poster.naver_login_base_handle.isEmpty() && handles.contains(poster.naver_login_base_handle))
            return poster.naver_login_base_handle;
        QString current;
        try {
            current = poster.driver->window_handle();
        } catch (const std::exception &) {
        }
        if (!current.isEmpty() && handles.contains(current)) {
            poster.naver_login_base_handle = current;
            return current;
        }
        if (!handles.isEmpty()) {
            poster.naver_login_base_handle = handles.first();
            return handles.first();
        }
    } catch (const std::exception &) {
    }
    return {};
}

void naver_cafe_keep_only_login_tab(XePoster &poster, const QString &base)
{
    if (!poster.driver)
        return;
    QStringList handles;
    try {
        handles = poster.driver->window_handles();
    } catch (const std::exception &) {
        return;
    }
    if (handles.isEmpty())
        return;
    // Fallback order for the tab to keep: the given base, then the stored handle, then a freshly
    // resolved one, and finally the first handle. So a closed base never leaves every tab marked
    // for closing.
    QString target = base.isEmpty() ? poster.naver_login_base_handle : base;
    if (!handles.contains(target))
        target = naver_cafe_resolve_login_base_handle(poster);
    if (!handles.contains(target))
        target = handles.first();
    // Each other tab is switched to and closed in turn. A failure is logged and the loop
    // continues, so one stuck tab does not keep the rest open.
    for (const QString &h : handles) {
        if (h == target)
            continue;
        try {
            poster.driver->switch_to_window(h);
            sleep_s(0.08);
            poster.driver->close_window();
            sleep_s(0.12);
        } catch (const std::exception &e) {
            log_warning(u"[NAVER CAFE] 작업 탭 닫기 실패: %1"_s.arg(err(e)));
        }
    }
    // If the kept tab vanished meanwhile, the first remaining tab becomes the new base and gets
    // focus.
    try {
        const QStringList left = poster.driver->window_handles();
        if (left.contains(target)) {
            poster.driver->switch_to_window(target);
        } else if (!left.isEmpty()) {
            poster.naver_login_base_handle = left.first();
            poster.driver->switch_to_window(left.first());
        }
    } catch (const std::exception &) {
    }
}

// Returns the base handle, not the new tab, so the caller can later close everything except base.
// new_tab is tried first. If it throws, window.open is used and the new handle is found by
// comparing the handle lists. If that fails too, the job runs in the current tab.
QString naver_cafe_open_job_tab(XePoster &poster)
{
    const QString base = naver_cafe_resolve_login_base_handle(poster);
    if (!base.isEmpty()) {
        naver_cafe_keep_only_login_tab(poster, base);
        try {
            poster.driver->switch_to_window(base);
        } catch (const std::exception &) {
        }
    }
    try {
        const QString tab = poster.driver->new_tab();
        poster.driver->switch_to_window(tab);
        sleep_s(0.35);
        return base;
    } catch (const std::exception &) {
    }
    try {
        const QStringList before = poster.driver->window_handles();
        naver_run_js(poster, u"window.open('about:blank', '_blank');"_s);
        sleep_s(0.5);
        const QStringList after = poster.driver->window_handles();
        // target defaults to the last handle, and any handle absent before replaces it.
        QString target = after.isEmpty() ? QString() : after.last();
        for (const QString &h : after)
            if (!before.contains(h))
                target = h;
        poster.driver->switch_to_window(target);
    } catch (const std::exception &e) {
        log_warning(u"[NAVER CAFE] 새 작업 탭 생성 실패, 현재 탭에서 진행: %1"_s.arg(err(e)));
    }
    return base;
}

void naver_cafe_close_completed_tab(XePoster &poster, const QString &base)
{
    // An empty base falls back to the stored login handle.
    naver_cafe_keep_only_login_tab(poster, base.isEmpty() ? poster.naver_login_base_handle : base);
}

namespace {

// Declared ahead because throw_write_page_failure uses it before its definition below.
QList<CafePageView> look_at_tab(XePoster &poster, const QString &title);

// A write page that never came may stand behind a login wall or a captcha: then the account
// is the trouble, not the board. A limit notice is left to the register check: board rules
// on a list page often mention limits without one being in force.
[[noreturn]] void throw_write_page_failure(XePoster &poster, const QString &message)
{
    QList<CafePageView> pages;
    try {
        // If looking at the tab fails, pages stays empty and the plain UserError below is thrown.
        pages = look_at_tab(poster, {});
    } catch (const std::exception &) {
    }
    // The first Login or Captcha sign, in page order, decides the failure kind. Other kinds fall
    // through to UserError.
    for (const CafePageView &p : std::as_const(pages)) {
        const CafeFailKind k = naver_cafe_failure_sign(p).kind;
        if (k == CafeFailKind::Login)
            throw PostFailure(message + u" (로그인 페이지가 나왔습니다. 이 프로필의 네이버 로그인 상태를 확인하세요.)"_s,
                              PostFailureKind::Login);
        if (k == CafeFailKind::Captcha)
            throw PostFailure(message + u" (자동등록방지(보안문자) 확인이 나왔습니다.)"_s, PostFailureKind::Captcha);
    }
    throw UserError(message);
}

} // namespace

// Tries direct write URLs for the address, then for the board URL derived from it, then loads the
// board list and clicks its write button. Returns true or throws. Each failure throw after
// navigation is preceded by a debug snapshot.
bool naver_cafe_open_write_page(XePoster &poster, const QString &address)
{
    // A blank address falls back to naver_category_name, and both are trimmed.
    const QString addr = (address.trimmed().isEmpty() ? poster.cfg.text(u"naver_category_name"_s) : address).trimmed();
    if (addr.isEmpty())
        throw UserError(u"네이버 카페 게시판주소가 비어 있습니다. 글 지역 목록에서 지역별 게시판주소를 지정하세요."_s);
    poster._boot();
    // When no board URL can be derived, the address itself is used, and the second direct try is
    // skipped because board equals addr.
    QString board = naver_cafe_board_url_from_any(addr);
    if (board.isEmpty())
        board = addr;
    if (naver_cafe_try_open_direct_write(poster, addr))
        return true;
    if (board != addr && naver_cafe_try_open_direct_write(poster, board))
        return true;

    log_info(u"[NAVER CAFE] 직접 글쓰기 실패, 게시판 목록에서 글쓰기 버튼 재시도: %1"_s.arg(board));
    poster.driver->switch_to_default_content();
    poster.driver->get(naver_norm_url(board));
    sleep_s(1.6);
    naver_close_editor_popups(poster);

    if (!naver_cafe_click_write_button(poster)) {
        poster._dump_debug(u"naver_cafe_write_button_not_found"_s);
        throw_write_page_failure(
            poster, u"네이버 카페 글쓰기 버튼을 찾지 못했습니다. 게시판주소가 맞는지, 글쓰기 권한이 있는지 확인하세요."_s);
    }
    sleep_s(1.8);
    if (naver_cafe_is_write_error_page(poster)) {
        poster._dump_debug(u"naver_cafe_write_error"_s);
        throw UserError(u"네이버 카페 글쓰기 진입이 write-error 페이지로 이동했습니다. 해당 아이디의 게시판 권한과 지역별 게시판주소를 확인하세요."_s);
    }
    QString current;
    try {
        current = poster.driver->current_url();
    } catch (const std::exception &) {
    }
    // Landing on an article page is treated as a click on a list row. Only the direct write URLs
    // for the board are retried after that.
    if (naver_cafe_url_is_article(current)) {
        log_warning(u"[NAVER CAFE] 게시글 상세로 잘못 이동 감지. 목록 클릭 중단 후 직접 글쓰기만 재시도: %1"_s.arg(current));
        if (naver_cafe_try_open_direct_write(poster, board))
            return true;
        poster._dump_debug(u"naver_cafe_wrong_article_clicked"_s);
        throw UserError(u"카페 글쓰기 진입 중 게시글 목록을 클릭한 것으로 감지했습니다. 게시판주소에서 clubid/menuid를 추출할 수 있는지 확인하세요."_s);
    }
    if (!naver_wait_editor_ready(poster, 18)) {
        poster._dump_debug(u"naver_cafe_editor_not_ready"_s);
        throw_write_page_failure(
            poster, u"네이버 카페 글쓰기 화면을 찾지 못했습니다. 지역별 게시판주소를 메뉴 목록주소로 다시 저장해 주세요."_s);
    }
    return true;
}

bool naver_cafe_click_register_button(XePoster &poster)
{
    // Candidates come from the register_candidates script over the frame chains. The first one
    // that _try_click accepts wins, followed by a 1 s pause.
    for (const ScriptCandidate &c : naver_candidates_by_script(poster, naver_js::register_candidates(), 7)) {
        try {
            poster._switch_to_frame_chain(c.where.chain);
            if (poster._try_click(c.where.element)) {
                naver_to_top(poster);
                sleep_s(1.0);
                return true;
            }
        } catch (const std::exception &) {
        }
    }
    naver_to_top(poster);
    return false;
}

namespace {

// Every document of the tab, as the evidence script sees it; an alert raised by the click
// becomes a page of its own (chromedriver dismisses it and hands over its text).
QList<CafePageView> look_at_tab(XePoster &poster, const QString &title)
{
    QList<CafePageView> pages;
    // An alert is turned into a page carrying only its text and the alert flag.
    auto alert_page = [&](const UnexpectedAlertError &e) {
        CafePageView a;
        a.text = e.alert_text();
        a.alert = true;
        pages << a;
    };
    QList<FrameChain> chains;
    try {
        chains = poster._frame_chains(7);
    } catch (const UnexpectedAlertError &e) {
        // An alert raised while listing frames gives a single alert page and nothing else.
        alert_page(e);
        return pages;
    } catch (const std::exception &) {
    }
    for (const FrameChain &chain : chains) {
        try {
            poster._switch_to_frame_chain(chain);
            const QJsonObject o = naver_run_js(poster, naver_js::register_evidence(), {title}).toObject();
            CafePageView v;
            v.url = o.value(u"url"_s).toString();
            v.text = o.value(u"text"_s).toString();
            v.password_field = o.value(u"pw"_s).toBool();
            v.title_shown = o.value(u"titleShown"_s).toBool();
            v.row_href = o.value(u"rowHref"_s).toString();
            pages << v;
        } catch (const UnexpectedAlertError &e) {
            alert_page(e);
            // An alert stops the frame walk. The pages already gathered, plus the alert page, are
            // returned.
            break;
        } catch (const std::exception &) {
        }
    }
    naver_to_top(poster);
    return pages;
}

} // namespace

// Polls every 0.5 s until the deadline, which deadline_after scales by the clock's sleep scale.
// Each round gathers the pages, notes whether a title target is still found, and asks
// naver_cafe_judge_register; Published or Failed returns at once. At the deadline, the last pages
// and editor flag go to the timeout verdict.
RegisterResult naver_cafe_wait_register_result(XePoster &poster, const QString &before, double timeout_s,
                                               const QString &title)
{
    const double end = deadline_after(timeout_s);
    QList<CafePageView> pages;
    bool editor = true;
    while (clock().monotonic_s() < end) {
        try {
            // The title's whitespace is collapsed before the evidence script searches for it.
            pages = look_at_tab(poster, collapse_ws(title));
            editor = naver_find_title_target(poster).has_value();
            naver_to_top(poster);
            const RegisterVerdict v = naver_cafe_judge_register(pages, before, editor);
            if (v.state == RegisterVerdict::State::Published)
                return {true, v.reason, v.article_url};
            if (v.state == RegisterVerdict::State::Failed)
                return {false, v.reason, {}, naver_cafe_failure_kind(v.fail)};
        } catch (const std::exception &) {
        }
        sleep_s(0.5);
    }
    const RegisterVerdict late = naver_cafe_register_timeout_verdict(pages, editor);
    return {false, late.reason, {}, naver_cafe_failure_kind(late.fail)};
}

// Runs boot, job tab, write page, title, images and body, then register and wait. completed turns
// true only after a verified publish. finish therefore closes the job tab only then, on both the
// normal and the throwing path; a dry run or a failed post leaves its tab open.
void naver_cafe_post_once(XePoster &poster, const QString &title, const QString &body, const QString &top_image_dir,
                          const QString &extra_image_dir, const QStringList &top_image_files,
                          const QStringList &extra_image_files, const std::optional<QString> &cafe_board_url)
{
    poster._boot();
    const QString base = naver_cafe_open_job_tab(poster);
    bool completed = false;
    auto finish = [&]() {
        if (completed && poster.cfg.flag(u"naver_cafe_close_completed_tab"_s, true))
            naver_cafe_close_completed_tab(poster, base);
    };
    try {
        QString address = cafe_board_url.value_or(QString());
        if (address.trimmed().isEmpty())
            address = poster.cfg.text(u"naver_category_name"_s);
        naver_cafe_open_write_page(poster, address);
        if (!naver_wait_editor_ready(poster, 30)) {
            poster._dump_debug(u"naver_cafe_editor_not_ready"_s);
            throw_write_page_failure(poster, u"네이버 카페 글쓰기 화면을 찾지 못했습니다."_s);
        }
        naver_fill_title_only(poster, title);
        naver_commit_title_and_focus_body_for_next_step(poster);

        QStringList tops = top_image_files;
        // A folder pick is appended after the explicit files, and only the first entry of tops is
        // used. With one file given and a folder set, the folder pick goes unused.
        if (!top_image_dir.trimmed().isEmpty())
            tops += XePoster::_pick_images(top_image_dir, 1);
        const QString top = tops.isEmpty() ? QString() : tops.first();
        QStringList extras = extra_image_files;
        if (!extra_image_dir.trimmed().isEmpty()) {
            const qint64 lo = cfg_count(poster.cfg, u"extra_images_min"_s, 1);
            // Min defaults to 1 and max to 3, and max is raised to min when smaller. So min 4 with
            // max 2 asks for exactly 4 images.
            const qint64 hi = std::max(lo, cfg_count(poster.cfg, u"extra_images_max"_s, 3));
            extras += XePoster::_pick_images(extra_image_dir, int(SharedRng::instance().randint(lo, hi)));
        }

        // The top image is uploaded before any body text is inserted.
        if (!top.isEmpty()) {
            log_info(u"[NAVER CAFE IMG] 상단이미지 먼저 삽입: %1"_s.arg(top));
            if (!naver_upload_images(poster, {top}))
                throw UserError(u"네이버 카페 상단이미지 업로드에 실패했습니다. 생성된 naver_photo_*.html/png 파일을 확인하세요."_s);
            sleep_s(0.8);
        }
        // Mid-body insertion is the default. With it off, the body goes in first and the extras
        // are uploaded after it.
        if (!extras.isEmpty() && poster.cfg.flag(u"extra_images_insert_middle"_s, true)) {
            log_info(u"[NAVER CAFE IMG] 추가이미지 본문 중간 랜덤 삽입: %1"_s.arg(py_list(extras)));
            naver_insert_body_with_random_extra_images(poster, body, extras);
        } else {
            naver_insert_body_text_at_end(poster, body);
            if (!extras.isEmpty()) {
                log_info(u"[NAVER CAFE IMG] 본문 뒤 추가이미지 삽입: %1"_s.arg(py_list(extras)));
                if (!naver_upload_images(poster, extras))
                    throw UserError(u"네이버 카페 추가이미지 업로드에 실패했습니다. 생성된 naver_photo_*.html/png 파일을 확인하세요."_s);
                sleep_s(1.0);
            }
        }

        // A dry run stops after the form is filled. No register click happens, and completed stays
        // false, so finish leaves the tab open.
        if (poster.cfg.flag(u"DRY_RUN"_s, false)) {
            log_info(u"Naver Cafe dry-run: 등록 생략"_s);
            return;
        }
        QString before;
        try {
            // The URL before the click is handed to the judge as its baseline for spotting a page
            // change.
            before = poster.driver->current_url();
        } catch (const std::exception &) {
        }
        if (!naver_cafe_click_register_button(poster)) {
            poster._dump_debug(u"naver_cafe_register_button_not_found"_s);
            throw UserError(u"네이버 카페 등록 버튼을 찾지 못했습니다."_s);
        }
        const RegisterResult result = naver_cafe_wait_register_result(poster, before, 20, title);
        if (!result.ok) {
            poster._dump_debug(u"naver_cafe_register_failed"_s);
            throw PostFailure(result.reason, result.kind);
        }
        log_info(u"네이버 카페 등록 완료 감지: %1 %2"_s.arg(result.reason, result.article_url));
        // The article URL is kept on the poster only after a publish has been confirmed.
        poster.last_article_url = result.article_url;
        completed = true;
        // Like and comment run after completed is set, so the job tab is closed even if they
        // throw.
        naver_cafe_like_and_comment_before_close(poster, title, body);
    } catch (...) {
        // catch (...) runs the cleanup for any exception type, including Cancelled, before
        // rethrowing it unchanged.
        finish();
        throw;
    }
    finish();
}

} // namespace brevanta
