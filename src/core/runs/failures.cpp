/*
 * Turns a failed post into what the loop does next. classify_post_failure gives the failure's
 * kind, account_key names the AccountRests entry that kind rests under, and account_label is the
 * name shown for it. The rest's end is set when it is recorded, and every later check compares it
 * with the caller's `now`. RunSummary and today_counts_text format the counts for the status line.
 */
#include "core/runs/failures.h"

#include "common/failure_text.h"
#include "common/text.h"

#include <QTimeZone>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

// A kind the flow tagged always wins. The browser test comes second and matching the error text
// third, so a flow's own tag is never turned into Passing.
PostFailureKind classify_post_failure(const std::exception &e, bool login_step,
                                      const BrowserErrorTest &is_browser_error)
{
    if (auto *f = dynamic_cast<const PostFailure *>(&e))
        return f->kind();
    if (is_browser_error && is_browser_error(e))
        return PostFailureKind::Passing;
    // A dropped connection or a closed browser may also arrive in another error's words.
    if (const auto k = classify_failure(error_text(e))) {
        switch (*k) {
        case FailureKind::NoConnection:
        case FailureKind::ConnectionRefused:
        case FailureKind::BrowserClosed:
        case FailureKind::TimedOut:
            return PostFailureKind::Passing;
        default:
            break;
        }
    }
    // When nothing matched, only the step tells the kinds apart: an untagged error in the login
    // step blames the account, and in any other step the post.
    return login_step ? PostFailureKind::Login : PostFailureKind::Post;
}

QString failure_kind_label(PostFailureKind kind)
{
    switch (kind) {
    case PostFailureKind::Login:
        return u"로그인 필요"_s;
    case PostFailureKind::Captcha:
        return u"자동등록방지"_s;
    case PostFailureKind::Limit:
        return u"글쓰기 제한"_s;
    case PostFailureKind::Passing:
        return u"연결 문제"_s;
    case PostFailureKind::Post:
        break;
    }
    return u"등록 거절"_s;
}

QString account_key(const Cfg &cfg)
{
    // The Naver key falls back to the stripped, lower-cased profile directory, so records that
    // spell one directory differently share one rest. XE keys join the login URL and user id, so
    // one id on two boards counts as two accounts.
    if (cfg.flag(u"naver_blog_mode"_s)) {
        const QString key = cfg.text(u"_naver_profile_key"_s);
        return key.isEmpty() ? u"naver:"_s + py_strip(cfg.text(u"user_data_dir"_s)).toLower() : key;
    }
    return u"xe:"_s + cfg.text(u"login_url"_s) + u'|' + cfg.text(u"user_id"_s);
}

QString account_label(const Cfg &cfg)
{
    if (cfg.flag(u"naver_blog_mode"_s)) {
        const QString name = cfg.text(u"_naver_profile_name"_s);
        return name.isEmpty() ? u"기본 프로필"_s : name;
    }
    return cfg.text(u"user_id"_s);
}

void AccountRests::rest(const QString &key, const QString &label, PostFailureKind kind, const QDateTime &now)
{
    Rest r;
    r.label = label;
    r.kind = kind;
    // Only Limit gets an end: midnight starting the next day, in now's time zone. For example,
    // 23:50 gives 10 minutes. Every other kind keeps an invalid end and rests until
    // clear_until_login. Calling rest again for the same key replaces the earlier rest.
    if (kind == PostFailureKind::Limit)
        r.until = QDateTime(now.date().addDays(1), QTime(0, 0), now.timeZone());
    rests_.insert(key, r);
}

bool AccountRests::resting(const QString &key, const QDateTime &now) const
{
    auto it = rests_.constFind(key);
    if (it == rests_.constEnd())
        return false;
    // An expired Limit rest stays in the hash but no longer counts as resting.
    return !it->until.isValid() || now < it->until;
}

void AccountRests::clear_until_login(const QString &key)
{
    for (auto it = rests_.begin(); it != rests_.end();) {
        // Only rests with no end are removed, so a Limit rest outlasts a new login and a new run.
        if (!it->until.isValid() && (key.isEmpty() || it.key() == key))
            it = rests_.erase(it);
        else
            ++it;
    }
}

QStringList AccountRests::resting_labels(const QDateTime &now) const
{
    QStringList out;
    for (auto it = rests_.cbegin(); it != rests_.cend(); ++it)
        if (resting(it.key(), now))
            out << it->label;
    // Sorted so the list stays in the same order between calls. Two keys with the same label list
    // that label twice.
    std::sort(out.begin(), out.end());
    return out;
}

QString RunSummary::text() const
{
    QString t = u"등록 반복 종료: %1 %2건, 실패 %3건, 쉬는 계정 %4개"_s.arg(dry_run ? u"채움"_s : u"게시"_s)
                    .arg(published)
                    .arg(failed)
                    .arg(resting);
    if (!reason.isEmpty())
        t += u" ("_s + reason + u')';
    return t;
}

QString today_counts_text(int published, int failed, int resting)
{
    return u"오늘 게시 %1 · 실패 %2 · 쉬는 계정 %3"_s.arg(published).arg(failed).arg(resting);
}

} // namespace brevanta
