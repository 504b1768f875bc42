#pragma once
// The content of one post: 24 text fields in a fixed order. Every writer entry point
// takes them in this order, and every consumer accepts any text in any field.

#include <QString>
#include <QStringList>

namespace brevanta {

struct ContentArgs {
    QString job;         // 1 service performed (JOBS)
    QString typ;         // 2 air-conditioner type (TYPES)
    QString brand;       // 3 manufacturer (BRANDS)
    QString envv;        // 4 kind of premises (ENVS)
    QString symptom;     // 5 the customer's complaint (SYMPTOMS)
    QString request;     // 6 what the customer asked for (REQUESTS)
    QString refrigerant; // 7 refrigerant type or checking method (REFRIGERANTS)
    QString work;        // 8 work carried out (WORKS)
    QString region;      // 9 region string, free text
    QString company;     // 10 business name
    QString phone;       // 11 business phone number
    QString length;      // 12 body length class (LENGTHS)
    QString style;       // 13 writing style (STYLES)
    QString title_style; // 14 title style (TITLE_STYLES)
    QString tone;        // 15 register of speech (TONES)
    QString lang;        // 16 output language (LANGS)
    QString timept;      // 17 point of view (TIMEPTS)
    QString workers;     // 18 crew size (WORKERS)
    QString floor;       // 19 outdoor-unit position (FLOORS)
    QString elev;        // 20 access (ELEV)
    QString equip;       // 21 equipment (EQUIPS)
    QString need_time;   // 22 time the job takes (TIMES)
    QString cost;        // 23 how the price is explained (COSTS)
    QString asopt;       // 24 after-service promise (AS_OPTS)

    static constexpr int FIELD_COUNT = 24;
    // Field names in order ("job", "typ", ... "asopt").
    static const QStringList &field_names();
    // The i-th field (0-based), and by name; unknown names give nullptr.
    QString &field(int i);
    const QString &field(int i) const;
    QString *field_by_name(const QString &name);
    // All 24 values in order.
    QStringList values() const;
    static ContentArgs from_values(const QStringList &values); // missing values stay empty

    bool operator==(const ContentArgs &) const = default;
};

} // namespace brevanta
