#pragma once
// A fake Naver Cafe on 127.0.0.1 for the browser tests: board lists, the write page with a
// SmartEditor stand-in in nested frames, write-error pages, article pages with a like button
// and a comment box, and a portal home page. It keeps what was published so a test can read
// it back. The server runs on its own thread, so a test may block on WebDriver calls.

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

namespace brevanta::fakes {

struct FakeCafeArticle {
    int id = 0;
    QString clubid;
    QString menuid;
    QString title;
    QStringList blocks; // "p:<paragraph text>" or "img:<file name>", in page order
    bool strike = false;
    int likes = 0;
    bool liked = false;
    QStringList comments;
};

struct FakeCafeOptions {
    enum class WriteButton { Base, Link, None };
    WriteButton write_button = WriteButton::Base; // shape of the board list's write button
    bool draft_popup = true;   // the editor asks about a temporarily saved text
    bool notice_popup = true;  // the write page shows a notice layer with "닫기"
    bool image_confirm = false; // photos wait for the dialog's "확인"
    bool stray_strike = false;  // the photo button also clicks the strike-through control
    bool lazy_file_input = true; // the file input appears on the first photo button click
    QSet<QString> unwritable_menus;       // every write page of these menus is a write-error page
    QSet<QString> framed_write_error_menus; // only the framed (cafe name) write page errs
    // Where "등록" leads. Article and BoardList store the post; the others store nothing.
    enum class AfterRegister { Article, BoardList, ErrorPage, LimitNotice, LoginPage, StayOnEditor };
    AfterRegister after_register = AfterRegister::Article;
};

class FakeCafe final {
public:
    FakeCafe();
    ~FakeCafe();
    FakeCafe(const FakeCafe &) = delete;
    FakeCafe &operator=(const FakeCafe &) = delete;

    // Listens on 127.0.0.1 with a free port. False when that fails.
    bool start();
    quint16 port() const { return port_; }
    QString origin() const;       // http://127.0.0.1:<port>
    QString home_url() const;     // the fake portal home
    QString slug() const { return QStringLiteral("gasfriends"); }
    // Board list addresses in the three shapes the flow meets.
    QString framed_board_url(const QString &clubid, const QString &menuid) const;
    QString direct_board_url(const QString &clubid, const QString &menuid) const;

    void set_options(const FakeCafeOptions &o);
    FakeCafeOptions options() const;
    QList<FakeCafeArticle> articles() const;
    // "GET /path?query" lines, oldest first (static assets left out).
    QStringList requests() const;
    void clear_requests();

    // Used by the server thread.
    struct Response {
        int status = 200;
        QByteArray content_type = "text/html; charset=utf-8";
        QByteArray body;
        QByteArray location;
    };
    Response handle(const QByteArray &method, const QByteArray &target, const QByteArray &body);

private:
    Response page_shell(const QString &slug, const QString &iframe_url);
    Response page_board(const QString &clubid, const QString &menuid);
    Response page_write(const QString &clubid, const QString &menuid, bool framed);
    Response page_write_error(const QString &clubid, const QString &menuid);
    Response page_article(int id);
    Response page_register_refused(const QString &what);
    Response publish(const QByteArray &body);
    Response like(const QByteArray &body);
    Response comment(const QByteArray &body);
    Response asset(const QString &name);

    mutable QMutex mu_;
    FakeCafeOptions options_;
    QList<FakeCafeArticle> articles_;
    QStringList requests_;
    int next_id_ = 1001;
    quint16 port_ = 0;
    QThread *thread_ = nullptr;
    class Server;
    Server *server_ = nullptr;
};

} // namespace brevanta::fakes
