#pragma once
// What a failed post means for the loop that goes on after errors: which account it was,
// how long that account rests, and the day's summary. Plain values; the controller owns one
// AccountRests on the UI thread.

#include "common/cfg.h"
#include "common/errors.h"
#include "core/runs/retry.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <exception>

namespace brevanta {

// The kind a flow tagged, else: WebDriver errors and time-outs are passing faults; any other
// failure of the XE login step is the account's, of any other step the post's.
PostFailureKind classify_post_failure(const std::exception &e, bool login_step,
                                      const BrowserErrorTest &is_browser_error);

// "로그인 필요", "자동등록방지", "글쓰기 제한", "연결 문제", "등록 거절".
QString failure_kind_label(PostFailureKind kind);

// The account a record posts with: the Naver profile (its key) or the XE board account.
QString account_key(const Cfg &cfg);
// Its name for people: the profile's memo or the board account name (never a password).
QString account_label(const Cfg &cfg);

// Accounts that may not post for now. A posting limit lasts until the next local day; a
// login page or a captcha until the user logged in again (clear_until_login).
class AccountRests {
public:
    struct Rest {
        QString label;
        PostFailureKind kind = PostFailureKind::Login;
        QDateTime until; // invalid: until the next login
    };
    void rest(const QString &key, const QString &label, PostFailureKind kind, const QDateTime &now);
    bool resting(const QString &key, const QDateTime &now) const;
    // The user opened this account for a login (or started a new run: key empty, all).
    void clear_until_login(const QString &key = {});
    // Labels of the accounts resting at `now`, sorted.
    QStringList resting_labels(const QDateTime &now) const;
    int count(const QDateTime &now) const { return int(resting_labels(now).size()); }

private:
    QHash<QString, Rest> rests_;
};

// How a run that goes on after errors ended.
struct RunSummary {
    int published = 0;
    int failed = 0;  // failed attempts (each has its ledger line)
    int resting = 0; // accounts resting at the end
    QString reason;  // why it ended, empty when it simply reached its end
    bool dry_run = false;
    // "등록 반복 종료: 게시 2건, 실패 1건, 쉬는 계정 1개 (…)"
    QString text() const;
};

// The status line's day: "오늘 게시 3 · 실패 1 · 쉬는 계정 1".
QString today_counts_text(int published, int failed, int resting);

} // namespace brevanta
