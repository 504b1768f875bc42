#pragma once
// Which Chrome and which chromedriver a browser run would use, and their versions, found
// before anything is started: Chrome updates itself, and a driver of another major version
// fails every post. The session start, the driver download and the check-up share these.

#include <QString>
#include <QStringList>

namespace brevanta {

// "120.0.6099.224" from a line such as "Chromium 120.0.6099.224 built on Debian" or
// "ChromeDriver 120.0.6099.224 (…)"; empty when the text names no version.
QString parse_program_version(const QString &output);
// The first number of a version, 0 when there is none.
int version_major(const QString &version);
// Numeric order of dotted versions ("120.0.10" after "120.0.9"); -1, 0 or 1.
int compare_versions(const QString &a, const QString &b);

// What `<exe> --version` prints, parsed; empty when it does not run, prints no version or
// takes longer than timeout_s. Remembered per file (path, size and time of change), so a
// second run costs nothing until the file is replaced.
QString executable_version(const QString &exe, double timeout_s = 15.0);

// Chrome's version. For a given executable: on Windows its file version (chrome.exe prints
// nothing for --version there), elsewhere --version. For an empty path, the installed
// Chrome: on Windows what Chrome records in the registry (per-user install first, then the
// machine's), then the file version of chrome.exe in its usual folders; elsewhere
// --version of the first Chrome or Chromium on the PATH. Empty when unknown.
QString chrome_version(const QString &chrome_exe);

// The Chrome a session would start: the configured binary when set (blanks trimmed), else
// browser/chrome-win64/chrome.exe or browser/chrome.exe beside the program (or in its
// package). Empty: Chrome's own installation (chromedriver finds it).
QString configured_chrome(const QString &chrome_binary_setting);
// A path to show for Chrome's own installation: the usual install folders on Windows, the
// PATH elsewhere. Empty when none is found.
QString installed_chrome();

// The chromedriver file name of this platform.
QString chromedriver_file_name();
// Where a fetched driver goes: <program folder>/driver, and <user data folder>/driver when
// the program folder cannot be written.
QString program_driver_dir();
QString user_driver_dir();
// Every chromedriver a session could use, in order of preference: the program's driver
// folder (beside the program, then in its package), the per-user driver folder, the PATH,
// the usual install folders. Only existing files.
QStringList chromedriver_candidates();
// The driver for a Chrome of this major version: the first candidate whose own version has
// that major; when none has (or the major is 0, unknown), the first candidate. Empty when
// there is no candidate at all.
QString pick_chromedriver(int chrome_major);

// Chrome and driver as a session would find them, with their versions.
struct BrowserSetup {
    QString chrome_path;    // empty: Chrome's own installation
    QString chrome_shown;   // the path to show (chrome_path, or the installed one found)
    QString chrome_version; // empty: unknown
    QString driver_path;    // empty: none found
    QString driver_version; // empty: unknown

    int chrome_major() const { return version_major(chrome_version); }
    int driver_major() const { return version_major(driver_version); }
    // Both versions known and of different major versions.
    bool mismatch() const;
};
// driver_override: a driver the caller insists on (empty: pick_chromedriver).
BrowserSetup inspect_browser_setup(const QString &chrome_binary_setting, const QString &driver_override = {});

// The Korean message for a mismatch, with both versions and the next step.
QString version_mismatch_text(const QString &chrome_version, const QString &driver_version);

} // namespace brevanta
