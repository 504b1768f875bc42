/*
 * Serves a fake XE-style board through routes on a FixtureServer, so a browser test can log in,
 * open the write form, upload pictures and publish a post. The constructor registers the routes.
 * Login sets an xe_sid=ok cookie, and board() sends each request on to the list, a post view, the
 * write page or store_post. The write page carries the form markup inside a script that renders it
 * after DOMContentLoaded, possibly late. Uploads are stored in uploads_ under sequential ids, and
 * submitting turns the posted fields into a FakeXePost. Every handler runs on the server thread
 * and the test reads results from its own thread, so all state is guarded by mu_.
 */
#include "fakes/fake_xe_site.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace brevanta::fakes {

namespace {
// head is placed inside <head>, and body_attrs is appended straight after "<body", so it must
// begin with a space, as in " contenteditable='true'".
QString shell(const QString &body, const QString &head = {}, const QString &body_attrs = {})
{
    // No whitespace between the body's children: the page-body editor types at its end.
    return u"<!doctype html><html><head><meta charset='utf-8'><title>XE</title>"_s + head + u"</head><body"_s
        + body_attrs + u">"_s + body + u"</body></html>"_s;
}

// "&amp;" is decoded last so that "&amp;lt;" becomes the text "&lt;" and not "<". Only these five
// named forms are decoded; any other entity stays as written.
QString decode_entities(QString s)
{
    s.replace(u"&nbsp;"_s, u" "_s);
    s.replace(u"&lt;"_s, u"<"_s);
    s.replace(u"&gt;"_s, u">"_s);
    s.replace(u"&quot;"_s, u"\""_s);
    s.replace(u"&#39;"_s, u"'"_s);
    s.replace(u"&amp;"_s, u"&"_s);
    return s;
}

// The write form's markup; the page script renders it (late for the slow variant).
QString form_markup(const FakeXeOptions &o)
{
    // With either option set, the container becomes a div, so no submit event can fire. The noop
    // button is type='button' and does nothing, and with no_submit there is no button at all.
    const bool real_form = !o.no_submit && !o.submit_noop;
    QString editor;
    switch (o.kind) {
    case XeEditorKind::TextArea:
        editor = u"<textarea id='content' name='content' rows='10' cols='60'></textarea>"_s;
        break;
    case XeEditorKind::Iframe:
        editor = u"<div class='xpress-editor'><iframe id='editor' src='/editor-frame' style='width:600px;height:300px'></iframe></div>"_s;
        break;
    // The page kind adds no editor element, because write_page makes the whole body editable.
    case XeEditorKind::Page:
        break;
    }
    QString submit;
    if (o.submit_noop)
        submit = u"<button type='button' class='bd_btn blue used'>등록</button>"_s;
    else if (!o.no_submit)
        submit = u"<input type='submit' class='bd_btn blue used' value='등록'>"_s;
    // The container keeps id 'fo' in both cases, so bind() tells them apart by tagName and hooks
    // collect() only on a real form.
    const QString open = real_form ? u"<form id='fo' action='/board' method='post'>"_s : u"<div id='fo'>"_s;
    const QString close = real_form ? u"</form>"_s : u"</div>"_s;
    // The field names act, title, files and content_html are the ones store_post and the textarea
    // branch read back.
    return open + u"<input type='hidden' name='act' value='procBoardInsertDocument'>"
                  "<p>제목 <input type='text' id='postTitle' name='title' size='60'></p>"
                  "<span class='xefu-btn'>파일 첨부 <input type='file' id='xe-fileupload' multiple></span>"_s
        + editor
        + u"<div class='xe_content' id='preview'></div>"
          "<input type='hidden' name='files' id='files'>"
          "<input type='hidden' name='content_html' id='content_html'>"_s
        + submit + close + u"<p><a href='/board'>목록</a> <a href='/logout'>로그아웃</a></p>"_s;
}

// KIND, DELAY and FORM_HTML are defined by write_page ahead of this script. Uploads are chained
// through `listed`, so images join in selection order. If file 2's upload finishes before file
// 1's, it still waits for file 1's image before being appended. In the textarea kind, images land
// in #preview and store_post takes their names from the 'files' ids. In the page kind, collect()
// takes every body child except #root, which holds the form.
const QString WRITE_SCRIPT = uR"JS(
function editorBody() {
  if (KIND === 'iframe') { var f = document.getElementById('editor'); return f && f.contentDocument && f.contentDocument.body; }
  return null;
}
function addImage(id, name) {
  var doc = KIND === 'iframe' ? document.getElementById('editor').contentDocument : document;
  var img = doc.createElement('img');
  img.src = '/files/' + id; img.setAttribute('data-name', name); img.width = 40; img.height = 30;
  if (KIND === 'iframe') editorBody().appendChild(img);
  else if (KIND === 'page') document.body.appendChild(img);
  else document.getElementById('preview').appendChild(img);
  var files = document.getElementById('files');
  files.value = files.value ? files.value + ',' + id : String(id);
}
function collect() {
  var html = '';
  if (KIND === 'iframe') html = editorBody().innerHTML;
  else if (KIND === 'page') {
    Array.prototype.forEach.call(document.body.childNodes, function (n) {
      if (n.id === 'root') return;
      html += n.nodeType === 1 ? n.outerHTML : (n.nodeType === 3 ? n.textContent : '');
    });
  }
  document.getElementById('content_html').value = html;
}
function bind() {
  document.getElementById('xe-fileupload').addEventListener('change', function (e) {
    // Every file is sent at once; each joins the post in the order chosen, however the
    // uploads finish, as the board's uploader lists them.
    var listed = Promise.resolve();
    Array.prototype.forEach.call(e.target.files, function (f) {
      var sent = fetch('/upload?name=' + encodeURIComponent(f.name), {method: 'POST', body: f})
        .then(function (r) { return r.text(); });
      listed = listed.then(function () { return sent; }).then(function (id) { addImage(id, f.name); });
    });
    // Like real uploaders: the input is emptied once its files are sent.
    e.target.value = '';
  });
  var form = document.getElementById('fo');
  if (form.tagName === 'FORM') form.addEventListener('submit', collect);
}
function render() {
  document.getElementById('root').innerHTML = FORM_HTML;
  bind();
}
document.addEventListener('DOMContentLoaded', function () {
  if (DELAY > 0) setTimeout(render, DELAY); else render();
});
)JS"_s;
} // namespace

// The handlers capture this, so the site must outlive any dispatch by the server. Because
// FixtureServer prefers later routes, these override any earlier routes on the same paths.
FakeXeSite::FakeXeSite(FixtureServer &server, const FakeXeOptions &opts) : server_(server), opts_(opts)
{
    server_.route(u"/login"_s, [this](const Request &r) { return login(r); });
    server_.route(u"/board"_s, [this](const Request &r) { return board(r); });
    server_.route(u"/upload"_s, [this](const Request &r) { return upload(r); });
    server_.route(u"/files/*"_s, [this](const Request &r) { return file(r); });
    server_.route(u"/logout"_s, [](const Request &) {
        Reply r = Reply::redirect(u"/login"_s);
        // Max-Age=0 clears the session cookie, so the list then hides the logout link and
        // store_post answers 403.
        r.headers << qMakePair(QByteArray("Set-Cookie"), QByteArray("xe_sid=; Path=/; Max-Age=0"));
        return r;
    });
    server_.route(u"/editor-frame"_s, [](const Request &) {
        // An empty editable body; min-height gives the browser a clickable area inside the iframe.
        return Reply::html(shell(QString(), u"<style>body{min-height:250px;font:14px sans-serif}</style>"_s,
                                 u" contenteditable='true'"_s));
    });
}

// Applies from the next request on. store_post reads kind at submission, so changing it after a
// write page was rendered makes the post parse by the new kind.
void FakeXeSite::set_options(const FakeXeOptions &opts)
{
    std::lock_guard<std::mutex> g(mu_);
    opts_ = opts;
}

QList<FakeXePost> FakeXeSite::posts() const
{
    std::lock_guard<std::mutex> g(mu_);
    return posts_;
}

int FakeXeSite::login_attempts() const
{
    std::lock_guard<std::mutex> g(mu_);
    return login_attempts_;
}

// Only POSTs count as attempts; a GET just shows the empty form. Success redirects to the board
// with the session cookie.
Reply FakeXeSite::login(const Request &req)
{
    std::lock_guard<std::mutex> g(mu_);
    QString notice;
    if (req.method == "POST") {
        ++login_attempts_;
        const bool ok = !opts_.reject_login && req.form_value(u"user_id"_s) == opts_.user_id
            && req.form_value(u"password"_s) == opts_.password;
        if (ok) {
            Reply r = Reply::redirect(u"/board"_s);
            r.headers << qMakePair(QByteArray("Set-Cookie"), QByteArray("xe_sid=ok; Path=/"));
            return r;
        }
        // A configured redirect takes precedence over showing the error notice.
        if (!opts_.refused_login_redirect.isEmpty())
            return Reply::redirect(opts_.refused_login_redirect);
        notice = u"<p class='error'>아이디 또는 비밀번호가 잘못되었습니다.</p>"_s;
    }
    return Reply::html(shell(notice
                             + u"<form action='/login' method='post'>"
                               "<input type='text' id='uid' name='user_id'>"
                               "<input type='password' id='upw' name='password'>"
                               "<input type='submit' class='submit btn btn-inverse' value='로그인'>"
                               "</form>"_s));
}

// store_post and write_page lock mu_ themselves, and std::mutex is not recursive. So the lock is
// taken only after those branches, and taking it earlier would deadlock. The write page itself
// needs no login; only posting checks the cookie.
Reply FakeXeSite::board(const Request &req)
{
    if (req.method == "POST")
        return store_post(req);
    if (req.query.queryItemValue(u"act"_s) == u"dispBoardWrite"_s)
        return write_page();
    std::lock_guard<std::mutex> g(mu_);
    const QString srl = req.query.queryItemValue(u"document_srl"_s);
    if (!srl.isEmpty()) {
        // document_srl is 1-based: "1" shows posts_[0]. A non-numeric value converts to 0, giving
        // -1 and a 404.
        const int i = srl.toInt() - 1;
        if (i < 0 || i >= posts_.size())
            return Reply::not_found();
        const FakeXePost &p = posts_.at(i);
        return Reply::html(shell(u"<div class='documentView'><h1>"_s + p.title.toHtmlEscaped()
                                 + u"</h1><div class='read_body'><div class='xe_content'>"_s
                                 + p.lines.join(u"<br>"_s).toHtmlEscaped() + u"</div></div></div>"_s));
    }
    QString list = u"<ul class='bd_lst'>"_s;
    for (int i = 0; i < posts_.size(); ++i)
        list += u"<li><a href='/board?document_srl=%1'>%2</a></li>"_s.arg(i + 1).arg(posts_.at(i).title.toHtmlEscaped());
    list += u"</ul>"_s;
    // The logout link appears only with a valid session; the write button is always shown.
    const bool in = req.cookie(u"xe_sid"_s) == u"ok"_s;
    return Reply::html(shell(list + (in ? u"<a href='/logout'>로그아웃</a>"_s : QString())
                             + u" <a class='btn_img' href='/board?act=dispBoardWrite'>쓰기</a>"_s));
}

Reply FakeXeSite::write_page() const
{
    std::lock_guard<std::mutex> g(mu_);
    const QString kind = opts_.kind == XeEditorKind::Iframe ? u"iframe"_s
        : opts_.kind == XeEditorKind::Page                  ? u"page"_s
                                                            : u"textarea"_s;
    // Backslashes are escaped before quotes so the backslashes added in front of quotes are not
    // doubled again. The result sits inside a double-quoted JS string.
    QString form_js = form_markup(opts_);
    form_js.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s);
    const QString head = u"<script>var KIND = '%1'; var DELAY = %2; var FORM_HTML = \"%3\";"_s.arg(kind)
                             .arg(opts_.editor_delay_ms)
                             .arg(form_js)
        + WRITE_SCRIPT + u"</script>"_s;
    // In the page-body kind the whole document is the editor; the form is kept out of it
    // and an empty paragraph at the end takes the text.
    if (opts_.kind == XeEditorKind::Page)
        return Reply::html(shell(u"<div id='root' contenteditable='false'></div><p></p>"_s, head,
                                 u" contenteditable='true'"_s));
    // Non-page kinds render into a plain root div, with the body not editable.
    return Reply::html(shell(u"<div id='root'></div>"_s, head));
}

// Images become "[img:name]" on lines of their own, then <br> and p/div/li/figure tags become
// newlines. All other tags are dropped, entities are decoded, and the lines are trimmed with blank
// ones skipped. Example: `<p>Hi &amp; bye</p><img src="/files/2">` with upload 2 named a.png gives
// ["Hi & bye", "[img:a.png]"]. An unknown id gives "[img:]".
QStringList FakeXeSite::html_lines(const QString &html) const
{
    // Only matches a double-quoted src, as innerHTML serializes it, with a numeric id.
    static const QRegularExpression img(u"<img[^>]*src=\"/files/(\\d+)\"[^>]*>"_s);
    static const QRegularExpression breaks(u"<br[^>]*>|</?(p|div|li|figure)[^>]*>"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(u"<[^>]+>"_s);
    QString s = html;
    QRegularExpressionMatch m;
    // Each pass matches again from the start because a replacement shifts offsets; the inserted
    // text no longer matches, so the loop ends.
    while ((m = img.match(s)).hasMatch()) {
        const int id = m.captured(1).toInt();
        s.replace(m.capturedStart(), m.capturedLength(), u"\n[img:"_s + uploads_.value(id).first + u"]\n"_s);
    }
    s.replace(breaks, u"\n"_s);
    s.replace(tags, QString());
    QStringList out;
    for (const QString &line : decode_entities(s).split(u'\n'))
        if (!line.trimmed().isEmpty())
            out << line.trimmed();
    return out;
}

// Without the xe_sid=ok cookie nothing is stored and a 403 page is returned.
Reply FakeXeSite::store_post(const Request &req)
{
    std::lock_guard<std::mutex> g(mu_);
    if (req.cookie(u"xe_sid"_s) != u"ok"_s) {
        Reply r = Reply::html(u"권한이 없습니다."_s);
        r.status = 403;
        return r;
    }
    FakeXePost p;
    p.title = req.form_value(u"title"_s);
    QStringList image_ids;
    for (const QString &id : req.form_value(u"files"_s).split(u',', Qt::SkipEmptyParts))
        image_ids << id;
    // In the textarea kind, image names follow the order of the 'files' ids, which is the order
    // the script appended them. In the other kinds they follow their position in the body.
    // mid(5).chopped(1) strips "[img:" and "]".
    if (opts_.kind == XeEditorKind::TextArea) {
        p.raw_content = req.form_value(u"content"_s);
        for (const QString &line : p.raw_content.split(u'\n'))
            if (!line.trimmed().isEmpty())
                p.lines << line.trimmed();
        for (const QString &id : image_ids)
            p.image_names << uploads_.value(id.toInt()).first;
    } else {
        p.raw_content = req.form_value(u"content_html"_s);
        p.lines = html_lines(p.raw_content);
        for (const QString &l : p.lines)
            if (l.startsWith(u"[img:"_s))
                p.image_names << l.mid(5).chopped(1);
    }
    posts_ << p;
    // The new post's 1-based number equals the list size after appending.
    return Reply::redirect(u"/board?document_srl=%1"_s.arg(posts_.size()));
}

Reply FakeXeSite::upload(const Request &req)
{
    std::lock_guard<std::mutex> g(mu_);
    // Ids start at 1 and grow with the map size; no method here removes an entry, so each id is
    // new.
    const int id = uploads_.size() + 1;
    // The name is fully decoded, undoing the script's encodeURIComponent.
    uploads_.insert(id, qMakePair(req.query.queryItemValue(u"name"_s, QUrl::FullyDecoded), req.body));
    Reply r;
    r.content_type = "text/plain";
    r.body = QByteArray::number(id);
    return r;
}

Reply FakeXeSite::file(const Request &req) const
{
    std::lock_guard<std::mutex> g(mu_);
    // Takes the last path segment: "/files/3" gives 3. A non-number gives 0, which is never
    // stored, so the reply is 404.
    const int id = req.path.section(u'/', -1).toInt();
    if (!uploads_.contains(id))
        return Reply::not_found();
    Reply r;
    // Always announced as PNG, whatever the bytes are.
    r.content_type = "image/png";
    r.body = uploads_.value(id).second;
    return r;
}

} // namespace brevanta::fakes
