/*
 * Serves an imitation cafe website over HTTP on the loopback address from a worker thread, so
 * browser tests can drive it while their own thread blocks. For each connection, the Server
 * buffers one request until the headers and the Content-Length body have arrived. It passes the
 * method, target and body to FakeCafe::handle and writes a single response before closing. handle
 * logs the request, then sends POSTs to publish, like and comment, and GETs to page builders that
 * read options_ and articles_. Tests read and change options, articles and the request log from
 * another thread, so every access to those goes through mu_. start must succeed before the URL
 * helpers give a usable address, because port_ stays 0 until listen succeeds.
 */
#include "fakes/cafe/fake_cafe.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#ifndef BREVANTA_FAKE_CAFE_WWW
#error "BREVANTA_FAKE_CAFE_WWW must name the folder of the fake cafe's pages"
#endif

namespace brevanta::fakes {

using namespace Qt::Literals::StringLiterals;

namespace {

// Escapes text placed into HTML text or attribute values, so titles, slugs and user text cannot
// break the markup.
QString esc(const QString &s)
{
    return s.toHtmlEscaped();
}

// Lists only the codes this fake produces; every other code, 404 included, gets the default
// phrase.
QByteArray status_text(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    default: return "Not Found";
    }
}

// Keeps Response's default status 200 and its HTML content type.
FakeCafe::Response html(const QString &s)
{
    FakeCafe::Response r;
    r.body = s.toUtf8();
    return r;
}

// Compact JSON keeps the body on one line; the content type is replaced because the default is
// HTML.
FakeCafe::Response json(const QJsonObject &o)
{
    FakeCafe::Response r;
    r.content_type = "application/json";
    r.body = QJsonDocument(o).toJson(QJsonDocument::Compact);
    return r;
}

// The body stays empty, so the reply carries Content-Length 0 and only the Location header.
FakeCafe::Response redirect(const QString &to)
{
    FakeCafe::Response r;
    r.status = 302;
    r.location = to.toUtf8();
    return r;
}

FakeCafe::Response not_found()
{
    FakeCafe::Response r;
    r.status = 404;
    r.body = "<html><body>없는 페이지</body></html>";
    return r;
}

// The title is escaped, but body and body_attrs go in as raw markup, so callers must escape any
// text they put there. The stylesheet link is served by asset.
QString page(const QString &title, const QString &body, const QString &body_attrs = QString())
{
    return u"<!doctype html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>"_s + esc(title)
        + u"</title><link rel=\"stylesheet\" href=\"/__fake/cafe.css\"></head><body "_s + body_attrs + u">"_s + body
        + u"</body></html>"_s;
}

} // namespace

// One QTcpServer living on the fake's thread; each connection carries one request.
class FakeCafe::Server final : public QTcpServer {
public:
    // cafe_ is not owned; FakeCafe deletes the server in its destructor, so the pointer outlives
    // every connection.
    explicit Server(FakeCafe *cafe) : cafe_(cafe) {}

protected:
    // Runs on the server's thread. The socket is parented to the server, and buf is shared by both
    // lambdas until the disconnected handler frees it.
    void incomingConnection(qintptr fd) override
    {
        auto *sock = new QTcpSocket(this);
        sock->setSocketDescriptor(fd);
        auto *buf = new QByteArray;
        // readyRead can fire several times per request, so bytes pile up in buf until the request
        // is complete.
        connect(sock, &QTcpSocket::readyRead, sock, [this, sock, buf]() {
            buf->append(sock->readAll());
            const qsizetype head_end = buf->indexOf("\r\n\r\n");
            if (head_end < 0)
                return;
            const QByteArray head = buf->left(head_end);
            qsizetype length = 0;
            // Splitting on '\n' and trimming removes the '\r'. The header name is matched
            // case-insensitively, and 15 is the length of "content-length:". For example,
            // "Content-Length: 42" gives " 42" and then 42. If the header repeats, the last one
            // wins.
            for (const QByteArray &line : head.split('\n')) {
                const QByteArray l = line.trimmed();
                if (l.toLower().startsWith("content-length:"))
                    length = l.mid(15).trimmed().toLongLong();
            }
            // Waits for the whole body. With head_end 100 and length 42, 146 bytes are needed (100
            // + 4 + 42).
            if (buf->size() < head_end + 4 + length)
                return;
            // A request line such as "GET /path?q HTTP/1.1" splits into method, target and
            // version. A line with fewer than two parts gets a 400 with an empty body.
            const QList<QByteArray> first = head.left(head.indexOf('\r')).split(' ');
            const QByteArray body = buf->mid(head_end + 4, length);
            Response r;
            if (first.size() >= 2)
                r = cafe_->handle(first[0], first[1], body);
            else
                r.status = 400;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + status_text(r.status) + "\r\n";
            out += "Content-Type: " + r.content_type + "\r\n";
            out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
            // no-store makes the browser refetch each page, so it sees the current options and
            // articles. Connection close matches the rule of one request per socket.
            out += "Cache-Control: no-store\r\nConnection: close\r\n";
            if (!r.location.isEmpty())
                out += "Location: " + r.location + "\r\n";
            out += "\r\n" + r.body;
            // After disconnectFromHost, the disconnected handler frees buf and schedules the
            // socket for deletion.
            buf->clear();
            sock->write(out);
            sock->disconnectFromHost();
        });
        // deleteLater is used because the socket is still emitting the signal being handled.
        connect(sock, &QTcpSocket::disconnected, sock, [sock, buf]() {
            delete buf;
            sock->deleteLater();
        });
    }

private:
    FakeCafe *cafe_;
};

FakeCafe::FakeCafe() = default;

// Only acts if start ran. server_ lives on thread_, so it is deleted there through a blocking
// call. The thread quits only after the server is gone.
FakeCafe::~FakeCafe()
{
    if (thread_) {
        QMetaObject::invokeMethod(server_, [this]() { delete server_; }, Qt::BlockingQueuedConnection);
        thread_->quit();
        thread_->wait();
        delete thread_;
    }
}

// The thread runs before the queued call, so the call can be executed. The Server is built here
// and then moved, and listen runs on its owning thread. The blocking call lets ok be captured by
// reference and read right after. Port 0 lets the system choose a free port.
bool FakeCafe::start()
{
    thread_ = new QThread;
    thread_->start();
    server_ = new Server(this);
    server_->moveToThread(thread_);
    bool ok = false;
    QMetaObject::invokeMethod(
        server_, [this, &ok]() { ok = server_->listen(QHostAddress::LocalHost, 0); }, Qt::BlockingQueuedConnection);
    port_ = ok ? server_->serverPort() : 0;
    return ok;
}

// Uses the literal loopback address that start listens on.
QString FakeCafe::origin() const
{
    return u"http://127.0.0.1:"_s + QString::number(port_);
}

QString FakeCafe::home_url() const
{
    return origin() + u"/naver-home"_s;
}

// With clubid 123 and menuid 45, inner is "/ca-fe/cafes/123/menus/45/articles", whose slashes
// become %2F. The result is origin + "/gasfriends?iframe_url=%2Fca-fe%2Fcafes%2F123...". handle
// decodes it fully, and page_shell loads it in the frame.
QString FakeCafe::framed_board_url(const QString &clubid, const QString &menuid) const
{
    const QString inner = u"/ca-fe/cafes/"_s + clubid + u"/menus/"_s + menuid + u"/articles"_s;
    return origin() + u'/' + slug() + u"?iframe_url="_s + QString::fromLatin1(QUrl::toPercentEncoding(inner));
}

// Same board path with no shell, so its write link lacks framed=1 and the framed-only error rule
// does not apply.
QString FakeCafe::direct_board_url(const QString &clubid, const QString &menuid) const
{
    return origin() + u"/ca-fe/cafes/"_s + clubid + u"/menus/"_s + menuid + u"/articles"_s;
}

// Replaces all options at once. Readers take a copy under the lock, so a page is always built from
// one consistent set.
void FakeCafe::set_options(const FakeCafeOptions &o)
{
    QMutexLocker g(&mu_);
    options_ = o;
}

FakeCafeOptions FakeCafe::options() const
{
    QMutexLocker g(&mu_);
    return options_;
}

QList<FakeCafeArticle> FakeCafe::articles() const
{
    QMutexLocker g(&mu_);
    return articles_;
}

// Returns a copy, so a test can inspect it while requests keep arriving.
QStringList FakeCafe::requests() const
{
    QMutexLocker g(&mu_);
    return requests_;
}

void FakeCafe::clear_requests()
{
    QMutexLocker g(&mu_);
    requests_.clear();
}

// target is the raw request target, such as "/x?y=1"; QUrl splits it into path and query.
FakeCafe::Response FakeCafe::handle(const QByteArray &method, const QByteArray &target, const QByteArray &body)
{
    const QUrl url(QString::fromUtf8(target));
    const QString path = url.path();
    const QUrlQuery query(url);
    // Logs page loads and every POST, including POSTs to /__fake/ endpoints, but leaves out GETs
    // for scripts and styles.
    if (!path.startsWith(u"/__fake/"_s) || method == "POST") {
        QMutexLocker g(&mu_);
        requests_.append(QString::fromLatin1(method) + u' ' + QString::fromUtf8(target));
    }

    // Only the three action endpoints accept POST; a POST to any other path gets 404, even if a
    // GET page exists there.
    if (method == "POST") {
        if (path == u"/__fake/publish"_s)
            return publish(body);
        if (path == u"/__fake/like"_s)
            return like(body);
        if (path == u"/__fake/comment"_s)
            return comment(body);
        return not_found();
    }
    // mid(8) removes the eight characters of "/__fake/", leaving the asset's file name.
    if (path.startsWith(u"/__fake/"_s))
        return asset(path.mid(8));
    if (path == u"/naver-home"_s || path == u"/"_s)
        return html(page(u"NAVER"_s, u"<h1>NAVER</h1><p>로그인 후 카페로 이동하세요.</p>"_s));

    // Compiled once. list_re allows only an optional trailing slash, so ".../articles/write" falls
    // through to write_re. article_re has no menus segment.
    static const QRegularExpression list_re(u"^/ca-fe/cafes/(\\d+)/menus/(\\d+)/articles/?$"_s);
    static const QRegularExpression write_re(u"^/ca-fe/cafes/(\\d+)/menus/(\\d+)/articles/write$"_s);
    static const QRegularExpression error_re(u"^/ca-fe/cafes/(\\d+)/menus/(\\d+)/articles/write-error$"_s);
    static const QRegularExpression article_re(u"^/ca-fe/cafes/(\\d+)/articles/(\\d+)$"_s);
    static const QRegularExpression slug_re(u"^/([A-Za-z][A-Za-z0-9_-]*)$"_s);
    if (auto m = list_re.match(path); m.hasMatch())
        return page_board(m.captured(1), m.captured(2));
    if (auto m = write_re.match(path); m.hasMatch()) {
        // framed is true only when the query has framed=1, which page_shell appends to the frame's
        // address.
        const bool framed = query.queryItemValue(u"framed"_s) == u"1"_s;
        const FakeCafeOptions o = options();
        // unwritable_menus always redirect, while framed_write_error_menus redirect only inside
        // the shell. The redirect target is served by error_re.
        if (o.unwritable_menus.contains(m.captured(2)) || (framed && o.framed_write_error_menus.contains(m.captured(2))))
            return redirect(u"/ca-fe/cafes/"_s + m.captured(1) + u"/menus/"_s + m.captured(2) + u"/articles/write-error"_s);
        return page_write(m.captured(1), m.captured(2), framed);
    }
    if (auto m = error_re.match(path); m.hasMatch())
        return page_write_error(m.captured(1), m.captured(2));
    // The capture is all digits. A number too large for int makes toInt return 0, which no stored
    // article has, so the placeholder page is shown.
    if (auto m = article_re.match(path); m.hasMatch())
        return page_article(m.captured(2).toInt());
    // mid(15) removes "/ca-fe/refused/", leaving the word page_register_refused chooses by.
    if (path.startsWith(u"/ca-fe/refused/"_s))
        return page_register_refused(path.mid(15));
    if (path == u"/nidlogin.login"_s)
        return html(page(u"네이버 : 로그인"_s, u"<form id=\"frmNIDLogin\"><input type=\"text\" id=\"id\">"
                                             u"<input type=\"password\" id=\"pw\"><button type=\"submit\">로그인</button>"
                                             u"</form><p>로그인이 필요한 서비스입니다.</p>"_s));
    // The query form is turned into the path form; if either id is missing, the reply is 404
    // instead of a redirect.
    if (path == u"/ArticleWrite.nhn"_s) {
        const QString c = query.queryItemValue(u"clubid"_s), mid = query.queryItemValue(u"menuid"_s);
        if (c.isEmpty() || mid.isEmpty())
            return not_found();
        return redirect(u"/ca-fe/cafes/"_s + c + u"/menus/"_s + mid + u"/articles/write"_s);
    }
    if (path == u"/ArticleList.nhn"_s) {
        const QString c = query.queryItemValue(u"search.clubid"_s), mid = query.queryItemValue(u"search.menuid"_s);
        if (c.isEmpty() || mid.isEmpty())
            return not_found();
        return redirect(u"/ca-fe/cafes/"_s + c + u"/menus/"_s + mid + u"/articles"_s);
    }
    // Checked last because /naver-home also fits the slug pattern and must reach the home page
    // first.
    if (auto m = slug_re.match(path); m.hasMatch())
        return page_shell(m.captured(1), query.queryItemValue(u"iframe_url"_s, QUrl::FullyDecoded));
    return not_found();
}

// An empty iframe_url falls back to the default board. Only values starting with '/' are accepted,
// and anything else gives 404. For example, "/a/write" becomes "/a/write?framed=1", and "/a?x=1"
// becomes "/a?x=1&framed=1". The src attribute is escaped.
FakeCafe::Response FakeCafe::page_shell(const QString &slug, const QString &iframe_url)
{
    // The cafe's own frame; the board, write and article pages open inside it.
    QString inner = iframe_url.isEmpty() ? u"/ca-fe/cafes/123/menus/45/articles"_s : iframe_url;
    if (!inner.startsWith(u'/'))
        return not_found();
    inner += (inner.contains(u'?') ? u"&"_s : u"?"_s) + u"framed=1"_s;
    return html(page(u"카페 "_s + slug,
                     u"<div class=\"cafe-header\"><h1>"_s + esc(slug)
                         + u" 카페</h1></div><iframe id=\"cafe_main\" name=\"cafe_main\" title=\"카페 메인\" src=\""_s
                         + esc(inner) + u"\" style=\"width:1150px;height:2200px;border:0\"></iframe>"_s));
}

FakeCafe::Response FakeCafe::page_board(const QString &clubid, const QString &menuid)
{
    const FakeCafeOptions o = options();
    const QString base = u"/ca-fe/cafes/"_s + clubid;
    const QString write = base + u"/menus/"_s + menuid + u"/articles/write"_s;
    QString rows;
    // Article links that talk about writing must never be taken for the write button.
    const QList<QPair<int, QString>> seeds{{901, u"글쓰기 처음 하시는 분 필독 (write guide)"_s},
                                          {902, u"에어컨 가스 충전 후기 글쓰기 이벤트"_s},
                                          {903, u"View: 회원 등업 안내 write"_s}};
    // Newest first, as the cafe lists them; the old notices stay below.
    {
        QMutexLocker g(&mu_);
        // articles_ is stored in publish order with rising ids, so walking it backwards lists the
        // newest first. Only the menu's own posts are shown.
        for (auto it = articles_.crbegin(); it != articles_.crend(); ++it)
            if (it->menuid == menuid)
                rows += u"<tr><td><a class=\"article\" href=\""_s + base + u"/articles/"_s + QString::number(it->id)
                    + u"?menuid="_s + menuid + u"\">"_s + esc(it->title) + u"</a></td></tr>"_s;
    }
    // The seed ids 901–903 are never stored, so their links open page_article's placeholder page.
    // The ampersands are escaped because they sit inside an href.
    for (const auto &s : seeds)
        rows += u"<tr><td><a class=\"article\" href=\""_s + base + u"/articles/"_s + QString::number(s.first)
            + u"?menuid="_s + menuid + u"&amp;boardtype=L&amp;from=write\">"_s + esc(s.second)
            + u"</a> <a class=\"cmt\" href=\""_s + base + u"/articles/"_s + QString::number(s.first)
            + u"?commentFocus=true\">[댓글 3]</a></td></tr>"_s;
    QString button;
    // With None, button stays empty and the board shows no write control at all. The Base shape
    // opens the write page with target _blank.
    if (o.write_button == FakeCafeOptions::WriteButton::Base)
        button = u"<a href=\""_s + write
            + u"\" target=\"_blank\" role=\"button\" class=\"BaseButton BaseButton--skinGreen size_default\">"
              u"<svg class=\"icon-solid-writing\" width=\"12\" height=\"12\"></svg>"
              u"<span class=\"BaseButton__txt\">글쓰기</span></a>"_s;
    else if (o.write_button == FakeCafeOptions::WriteButton::Link)
        button = u"<a class=\"write-link\" href=\""_s + write + u"\">새 글 작성</a>"_s;
    // rows and button are markup built here, so only menuid is escaped.
    return html(page(u"게시판"_s, u"<h2>게시판 "_s + esc(menuid) + u"</h2><table class=\"article-board\">"_s + rows
                                    + u"</table><div class=\"board-bottom\">"_s + button + u"</div>"_s));
}

// The template is read from the build-time folder; if the file is missing, the reply is 404.
// clubid and menuid come from digit-only captures, so they go in unescaped.
FakeCafe::Response FakeCafe::page_write(const QString &clubid, const QString &menuid, bool framed)
{
    QFile f(QStringLiteral(BREVANTA_FAKE_CAFE_WWW "/write.html"));
    if (!f.open(QIODevice::ReadOnly))
        return not_found();
    const FakeCafeOptions o = options();
    QStringList q{u"clubid="_s + clubid, u"menuid="_s + menuid};
    if (o.draft_popup)
        q << u"draft=1"_s;
    if (o.image_confirm)
        q << u"confirm=1"_s;
    if (o.stray_strike)
        q << u"stray=1"_s;
    // This flag is the reverse of the option: it is sent only when the file input is present from
    // the start.
    if (!o.lazy_file_input)
        q << u"lazyinput=0"_s;
    if (framed)
        q << u"framed=1"_s;
    QString text = QString::fromUtf8(f.readAll());
    text.replace(u"{{CLUBID}}"_s, clubid).replace(u"{{MENUID}}"_s, menuid);
    text.replace(u"{{NOTICE_HIDDEN}}"_s, o.notice_popup ? QString() : u"style=\"display:none\""_s);
    // Joined with "&amp;" because the string is placed into HTML markup in the template.
    text.replace(u"{{EDITOR_QUERY}}"_s, q.join(u"&amp;"_s));
    return html(text);
}

// Both ids are ignored; every menu shows the same refusal page.
FakeCafe::Response FakeCafe::page_write_error(const QString &, const QString &)
{
    return html(page(u"글쓰기 오류"_s, u"<div class=\"error_content\"><h2>글쓰기 권한이 없습니다.</h2>"
                                     u"<p>이 게시판은 읽기가 가능한 게시판입니다. 카페 등급 조건을 확인해 주세요.</p></div>"_s));
}

// The article is copied under the lock and the page is built after the lock is released. An
// unknown id gets a 200 placeholder page that shows the id.
FakeCafe::Response FakeCafe::page_article(int id)
{
    FakeCafeArticle a;
    {
        QMutexLocker g(&mu_);
        auto it = std::find_if(articles_.begin(), articles_.end(), [&](const auto &x) { return x.id == id; });
        if (it == articles_.end())
            return html(page(u"게시글"_s, u"<h2>예전 게시글 "_s + QString::number(id) + u"</h2>"_s));
        a = *it;
    }
    QString body;
    for (const QString &b : a.blocks) {
        // "img:" blocks show the file name after four characters. Every other block drops two
        // characters for its "p:" prefix, so "p:hello" becomes "hello".
        if (b.startsWith(u"img:"_s))
            body += u"<div class=\"se-component se-image\"><span class=\"img-name\">"_s + esc(b.mid(4)) + u"</span></div>"_s;
        else
            body += u"<p class=\"se-text-paragraph\">"_s + esc(b.mid(2)) + u"</p>"_s;
    }
    QString comments;
    for (const QString &c : a.comments)
        comments += u"<li class=\"CommentItem\">"_s + esc(c) + u"</li>"_s;
    // The on/off class and aria-pressed both follow liked, so they always agree.
    const QString state = a.liked ? u"on"_s : u"off"_s;
    const QString html_body =
        u"<div class=\"ArticleTitle\"><h3 class=\"title_text\">"_s + esc(a.title) + u"</h3></div>"
        u"<div class=\"memo\"><label>쪽지 메모</label><textarea class=\"memo_text\"></textarea></div>"
        u"<div class=\"se-main-container article_viewer\">"_s + body + u"</div>"
        u"<div class=\"like_box\"><a href=\"#\" id=\"like-button\" role=\"button\" data-type=\"like\" title=\"좋아요\" "
        u"aria-pressed=\""_s + (a.liked ? u"true"_s : u"false"_s) + u"\" class=\"u_likeit_list_btn _button "_s + state
        + u"\"><span class=\"u_likeit_text\">좋아요</span> <em class=\"u_cnt\">"_s + QString::number(a.likes)
        + u"</em></a></div>"
          u"<div class=\"CommentBox\"><ul class=\"comment_list\" id=\"comment-list\">"_s + comments + u"</ul>"
        u"<div class=\"CommentWriter\"><div class=\"comment_inbox\"><strong class=\"blind\">댓글을 입력하세요</strong>"
        u"<em class=\"comment_inbox_name\">작성자</em>"
        u"<textarea id=\"comment-text\" placeholder=\"댓글을 남겨보세요\" rows=\"1\" class=\"comment_inbox_text\"></textarea></div>"
        u"<div class=\"register_box\"><a href=\"#\" role=\"button\" id=\"comment-register\" class=\"button btn_register\">등록</a>"
        u"</div></div></div><script src=\"/__fake/article.js\"></script>"_s;
    // The article id is placed on the body element as data-article.
    return html(page(a.title, html_body, u"data-article=\""_s + QString::number(a.id) + u'"'));
}

// Only "limit" gets the limit notice; any other word gets the generic error page.
FakeCafe::Response FakeCafe::page_register_refused(const QString &what)
{
    if (what == u"limit"_s)
        return html(page(u"카페"_s, u"<div class=\"notice\"><h2>글쓰기 제한 안내</h2>"
                                    u"<p>하루에 작성할 수 있는 게시글 수를 초과하여 글쓰기가 제한되었습니다.</p></div>"_s));
    return html(page(u"카페"_s, u"<div class=\"error_content\"><h2>일시적인 오류가 발생했습니다.</h2>"
                                u"<p>잠시 후 다시 시도해 주세요.</p></div>"_s));
}

// A malformed body gives an empty object, so missing fields become empty strings, an empty block
// list and false. The error, limit, login and stay outcomes return before anything is stored.
FakeCafe::Response FakeCafe::publish(const QByteArray &body)
{
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    using After = FakeCafeOptions::AfterRegister;
    const FakeCafeOptions opts = options();
    switch (opts.after_register) {
    case After::ErrorPage:
        return json(QJsonObject{{u"next"_s, u"/ca-fe/refused/error"_s}});
    case After::LimitNotice:
        return json(QJsonObject{{u"next"_s, u"/ca-fe/refused/limit"_s}});
    case After::LoginPage:
        return json(QJsonObject{{u"next"_s, u"/nidlogin.login?mode=form"_s}});
    case After::StayOnEditor:
        return json(QJsonObject{{u"stay"_s, true}});
    case After::Article:
    case After::BoardList:
        break;
    }
    FakeCafeArticle a;
    a.clubid = o.value(u"clubid"_s).toString();
    a.menuid = o.value(u"menuid"_s).toString();
    a.title = o.value(u"title"_s).toString();
    for (const QJsonValue &v : o.value(u"blocks"_s).toArray())
        a.blocks.append(v.toString());
    a.strike = o.value(u"strike"_s).toBool();
    QMutexLocker g(&mu_);
    // Ids start at 1001 and are assigned under the lock, so concurrent posts never share an id.
    a.id = next_id_++;
    articles_.append(a);
    QJsonObject reply{{u"id"_s, a.id}};
    // Only BoardList tells the page where to go; for Article, the reply holds just the new id.
    if (opts.after_register == After::BoardList)
        reply.insert(u"next"_s, QString(u"/ca-fe/cafes/"_s + a.clubid + u"/menus/"_s + a.menuid + u"/articles"_s));
    return json(reply);
}

// A missing or non-numeric id reads as 0, which matches no stored article (ids start at 1001), so
// the reply is 404.
FakeCafe::Response FakeCafe::like(const QByteArray &body)
{
    const int id = QJsonDocument::fromJson(body).object().value(u"id"_s).toInt();
    QMutexLocker g(&mu_);
    for (FakeCafeArticle &a : articles_) {
        if (a.id != id)
            continue;
        // The real button toggles: a second click takes the like back.
        a.liked = !a.liked;
        // Starting from 0 likes, the first click gives liked true and 1 like, and the second gives
        // false and 0.
        a.likes += a.liked ? 1 : -1;
        return json(QJsonObject{{u"liked"_s, a.liked}, {u"likes"_s, a.likes}});
    }
    return not_found();
}

FakeCafe::Response FakeCafe::comment(const QByteArray &body)
{
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    const int id = o.value(u"id"_s).toInt();
    QMutexLocker g(&mu_);
    for (FakeCafeArticle &a : articles_) {
        if (a.id == id) {
            // Comments are kept in arrival order. A missing text field appends an empty string.
            a.comments.append(o.value(u"text"_s).toString());
            return json(QJsonObject{{u"ok"_s, true}});
        }
    }
    return not_found();
}

FakeCafe::Response FakeCafe::asset(const QString &name)
{
    static const QHash<QString, QByteArray> types{{u"html"_s, "text/html; charset=utf-8"},
                                                  {u"js"_s, "text/javascript; charset=utf-8"},
                                                  {u"css"_s, "text/css; charset=utf-8"}};
    // The pattern allows only lowercase letters and underscores before the extension, with no '/'
    // or extra '.', so only files directly in the pages folder can be named. captured(1) is the
    // extension, and it chooses the content type, such as "cafe.css" giving text/css.
    static const QRegularExpression safe(u"^[a-z_]+\\.(html|js|css)$"_s);
    const auto m = safe.match(name);
    if (!m.hasMatch())
        return not_found();
    QFile f(QStringLiteral(BREVANTA_FAKE_CAFE_WWW) + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        return not_found();
    Response r;
    r.content_type = types.value(m.captured(1));
    r.body = f.readAll();
    return r;
}

} // namespace brevanta::fakes
