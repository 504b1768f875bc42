#pragma once
// Reading the OpenAI replies. Internal to the AI layer and its tests: it brings in nlohmann,
// so keep it out of widely included headers.

#include "common/json_file.h"

#include <QPair>
#include <QString>

#include <optional>

namespace brevanta {

// One field of a reply object; the default when the value is not an object, lacks the field
// or holds null there.
ordered_json _openai_obj_get(const ordered_json &value, const char *key,
                             const ordered_json &default_value = nullptr);

// One field as text: absent gives "", a string is trimmed, an object gives its "value"
// (else "text") field's text, anything else its trimmed textual form.
QString _coerce_openai_text(const ordered_json &value);

// (text, meta) of a Responses reply: the top-level output_text when it has text, else every
// text found in the output items and their content parts, joined by blank lines.
QPair<QString, QString> _extract_openai_response_text(const ordered_json &reply);

// The b64_json field of one Images reply item, or nothing when absent or empty.
std::optional<QString> _extract_image_b64(const ordered_json &item);

} // namespace brevanta
