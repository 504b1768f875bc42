#pragma once
// What an XE / Rhymix board shows after the submit click, and the verdict on it. The browser
// loop only gathers looks at the page; these functions decide, without a browser, so that
// the decision can be tested on a table of pages and fuzzed.
//
// A post counts as up on evidence only: the address moved (to the article, not the write
// page again), the posted title shows on the article or in the board list, a result block
// appeared that the write page did not have, or the editor closed. Any alert that is not a
// notice of success, or an error box that was not there before, is the site saying no.

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanta {

// Alerts that announce a stored post.
bool xe_is_success_notice(const QString &text);
// An address naming one article: "document_srl=<digits>" or a path ending in a number.
bool xe_is_article_address(const QString &url);
// Blocks of a board's result pages (a list, an article view, a notice), in the order they count.
const QStringList &xe_result_selectors();

// The page when the wait for the site's answer began.
struct XeSubmitStart {
    QString url;                  // the write page's address
    QStringList result_selectors; // result blocks the write page already had: they prove nothing
    QString error_box;            // an error box already on screen
    bool title_checked = false;   // a title was posted, so a page counts only when it shows it
};

// One look at the page after the click. A fact the look did not get to (an alert cut it
// short, the driver failed) keeps its "nothing seen" value.
struct XePageLook {
    QStringList alerts;           // words of the alerts met during the look (closed since)
    QString error_box;            // words of a visible error box
    QString url;                  // the address as the driver told it; empty when it told none
    bool editor_open = true;      // a title field or body box of the write form is still there
    QStringList result_selectors; // result blocks present
    QString title_at;             // "article", the address of a list row holding the title, or ""
    QString url_after_title;      // the address read again once the title showed as the article
    bool body_present = false;    // the page has a body
};

struct XeSubmitVerdict {
    enum class State { Pending, Posted, Refused, TimedOut };
    State state = State::Pending;
    // Posted: the evidence ("url_changed", "selector:<block>", "title_in_list", "editor_closed");
    // Refused: "alert:<words>" or "message:<words>"; TimedOut: "submit_timeout".
    QString reason;
    QString url;   // Posted: the article's address, or that of its row in the list
    QString words; // Refused: what the site said
};

// The verdict on the looks so far, oldest first, as the loop asks after every look: the first
// look that decides, else "not yet", or "timed out" when `time_up`.
XeSubmitVerdict xe_judge_submit(const XeSubmitStart &start, const QList<XePageLook> &looks, bool time_up);

} // namespace brevanta
