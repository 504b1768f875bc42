// The Naver Cafe register check on any page text: the failure sign, the verdict after the
// click and the verdict once the time is up never throw, a failure always names what the
// page showed in "등록 확인 실패: …" words, and a recognised login page, captcha or limit
// notice is always the account's trouble.
//
// Input: a first byte of flags (bit 0 a password field, 1 the title shown, 2 an alert, 3 the
// editor still there), then the page's address, its newest row address and its text, split
// by the first two newlines; a "\f" starts a second page.

#include "fuzz_entry.h"
#include "posting/naver/register_check.h"

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

CafePageView page_of(const QString &part, uint8_t flags)
{
    CafePageView p;
    p.url = part.section(u'\n', 0, 0);
    p.row_href = part.section(u'\n', 1, 1);
    p.text = part.section(u'\n', 2);
    p.password_field = flags & 1;
    p.title_shown = flags & 2;
    p.alert = flags & 4;
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 16 * 1024)
        return 0;
    const uint8_t flags = data[0];
    const QString text = fuzz::text_of(data + 1, size - 1);
    QList<CafePageView> pages;
    for (const QString &part : text.split(u'\f').mid(0, 3))
        pages << page_of(part, flags);
    const bool editor = flags & 8;

    for (const CafePageView &p : pages) {
        const CafeFailSign sign = naver_cafe_failure_sign(p);
        fuzz::check(sign.line.size() <= 81, "notice line not shortened");
        const QString reason = naver_cafe_failure_reason(sign);
        fuzz::check(reason.startsWith(u"등록 확인 실패: "_s), "failure reason in other words");
        const PostFailureKind kind = naver_cafe_failure_kind(sign.kind);
        const bool account = sign.kind == CafeFailKind::Login || sign.kind == CafeFailKind::Captcha ||
                             sign.kind == CafeFailKind::Limit;
        fuzz::check(is_account_failure(kind) == account, "account trouble told wrong");
        if (p.password_field)
            fuzz::check(sign.kind == CafeFailKind::Login, "a password field is not a login page");
    }

    const RegisterVerdict v = naver_cafe_judge_register(pages, u"https://cafe.example/write"_s, editor);
    switch (v.state) {
    case RegisterVerdict::State::Published:
        fuzz::check(v.reason == u"article_view"_s || v.reason == u"url_changed_to_article"_s ||
                        v.reason == u"board_list"_s,
                    "published without named evidence");
        fuzz::check(v.fail == CafeFailKind::None, "published with a failure");
        break;
    case RegisterVerdict::State::Failed:
        fuzz::check(v.reason.startsWith(u"등록 확인 실패: "_s), "failure without its words");
        fuzz::check(v.fail != CafeFailKind::None, "failure without a sign");
        break;
    case RegisterVerdict::State::Pending:
        fuzz::check(v.reason.isEmpty(), "pending with a reason");
        break;
    }
    if (v.state != RegisterVerdict::State::Published) {
        for (const CafePageView &p : pages)
            fuzz::check(!p.title_shown, "the posted title shown but not published");
    }

    const RegisterVerdict late = naver_cafe_register_timeout_verdict(pages, editor);
    fuzz::check(late.state == RegisterVerdict::State::Failed, "time-out verdict not a failure");
    fuzz::check(late.reason.startsWith(u"등록 확인 실패: "_s), "time-out reason in other words");
    return 0;
}
