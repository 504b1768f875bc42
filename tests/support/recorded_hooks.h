#pragma once
// Hooks for core objects in tests: every message box is recorded, every file question is
// recorded and answered with next_path. Include from tests only.

#include "core/ui_hooks.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanta::testing {

struct ShownBox {
    QString kind; // "info", "warning", "error"
    QString title;
    QString text;
};

class RecordedHooks final {
public:
    // The hooks write into this object: keep it alive while they are installed.
    UiHooks hooks()
    {
        UiHooks h;
        h.box = [this](BoxKind kind, const QString &title, const QString &text) {
            const QString k = kind == BoxKind::Info ? QStringLiteral("info")
                              : kind == BoxKind::Warning ? QStringLiteral("warning")
                                                         : QStringLiteral("error");
            boxes.append({k, title, text});
        };
        h.ask_path = [this](PathQuestion, const QString &title, const QString &, const QString &) {
            asked.append(title);
            return next_path;
        };
        return h;
    }

    QList<ShownBox> boxes;
    QStringList asked;
    QString next_path;
};

} // namespace brevanta::testing
