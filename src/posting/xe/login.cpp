// XE board: login, opening the board, the write button and the write-form wait, and the
// scoring search for action buttons that the write and submit searches fall back on.
#include "posting/xe_poster.h"

#include "common/errors.h"
#include "common/log.h"
#include "common/random.h"
#include "common/text.h"
#include "posting/webdriver/errors.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
const QString DEFAULT_TITLE_SELECTORS = u"input#postTitle, input[name='title'], input[name='post_title']"_s;

// A visible sign that a member is logged in: a logout link, a link to the member's own
// page, or an element whose own text says "로그아웃"/"logout". Text inside a hidden element
// (the keep-signed-in warning of a login page) is no sign. Only a fully loaded page
// counts, so nobody navigates while the site's login redirect is still running.
const QString MEMBER_SIGN_JS = uR"JS(
    if (document.readyState !== 'complete') return false;
    function shown(e) {
        if (!e.getClientRects().length) return false;
        var s = window.getComputedStyle(e);
        return s.visibility !== 'hidden' && s.display !== 'none';
    }
    var links = document.querySelectorAll(
        "a[href*='logout' i], a[href*='dispMemberInfo'], a[href*='dispMemberLogout'], button[onclick*='logout' i]");
    for (var i = 0; i < links.length; i++) if (shown(links[i])) return true;
    var all = document.body ? document.body.getElementsByTagName('*') : [];
    for (var j = 0; j < all.length; j++) {
        var el = all[j], own = '';
        for (var c = el.firstChild; c; c = c.nextSibling) if (c.nodeType === 3) own += c.nodeValue;
        if (/로그아웃|logout/i.test(own) && own.trim().length <= 20 && shown(el)) return true;
    }
    return false;
)JS"_s;

// The text of a visible error box the site put on the page ("" when none).
const QString ERROR_BOX_JS = uR"JS(
    var boxes = document.querySelectorAll('.message.error, .message.warning, .xe_validator_message, #access h1');
    for (var i = 0; i < boxes.length; i++) {
        var b = boxes[i];
        if (!b.getClientRects().length || window.getComputedStyle(b).visibility === 'hidden') continue;
        var t = (b.innerText || '').replace(/\s+/g, ' ').trim();
        if (t) return t;
    }
    return '';
)JS"_s;

QString text_or(const Cfg &cfg, const QString &key, const QString &fallback)
{
    const QString v = cfg.text(key).trimmed();
    return v.isEmpty() ? fallback : v;
}

// The first displayed element of `sel`, preferring one inside `form` (a page can hold a
// second, hidden login form with fields of the same ids).
std::optional<Element> shown_field(WebDriver &d, const QString &sel, const std::optional<Element> &form)
{
    std::optional<Element> first_shown;
    for (const Element &e : d.find_elements(By::Css, sel)) {
        bool shown = false;
        try {
            shown = d.is_displayed(e);
        } catch (const std::exception &) {
        }
        if (!shown)
            continue;
        if (!form)
            return e;
        try {
            if (d.execute_script(u"return arguments[0].form === arguments[1] || arguments[1].contains(arguments[0]);"_s,
                                 {e.to_json(), form->to_json()})
                    .toBool())
                return e;
        } catch (const std::exception &) {
        }
        if (!first_shown)
            first_shown = e;
    }
    return first_shown;
}
} // namespace

QString XePoster::_page_error_text()
{
    if (!driver)
        return {};
    try {
        return driver->execute_script(ERROR_BOX_JS).toString().trimmed();
    } catch (const UnexpectedAlertError &) {
        throw; // the caller reads the alert's words
    } catch (const std::exception &) {
        return {};
    }
}

bool XePoster::_member_sign_shown()
{
    if (!driver)
        return false;
    try {
        return driver->execute_script(MEMBER_SIGN_JS).toBool();
    } catch (const UnexpectedAlertError &) {
        throw;
    } catch (const std::exception &) {
        return false;
    }
}

void XePoster::login_once()
{
    _boot();
    if (logged_in)
        return;
    const QString login_url = norm_url(cfg.text(u"login_url"_s));
    driver->get(login_url);

    const QString uid_sel = text_or(cfg, u"selector_uid"_s, u"#uid"_s);
    const QString pw_sel = text_or(cfg, u"selector_pw"_s, u"#upw"_s);
    const QString btn_sel = text_or(cfg, u"selector_login_btn"_s, u"input.submit.btn.btn-inverse"_s);
    const double w = wait.value_or(20.0);
    // The login address may forward to the form (a meta refresh); wait for a visible field.
    wait_until_or_throw(w, [&] { return shown_field(*driver, uid_sel, std::nullopt).has_value(); },
                        u"login form: "_s + uid_sel);
    wait_until_or_throw(w, [&] { return shown_field(*driver, pw_sel, std::nullopt).has_value(); },
                        u"login form: "_s + pw_sel);
    const Element pw = *shown_field(*driver, pw_sel, std::nullopt);
    std::optional<Element> form;
    try {
        const QJsonValue f = driver->execute_script(u"return arguments[0].form || null;"_s, {pw.to_json()});
        form = WebDriver::as_element(f);
    } catch (const std::exception &) {
    }
    const Element uid = shown_field(*driver, uid_sel, form).value_or(pw);
    for (const Element &e : {uid, pw}) {
        try {
            driver->clear(e);
        } catch (const std::exception &) {
        }
    }
    driver->send_keys(uid, cfg.text(u"user_id"_s));
    driver->send_keys(pw, cfg.text(u"user_pw"_s), /*secret=*/true);

    QString before_url = login_url;
    try {
        const QString u = driver->current_url();
        if (!u.trimmed().isEmpty())
            before_url = norm_url(u);
    } catch (const std::exception &) {
    }
    QString error_before;
    try {
        error_before = _page_error_text();
    } catch (const std::exception &) {
    }

    bool clicked = false;
    try {
        if (auto btn = shown_field(*driver, btn_sel, form)) {
            driver->click(*btn);
            clicked = true;
        }
    } catch (const std::exception &) {
    }
    if (!clicked) {
        try {
            driver->execute_script(uR"JS(
                var f = arguments[0] || document.forms[0];
                if (f) { if (f.requestSubmit) f.requestSubmit(); else f.submit(); }
            )JS"_s,
                                   {form ? form->to_json() : QJsonValue()});
        } catch (const std::exception &) {
        }
    }

    // The site's own answer ends the wait: an alert or an error box says why not.
    auto refused = [&](const QString &words) {
        log_warning(u"Login refused by the site: %1"_s.arg(words));
        throw UserError(u"로그인 실패: "_s + words);
    };
    auto check_site_answer = [&] {
        try {
            const QString text = driver->alert_text().trimmed();
            try {
                driver->accept_alert();
            } catch (const std::exception &) {
            }
            refused(text);
        } catch (const NoAlertError &) {
        } catch (const UnexpectedAlertError &e) {
            refused(e.alert_text().trimmed());
        }
        QString box;
        try {
            box = _page_error_text();
        } catch (const UnexpectedAlertError &e) {
            refused(e.alert_text().trimmed());
        }
        if (!box.isEmpty() && box != error_before)
            refused(box);
    };
    auto member_sign = [&] {
        try {
            return _member_sign_shown();
        } catch (const UnexpectedAlertError &e) {
            refused(e.alert_text().trimmed());
        }
        return false;
    };
    auto login_form_shown = [&] {
        try {
            return shown_field(*driver, pw_sel, std::nullopt).has_value();
        } catch (const std::exception &) {
            return false;
        }
    };
    auto moved_away = [&] {
        QString now;
        try {
            now = driver->current_url();
        } catch (const UnexpectedAlertError &e) {
            refused(e.alert_text().trimmed());
        } catch (const std::exception &) {
            return false;
        }
        return !now.trimmed().isEmpty() && norm_url(now) != before_url && norm_url(now) != login_url;
    };

    bool moved = false;
    bool member = false;
    wait_until(8.0, [&] {
        check_site_answer();
        moved = moved_away();
        // A site that logs in in place shows the member's mark and hides its form.
        member = member_sign() && (moved || !login_form_shown());
        return moved || member;
    });
    if (moved && !member) {
        // Moving on proves nothing by itself: many sites answer a wrong password by sending
        // the browser elsewhere (an error page, the form again, the front page as a guest).
        member = wait_until(5.0, [&] {
            check_site_answer();
            return member_sign();
        });
        if (!member) {
            const bool form_back = login_form_shown();
            // The address is left out: a site with a GET login form carries the password in it.
            log_warning(u"Login moved on without a member sign (login form %1)"_s.arg(form_back ? u"shown"_s
                                                                                                  : u"gone"_s));
            throw UserError(
                form_back ? u"로그인 실패: 로그인 후에도 로그인 화면이 다시 나왔습니다. 아이디/비밀번호를 확인하세요."_s
                          : u"로그인 실패: 로그인 후 회원 표시(로그아웃)를 찾지 못했습니다. 아이디/비밀번호를 확인하세요."_s);
        }
    }
    if (!member) {
        log_warning(u"Login might not have redirected"_s);
        check_site_answer();
        // Still on the login page with the password field on screen and no member's mark:
        // the site refused the account. A site that logs in in place and hides its form passes.
        if (login_form_shown() && !member_sign())
            throw UserError(u"로그인 실패: 아이디/비밀번호 또는 로그인 셀렉터를 확인하세요."_s);
    }
    logged_in = true;
}

void XePoster::go_board()
{
    _boot();
    driver->get(norm_url(cfg.text(u"board_url"_s)));
}

bool XePoster::_click_write_button()
{
    if (!driver)
        return false;
    QStringList candidates;
    for (const QString &line : cfg.list(u"selector_write_btn"_s))
        if (!line.trimmed().isEmpty())
            candidates << line.trimmed();
    candidates << u"a[href*='dispBoardWrite']"_s << u"a.btn-write, button.btn-write"_s << u"a.write, button.write"_s
               << u"a#write_btn, #write_btn"_s << u"a[href*='write'], button[type='button'][onclick*='write']"_s;
    candidates = dedupe_keep_order(candidates);
    // Every candidate is looked for on every poll, in order, so a selector the page lacks
    // costs nothing while another one is there; the full wait applies only when none is.
    const double w = wait.value_or(20.0);
    std::optional<Element> found;
    QString found_sel;
    std::optional<double> grace_end;
    wait_until(w, [&] {
        for (const QString &sel : candidates) {
            try {
                for (const Element &e : driver->find_elements(By::Css, sel)) {
                    if (driver->is_displayed(e) && driver->is_enabled(e)) {
                        found = e;
                        found_sel = sel;
                        return true;
                    }
                }
            } catch (const std::exception &) {
            }
        }
        // A loaded page that shows no candidate for a moment will not grow one: the generic
        // search takes over instead of waiting out the whole time-out.
        bool complete = false;
        try {
            complete = driver->execute_script(u"return document.readyState === 'complete';"_s).toBool();
        } catch (const std::exception &) {
        }
        if (!complete) {
            grace_end.reset();
            return false;
        }
        if (!grace_end)
            grace_end = deadline_after(2.0);
        return clock().monotonic_s() >= *grace_end;
    });
    if (found) {
        const QJsonArray args{found->to_json()};
        try {
            driver->execute_script(u"arguments[0].scrollIntoView({block: 'center'});"_s, args);
        } catch (const std::exception &) {
        }
        sleep_s(0.2);
        try {
            driver->click(*found);
        } catch (const std::exception &) {
            try {
                driver->execute_script(u"arguments[0].click();"_s, args);
            } catch (const std::exception &) {
            }
        }
        log_info(u"쓰기 버튼 클릭 selector=%1"_s.arg(found_sel));
        return true;
    }
    const auto generic = _find_generic_action_button({u"쓰기"_s, u"글쓰기"_s, u"작성"_s, u"write"_s},
                                                     {u"수정"_s, u"답변"_s, u"reply"_s});
    return generic ? _try_click(generic) : false;
}

bool XePoster::_wait_editor_ready(double timeout_s)
{
    if (!driver)
        return false;
    const QString title = text_or(cfg, u"selector_title"_s, DEFAULT_TITLE_SELECTORS);
    const QStringList tas = cfg.list(u"selector_textareas"_s);
    const QStringList ifs = cfg.list(u"selector_iframes"_s);
    const QString ta = tas.isEmpty() ? u"textarea"_s : tas.first();
    const QString fr = ifs.isEmpty() ? u"iframe"_s : ifs.first();
    try {
        return wait_until(timeout_s, [&] {
            return !driver->find_elements(By::Css, title).isEmpty() || !driver->find_elements(By::Css, ta).isEmpty()
                || !driver->find_elements(By::Css, fr).isEmpty();
        });
    } catch (const std::exception &) {
        return false;
    }
}

QStringList XePoster::_title_input_candidates() const
{
    QStringList out;
    for (const QString &piece : text_or(cfg, u"selector_title"_s, DEFAULT_TITLE_SELECTORS).split(u','))
        if (!piece.trimmed().isEmpty())
            out << piece.trimmed();
    return out;
}

std::optional<Element> XePoster::_find_generic_action_button(const QStringList &include_keywords,
                                                             const QStringList &exclude_keywords)
{
    if (!driver)
        return std::nullopt;
    QStringList inc, exc;
    for (const QString &k : include_keywords)
        inc << k.toLower();
    for (const QString &k : exclude_keywords)
        exc << k.toLower();
    try {
        driver->switch_to_default_content();
    } catch (const std::exception &) {
    }
    static const QStringList scan{u"button"_s, u"input[type='submit']"_s, u"input[type='button']"_s, u"a"_s,
                                  u".btn"_s, u".button"_s, u"[role='button']"_s};
    static const QStringList action_words{u"submit"_s, u"save"_s, u"post"_s, u"publish"_s, u"write"_s,
                                          u"등록"_s, u"저장"_s, u"완료"_s, u"게시"_s, u"작성"_s};
    // The attributes the score reads, fetched in one round trip per element.
    static const QString attrs_js = uR"JS(
        var el = arguments[0], names = ['value','title','aria-label','id','class','onclick','type','disabled','aria-disabled'];
        var out = names.map(function (n) { var v = el.getAttribute(n); return v === null ? null : String(v); });
        out.push(el.tagName.toLowerCase());
        return out;
    )JS"_s;
    auto contains_any = [](const QString &label, const QStringList &words) {
        for (const QString &w : words)
            if (label.contains(w))
                return true;
        return false;
    };
    // Best starts at 0 and must be beaten: an element without any keyword, submit type or
    // action word (a "로그아웃" or "목록" link) is never taken for the button we want.
    int best_score = 0;
    std::optional<Element> best;
    QSet<QString> seen;
    for (const QString &sel : scan) {
        QList<Element> found = _safe_find_all(By::Css, sel);
        if (found.size() > 300)
            found.resize(300);
        for (const Element &el : found) {
            if (seen.contains(el.id))
                continue;
            seen.insert(el.id);
            try {
                const QJsonArray a = driver->execute_script(attrs_js, {el.to_json()}).toArray();
                if (!a.at(7).isNull())
                    continue; // disabled, whatever its value
                if (a.at(8).toString().toLower() == u"true"_s)
                    continue;
                if (!driver->is_displayed(el))
                    continue;
                QStringList parts{driver->text(el)};
                for (int i = 0; i < 6; ++i)
                    parts << a.at(i).toString();
                const QString label = parts.join(u' ').trimmed().toLower();
                if (label.isEmpty() || contains_any(label, exc))
                    continue;
                int score = 0;
                if (contains_any(label, inc))
                    score += 12;
                if (a.at(6).toString().toLower().contains(u"submit"_s))
                    score += 8;
                if (contains_any(label, action_words))
                    score += 5;
                if (label.contains(u"procboardinsertdocument"_s) || label.contains(u"requestsubmit"_s))
                    score += 4;
                if (a.at(9).toString() == u"button"_s)
                    score += 2;
                // A bare <button> scores 2 for its tag alone; that is no evidence either.
                const int evidence = score - (a.at(9).toString() == u"button"_s ? 2 : 0);
                if (evidence <= 0)
                    continue;
                if (score > best_score) {
                    best_score = score;
                    best = el;
                }
            } catch (const std::exception &) {
            }
        }
    }
    return best;
}

} // namespace brevanta
