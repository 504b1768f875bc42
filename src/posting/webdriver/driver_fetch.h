#pragma once
// "드라이버 받기": the chromedriver that matches the installed Chrome, from the version lists
// (driver_index.h), put into the program's driver folder. No widgets: the window and
// brevanta-cli show the progress it reports and the Korean reason it throws. A stop of the
// calling thread's job (common/cancel.h) ends the download at once.
//
// Order of the steps, so a failure at any point leaves the old driver as it was: the list,
// the archive (https with the certificate checked; plain http only to this machine), every
// entry name checked (no "..", no absolute path or drive, no link), the one expected entry
// unpacked (size capped, CRC checked), the new driver's own --version of the same major as
// Chrome, and only then one rename over the old file.

#include <QString>

#include <functional>

namespace brevanta {

struct DriverFetchProgress {
    enum class Stage { Index, Download, Unpack, Check, Install };
    Stage stage = Stage::Index;
    qint64 received = 0; // bytes of the archive so far (Download)
    qint64 total = -1;   // the archive's size when the server names it
    QString text;        // one Korean line for a status bar or a terminal
};
using DriverFetchProgressFn = std::function<void(const DriverFetchProgress &)>;

struct DriverFetchRequest {
    QString chrome_version; // empty: asked of the Chrome that chrome_binary names (versions.h)
    QString chrome_binary;  // the "chrome_binary" setting
    QString index_url;      // the setting; BREVANTA_DRIVER_INDEX_URL wins (driver_index_url)
    QString platform;       // empty: driver_platform()
    QString program_dir;    // empty: program_driver_dir()
    QString user_dir;       // empty: user_driver_dir(); used when program_dir cannot be written
    qint64 max_index_bytes = 64LL * 1024 * 1024;
    qint64 max_archive_bytes = 256LL * 1024 * 1024;
    qint64 max_driver_bytes = 256LL * 1024 * 1024;
    double timeout_s = 900.0;
};

struct DriverFetchResult {
    QString driver_path;      // where the new driver now is
    QString driver_version;   // what it says of itself
    QString chrome_version;   // what it was fetched for
    QString listed_version;   // the list's version of the download
    bool in_user_dir = false; // the program folder could not be written
};

// Fetches and installs the matching driver. Throws UserError with the reason in Korean (and
// Cancelled when stopped); the old driver is then untouched.
DriverFetchResult fetch_matching_driver(const DriverFetchRequest &request,
                                        const DriverFetchProgressFn &progress = {});

// One Korean line for a fetch that succeeded (the window's message, the CLI's last line).
QString driver_fetch_done_text(const DriverFetchResult &result);

// The first of the folders that exists or can be made and takes a new file; empty, with the
// reason in Korean, when neither does.
QString writable_driver_dir(const QString &program_dir, const QString &user_dir, QString *error = nullptr);

// The one archive entry a platform's driver zip must hold: "chromedriver-<platform>/chromedriver[.exe]".
QString driver_archive_entry(const QString &platform);

// The driver's bytes from a downloaded archive: every entry name must be safe and no entry a
// link; the expected entry is unpacked with its size capped and its CRC checked. Throws
// UserError with the reason in Korean.
QByteArray unpack_driver_archive(const QByteArray &archive, const QString &platform, qint64 max_driver_bytes);

} // namespace brevanta
