#pragma once
// Hooks that answer the core's message boxes and file questions without showing anything, so
// the real configuration and template loaders run inside a fuzz entry point.

#include "core/ui_hooks.h"

#include <QList>
#include <QPair>
#include <QString>

namespace brevanta::fuzz {

class QuietHooks final {
public:
    // The hooks write into this object: keep it alive while they are in use.
    UiHooks hooks()
    {
        UiHooks h;
        h.box = [this](BoxKind, const QString &title, const QString &text) { shown.append({title, text}); };
        h.ask_path = [this](PathQuestion, const QString &, const QString &, const QString &) { return next_path; };
        return h;
    }

    QList<QPair<QString, QString>> shown; // (title, text) of every box
    QString next_path;
};

} // namespace brevanta::fuzz
