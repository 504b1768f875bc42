#pragma once
// A real Rhymix board on 127.0.0.1 for the XE flow's tests: started from nothing by
// tests/e2e/rhymix/rhymix-site.sh (PHP's web server, a private MariaDB), stopped with the
// object. Include from tests/e2e/test_*.cpp only.

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace brevanta::e2e {

class RhymixSite final {
public:
    // Whether PHP and MariaDB are installed (scripts/install-deps.sh installs them).
    static bool tools_available()
    {
        QProcess p;
        p.start(QStringLiteral(BREVANTA_RHYMIX_SCRIPT), {QStringLiteral("check")});
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Unpacks, installs and provisions the board; false with `error` on failure.
    bool start(QString *error)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(BREVANTA_RHYMIX_SCRIPT), {QStringLiteral("start"), state_dir()});
        const bool done = p.waitForFinished(420000);
        started_ = true;
        if (!done || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *error = QString::fromUtf8(p.readAll());
            return false;
        }
        QFile f(state_dir() + QStringLiteral("/site.env"));
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("site.env missing");
            return false;
        }
        for (const QByteArray &line : f.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                env_.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
        return true;
    }
    ~RhymixSite()
    {
        if (!started_)
            return;
        QProcess p;
        p.start(QStringLiteral(BREVANTA_RHYMIX_SCRIPT), {QStringLiteral("stop"), state_dir()});
        p.waitForFinished(60000);
    }

    QString value(const QString &key) const { return env_.value(key); }
    QString login_url() const { return value(QStringLiteral("RX_LOGIN_URL")); }
    QString board_url() const { return value(QStringLiteral("RX_BOARD_URL")); }
    QString closed_board_url() const { return value(QStringLiteral("RX_CLOSED_BOARD_URL")); }
    QString member_id() const { return value(QStringLiteral("RX_MEMBER_ID")); }
    QString member_pw() const { return value(QStringLiteral("RX_MEMBER_PW")); }
    // A table's full name ("documents" -> "rx_documents").
    QString table(const QString &name) const { return value(QStringLiteral("RX_PREFIX")) + name; }

    // Rows of a query on the site's database, columns split at tabs.
    QList<QStringList> sql(const QString &query) const
    {
        QProcess p;
        p.start(QStringLiteral(BREVANTA_RHYMIX_SCRIPT), {QStringLiteral("sql"), state_dir(), query});
        p.waitForFinished(30000);
        QList<QStringList> rows;
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
            if (!line.isEmpty())
                rows << line.split(u'\t');
        return rows;
    }
    int count(const QString &table_name) const
    {
        const auto rows = sql(QStringLiteral("SELECT COUNT(*) FROM ") + table(table_name));
        return rows.isEmpty() ? -1 : rows.first().value(0).toInt();
    }
    bool forbid(const QString &word) const
    {
        QProcess p;
        p.start(QStringLiteral(BREVANTA_RHYMIX_SCRIPT), {QStringLiteral("forbid"), state_dir(), word});
        return p.waitForFinished(30000) && p.exitCode() == 0;
    }

    static QString state_dir() { return QStringLiteral(BREVANTA_RHYMIX_STATE); }

private:
    bool started_ = false;
    QHash<QString, QString> env_;
};

// The paragraphs of stored editor HTML: each <p>'s text with tags dropped and the common
// entities decoded, blank ones left out.
inline QStringList stored_paragraphs(const QString &html)
{
    static const QRegularExpression para(QStringLiteral("<p[^>]*>(.*?)</p>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QStringList out;
    for (auto it = para.globalMatch(html); it.hasNext();) {
        QString t = it.next().captured(1);
        t.remove(tag);
        t.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        t.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        t = t.simplified();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

} // namespace brevanta::e2e
