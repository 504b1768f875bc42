/*
 * Loads NAME=value lines from a .env file into the process environment without replacing variables
 * that are already set. load_dotenv finds the nearest file by walking from a start folder towards
 * the root, load_dotenv_file parses it line by line, and set_environment_variable writes each
 * value.
 */
#include "common/dotenv.h"

#include "common/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <cstdlib>
#endif

namespace brevanta {

void set_environment_variable(const QString &name, const QString &value)
{
#ifdef Q_OS_WIN
    _wputenv_s(reinterpret_cast<const wchar_t *>(name.utf16()),
               reinterpret_cast<const wchar_t *>(value.utf16()));
#else
    qputenv(name.toUtf8().constData(), value.toUtf8());
#endif
}

int load_dotenv_file(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (QString line : split_lines(QString::fromUtf8(f.readAll()))) {
        line = py_strip(line);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // "export " is 7 characters long, hence mid(7).
        if (line.startsWith(u"export "_s))
            line = py_strip(line.mid(7));
        const qsizetype eq = line.indexOf(u'=');
        // A line with no '=', or one that starts with '=', has no name and is skipped.
        if (eq <= 0)
            continue;
        const QString name = py_strip(line.left(eq));
        QString value = py_strip(line.mid(eq + 1));
        // Matching outer quotes are removed and the inside kept as written, so a '#' inside quotes
        // survives; an unquoted value loses everything from the first " #", e.g. "abc # note"
        // becomes "abc".
        if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"'))
                                  || (value.startsWith(u'\'') && value.endsWith(u'\''))))
            value = value.mid(1, value.size() - 2);
        else {
            const qsizetype hash = value.indexOf(u" #"_s);
            if (hash >= 0)
                value = py_rstrip(value.left(hash));
        }
        // Variables already in the environment win over the file and are not counted.
        if (name.isEmpty() || qEnvironmentVariableIsSet(name.toUtf8().constData()))
            continue;
        set_environment_variable(name, value);
        ++count;
    }
    return count;
}

QString load_dotenv(const QString &start_dir)
{
    QDir dir(start_dir.isEmpty() ? QDir::currentPath() : start_dir);
    // At most 64 folders are tried; cdUp fails at the root and ends the search sooner.
    for (int guard = 0; guard < 64; ++guard) {
        const QString candidate = dir.filePath(u".env"_s);
        if (QFileInfo(candidate).isFile()) {
            load_dotenv_file(candidate);
            return candidate;
        }
        if (!dir.cdUp())
            break;
    }
    return QString();
}

bool use_openai_default()
{
    return !py_strip(qEnvironmentVariable("OPENAI_API_KEY")).isEmpty();
}

} // namespace brevanta
