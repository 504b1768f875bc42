/*
 * Keeps a flat key/value record whose keys remember their first-insertion order: order_ holds the
 * sequence and values_ the data, and set, remove and merge keep the two in step. The typed getters
 * read values_ only, turn a missing or null entry into the caller's fallback, and coerce text,
 * lists and numbers as each getter needs.
 */
#include "common/cfg.h"

#include "common/text.h"

namespace brevanta {

void Cfg::set(const QString &key, const QVariant &value)
{
    // Only a key not yet present is appended, so setting an existing key again leaves its position
    // unchanged.
    if (!values_.contains(key))
        order_.append(key);
    values_.insert(key, value);
}

void Cfg::remove(const QString &key)
{
    if (values_.remove(key))
        order_.removeAll(key);
}

QVariant Cfg::value(const QString &key, const QVariant &fallback) const
{
    return values_.value(key, fallback);
}

QString Cfg::text(const QString &key, const QString &fallback) const
{
    auto it = values_.constFind(key);
    if (it == values_.constEnd() || it->isNull())
        return fallback;
    // A list read as text joins its items with newlines, e.g. {"a","b"} gives "a\nb".
    if (it->typeId() == QMetaType::QStringList)
        return it->toStringList().join(u'\n');
    return it->toString();
}

qint64 Cfg::integer(const QString &key, qint64 fallback) const
{
    auto it = values_.constFind(key);
    if (it == values_.constEnd() || it->isNull())
        return fallback;
    bool ok = false;
    // Text is trimmed before conversion, so " 42 " gives 42, while "4x" fails and yields the
    // fallback.
    const qint64 v = it->typeId() == QMetaType::QString ? it->toString().trimmed().toLongLong(&ok)
                                                       : it->toLongLong(&ok);
    return ok ? v : fallback;
}

bool Cfg::flag(const QString &key, bool fallback) const
{
    auto it = values_.constFind(key);
    if (it == values_.constEnd() || it->isNull())
        return fallback;
    if (it->typeId() == QMetaType::QString)
        return !it->toString().isEmpty();
    return it->toBool();
}

QStringList Cfg::list(const QString &key) const
{
    auto it = values_.constFind(key);
    if (it == values_.constEnd() || it->isNull())
        return {};
    if (it->typeId() == QMetaType::QStringList)
        return it->toStringList();
    if (it->typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant &v : it->toList())
            out.append(v.toString());
        return out;
    }
    return nonempty_stripped_lines(it->toString());
}

void Cfg::merge(const Cfg &other)
{
    // Walking other.order_ appends keys new to this record in other's order; existing keys keep
    // their place and take other's value.
    for (const QString &k : other.order_)
        set(k, other.values_.value(k));
}

} // namespace brevanta
