/*
 * Turns what the page scripts saw in each document of the tab after the register click into a
 * verdict. naver_cafe_failure_sign spots login, captcha, posting-limit and error notices by
 * keyword. naver_cafe_failure_reason words the result as a Korean message, and
 * naver_cafe_failure_kind maps it onto the run's failure kinds. naver_cafe_judge_register takes
 * one look at the pages and answers Pending, the default verdict, while nothing decides.
 * naver_cafe_register_timeout_verdict gives the final Failed answer once time runs out. Each
 * function reads only its arguments and function-local static tables.
 */
#include "posting/naver/register_check.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// The line of `text` holding `word`, trimmed and cut short for a message.
QString line_with(const QString &text, const QString &word)
{
    // Each line is compared after simplified(), so a notice in indented or multi-space text still
    // comes back as one tidy line; lines over 80 characters are cut to 80 plus an ellipsis.
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.simplified();
        if (line.contains(word, Qt::CaseInsensitive))
            return line.size() > 80 ? line.left(80) + u'…' : line;
    }
    return {};
}

// First word of `words` found in `text` (case-insensitive), its line.
QString find_any(const QString &text, const QStringList &words)
{
    // Words are tried in list order, not by position in the text, so when several are present the
    // earlier word in the list decides which line is quoted.
    for (const QString &w : words)
        if (text.contains(w, Qt::CaseInsensitive))
            return line_with(text, w);
    return {};
}

// Matches the login host, a 'nidlogin' path, or a '/login' segment followed by '/', '?', '.', '#'
// or the end, ignoring case: '.../login?next=x' matches, '.../loginbox' does not.
bool is_login_address(const QString &url)
{
    static const QRegularExpression re(u"nid\\.naver\\.com|nidlogin|/login(?:[/?.#]|$)"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(url).hasMatch();
}

} // namespace

bool naver_cafe_url_has_article_id(const QString &url)
{
    static const QRegularExpression re(u"/articles/\\d+|articleid=\\d+"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(url).hasMatch();
}

CafeFailSign naver_cafe_failure_sign(const CafePageView &page)
{
    // Only the first 3000 characters are searched, the same length register_evidence collects, so
    // a notice further down a long page is not seen.
    const QString head = page.text.left(3000);
    static const QStringList login_words{u"로그인이 필요"_s, u"로그인 후 이용"_s, u"로그인해 주세요"_s,
                                         u"로그인 해주세요"_s};
    static const QStringList captcha_words{u"자동등록방지"_s, u"자동등록 방지"_s, u"자동입력 방지"_s,
                                           u"자동입력방지"_s, u"보안문자"_s,      u"captcha"_s};
    static const QStringList limit_words{u"작성 제한"_s,      u"등록 제한"_s,  u"글쓰기 제한"_s,
                                         u"하루에 작성"_s,    u"일일 작성"_s,  u"횟수를 초과"_s,
                                         u"제한되었습니다"_s, u"제한됩니다"_s, u"도배"_s};
    static const QStringList error_words{u"오류가 발생"_s, u"에러가 발생"_s,   u"일시적인 오류"_s,
                                         u"잘못된 접근"_s, u"존재하지 않는"_s, u"삭제되었거나"_s,
                                         u"찾을 수 없"_s,  u"없는 페이지"_s,   u"읽기가 가능한 게시판"_s,
                                         u"글쓰기 권한"_s, u"write-error"_s};
    // A password field or a login address counts as a login wall even without login wording; the
    // quoted line is then whatever login word is found, possibly empty.
    if (page.password_field || is_login_address(page.url))
        return {CafeFailKind::Login, find_any(head, login_words)};
    // The keyword checks run in a fixed order (login, captcha, limit, error), so a page holding
    // both '자동입력 방지' and '도배' is reported as Captcha.
    if (QString l = find_any(head, login_words); !l.isEmpty())
        return {CafeFailKind::Login, l};
    if (QString l = find_any(head, captcha_words); !l.isEmpty())
        return {CafeFailKind::Captcha, l};
    if (QString l = find_any(head, limit_words); !l.isEmpty())
        return {CafeFailKind::Limit, l};
    if (QString l = find_any(head, error_words); !l.isEmpty())
        return {CafeFailKind::Error, l};
    if (page.url.contains(u"write-error"_s, Qt::CaseInsensitive))
        return {CafeFailKind::Error, QString()};
    // An alert is checked last: if its wording matched a list above, that kind was already
    // returned; otherwise the alert's whole text, on one line and cut to 80 characters, is the
    // quote.
    if (page.alert) {
        const QString line = page.text.simplified();
        return {CafeFailKind::Alert, line.size() > 80 ? line.left(80) + u'…' : line};
    }
    return {};
}

PostFailureKind naver_cafe_failure_kind(CafeFailKind kind)
{
    switch (kind) {
    case CafeFailKind::Login:
        return PostFailureKind::Login;
    case CafeFailKind::Captcha:
        return PostFailureKind::Captcha;
    case CafeFailKind::Limit:
        return PostFailureKind::Limit;
    case CafeFailKind::None:
    case CafeFailKind::Error:
    case CafeFailKind::Alert:
        break;
    }
    return PostFailureKind::Post;
}

QString naver_cafe_failure_reason(const CafeFailSign &sign)
{
    // A non-empty line goes into %1 as ' (“line”)'; an empty one leaves nothing, so Limit with no
    // line gives '등록 확인 실패: 글쓰기 제한 안내가 나왔습니다.'.
    const QString tail = sign.line.isEmpty() ? QString() : u" (“"_s + sign.line + u"”)"_s;
    switch (sign.kind) {
    case CafeFailKind::Login:
        return u"등록 확인 실패: 등록 뒤 로그인 페이지가 나왔습니다%1. 이 프로필의 네이버 로그인 상태를 확인하세요."_s
            .arg(tail);
    case CafeFailKind::Captcha:
        return u"등록 확인 실패: 자동등록방지(보안문자) 확인이 나왔습니다%1. 크롬에서 직접 확인한 뒤 다시 등록하세요."_s
            .arg(tail);
    case CafeFailKind::Limit:
        return u"등록 확인 실패: 글쓰기 제한 안내가 나왔습니다%1."_s.arg(tail);
    case CafeFailKind::Error:
        return u"등록 확인 실패: 등록 뒤 오류 페이지가 나왔습니다%1."_s.arg(tail);
    case CafeFailKind::Alert:
        return u"등록 확인 실패: 알림창이 떴습니다%1."_s.arg(tail);
    case CafeFailKind::None:
        break;
    }
    return u"등록 확인 실패: 등록된 글을 페이지에서 확인하지 못했습니다."_s;
}

RegisterVerdict naver_cafe_judge_register(const QList<CafePageView> &pages, const QString &before,
                                          bool editor_present)
{
    using State = RegisterVerdict::State;
    // The article heading with the title is proof enough; its address is that of the
    // document showing it, or of whichever document carries an article id.
    for (const CafePageView &p : pages) {
        // A page whose heading holds the title wins outright, before any alert or failure notice
        // on any page is looked at.
        if (!p.title_shown)
            continue;
        QString url = p.url;
        // When that page's own address has no article id, the first page in the list that has one
        // supplies the address; if none has one, the heading page's address is kept.
        if (!naver_cafe_url_has_article_id(url)) {
            for (const CafePageView &q : pages)
                if (naver_cafe_url_has_article_id(q.url)) {
                    url = q.url;
                    break;
                }
        }
        return {State::Published, u"article_view"_s, url};
    }
    // An alert is the site's answer to the click even while the editor stays.
    for (const CafePageView &p : pages) {
        if (p.alert) {
            const CafeFailSign sign = naver_cafe_failure_sign(p);
            return {State::Failed, naver_cafe_failure_reason(sign), {}, sign.kind};
        }
    }
    // While the editor is still found, notice wording does not fail the post here; only an alert
    // does.
    if (!editor_present) {
        for (const CafePageView &p : pages) {
            const CafeFailSign sign = naver_cafe_failure_sign(p);
            if (sign.kind != CafeFailKind::None)
                return {State::Failed, naver_cafe_failure_reason(sign), {}, sign.kind};
        }
    }
    // An article address counts as publication even while the editor is still found; an address
    // equal to the write page's is ignored.
    for (const CafePageView &p : pages) {
        if (p.url != before && naver_cafe_url_has_article_id(p.url))
            return {State::Published, u"url_changed_to_article"_s, p.url};
    }
    if (!editor_present) {
        for (const CafePageView &p : pages)
            if (!p.row_href.isEmpty())
                return {State::Published, u"board_list"_s, p.row_href};
    }
    return {};
}

RegisterVerdict naver_cafe_register_timeout_verdict(const QList<CafePageView> &pages, bool editor_present)
{
    for (const CafePageView &p : pages) {
        const CafeFailSign sign = naver_cafe_failure_sign(p);
        if (sign.kind != CafeFailKind::None)
            return {RegisterVerdict::State::Failed, naver_cafe_failure_reason(sign), {}, sign.kind};
    }
    // With no notice anywhere the verdict is Failed with kind None: the editor-still-shown message
    // when the title field is found, else the generic message.
    return {RegisterVerdict::State::Failed,
            editor_present ? u"등록 확인 실패: 등록 버튼을 누른 뒤에도 글쓰기 화면이 그대로입니다."_s
                           : naver_cafe_failure_reason({}),
            {}};
}

} // namespace brevanta
