#pragma once
// Writing directions: eight ways of approaching a post. One is drawn per post from the body
// style and a hash of the content, so consecutive posts read differently.

#include <QList>
#include <QString>

namespace brevanta {

struct PromptDirection {
    QString name;    // the direction's name
    QString goal;    // what kind of post it is
    QString opening; // how the first paragraph begins
    QString flow;    // the sequence of sections, joined by "→"
    QString focus;   // what to bring out
    QString avoid;   // what not to do

    bool operator==(const PromptDirection &) const = default;
};

// The eight directions in base order.
const QList<PromptDirection> &prompt_directions();

// The directions in the order used for a body style: its preferred ones first (in preference
// order), then the rest in base order. A style without preferences keeps the base order.
QList<PromptDirection> prompt_directions_for_style(const QString &style);

// Draws one direction. An empty salt is replaced by the current time in nanoseconds, so
// calls without a salt vary from call to call.
PromptDirection _select_prompt_direction(const QString &style, const QString &region,
                                         const QString &brand, const QString &typ,
                                         const QString &symptom, const QString &request,
                                         const QString &refrigerant, const QString &work,
                                         const QString &diversity_salt = QString());

} // namespace brevanta
