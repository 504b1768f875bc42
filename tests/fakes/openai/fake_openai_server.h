#pragma once
// A fake OpenAI API on 127.0.0.1 for tests: answers POST /v1/responses,
// POST /v1/images/generations and GET /v1/models with replies shaped like the real
// service's, and records every request so tests can check the fields sent. Replies can be
// queued per path; without a queued reply a plausible default answer is given. Runs its own
// thread, so a test may call it with a blocking client from the test thread.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

namespace brevanta::fakes {

struct FakeReply {
    int status = 200;
    QByteArray body;
    int delay_ms = 0; // wait before answering (time-out tests)
};

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;
    QByteArray header(const QByteArray &lower_name) const;
};

class FakeOpenAiServer final {
public:
    static constexpr const char *RESPONSES_PATH = "/v1/responses";
    static constexpr const char *IMAGES_PATH = "/v1/images/generations";
    static constexpr const char *MODELS_PATH = "/v1/models"; // GET: the key check

    FakeOpenAiServer();
    ~FakeOpenAiServer();
    FakeOpenAiServer(const FakeOpenAiServer &) = delete;
    FakeOpenAiServer &operator=(const FakeOpenAiServer &) = delete;

    // Listens on 127.0.0.1 (port 0 = any free port). False when the port is taken.
    bool start(quint16 port = 0);
    quint16 port() const;
    // "http://127.0.0.1:<port>/v1", what OPENAI_BASE_URL is set to.
    QString base_url() const;

    // Requests must carry "Authorization: Bearer <key>"; others get a 401 whose message
    // quotes the key that was sent, as the real service does. Empty = accept any.
    void set_required_key(const QString &key);
    // Next replies for a path, used in order before the defaults.
    void enqueue(const QByteArray &path, const FakeReply &reply);
    void clear_queue();
    QList<RecordedRequest> requests() const;
    void clear_requests();
    // Every request is also appended to this file as one JSON line (the executable's --record).
    void set_record_file(const QString &path);

    // Reply bodies shaped like the service's.
    // A completed reply whose text sits only in output[].content[] parts (no output_text).
    static QByteArray response_with_parts(const QStringList &parts);
    // A reply that also has the SDK-style top-level output_text.
    static QByteArray response_with_output_text(const QString &text);
    // An incomplete reply without text (reason "max_output_tokens" by default).
    static QByteArray response_incomplete(const QString &reason = QStringLiteral("max_output_tokens"));
    static QByteArray error_body(const QString &message, const QString &type, const QString &code);
    static QByteArray image_reply(const QByteArray &image_bytes);
    // A small test picture in the given format ("PNG" with alpha, "JPEG").
    static QByteArray sample_image(const char *format, int width = 64, int height = 48);
    // A post in the requested output format, titles led by the region.
    static QString sample_post(const QString &region);

    // Internal: decides the reply for one parsed request (called on the server thread).
    FakeReply handle(const RecordedRequest &req);

private:
    class Worker;
    mutable QMutex mu_;
    QString required_key_;
    QString record_file_;
    QList<QPair<QByteArray, FakeReply>> queue_;
    QList<RecordedRequest> requests_;
    std::unique_ptr<QThread> thread_;
    Worker *worker_ = nullptr;
    quint16 port_ = 0;
};

} // namespace brevanta::fakes
