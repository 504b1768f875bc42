// The XE submit verdict on any looks at the page: it never throws; judged look by look as
// the browser loop does, a verdict once given stands whatever comes after; a refusal always
// carries the site's words, a success always its evidence and an address, and an alert
// that is not a notice of success is never a success.
//
// Input: two bytes of flags (bit 0 a title was posted, 1 the time is up, 2-10 which result
// blocks the write page had), then text split by "\f": first the write page's address and
// the error box on it (one line each), then up to eight looks. A look starts with one
// character whose code holds its flags (bit 0 the editor still open, 1 a body, 2-10 the
// result blocks present), then lines: the alerts (split by "\t"; none when the line is
// empty), the error box, the address, where the title shows, the address read after it.

#include "fuzz_entry.h"
#include "posting/xe/submit_check.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

using State = XeSubmitVerdict::State;

QStringList blocks_of(unsigned bits)
{
    QStringList out;
    const QStringList &all = xe_result_selectors();
    for (int i = 0; i < all.size() && i < 9; ++i)
        if (bits & (1u << i))
            out << all.at(i);
    return out;
}

XePageLook look_of(const QString &part)
{
    XePageLook l;
    if (part.isEmpty())
        return l;
    const unsigned flags = part.at(0).unicode();
    l.editor_open = flags & 1;
    l.body_present = flags & 2;
    l.result_selectors = blocks_of(flags >> 2);
    const QString rest = part.mid(1);
    const QString alerts = rest.section(u'\n', 0, 0);
    if (!alerts.isEmpty())
        l.alerts = alerts.split(u'\t');
    l.error_box = rest.section(u'\n', 1, 1);
    l.url = rest.section(u'\n', 2, 2);
    l.title_at = rest.section(u'\n', 3, 3);
    l.url_after_title = rest.section(u'\n', 4, 4);
    return l;
}

bool same(const XeSubmitVerdict &a, const XeSubmitVerdict &b)
{
    return a.state == b.state && a.reason == b.reason && a.url == b.url && a.words == b.words;
}

void check_verdict(const XeSubmitStart &start, const XePageLook &decider, const XeSubmitVerdict &v)
{
    switch (v.state) {
    case State::Posted: {
        fuzz::check(!v.url.trimmed().isEmpty(), "posted without an address");
        const bool named = v.reason == u"url_changed"_s || v.reason == u"title_in_list"_s ||
                           v.reason == u"editor_closed"_s ||
                           (v.reason.startsWith(u"selector:"_s) &&
                            decider.result_selectors.contains(v.reason.mid(9)) &&
                            !start.result_selectors.contains(v.reason.mid(9)));
        fuzz::check(named, "posted without named evidence");
        fuzz::check(v.words.isEmpty(), "posted with the site's words");
        for (const QString &a : decider.alerts)
            fuzz::check(xe_is_success_notice(a.trimmed()), "posted despite an alert that is no success notice");
        if (start.title_checked && v.reason != u"title_in_list"_s)
            fuzz::check(!v.url.contains(u"dispBoardWrite"_s, Qt::CaseInsensitive), "the write page taken as the article");
        if (v.reason == u"title_in_list"_s)
            fuzz::check(v.url == decider.title_at, "list row address lost");
        break;
    }
    case State::Refused: {
        fuzz::check(!v.words.isEmpty() && v.words == v.words.trimmed(), "refusal without the site's words");
        const bool by_alert = v.reason == u"alert:"_s + v.words;
        const bool by_box = v.reason == u"message:"_s + v.words;
        fuzz::check(by_alert || by_box, "refusal reason in other words");
        if (by_alert) {
            // The first alert that is no notice of success speaks; one without words is named so.
            QString first;
            bool any = false;
            for (const QString &a : decider.alerts) {
                if (!xe_is_success_notice(a.trimmed())) {
                    first = a.trimmed();
                    any = true;
                    break;
                }
            }
            fuzz::check(any, "refused by an alert that was not there");
            fuzz::check(v.words == (first.isEmpty() ? u"(빈 알림창)"_s : first), "refusal words not those of the alert");
        } else {
            fuzz::check(v.words == decider.error_box.trimmed(), "refusal words not those of the box");
            fuzz::check(v.words != start.error_box.trimmed(), "the box from before taken as a refusal");
        }
        break;
    }
    case State::Pending:
    case State::TimedOut:
        fuzz::check(false, "a deciding look left undecided");
        break;
    }
}

void run(const uint8_t *data, size_t size)
{
    const unsigned flags = unsigned(data[0]) | (unsigned(data[1]) << 8);
    const QStringList parts = fuzz::text_of(data + 2, size - 2).split(u'\f').mid(0, 9);
    XeSubmitStart start;
    start.url = parts.value(0).section(u'\n', 0, 0);
    start.error_box = parts.value(0).section(u'\n', 1, 1);
    start.title_checked = flags & 1;
    start.result_selectors = blocks_of(flags >> 2);
    const bool time_up = flags & 2;
    QList<XePageLook> looks;
    for (const QString &part : parts.mid(1))
        looks << look_of(part);

    // An alert that is no notice of success decides its look, whatever else the look saw.
    for (const XePageLook &l : looks) {
        for (const QString &a : l.alerts) {
            if (!xe_is_success_notice(a.trimmed())) {
                const XeSubmitVerdict v = xe_judge_submit(start, {l}, false);
                fuzz::check(v.state == State::Refused, "an alert that is no success notice did not refuse");
                break;
            }
        }
    }

    // As the loop asks: after every look, until one decides.
    XeSubmitVerdict decided;
    QList<XePageLook> seen;
    for (const XePageLook &l : looks) {
        seen << l;
        const XeSubmitVerdict v = xe_judge_submit(start, seen, false);
        if (v.state == State::Pending) {
            fuzz::check(v.reason.isEmpty() && v.url.isEmpty() && v.words.isEmpty(), "pending with a verdict's parts");
            continue;
        }
        check_verdict(start, l, v);
        decided = v;
        break;
    }
    // The looks after the deciding one change nothing.
    fuzz::check(same(xe_judge_submit(start, looks, false), decided), "a given verdict changed by later looks");

    const XeSubmitVerdict late = xe_judge_submit(start, looks, time_up);
    if (decided.state != State::Pending) {
        fuzz::check(same(late, decided), "the time-out overrode a verdict");
    } else if (time_up) {
        fuzz::check(late.state == State::TimedOut && late.reason == u"submit_timeout"_s && late.url.isEmpty() &&
                        late.words.isEmpty(),
                    "time up without a time-out");
    } else {
        fuzz::check(late.state == State::Pending, "undecided looks decided");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 16 * 1024)
        return 0;
    try {
        run(data, size);
    } catch (const std::exception &) {
        fuzz::check(false, "the verdict threw");
    }
    return 0;
}
