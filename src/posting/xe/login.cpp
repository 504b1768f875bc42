// XE board: login, opening the board, the write button and the write-form wait, and the
// scoring search for action buttons that the write and submit searches fall back on.
#include "posting/xe_poster.h"

#include "common/errors.h"
#include "common/log.h"
#include "common/random.h"
#include "common/text.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
const QString DEFAULT_TITLE_SELECTORS = u"input#postTitle, input[name='title'], input[name='post_title']"_s;
const QString LOGOUT_XPATH = u"//*[contains(text(),'로그아웃') or contains(text(),'logout')]"_s;
// A logout link (XE: act=dispMemberLogout / procMemberLogout) also shows a member is in.
const QString LOGOUT_LINK_XPATH = u"//a[contains(translate(@href,'LOGUT','logut'),'logout')]"_s;

QString text_or(const Cfg &cfg, const QString &key, const QString &fallback)
{
    const QString v = cfg.text(key).trimmed();
    return v.isEmpty() ? fallback : v;
}
} // namespace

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
    wait_until_or_throw(w, [&] { return driver->find_element(By::Css, uid_sel).has_value(); },
                        u"login form: "_s + uid_sel);
    wait_until_or_throw(w, [&] { return driver->find_element(By::Css, pw_sel).has_value(); },
                        u"login form: "_s + pw_sel);
    const Element uid = *driver->find_element(By::Css, uid_sel);
    const Element pw = *driver->find_element(By::Css, pw_sel);
    for (const Element &e : {uid, pw}) {
        try {
            driver->clear(e);
        } catch (const std::exception &) {
        }
    }
    driver->send_keys(uid, cfg.text(u"user_id"_s));
    driver->send_keys(pw, cfg.text(u"user_pw"_s), /*secret=*/true);

    bool clicked = false;
    try {
        if (auto btn = driver->find_element(By::Css, btn_sel)) {
            driver->click(*btn);
            clicked = true;
        }
    } catch (const std::exception &) {
    }
    if (!clicked) {
        try {
            driver->execute_script(uR"JS(
                var f = document.forms[0];
                if (f) { if (f.requestSubmit) f.requestSubmit(); else f.submit(); }
            )JS"_s);
        } catch (const std::exception &) {
        }
    }

    auto logged_in_sign_present = [&] {
        return _safe_find(By::XPath, LOGOUT_XPATH).has_value() ||
               _safe_find(By::XPath, LOGOUT_LINK_XPATH).has_value();
    };
    auto login_form_shown = [&](const QString &sel) {
        try {
            for (const Element &e : driver->find_elements(By::Css, sel))
                if (driver->is_displayed(e))
                    return true;
        } catch (const std::exception &) {
        }
        return false;
    };

    const bool moved = wait_until(8.0, [&] {
        QString now;
        try {
            now = driver->current_url();
        } catch (const std::exception &) {
            return false;
        }
        if (!now.trimmed().isEmpty() && norm_url(now) != login_url) // empty: the driver could not tell
            return true;
        return driver->find_element(By::XPath, LOGOUT_XPATH).has_value();
    });
    if (moved) {
        // Moving on proves nothing by itself: many sites answer a wrong password by sending
        // the browser to another address (an error page, the form again, the front page as
        // a guest). Logged in means a sign of the member within a few seconds.
        const bool member = wait_until(5.0, [&] { return logged_in_sign_present(); });
        if (!member) {
            const bool form = login_form_shown(pw_sel);
            // The address is left out: a site with a GET login form carries the password in it.
            log_warning(
                u"Login moved on without a member sign (login form %1)"_s.arg(form ? u"shown"_s : u"gone"_s));
            throw UserError(
                form ? u"로그인 실패: 로그인 후에도 로그인 화면이 다시 나왔습니다. 아이디/비밀번호를 확인하세요."_s
                     : u"로그인 실패: 로그인 후 회원 표시(로그아웃)를 찾지 못했습니다. 아이디/비밀번호를 확인하세요."_s);
        }
    }
    if (!moved) {
        log_warning(u"Login might not have redirected"_s);
        // Still on the login page with the password field on screen and no way to log
        // out: the site refused the account. A site that logs in in place and hides its
        // form passes.
        if (login_form_shown(pw_sel) && !logged_in_sign_present())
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
    const double w = wait.value_or(20.0);
    for (const QString &sel : candidates) {
        std::optional<Element> found;
        try {
            const bool ok = wait_until(w, [&] {
                for (const Element &e : driver->find_elements(By::Css, sel)) {
                    if (driver->is_displayed(e) && driver->is_enabled(e)) {
                        found = e;
                        return true;
                    }
                }
                return false;
            });
            if (!ok)
                continue;
        } catch (const std::exception &) {
            continue;
        }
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
