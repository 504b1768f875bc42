#pragma once
// A fake XE board on the fixture server: login form with the stock selectors, a board
// list with a write button, a write form with one of three body kinds, a file input that
// uploads and shows pictures, and a submit that stores the post and redirects to it, so
// a test can read back exactly what was published.

#include "fakes/fixture_server.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <mutex>

namespace brevanta::fakes {

enum class XeEditorKind { TextArea, Iframe, Page };

struct FakeXeOptions {
    XeEditorKind kind = XeEditorKind::TextArea;
    QString user_id = QStringLiteral("tester");
    QString password = QStringLiteral("pw-1234");
    bool reject_login = false;   // every login fails
    // Where a refused login sends the browser (e.g. "/login?error=1" or "/board"); empty:
    // the form is shown again at the same address.
    QString refused_login_redirect;
    bool no_submit = false;      // no submit button and no form to submit
    bool submit_noop = false;    // an "등록" button that does nothing
    int editor_delay_ms = 0;     // the write form appears this late
};

struct FakeXePost {
    QString title;
    QString raw_content;       // textarea text, or editor HTML
    QStringList lines;         // the body's non-empty lines, images as "[img:<file name>]"
    QStringList image_names;   // uploaded pictures in the order the post shows them
};

class FakeXeSite final {
public:
    FakeXeSite(FixtureServer &server, const FakeXeOptions &opts = {});
    void set_options(const FakeXeOptions &opts);

    QString login_url() const { return server_.url(QStringLiteral("/login")); }
    QString board_url() const { return server_.url(QStringLiteral("/board")); }
    QList<FakeXePost> posts() const;
    int login_attempts() const;

    // Non-empty trimmed lines of an editor's HTML, pictures as "[img:<name>]".
    QStringList html_lines(const QString &html) const;

private:
    Reply login(const Request &req);
    Reply board(const Request &req);
    Reply write_page() const;
    Reply store_post(const Request &req);
    Reply upload(const Request &req);
    Reply file(const Request &req) const;

    FixtureServer &server_;
    mutable std::mutex mu_;
    FakeXeOptions opts_;
    QList<FakeXePost> posts_;
    QMap<int, QPair<QString, QByteArray>> uploads_; // id -> (name, bytes)
    int login_attempts_ = 0;
};

} // namespace brevanta::fakes
