/*
 * Turns the content options into image-generation prompts, formats them for a manual prompt
 * window, and calls the Images API to save each result as a JPEG. build_image_prompts joins one
 * shared description (common_part plus the style line) with each of six scene endings. It then
 * shuffles the results with a generator seeded from the content and a seed, and keeps at most
 * four. generate_ai_images_as_jpg posts one request per prompt through OpenAiClient and pulls the
 * base64 picture out with the openai_reply helpers. It hands the decoded bytes to
 * save_image_as_progressive_jpeg, which writes them raw when re-encoding fails.
 */
#include "ai/openai_images.h"

#include "ai/openai_reply.h"
#include "common/random.h"
#include "common/text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

constexpr int JPEG_QUALITY = 68;

// Each prompt is the shared description plus one of these endings, so their number is the most
// distinct prompts there can be before the limit of four applies.
const QStringList &scene_endings()
{
    static const QStringList scenes = {
        u"실내기 토출온도와 냉방 상태를 확인하는 점검 장면, 자연광, 카페 삽입용"_s,
        u"실외기 서비스 밸브와 매니폴드 게이지가 보이는 냉매점검 장면, 과장 없는 다큐멘터리 사진 느낌"_s,
        u"시운전 확인 중인 장면, 손만 보이는 구도, 현실적인 색감"_s,
        u"충전 후 시운전 확인 장면, 깔끔한 실사 사진"_s,
        u"냉매압력 확인 전후를 떠올리게 하는 장면, 복잡하지 않은 배경"_s,
        u"원룸 또는 상가 내부의 실제 냉방 점검 분위기, 과도한 연출 없이 자연스럽게"_s,
    };
    return scenes;
}

// A text seed becomes a generator state through SHA-256, so a fixed seed gives the same
// prompts in the same order on every run of a build.
std::uint64_t seed_from_text(const QString &text)
{
    // The first 8 digest bytes are read big-endian into the state, so bytes 01 02 … 08 give
    // 0x0102030405060708.
    const QByteArray d = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | std::uint64_t(quint8(d.at(i)));
    return v;
}

QString common_part(const ContentArgs &a, const QString &image_style)
{
    const QStringList words = split_ws(a.region);
    // The last two whitespace-separated words of the region name the area: "대전 동구 가양동" gives "동구
    // 가양동", a one-word region gives itself, and an empty region gives a fixed placeholder word.
    const QString area = words.isEmpty() ? u"현장"_s : words.mid(std::max<qsizetype>(0, words.size() - 2)).join(u' ');
    // An empty type or the brand-agnostic value falls back to a generic air-conditioner word, so
    // the prompt always names some equipment.
    const QString equipment = (a.typ.isEmpty() || a.typ == u"브랜드무관"_s) ? u"에어컨"_s : a.typ;
    const QString brand_text = a.brand.isEmpty() ? u"브랜드무관"_s : a.brand;
    // Both the full region and the shortened area appear in the text; avoid_faces is passed as
    // true, so every prompt carries the no-faces wording.
    return a.region + u" "_s + area + u" "_s + brand_text + u" "_s + equipment + u" "_s + a.symptom
        + u" 현장, "_s + a.work + u", "_s + _image_style_line(image_style, true)
        + u", 작업복을 입은 기사 손 또는 뒷모습만, 매니폴드 게이지와 냉매 호스, 온도계가 자연스럽게 포함, 충전 전 압력확인-냉매충전-시운전 흐름이 보이는 과정형 구도, 글자/워터마크/로고/전화번호/간판 텍스트 없음, 저작권 안전한 일반 현장 이미지, JPG 사진용"_s;
}

} // namespace

const QStringList &image_style_choices()
{
    static const QStringList v = {u"실사형"_s, u"깔끔형"_s, u"카페형"_s};
    return v;
}

const QStringList &image_quality_choices()
{
    static const QStringList v = {u"low"_s, u"medium"_s, u"high"_s};
    return v;
}

const QStringList &image_size_choices()
{
    static const QStringList v = {u"1024x1024"_s, u"1024x1536"_s, u"1536x1024"_s};
    return v;
}

QString _image_style_line(const QString &image_style, bool avoid_faces)
{
    QString line;
    if (image_style == u"깔끔형"_s)
        line = u"과한 소품 없이 깔끔하고 정돈된 실사형 사진 톤"_s;
    else if (image_style == u"카페형"_s)
        line = u"네이버 카페 본문에 어울리는 밝고 선명한 실사형 사진 톤"_s;
    else
        line = u"한국의 실제 에어컨 가스충전/냉매점검 현장을 닮은 실사형 사진 톤"_s;
    if (avoid_faces)
        line += u", 인물 얼굴은 나오지 않거나 흐리게 처리된 구도"_s;
    return line;
}

QStringList build_image_prompts(const ContentArgs &a, const QString &image_style, int count,
                                const QString &seed)
{
    // Every content field and the style go into the seed text, so changing any option can reorder
    // the scenes; an explicit seed makes the order repeatable.
    const QString seed_text =
        QStringList{a.region, a.brand, a.typ, a.symptom, a.request, a.refrigerant, a.work, image_style,
                    seed.isEmpty() ? QString::number(clock().now_ns()) : seed}
            .join(u'|');
    Rng rng(seed_from_text(seed_text));
    const QString common = common_part(a, image_style);
    QStringList prompts;
    for (const QString &scene : scene_endings())
        prompts << common + u", "_s + scene;
    // All six prompts are shuffled before the cut, so which scenes survive depends on the seed
    // rather than on list order.
    rng.shuffle(prompts);
    // count is clamped to the range 1..4: 0 gives one prompt, 2 gives two, and 9 gives four.
    return prompts.mid(0, std::max(1, std::min(count, 4)));
}

QString build_user_chatgpt_image_prompt(const ContentArgs &a, const QString &image_style, int count)
{
    // The fixed seed makes the window's text repeat for the same options, unlike the time-seeded
    // default.
    const QStringList prompts = build_image_prompts(a, image_style, count, u"prompt-window"_s);
    QStringList numbered;
    for (qsizetype i = 0; i < prompts.size(); ++i)
        numbered << u"%1. %2"_s.arg(i + 1).arg(prompts[i]);
    return u"아래 문장을 이미지 생성기에 그대로 넣어 1~2장의 JPG 현장 이미지를 만들어주세요.\n\n"_s
        + numbered.join(u"\n\n"_s);
}

bool save_image_as_progressive_jpeg(const QByteArray &image_bytes, const QString &path)
{
    const QImage decoded = QImage::fromData(image_bytes);
    if (!decoded.isNull()) {
        // Conversion to RGB888 drops any alpha channel before JPEG encoding.
        const QImage rgb = decoded.convertToFormat(QImage::Format_RGB888);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // encode leaves nothing half-written before the raw fallback runs.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            QImageWriter writer(&file, "jpeg");
            writer.setQuality(JPEG_QUALITY);
            writer.setProgressiveScanWrite(true);
            writer.setOptimizedWrite(true);
            if (writer.write(rgb) && file.commit())
                return true;
        }
    }
    // Not decodable or not encodable here: keep what the service sent under the same name.
    QSaveFile raw(path);
    if (!raw.open(QIODevice::WriteOnly) || raw.write(image_bytes) != image_bytes.size())
        return false;
    return raw.commit();
}

QStringList generate_ai_images_as_jpg(const OpenAiClient *client, const QString &model,
                                      const QStringList &prompts, const QString &out_dir,
                                      const QString &quality, const QString &size)
{
    // Checked before the folder is made, so a missing client creates nothing on disk.
    if (!client)
        throw UserError(u"이미지 생성용 OpenAI 클라이언트가 준비되지 않았습니다."_s);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out_dir))
        throw UserError(u"이미지 저장 폴더를 만들 수 없습니다: %1"_s.arg(out_dir));
    const QDir dir(out_dir);
    QStringList paths;
    for (qsizetype i = 0; i < prompts.size(); ++i) {
        const ordered_json request = {{"model", ss(model)},
                                      {"prompt", ss(prompts[i])},
                                      {"size", ss(size)},
                                      {"quality", ss(quality)},
                                      {"output_format", "jpeg"}};
        // Each prompt is a separate round trip; any exception from post_json leaves the loop, and
        // files saved earlier stay on disk.
        const QByteArray body = client->post_json(u"/images/generations"_s, dump_json(request, -1));
        QString why;
        const auto reply = parse_json(body, &why);
        if (!reply)
            throw OpenAiError(u"이미지 생성 응답을 읽을 수 없습니다: %1"_s.arg(why));
        const ordered_json data = _openai_obj_get(*reply, "data");
        // Only the first data item is read, since each request asks for one picture.
        if (!data.is_array() || data.empty())
            throw UserError(u"이미지 생성 응답에 data가 없습니다."_s);
        const std::optional<QString> b64 = _extract_image_b64(data.front());
        if (!b64)
            throw UserError(u"이미지 생성 응답에 b64_json이 없습니다."_s);
        const auto decoded =
            QByteArray::fromBase64Encoding(b64->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw UserError(u"이미지 생성 응답의 b64_json을 해독할 수 없습니다."_s);
        // The index is zero-padded to two digits, so the first prompt gives ai_image_01.jpg and
        // the twelfth gives ai_image_12.jpg; a later run with the same folder replaces files of
        // the same name.
        const QString path = dir.filePath(u"ai_image_%1.jpg"_s.arg(i + 1, 2, 10, QChar(u'0')));
        if (!save_image_as_progressive_jpeg(*decoded, path))
            throw UserError(u"이미지 파일을 저장할 수 없습니다: %1"_s.arg(path));
        paths << path;
    }
    return paths;
}

} // namespace brevanta
