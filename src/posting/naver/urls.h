#pragma once
// Naver addresses: the portal home, the cafe origin, and the cafe address arithmetic
// (board list and write page addresses built from any cafe address).

#include "common/app_constants.h"

#include <QString>
#include <QStringList>

namespace brevanta {

// The real services (NAVER_HOME_URL comes from common/app_constants.h).
// BREVANTA_NAVER_HOME_URL and BREVANTA_CAFE_ORIGIN override them: tests and development
// point them at a loopback fake.
inline constexpr char16_t NAVER_CAFE_ORIGIN[] = u"https://cafe.naver.com";

struct NaverEndpoints {
    QString home_url;    // portal home page
    QString cafe_origin; // scheme://host[:port], no trailing slash
    QString cafe_host;   // host of cafe_origin
};

// The endpoints in effect (read from the environment at first use).
NaverEndpoints naver_endpoints();
// Reads the environment again; invalid overrides are ignored with a warning.
// The window and the CLI call this at start.
void load_naver_endpoints_from_env();
inline QString naver_home_url() { return naver_endpoints().home_url; }

// Adds "http://" to an address without an http(s) scheme; blanks give the empty text.
QString naver_norm_url(const QString &address);

// Percent-encoding that leaves only letters, digits and - . _ ~ unencoded ("/" too is encoded).
QString percent_encode_all(const QString &s);

// Parts of a cafe address (board list, article, write page, write-error page).
struct CafeUrlParts {
    QString raw;
    QString slug;
    QString clubid;
    QString menuid;
    QString inner;
    bool operator==(const CafeUrlParts &) const = default;
};

CafeUrlParts naver_cafe_url_parts(const QString &address);
QString naver_cafe_board_url_from_any(const QString &address);
QStringList naver_cafe_write_url_candidates(const QString &address);

// True when the address shows an article page rather than the list or the write page.
// Used after the write button; a write page address never counts as an article.
bool naver_cafe_url_is_article(const QString &address);
// True when the address still is the write page ("/articles/write" or "ArticleWrite", any case).
bool naver_cafe_url_is_write_page(const QString &address);

} // namespace brevanta
