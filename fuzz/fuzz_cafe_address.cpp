// Cafe board addresses on any text: the parts, the board list address and the write page
// candidates never throw; the addresses built from the cafe and board numbers stay on the
// cafe's own host and lead back to the same numbers.

#include "fuzz_entry.h"
#include "posting/naver/urls.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

bool all_digits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// A cafe name as Naver gives them: Latin letters, digits, '-' and '_' (or none).
bool plain_name(const QString &s)
{
    for (const QChar c : s)
        if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter()) || c == u'-' || c == u'_'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString address = fuzz::text_of(data, size);
    const NaverEndpoints ends = naver_endpoints();

    const CafeUrlParts p = naver_cafe_url_parts(address);
    fuzz::check(address.trimmed().isEmpty() == p.raw.isEmpty(), "raw part lost or invented");
    fuzz::check(!p.slug.contains(u'/'), "slug spans path segments");

    const QString board = naver_cafe_board_url_from_any(address);
    const QStringList writes = naver_cafe_write_url_candidates(address);
    fuzz::check(writes.size() <= 5, "too many write page candidates");
    for (const QString &w : writes)
        fuzz::check(!w.isEmpty(), "empty write page candidate");
    (void)naver_cafe_url_is_article(address);
    (void)naver_cafe_url_is_write_page(address);

    if (p.clubid.isEmpty() || p.menuid.isEmpty())
        return 0;
    // Addresses built from the numbers are on the cafe host, whatever the input held; only
    // the given address itself may go first when it already is a write page.
    fuzz::check(writes.size() >= 3, "write candidates miss the built addresses");
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const QString &w = writes.at(i);
        if (i == 0 && w == address.trimmed())
            continue;
        fuzz::check(w.startsWith(ends.cafe_origin + u'/'), "write candidate off the cafe origin");
        fuzz::check(QUrl(w).host().toLower() == ends.cafe_host, "write candidate on another host");
    }
    fuzz::check(board.startsWith(ends.cafe_origin + u'/'), "board address off the cafe origin");
    fuzz::check(QUrl(board).host().toLower() == ends.cafe_host, "board address on another host");

    if (all_digits(p.clubid) && all_digits(p.menuid)) {
        const CafeUrlParts back = naver_cafe_url_parts(board);
        fuzz::check(back.clubid == p.clubid && back.menuid == p.menuid, "board address lost the numbers");
        fuzz::check(naver_cafe_board_url_from_any(board) == board, "board address not stable");
        // The article test looks for text such as "articleid=" anywhere in an address, so it
        // holds only for cafe names of the usual letters and digits.
        if (plain_name(p.slug)) {
            fuzz::check(!naver_cafe_url_is_article(board), "board address taken for an article");
            for (const QString &w : writes)
                if (w != address.trimmed())
                    fuzz::check(!naver_cafe_url_is_article(w), "write candidate taken for an article");
        }
    }
    return 0;
}
