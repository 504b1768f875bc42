/*
 * Holds the Naver endpoints, read from the environment once under a mutex, and does the cafe
 * address arithmetic. Addresses are normalised, split without re-encoding and their queries
 * parsed. From that the code takes the slug, clubid, menuid and inner path. These parts build the
 * canonical board list address and an ordered list of write page candidates. All builders read the
 * cafe origin through naver_endpoints, so an environment override reaches all of them.
 * load_naver_endpoints_from_env replaces the cached values for later calls.
 */
#include "posting/naver/urls.h"

#include "common/log.h"
#include "common/text.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QUrl>

#include <mutex>

namespace brevanta {

namespace {

// The three values are only touched under g_endpoints_mu. The flag separates "not read yet" from
// endpoints that happen to hold empty fields.
std::mutex g_endpoints_mu;
bool g_endpoints_loaded = false;
NaverEndpoints g_endpoints;

// Unparsable input yields an empty host.
QString host_of_origin(const QString &origin)
{
    const QUrl u(origin);
    return u.host().toLower();
}

// An origin override must be http(s)://host[:port] with nothing after it but a slash.
QString valid_origin_or_empty(const QString &value)
{
    QString v = value.trimmed();
    while (v.endsWith(u'/'))
        v.chop(1);
    if (v.isEmpty())
        return {};
    const QUrl u(v, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || !u.path().isEmpty() || u.hasQuery() || u.hasFragment())
        return {};
    if (u.scheme() != u"http"_s && u.scheme() != u"https"_s)
        return {};
    return v;
}

// Unlike an origin, a home address may keep a path and query; it is only trimmed.
QString valid_home_or_empty(const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return {};
    const QUrl u(v, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || (u.scheme() != u"http"_s && u.scheme() != u"https"_s))
        return {};
    return v;
}

// Starts from the built-in constants and applies each override only when it validates, otherwise
// warns and keeps the default. cafe_host is derived last so it follows the final origin.
NaverEndpoints read_endpoints_from_env()
{
    NaverEndpoints e;
    e.home_url = QString::fromUtf16(NAVER_HOME_URL);
    e.cafe_origin = QString::fromUtf16(NAVER_CAFE_ORIGIN);
    if (qEnvironmentVariableIsSet("BREVANTA_NAVER_HOME_URL")) {
        const QString home = valid_home_or_empty(qEnvironmentVariable("BREVANTA_NAVER_HOME_URL"));
        if (home.isEmpty())
            log_warning(u"BREVANTA_NAVER_HOME_URL 값이 올바른 http(s) 주소가 아니어서 무시합니다."_s);
        else
            e.home_url = home;
    }
    if (qEnvironmentVariableIsSet("BREVANTA_CAFE_ORIGIN")) {
        const QString origin = valid_origin_or_empty(qEnvironmentVariable("BREVANTA_CAFE_ORIGIN"));
        if (origin.isEmpty())
            log_warning(u"BREVANTA_CAFE_ORIGIN 값이 올바른 origin(예: http://127.0.0.1:8123)이 아니어서 무시합니다."_s);
        else
            e.cafe_origin = origin;
    }
    e.cafe_host = host_of_origin(e.cafe_origin);
    return e;
}

// urlparse-like split that keeps every piece as written (no re-encoding).
struct SplitUrl {
    QString scheme, netloc, path, query, fragment;
    QString host() const
    {
        QString h = netloc.mid(netloc.lastIndexOf(u'@') + 1);
        if (h.startsWith(u'[')) {
            const qsizetype end = h.indexOf(u']');
            return (end > 0 ? h.mid(1, end - 1) : h).toLower();
        }
        const qsizetype colon = h.indexOf(u':');
        if (colon >= 0)
            h.truncate(colon);
        return h.toLower();
    }
    // "//" is written for http and https even with an empty netloc. '?' and '#' appear only before
    // non-empty parts, so an empty query or fragment from the input is dropped.
    QString join() const
    {
        QString out;
        if (!scheme.isEmpty())
            out += scheme + u':';
        if (!netloc.isEmpty() || scheme == u"http"_s || scheme == u"https"_s)
            out += u"//"_s + netloc;
        out += path;
        if (!query.isEmpty())
            out += u'?' + query;
        if (!fragment.isEmpty())
            out += u'#' + fragment;
        return out;
    }
};

SplitUrl split_url(const QString &url)
{
    SplitUrl s;
    QString rest = url;
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0) {
        s.fragment = rest.mid(hash + 1);
        rest.truncate(hash);
    }
    const qsizetype q = rest.indexOf(u'?');
    if (q >= 0) {
        s.query = rest.mid(q + 1);
        rest.truncate(q);
    }
    static const QRegularExpression scheme_re(u"^([A-Za-z][A-Za-z0-9+.-]*):"_s);
    const auto m = scheme_re.match(rest);
    if (m.hasMatch()) {
        s.scheme = m.captured(1).toLower();
        rest = rest.mid(m.capturedLength(0));
    }
    if (rest.startsWith(u"//"_s)) {
        rest = rest.mid(2);
        const qsizetype slash = rest.indexOf(u'/');
        s.netloc = slash >= 0 ? rest.left(slash) : rest;
        rest = slash >= 0 ? rest.mid(slash) : QString();
    }
    s.path = rest;
    return s;
}

// '+' becomes a space before percent decoding, so "a+b%2B" gives "a b+".
QString form_decode(const QString &s)
{
    QByteArray bytes = s.toUtf8();
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// Plain percent decoding; '+' stays '+'.
QString percent_decode(const QString &s)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(s.toUtf8()));
}

// Spaces become '+'; every other byte except letters, digits and - . _ ~ is percent-encoded.
QString form_encode(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s).replace("%20", "+"));
}

// parse_qs: keys in first-seen order, each with its non-blank values.
using Query = QList<QPair<QString, QStringList>>;

// Values that decode to empty are dropped, so "a=&b=1&b=2&c" gives only (b, [1, 2]). Repeated keys
// collect values in order, found by a linear search.
Query parse_query(const QString &query)
{
    Query out;
    for (const QString &part : query.split(u'&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf(u'=');
        const QString key = form_decode(eq >= 0 ? part.left(eq) : part);
        const QString value = eq >= 0 ? form_decode(part.mid(eq + 1)) : QString();
        if (value.isEmpty())
            continue;
        auto it = std::find_if(out.begin(), out.end(), [&](const auto &kv) { return kv.first == key; });
        if (it == out.end())
            out.append({key, {value}});
        else
            it->second.append(value);
    }
    return out;
}

QString query_first(const Query &q, const QString &key)
{
    for (const auto &kv : q)
        if (kv.first == key && !kv.second.isEmpty())
            return kv.second.first();
    return {};
}

// Keys are tried in the given order; values that are blank after trimming are skipped.
QString first_of_keys(const Query &q, const QStringList &keys)
{
    for (const QString &k : keys) {
        const QString v = query_first(q, k).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return {};
}

const QStringList &club_keys()
{
    static const QStringList k{u"clubid"_s, u"clubId"_s, u"search.clubid"_s};
    return k;
}
const QStringList &menu_keys()
{
    static const QStringList k{u"menuid"_s, u"menuId"_s, u"search.menuid"_s};
    return k;
}

// Replaces "/articles/" followed by write-error, write or digits, and everything after it, with
// "/articles". Example: "/ca-fe/cafes/1/menus/2/articles/345" becomes
// "/ca-fe/cafes/1/menus/2/articles".
QString cut_article_tail(const QString &path)
{
    static const QRegularExpression tail(u"/articles/(?:write-error|write|\\d+).*$"_s,
                                         UNICODE_RE | QRegularExpression::DotMatchesEverythingOption);
    QString out = path;
    out.replace(tail, u"/articles"_s);
    return out;
}

QString inner_list_path(const CafeUrlParts &p)
{
    return u"/ca-fe/cafes/"_s + p.clubid + u"/menus/"_s + p.menuid + u"/articles"_s;
}

} // namespace

// Reads the environment lazily on first call and returns a copy, so callers hold nothing that a
// later reload changes.
NaverEndpoints naver_endpoints()
{
    std::lock_guard<std::mutex> g(g_endpoints_mu);
    if (!g_endpoints_loaded) {
        g_endpoints = read_endpoints_from_env();
        g_endpoints_loaded = true;
    }
    return g_endpoints;
}

void load_naver_endpoints_from_env()
{
    // The environment is read outside the lock, and only the swap is done under it.
    NaverEndpoints e = read_endpoints_from_env();
    std::lock_guard<std::mutex> g(g_endpoints_mu);
    g_endpoints = std::move(e);
    g_endpoints_loaded = true;
}

QString naver_norm_url(const QString &address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return {};
    if (a.startsWith(u"http://"_s) || a.startsWith(u"https://"_s))
        return a;
    return u"http://"_s + a;
}

QString percent_encode_all(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

// Only the first non-empty path segment on a host ending in cafe_host can become the slug, and not
// when it is one of the excluded names. The ids come from the inner path pattern, then the outer
// query keys, then the inner address's query. Example:
// "cafe.naver.com/mycafe?iframe_url=%2Fca-fe%2Fcafes%2F12%2Fmenus%2F3%2Farticles" gives slug
// mycafe, inner "/ca-fe/cafes/12/menus/3/articles", clubid 12 and menuid 3.
CafeUrlParts naver_cafe_url_parts(const QString &address)
{
    CafeUrlParts p;
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return p;
    p.raw = naver_norm_url(trimmed);
    const SplitUrl u = split_url(p.raw);
    const Query q = parse_query(u.query);

    const QString cafe_host = naver_endpoints().cafe_host;
    if (!cafe_host.isEmpty() && u.host().endsWith(cafe_host)) {
        static const QStringList excluded{u"ca-fe"_s, u"ArticleList.nhn"_s, u"ArticleRead.nhn"_s,
                                          u"ArticleWrite.nhn"_s};
        for (const QString &seg : u.path.split(u'/')) {
            if (seg.isEmpty())
                continue;
            if (!excluded.contains(seg))
                p.slug = seg;
            break;
        }
    }

    QString iframe = query_first(q, u"iframe_url"_s);
    if (iframe.isEmpty())
        iframe = query_first(q, u"iframeUrl"_s);
    // The inner path is the decoded iframe_url or iframeUrl value, or the outer path when neither
    // is present.
    p.inner = iframe.isEmpty() ? u.path : percent_decode(iframe);

    static const QRegularExpression ids(u"/ca-fe/cafes/(\\d+)/menus/(\\d+)/articles"_s, UNICODE_RE);
    const auto m = ids.match(p.inner);
    if (m.hasMatch()) {
        p.clubid = m.captured(1);
        p.menuid = m.captured(2);
    }
    if (p.clubid.isEmpty())
        p.clubid = first_of_keys(q, club_keys());
    if (p.menuid.isEmpty())
        p.menuid = first_of_keys(q, menu_keys());
    if (!p.inner.isEmpty() && (p.clubid.isEmpty() || p.menuid.isEmpty())) {
        const Query iq = parse_query(split_url(p.inner).query);
        if (p.clubid.isEmpty())
            p.clubid = first_of_keys(iq, club_keys());
        if (p.menuid.isEmpty())
            p.menuid = first_of_keys(iq, menu_keys());
    }
    return p;
}

// With both ids the list address is rebuilt from scratch. Example: slug mycafe, ids 12 and 3 give
// origin + "/mycafe?iframe_url=%2Fca-fe%2Fcafes%2F12%2Fmenus%2F3%2Farticles", or origin + inner
// with no slug. Without ids the given address is kept, with its article tail cut and fragment
// dropped.
QString naver_cafe_board_url_from_any(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString url = naver_norm_url(trimmed);
    const CafeUrlParts p = naver_cafe_url_parts(url);
    const QString origin = naver_endpoints().cafe_origin;
    if (!p.clubid.isEmpty() && !p.menuid.isEmpty()) {
        const QString inner = inner_list_path(p);
        if (!p.slug.isEmpty())
            return origin + u'/' + p.slug + u"?iframe_url="_s + percent_encode_all(inner);
        return origin + inner;
    }
    SplitUrl u = split_url(url);
    const Query q = parse_query(u.query);
    const QString iframe = query_first(q, u"iframe_url"_s);
    if (!iframe.isEmpty()) {
        QStringList parts;
        // The query is rebuilt in first-seen key order with one value per key. Keys whose values
        // were all blank were already dropped by parse_query, so they vanish here.
        for (const auto &kv : q) {
            const QString value = kv.first == u"iframe_url"_s ? cut_article_tail(percent_decode(iframe))
                                                               : kv.second.first();
            parts.append(form_encode(kv.first) + u'=' + form_encode(value));
        }
        u.query = parts.join(u'&');
        u.fragment.clear();
        return u.join();
    }
    u.path = cut_article_tail(u.path);
    u.fragment.clear();
    return u.join();
}

// Candidates, when both ids are known: the slug iframe form, the direct inner write path, the
// older ArticleWrite form, and that form with boardtype=L. A given address that already looks like
// a write page, and is not a write-error page, goes first. Duplicates are removed, keeping the
// first occurrence.
QStringList naver_cafe_write_url_candidates(const QString &address)
{
    QStringList out;
    const CafeUrlParts p = naver_cafe_url_parts(address);
    const QString origin = naver_endpoints().cafe_origin;
    if (!p.clubid.isEmpty() && !p.menuid.isEmpty()) {
        const QString inner = inner_list_path(p) + u"/write"_s;
        if (!p.slug.isEmpty())
            out.append(origin + u'/' + p.slug + u"?iframe_url="_s + percent_encode_all(inner));
        out.append(origin + inner);
        const QString old = origin + u"/ArticleWrite.nhn?clubid="_s + p.clubid + u"&menuid="_s + p.menuid;
        out.append(old);
        out.append(old + u"&boardtype=L"_s);
    }
    const QString given = address.trimmed();
    if (!given.isEmpty() && !given.contains(u"write-error"_s, Qt::CaseInsensitive)
        && (given.contains(u"/articles/write"_s, Qt::CaseInsensitive) || given.contains(u"ArticleWrite"_s)))
        out.prepend(given);
    return dedupe_keep_order(out);
}

bool naver_cafe_url_is_write_page(const QString &address)
{
    return address.contains(u"/articles/write"_s, Qt::CaseInsensitive)
        || address.contains(u"ArticleWrite"_s, Qt::CaseInsensitive);
}

// Example: ".../articles/123" and "?articleid=5" are articles; ".../articles/write" is not.
bool naver_cafe_url_is_article(const QString &address)
{
    const QString lower = address.toLower();
    return lower.contains(u"articleid="_s)
        || (lower.contains(u"/articles/"_s) && !lower.contains(u"/articles/write"_s));
}

} // namespace brevanta
