#pragma once
// The instruction paragraph each title style adds to the OpenAI prompts.

#include <QString>

namespace brevanta {

// The rule paragraph of the title style ("기본형"'s for an unknown style), followed by the
// common keyword ending.
QString _title_style_prompt(const QString &title_style);

} // namespace brevanta
