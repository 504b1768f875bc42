#pragma once
// The pair every writer returns.

#include <QString>

namespace brevanta {

struct TitleBody {
    QString title;
    QString body;
    bool operator==(const TitleBody &) const = default;
};

} // namespace brevanta
