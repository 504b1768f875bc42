#include "posting/xe/submit_check.h"

#include "posting/xe_poster.h"

#include <QRegularExpression>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

using State = XeSubmitVerdict::State;

bool is_write_page(const QString &url)
{
    return url.contains(u"dispBoardWrite"_s, Qt::CaseInsensitive);
}

XeSubmitVerdict refused(const QString &kind, const QString &words)
{
    return {State::Refused, kind + u':' + words, {}, words};
}

// A post proven without an address is not reported: the run keeps the article's address, and
// a browser that cannot tell where it is has not shown the article either.
std::optional<XeSubmitVerdict> posted(const QString &reason, const QString &url)
{
    if (url.trimmed().isEmpty())
        return std::nullopt;
    return XeSubmitVerdict{State::Posted, reason, url, {}};
}

std::optional<XeSubmitVerdict> judge_look(const XeSubmitStart &start, const QString &before, const XePageLook &look)
{
    for (const QString &raw : look.alerts) {
        const QString text = raw.trimmed();
        if (!xe_is_success_notice(text))
            return refused(u"alert"_s, text.isEmpty() ? u"(빈 알림창)"_s : text);
    }
    const QString box = look.error_box.trimmed();
    if (!box.isEmpty() && box != start.error_box.trimmed())
        return refused(u"message"_s, box);

    // While an alert is opening the driver can answer with an empty address, which says
    // nothing about where the browser is.
    const QString now = look.url.trimmed().isEmpty() ? before : norm_url(look.url);
    // With a title, a page is proof only when it shows it: as the article (whose address is
    // read again, the browser may have moved on meanwhile) or in a list row.
    auto proof = [&](const QString &reason) -> std::optional<XeSubmitVerdict> {
        if (!start.title_checked)
            return posted(reason, now);
        if (look.title_at.isEmpty())
            return std::nullopt;
        if (look.title_at != u"article"_s)
            return posted(u"title_in_list"_s, look.title_at);
        const QString url = look.url_after_title.trimmed().isEmpty() ? now : look.url_after_title;
        // Still the write page: the title is only in the form.
        if (is_write_page(url))
            return std::nullopt;
        return posted(reason, url);
    };

    if (now != before) {
        if (!start.title_checked)
            return posted(u"url_changed"_s, now);
        // An address that is the write page again proves nothing.
        if (!is_write_page(now)) {
            if (auto r = proof(u"url_changed"_s))
                return r;
            // The article address alone is proof when the form is gone.
            if (!look.editor_open && xe_is_article_address(now) && look.body_present)
                return posted(u"url_changed"_s, now);
        }
    }
    // A result block counts only when the write page did not have it already: the write form
    // of many skins holds ".xe_content" itself.
    for (const QString &sel : look.result_selectors)
        if (!start.result_selectors.contains(sel))
            return proof(u"selector:"_s + sel);
    if (!look.editor_open)
        return proof(u"editor_closed"_s);
    return std::nullopt;
}

} // namespace

bool xe_is_success_notice(const QString &text)
{
    static const QStringList v{u"등록되었습니다"_s, u"등록 되었습니다"_s, u"작성되었습니다"_s, u"저장되었습니다"_s,
                               u"완료되었습니다"_s, u"게시되었습니다"_s};
    for (const QString &w : v)
        if (text.contains(w))
            return true;
    return false;
}

bool xe_is_article_address(const QString &url)
{
    static const QRegularExpression re(uR"((document_srl=\d+|/\d+/?$|/\d+[?#]))"_s);
    return re.match(url).hasMatch();
}

const QStringList &xe_result_selectors()
{
    static const QStringList v{u".message.notice"_s, u".boardList"_s,    u".list_wrap"_s,
                               u".xe_content"_s,     u".bd_lst"_s,       u".board_list"_s,
                               u".document_list"_s,  u".read_body"_s,    u".documentView"_s};
    return v;
}

XeSubmitVerdict xe_judge_submit(const XeSubmitStart &start, const QList<XePageLook> &looks, bool time_up)
{
    const QString before = norm_url(start.url);
    for (const XePageLook &look : looks)
        if (auto v = judge_look(start, before, look))
            return *v;
    if (time_up)
        return {State::TimedOut, u"submit_timeout"_s, {}, {}};
    return {};
}

} // namespace brevanta
