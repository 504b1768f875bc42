#pragma once
// AI pictures: prompts describing a realistic refrigerant-recharging scene (hands or back of
// the technician only, gauges and hoses in view, no text), the prompt-window text, and the
// Images API calls that save each picture as a progressive JPEG.

#include "ai/openai_client.h"
#include "content/content_args.h"

#include <QString>
#include <QStringList>

namespace brevanta {

inline constexpr char16_t IMAGE_STYLE_DEFAULT[] = u"실사형";
inline constexpr char16_t IMAGE_QUALITY_DEFAULT[] = u"low";
inline constexpr char16_t IMAGE_SIZE_DEFAULT[] = u"1024x1024";
const QStringList &image_style_choices();   // "실사형", "깔끔형", "카페형"
const QStringList &image_quality_choices(); // "low", "medium", "high"
const QStringList &image_size_choices();    // "1024x1024", "1024x1536", "1536x1024"

// The style line of an image style ("실사형"'s for any other value), with the no-faces
// wording appended when avoid_faces is set.
QString _image_style_line(const QString &image_style, bool avoid_faces);

// 1 to 4 prompts (count clamped), shuffled by a generator seeded from the content, the style
// and the seed; an empty seed takes the current time, so unseeded calls vary.
QStringList build_image_prompts(const ContentArgs &a,
                                const QString &image_style = QString::fromUtf16(IMAGE_STYLE_DEFAULT),
                                int count = 2, const QString &seed = QString());

// The image prompt window's text; stable for unchanged options.
QString build_user_chatgpt_image_prompt(const ContentArgs &a, const QString &image_style, int count);

// Requests one picture per prompt, in order, and saves them as ai_image_01.jpg, ... in out_dir
// (created when missing). Returns the paths. Throws on the first failure; files written
// before it stay.
QStringList generate_ai_images_as_jpg(const OpenAiClient *client, const QString &model,
                                      const QStringList &prompts, const QString &out_dir,
                                      const QString &quality = QString::fromUtf16(IMAGE_QUALITY_DEFAULT),
                                      const QString &size = QString::fromUtf16(IMAGE_SIZE_DEFAULT));

// Re-encodes image bytes as an 8-bit RGB progressive JPEG (quality 68, optimised tables) at
// path; when the bytes cannot be decoded or encoded, writes them unchanged. False only when
// the file cannot be written at all.
bool save_image_as_progressive_jpeg(const QByteArray &image_bytes, const QString &path);

} // namespace brevanta
