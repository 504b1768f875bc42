#pragma once
// GUI-bound variables: one value each with its own change signal. Widgets bind to them
// (ui/widgets/bindings.h), the automatic configuration save watches them. They live on the UI
// thread; the posting worker asks the UI thread for their values.

#include <QObject>
#include <QString>

#include <optional>

namespace brevanta {

class Var : public QObject {
    Q_OBJECT
public:
    explicit Var(const QString &name) { setObjectName(name); }
    Q_DISABLE_COPY_MOVE(Var)
    QString name() const { return objectName(); }

signals:
    // Emitted after every write that changes the value.
    void changed();
};

class TextVar final : public Var {
public:
    explicit TextVar(const QString &name, const QString &initial = QString())
        : Var(name), value_(initial)
    {
    }
    const QString &get() const { return value_; }
    void set(const QString &v)
    {
        if (v == value_)
            return;
        value_ = v;
        emit changed();
    }

private:
    QString value_;
};

class FlagVar final : public Var {
public:
    explicit FlagVar(const QString &name, bool initial = false) : Var(name), value_(initial) {}
    bool get() const { return value_; }
    void set(bool v)
    {
        if (v == value_)
            return;
        value_ = v;
        emit changed();
    }

private:
    bool value_;
};

// An integer setting holds the text of its field, as the user typed it; the number is read
// when a record is built, and a text that is not a whole number is an error there.
class IntVar final : public Var {
public:
    IntVar(const QString &name, const QString &label, qint64 initial)
        : Var(name), label_(label), text_(QString::number(initial))
    {
    }
    const QString &label() const { return label_; }
    const QString &text() const { return text_; }
    void set_text(const QString &t)
    {
        if (t == text_)
            return;
        text_ = t;
        emit changed();
    }
    void set(qint64 v) { set_text(QString::number(v)); }
    // The number, or nothing when the text is not a whole number (an empty text is not).
    std::optional<qint64> try_get() const;
    // The number; throws UserError naming the field when the text is not a whole number.
    qint64 get() const;

private:
    QString label_;
    QString text_;
};

} // namespace brevanta
