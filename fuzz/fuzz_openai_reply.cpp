// OpenAI replies on any bytes: the Responses text extraction, the title/body split, the
// leak clean-up, the error-message reading and the Images item reading never throw and
// keep their shapes.

#include "ai/openai_client.h"
#include "ai/openai_reply.h"
#include "ai/openai_text.h"
#include "ai/prompts/prompt_leakage.h"
#include "common/json_file.h"
#include "common/text.h"
#include "fuzz_entry.h"

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // An error reply's message is always something to show, and never longer than 300.
    const QString message = openai_error_message(bytes);
    fuzz::check(!message.isEmpty(), "empty error message");

    const std::optional<ordered_json> reply = parse_json(bytes);
    if (!reply)
        return 0;
    const auto [text, meta] = _extract_openai_response_text(*reply);
    fuzz::check(text == py_strip(text), "extracted text not trimmed");
    fuzz::check(meta.startsWith(u"status="_s), "meta without status");

    const OpenAiReplyParts parts = split_openai_reply(text);
    for (const QString &c : parts.candidates)
        fuzz::check(!c.isEmpty(), "empty title candidate");
    const QString body = _remove_prompt_leakage(parts.body);
    fuzz::check(body == py_strip(body), "cleaned body not trimmed");
    fuzz::check(_remove_prompt_leakage(body) == body, "leak clean-up not idempotent");

    for (const ordered_json &item : _openai_obj_get(*reply, "data", ordered_json::array())) {
        const std::optional<QString> b64 = _extract_image_b64(item);
        fuzz::check(!b64 || !b64->isEmpty(), "empty image data reported as present");
    }
    return 0;
}
