#pragma once
// The child window that shows a preview page (title candidates, prompts, keywords).

#include "core/generation/previews.h"
#include "core/ui_hooks.h"

class QWidget;

namespace brevanta {

// `_open_prompt_window`: a child window with the description, an editable text area and
// "클립보드 복사" / "닫기".
QWidget *open_text_window(const TextWindowPage &page, const UiHooks &hooks, QWidget *parent);

} // namespace brevanta
