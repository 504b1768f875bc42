/*
 * Fakes the model HTTP API on 127.0.0.1. A Worker QObject on its own thread owns the QTcpServer,
 * buffers bytes per socket and parses one request. It then asks handle() for a JSON reply and
 * writes it, optionally late, before closing. handle() records every request and can append a JSON
 * line for it to a file. It then checks the method and the bearer key, and answers from replies
 * queued for the path before falling back to canned answers. The static builders make those canned
 * bodies and let tests enqueue their own.
 */
#include "fakes/openai/fake_openai_server.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QImageWriter>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using json = nlohmann::ordered_json;

namespace brevanta::fakes {

namespace {

// QString::toStdString yields UTF-8.
std::string u8(const QString &s) { return s.toStdString(); }

// Compact output without ASCII escaping, so Korean text stays raw UTF-8.
QByteArray dump(const json &j) { return QByteArray::fromStdString(j.dump(-1, ' ', false)); }

QByteArray reason_phrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Parses one complete request out of buf; false while more bytes are needed.
bool parse_request(QByteArray &buf, RecordedRequest *out)
{
    const qsizetype head_end = buf.indexOf("\r\n\r\n");
    if (head_end < 0)
        return false;
    const QList<QByteArray> lines = buf.left(head_end).split('\n');
    if (lines.isEmpty())
        return false;
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    RecordedRequest req;
    req.method = first.value(0);
    // The path is kept raw, query included, so handle() compares exact strings and "/x?y" does not
    // match "/x".
    req.path = first.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        req.headers.append({name, value});
        if (name == "content-length")
            length = value.toLongLong();
    }
    // The whole body must be buffered first. With headers ending at offset 100 and Content-Length
    // 20, 124 bytes are needed. Consumed bytes are removed from buf.
    if (buf.size() < head_end + 4 + length)
        return false;
    req.body = buf.mid(head_end + 4, length);
    buf.remove(0, head_end + 4 + length);
    *out = req;
    return true;
}

} // namespace

// Compares exactly, so callers must pass the lowercased name as it is stored.
QByteArray RecordedRequest::header(const QByteArray &lower_name) const
{
    for (const auto &h : headers) {
        if (h.first == lower_name)
            return h.second;
    }
    return {};
}

class FakeOpenAiServer::Worker final : public QObject {
public:
    explicit Worker(FakeOpenAiServer *owner) : owner_(owner) {}

    // Runs on the worker thread; port 0 asks for a free port. It returns 0 when listening fails.
    quint16 listen(quint16 port)
    {
        server_ = new QTcpServer(this);
        if (!server_->listen(QHostAddress::LocalHost, port))
            return 0;
        QObject::connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server_->nextPendingConnection())
                accept(s);
        });
        return server_->serverPort();
    }

private:
    void accept(QTcpSocket *s)
    {
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
            QByteArray &buf = buffers_[s];
            buf += s->readAll();
            RecordedRequest req;
            if (!parse_request(buf, &req))
                return;
            buffers_.remove(s);
            // handle() takes the owner's mutex, so the reply is built on the worker thread while
            // tests read state from theirs.
            const FakeReply reply = owner_->handle(req);
            auto send = [s, reply] {
                QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
                    + reason_phrase(reply.status) + "\r\n";
                out += "Content-Type: application/json\r\n";
                out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
                out += "Connection: close\r\n\r\n";
                out += reply.body;
                s->write(out);
                s->disconnectFromHost();
            };
            // The timer uses the socket as context, so a delayed reply is dropped if the socket is
            // destroyed first.
            if (reply.delay_ms > 0)
                QTimer::singleShot(reply.delay_ms, s, send);
            else
                send();
        });
    }

    FakeOpenAiServer *owner_;
    QTcpServer *server_ = nullptr;
    QHash<QTcpSocket *, QByteArray> buffers_;
};

FakeOpenAiServer::FakeOpenAiServer() = default;

FakeOpenAiServer::~FakeOpenAiServer()
{
    if (!thread_)
        return;
    // Deleted on its own thread: at once by the running loop, or when the thread finishes.
    worker_->deleteLater();
    thread_->quit();
    thread_->wait();
}

// A repeated call returns the first result without binding again. The thread is started before the
// blocking invoke, since a blocking queued call needs the target thread's loop running and would
// otherwise never return.
bool FakeOpenAiServer::start(quint16 port)
{
    if (thread_)
        return port_ != 0;
    thread_ = std::make_unique<QThread>();
    thread_->start();
    worker_ = new Worker(this);
    worker_->moveToThread(thread_.get());
    quint16 bound = 0;
    QMetaObject::invokeMethod(
        worker_, [this, port] { return worker_->listen(port); }, Qt::BlockingQueuedConnection,
        &bound);
    port_ = bound;
    return port_ != 0;
}

quint16 FakeOpenAiServer::port() const { return port_; }

QString FakeOpenAiServer::base_url() const
{
    return u"http://127.0.0.1:%1/v1"_s.arg(port_);
}

void FakeOpenAiServer::set_required_key(const QString &key)
{
    QMutexLocker g(&mu_);
    required_key_ = key;
}

void FakeOpenAiServer::enqueue(const QByteArray &path, const FakeReply &reply)
{
    QMutexLocker g(&mu_);
    queue_.append({path, reply});
}

void FakeOpenAiServer::clear_queue()
{
    QMutexLocker g(&mu_);
    queue_.clear();
}

QList<RecordedRequest> FakeOpenAiServer::requests() const
{
    QMutexLocker g(&mu_);
    return requests_;
}

void FakeOpenAiServer::clear_requests()
{
    QMutexLocker g(&mu_);
    requests_.clear();
}

void FakeOpenAiServer::set_record_file(const QString &path)
{
    QMutexLocker g(&mu_);
    record_file_ = path;
}

FakeReply FakeOpenAiServer::handle(const RecordedRequest &req)
{
    QMutexLocker g(&mu_);
    requests_.append(req);
    const QByteArray auth = req.header("authorization");
    // An empty required key accepts any header, or none.
    const bool key_ok = required_key_.isEmpty() || auth == "Bearer " + required_key_.toUtf8();
    if (!record_file_.isEmpty()) {
        // Only whether the key matched is recorded, never the header itself.
        json line = {{"method", req.method.toStdString()},
                     {"path", req.path.toStdString()},
                     {"authorized", !auth.isEmpty() && key_ok}};
        // Parsing does not throw; a non-JSON body is recorded as a string.
        const json body = json::parse(req.body.toStdString(), nullptr, false);
        line["body"] = body.is_discarded() ? json(req.body.toStdString()) : body;
        QFile f(record_file_);
        if (f.open(QIODevice::Append))
            f.write(dump(line) + '\n');
    }
    // The method is checked before the key, so a GET with a wrong key to any path other than the
    // models path gets 405, not 401.
    if (req.method != "POST" && !(req.method == "GET" && req.path == MODELS_PATH))
        return {405, error_body(u"Method not allowed"_s, u"invalid_request_error"_s, {}), 0};
    if (!key_ok) {
        const QString sent = QString::fromUtf8(auth.startsWith("Bearer ") ? auth.mid(7) : auth);
        return {401,
                error_body(u"Incorrect API key provided: %1. You can find your API key at "
                           "https://platform.openai.com/account/api-keys."_s
                               .arg(sent),
                           u"invalid_request_error"_s, u"invalid_api_key"_s),
                0};
    }
    // The first reply queued for this exact path is used once and removed, so replies for one path
    // come out in the order queued.
    for (qsizetype i = 0; i < queue_.size(); ++i) {
        if (queue_[i].first == req.path)
            return queue_.takeAt(i).second;
    }
    if (req.path == RESPONSES_PATH) {
        // The lazy group takes the text between the two markers: "지역:X, 업체:Y" gives "X". Without a
        // match, region is empty and sample_post uses its default.
        static const QRegularExpression region_re(u"지역:(.*?), 업체:"_s);
        const json body = json::parse(req.body.toStdString(), nullptr, false);
        QString region;
        if (body.is_object() && body.contains("input") && body["input"].is_string())
            region = region_re.match(QString::fromStdString(body["input"].get<std::string>())).captured(1);
        return {200, response_with_parts({sample_post(region)}), 0};
    }
    if (req.path == IMAGES_PATH)
        return {200, image_reply(sample_image("PNG")), 0};
    if (req.path == MODELS_PATH)
        return {200, R"({"object":"list","data":[{"id":"gpt-5.4-mini","object":"model","owned_by":"system"}]})", 0};
    return {404, error_body(u"Unknown path"_s, u"invalid_request_error"_s, u"unknown_url"_s), 0};
}

// Builds a completed response with a reasoning item and then one assistant message holding one
// output_text entry per part. The ids and usage numbers are fixed.
QByteArray FakeOpenAiServer::response_with_parts(const QStringList &parts)
{
    json content = json::array();
    for (const QString &p : parts)
        content.push_back({{"type", "output_text"}, {"annotations", json::array()}, {"text", u8(p)}});
    json j = {{"id", "resp_fake"},
              {"object", "response"},
              {"status", "completed"},
              {"error", nullptr},
              {"incomplete_details", nullptr},
              {"output",
               json::array({{{"id", "rs_fake"}, {"type", "reasoning"}, {"summary", json::array()}},
                            {{"id", "msg_fake"},
                             {"type", "message"},
                             {"role", "assistant"},
                             {"status", "completed"},
                             {"content", content}}})},
              {"usage", {{"input_tokens", 900}, {"output_tokens", 1200}}}};
    return dump(j);
}

// Same body plus a top-level output_text field holding the whole text.
QByteArray FakeOpenAiServer::response_with_output_text(const QString &text)
{
    json j = json::parse(response_with_parts({text}).toStdString());
    j["output_text"] = u8(text);
    return dump(j);
}

// An incomplete response whose output has only the reasoning item and no message.
QByteArray FakeOpenAiServer::response_incomplete(const QString &reason)
{
    json j = {{"id", "resp_fake"},
              {"object", "response"},
              {"status", "incomplete"},
              {"error", nullptr},
              {"incomplete_details", {{"reason", u8(reason)}}},
              {"output", json::array({{{"id", "rs_fake"}, {"type", "reasoning"}, {"summary", json::array()}}})}};
    return dump(j);
}

QByteArray FakeOpenAiServer::error_body(const QString &message, const QString &type, const QString &code)
{
    json err = {{"message", u8(message)}, {"type", u8(type)}, {"param", nullptr}};
    // An empty code is sent as JSON null.
    err["code"] = code.isEmpty() ? json(nullptr) : json(u8(code));
    return dump(json{{"error", err}});
}

QByteArray FakeOpenAiServer::image_reply(const QByteArray &image_bytes)
{
    // The image bytes are sent base64-encoded under b64_json.
    json j = {{"created", 1700000000},
              {"data", json::array({{{"b64_json", image_bytes.toBase64().toStdString()}}})}};
    return dump(j);
}

// Red and green vary with position; at x = 70 red is 280 % 256 = 24. The right half is half
// transparent. JPEG has no alpha, so it is converted to RGB888 first.
QByteArray FakeOpenAiServer::sample_image(const char *format, int width, int height)
{
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgba(x * 4 % 256, y * 5 % 256, 120, x < width / 2 ? 255 : 128));
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    w.write(QByteArray(format) == "JPEG" ? img.convertToFormat(QImage::Format_RGB888) : img);
    return bytes;
}

QString FakeOpenAiServer::sample_post(const QString &region)
{
    // An empty region falls back to a fixed default.
    const QString r = region.isEmpty() ? u"서울 강남구"_s : region;
    QStringList lines{u"제목후보:"_s};
    const QStringList tails = {
        u"에어컨가스충전 전 압력부터 확인한 현장"_s, u"냉방이 약할 때 냉매누설점검 순서"_s,
        u"에어컨냉매충전 후 토출온도확인까지"_s, u"찬바람이 약해진 벽걸이 냉방점검"_s,
        u"실외기 서비스 밸브 점검과 냉매 보충"_s, u"에어컨 냉매 부족일까? 현장 확인 기록"_s,
        u"스탠드 에어컨 냉방불량 원인 찾기"_s, u"가스충전 전에 누설부터 본 이유"_s,
        u"시운전으로 마무리한 냉매충전 작업"_s, u"상담부터 충전까지 하루 작업 정리"_s};
    // Ten numbered title lines follow the header line, each starting with the region: "1. <region>
    // <tail>".
    for (qsizetype i = 0; i < tails.size(); ++i)
        lines << u"%1. %2 %3"_s.arg(i + 1).arg(r, tails[i]);
    // A blank line, then one body entry whose paragraphs are separated by blank lines.
    lines << QString()
          << u"본문: %1 현장에서 찬바람이 약하다는 문의를 받고 방문했습니다.\n\n"
             "먼저 실내기 토출온도와 실외기 서비스 밸브 압력을 확인했고, 누설 흔적이 없는지 배관 연결부를 살폈습니다.\n\n"
             "압력이 기준보다 낮아 필요한 만큼만 냉매를 보충하고 시운전으로 냉방 상태를 다시 확인했습니다.\n\n"
             "비슷한 증상이 있으시면 댓글로 남겨 주세요."_s
                 .arg(r);
    return lines.join(u'\n');
}

} // namespace brevanta::fakes
