#pragma once
// The public "Chrome for Testing" version lists: which chromedriver download belongs to which
// Chrome version, per platform. Two shapes are read: a list of versions
// (known-good-versions-with-downloads.json: "versions": [{version, downloads}]) and records
// keyed by channel or milestone (last-known-good-versions-with-downloads.json: "channels",
// latest-versions-per-milestone-with-downloads.json: "milestones").

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace brevanta {

inline constexpr char16_t DRIVER_INDEX_DEFAULT_URL[] =
    u"https://googlechromelabs.github.io/chrome-for-testing/known-good-versions-with-downloads.json";

struct DriverDownload {
    QString version; // Chrome version the driver belongs to, "120.0.6099.109"
    QString url;     // the zip of chromedriver-<platform>/chromedriver[.exe]
    bool operator==(const DriverDownload &) const = default;
};

// The driver downloads for one platform ("linux64", "win64", "win32", "mac-x64",
// "mac-arm64"), in file order; a record without a chromedriver for that platform, or with a
// malformed version or address, is skipped. Nothing (and a Korean reason) when the text is
// not JSON or has neither shape.
std::optional<QList<DriverDownload>> parse_driver_index(const QByteArray &json, const QString &platform,
                                                        QString *error = nullptr);

// The download for this Chrome version: the same version if listed, else the newest of the
// same major version. Nothing when the major version is not listed.
std::optional<DriverDownload> pick_driver_download(const QList<DriverDownload> &downloads,
                                                   const QString &chrome_version);

// This program's platform in the lists' words; empty where there is no driver build.
QString driver_platform();

// The list address: BREVANTA_DRIVER_INDEX_URL when set, else the setting, else the public one.
QString driver_index_url(const QString &setting = {});

} // namespace brevanta
