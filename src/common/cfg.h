#pragma once
// `cfg`: the flat configuration record built from the window's state for every action,
// copied into the poster and extended by the configuration files. Keys keep their
// insertion order (the files keep it too); values are text, integer, flag or text list.
// Readers use the typed getters with a default, like dict.get().

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brevanta {

class Cfg final {
public:
    bool contains(const QString &key) const { return values_.contains(key); }
    // Sets a value; a new key goes to the end, an existing key keeps its place.
    void set(const QString &key, const QVariant &value);
    void remove(const QString &key);
    QVariant value(const QString &key, const QVariant &fallback = QVariant()) const;

    // Typed reads. Missing keys give the fallback. A text where a flag is read counts as
    // true when non-empty; a text where an integer is read converts when it is a whole
    // number, else the fallback.
    QString text(const QString &key, const QString &fallback = QString()) const;
    qint64 integer(const QString &key, qint64 fallback = 0) const;
    bool flag(const QString &key, bool fallback = false) const;
    QStringList list(const QString &key) const; // a text value gives its non-empty lines

    const QStringList &keys() const { return order_; }
    bool isEmpty() const { return order_.isEmpty(); }
    // Copies every key of other into this record (later records merged into the poster's copy).
    void merge(const Cfg &other);

    bool operator==(const Cfg &o) const { return order_ == o.order_ && values_ == o.values_; }

private:
    QStringList order_;
    QHash<QString, QVariant> values_;
};

} // namespace brevanta
