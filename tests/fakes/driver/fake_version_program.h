#pragma once
// Stand-in Chrome and chromedriver executables for the version checks and the driver fetch:
// copies of fake_version_program carrying the line they print for --version, and on Windows
// the file version Chrome's version is read from there.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace brevanta::fakes {

// The built stand-in with nothing carried: it runs and prints no version.
inline QByteArray fake_version_program_plain()
{
    QFile f(QStringLiteral(FAKE_VERSION_PROGRAM_PATH));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The stand-in printing `line` for --version (nothing when empty). With file_version ("a.b.c.d") the copy's
// version resource (VS_FIXEDFILEINFO, Windows builds only) names it as file and product
// version; empty when the resource is missing, so a test cannot pass on a version it never set.
inline QByteArray fake_version_program(const QByteArray &line, const QString &file_version = {})
{
    QByteArray exe = fake_version_program_plain();
    if (exe.isEmpty())
        return {};
    if (!file_version.isEmpty()) {
        const QStringList parts = file_version.split(QLatin1Char('.'));
        if (parts.size() != 4)
            return {};
        const QByteArray key = QByteArray::fromRawData(reinterpret_cast<const char *>(u"VS_VERSION_INFO"), 30);
        const qsizetype at_key = exe.indexOf(key);
        const qsizetype at = at_key < 0 ? -1 : exe.indexOf(QByteArray("\xBD\x04\xEF\xFE", 4), at_key);
        if (at < 0)
            return {};
        auto put32 = [&exe](qsizetype pos, quint32 v) {
            for (int i = 0; i < 4; ++i)
                exe[pos + i] = char((v >> (8 * i)) & 0xff);
        };
        const quint32 ms = (parts.at(0).toUInt() << 16) | (parts.at(1).toUInt() & 0xffff);
        const quint32 ls = (parts.at(2).toUInt() << 16) | (parts.at(3).toUInt() & 0xffff);
        // signature, struct version, then file MS/LS and product MS/LS
        put32(at + 8, ms);
        put32(at + 12, ls);
        put32(at + 16, ms);
        put32(at + 20, ls);
    }
    if (line.isEmpty())
        return exe;
    QByteArray tail("BREVANTA-VER");
    for (int i = 0; i < 4; ++i)
        tail.append(char((quint32(line.size()) >> (8 * i)) & 0xff));
    return exe + line + tail;
}

// A chromedriver of this version, as `chromedriver --version` prints it.
inline QByteArray fake_chromedriver_of(const QString &version)
{
    return fake_version_program("ChromeDriver " + version.toUtf8() + " (0123abcd-refs/branch-heads/6167@{#1})");
}

// A Chrome of this version: "--version" as Chromium on Linux prints it; on Windows only the
// file version of chrome.exe, which prints nothing for --version there.
inline QByteArray fake_chrome_of(const QString &version)
{
#ifdef Q_OS_WIN
    return fake_version_program({}, version);
#else
    return fake_version_program("Chromium " + version.toUtf8() + " built on Debian 12.4, running on Debian 12.4");
#endif
}

// The file names the program looks for on this platform.
inline QString chromedriver_exe_name()
{
#ifdef Q_OS_WIN
    return QStringLiteral("chromedriver.exe");
#else
    return QStringLiteral("chromedriver");
#endif
}
inline QString chrome_exe_name()
{
#ifdef Q_OS_WIN
    return QStringLiteral("chrome.exe");
#else
    return QStringLiteral("chrome");
#endif
}

// Writes an executable file (its folder made as needed); false on any failure.
inline bool write_program(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace brevanta::fakes
