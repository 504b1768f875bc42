#pragma once
// The check-up ("점검", brevanta-cli doctor): one line per thing a post needs, each saying
// what was found, or what is wrong and what to do next, in Korean. No widgets: the window and
// the CLI gather the inputs they hold (settings, profiles, whether a board password is
// stored) and show the lines. Nothing here writes a setting or prints a secret.

#include "posting/webdriver/versions.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace brevanta {

enum class CheckState {
    Ok,
    Warning,  // worth fixing, posting still works
    Blocking, // posting fails until it is fixed
};

struct CheckLine {
    QString what; // "크롬", "chromedriver", "데이터 폴더", …
    CheckState state = CheckState::Ok;
    QString detail;    // what was found, or what is wrong
    QString next_step; // what to do; empty when nothing is to be done

    // "[정상] 크롬: 121.0.6167.85 (/usr/bin/chromium)" or
    // "[문제] chromedriver: 찾지 못했습니다 → \"드라이버 받기\" …"
    QString line() const;
};

struct CheckupInputs {
    QString chrome_binary;          // the "chrome_binary" setting
    QString driver_path;            // a driver the caller insists on; empty: the session's own pick
    QString data_dir;               // empty: user_data_dir()
    QStringList regions_candidates; // where regions.json is looked for, in order
    QString openai_key;             // the key in use; blank: OPENAI_API_KEY. Never printed
    bool openai_wanted = false;     // "OpenAI 사용" is on: a missing or refused key blocks
    bool online = false;            // ask the API whether it takes the key (GET /models)
    QString openai_base_url;        // empty: OPENAI_BASE_URL or the service's own
    QList<QPair<QString, QString>> naver_profiles; // label and Chrome profile folder
    bool naver_mode = false;                       // the profiles are needed (their faults block)
    bool xe_mode = false;                          // the XE account is needed
    QString xe_account;                            // the XE account name; empty: none stored
    bool xe_password_stored = false;
    QString ledger_path; // empty: ledger_path()
    QDate today;         // invalid: today by the program's clock
};

// Every check in the order a user fixes them: Chrome, driver, data folder, regions.json,
// OpenAI key (and, when online, the API's answer), Naver profiles, XE account, ledger.
QList<CheckLine> run_checkup(const CheckupInputs &in);
// True when a line blocks posting (the CLI's exit status).
bool checkup_blocks_posting(const QList<CheckLine> &lines);
// The closing line: "점검 결과: 모두 정상" or "점검 결과: 문제 2건, 주의 1건 (문제가 있으면 등록이 실패합니다)".
QString checkup_summary(const QList<CheckLine> &lines);

// The single checks.
CheckLine check_chrome(const BrowserSetup &setup, const QString &chrome_binary_setting);
CheckLine check_driver(const BrowserSetup &setup);
CheckLine check_data_folder(const QString &dir);
CheckLine check_regions_file(const QStringList &candidates);
CheckLine check_openai_key(const QString &key, bool wanted);
CheckLine check_openai_online(const QString &key, const QString &base_url, bool wanted);
CheckLine check_naver_profile(const QString &label, const QString &folder, bool needed);
CheckLine check_xe_account(const QString &account, bool password_stored, bool needed);
CheckLine check_ledger(const QString &path, const QDate &today);

// True when a Chrome that is running now holds the profile folder (a lock left behind by a
// crashed Chrome does not count where that can be told).
bool chrome_profile_in_use(const QString &folder);

} // namespace brevanta
