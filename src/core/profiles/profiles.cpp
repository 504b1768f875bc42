/*
 * Turns the profile list text into NaverProfile records, picks the profile for the next post and
 * writes a chosen profile into a Cfg record. parse_naver_account_profiles fills each record
 * through safe_profile_folder_name, absolute_profile_dir and is_profile_off_value.
 * enabled_profiles filters that list, and pick_next_naver_account_profile reads and updates a
 * ProfileRotation that the caller keeps between posts. put_naver_profile_into_cfg writes the
 * _naver_profile_key that naver_profile_switch_needed later compares with rotation.current_key.
 * The remaining functions build the hand-login Chrome path, its arguments and the message texts.
 */
#include "core/profiles/profiles.h"

#include "common/paths.h"
#include "common/text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace brevanta {

// Lower-casing makes "C:\P\A" and "c:\p\a" one key, both for repeat detection in parsing and for
// rotation comparisons.
QString NaverProfile::key() const { return profile_dir.toLower(); }

QString default_naver_profiles_root()
{
    QString base;
    // When the user data folder cannot be found, the exception is swallowed and the application
    // folder is used instead; the result of mkpath is not checked.
    try {
        base = user_data_dir();
    } catch (const std::exception &) {
        base = app_dir();
    }
    const QString root = QDir(base).filePath(u"naver_profiles"_s);
    QDir().mkpath(root);
    return QDir::toNativeSeparators(root);
}

QString safe_profile_folder_name(const QString &memo)
{
    static const QRegularExpression ws(u"\\s+"_s, UNICODE_RE);
    static const QRegularExpression bad(u"[^0-9A-Za-z가-힣_\\-.]+"_s);
    QString s = py_strip(memo);
    if (s.isEmpty())
        s = u"naver_account"_s;
    // Whitespace runs collapse to one "_" before other characters are replaced, so "my acct!"
    // becomes "my_acct!" and then "my_acct_".
    s.replace(ws, u"_"_s);
    s.replace(bad, u"_"_s);
    s = cp_left(s, 60);
    return s.isEmpty() ? u"naver_account"_s : s;
}

bool is_profile_off_value(const QString &field)
{
    static const QStringList off{u"0"_s, u"OFF"_s, u"NO"_s, u"N"_s, u"FALSE"_s, u"사용안함"_s, u"비활성"_s};
    // Because the field is stripped and upper-cased first, " off " and "No" also switch a profile
    // off.
    return off.contains(py_strip(field).toUpper());
}

QString absolute_profile_dir(const QString &folder)
{
    QString f = folder;
    // Only a bare "~" or "~" followed by a separator is expanded; "~user" stays a relative path
    // and is resolved against the working directory by absoluteFilePath.
    if (f == u"~"_s || f.startsWith(u"~/"_s) || f.startsWith(u"~\\"_s))
        f = QDir::homePath() + f.mid(1);
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(f).absoluteFilePath()));
}

QList<NaverProfile> parse_naver_account_profiles(const QString &text, const QString &default_root)
{
    QList<NaverProfile> out;
    QStringList seen;
    for (const QString &raw : split_lines(text)) {
        const QString line = py_strip(raw);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList fields;
        // The separator is chosen per line by priority, pipe, then tab, then comma, and only that
        // one is split on; "naverA|C:\p,x|ON" keeps "C:\p,x" as the folder.
        if (line.contains(u'|'))
            fields = line.split(u'|');
        else if (line.contains(u'\t'))
            fields = line.split(u'\t');
        else if (line.contains(u','))
            fields = line.split(u',');
        else
            fields = {line};
        for (QString &f : fields)
            f = py_strip(f);
        // value(0) yields an empty string for a missing field, so a line like "|C:\p" has no memo
        // and is skipped.
        const QString memo = fields.value(0);
        if (memo.isEmpty())
            continue;
        QString folder = fields.value(1);
        // An empty folder field puts the profile under default_root; memo "my acct" under root R
        // gives R\my_acct.
        if (folder.isEmpty())
            folder = QDir(default_root).filePath(safe_profile_folder_name(memo));
        QString onoff = fields.value(2);
        // A missing third field means the profile is on.
        if (onoff.isEmpty())
            onoff = u"ON"_s;
        NaverProfile p{memo, absolute_profile_dir(folder), !is_profile_off_value(onoff)};
        // Repeats are judged by the lower-cased folder, so the first line for a folder wins even
        // if a later line sets it off.
        if (seen.contains(p.key()))
            continue;
        seen << p.key();
        out << p;
    }
    return out;
}

QList<NaverProfile> enabled_profiles(const QList<NaverProfile> &profiles)
{
    QList<NaverProfile> out;
    for (const NaverProfile &p : profiles) {
        if (p.enabled)
            out << p;
    }
    return out;
}

std::optional<NaverProfile> pick_next_naver_account_profile(const QList<NaverProfile> &enabled,
                                                            bool rotate_on, const QString &pick_mode,
                                                            ProfileRotation &rotation, bool advance,
                                                            Rng &rng)
{
    if (enabled.isEmpty())
        return std::nullopt;
    const int n = int(enabled.size());
    // With rotation off the first enabled profile is used every time; last_key is written even
    // when advance is false and index is left alone.
    if (!rotate_on) {
        rotation.last_key = enabled.first().key();
        return enabled.first();
    }
    // Any mode text containing "랜덤" selects random picking; every other text, including an empty
    // one, means in turn.
    const QString mode = pick_mode.isEmpty() ? QString::fromUtf16(PROFILE_MODE_IN_TURN) : pick_mode;
    if (mode.contains(u"랜덤"_s)) {
        int chosen = 0;
        // Profiles whose key equals last_key are left out so the same account is not used twice in
        // a row; if that leaves nothing, all positions are allowed again.
        if (n > 1) {
            QList<int> others;
            for (int i = 0; i < n; ++i) {
                if (enabled.at(i).key() != rotation.last_key)
                    others << i;
            }
            if (others.isEmpty()) {
                for (int i = 0; i < n; ++i)
                    others << i;
            }
            chosen = rng.choice(others);
        }
        if (advance) {
            rotation.last_key = enabled.at(chosen).key();
            // index is set just past the random choice, so a later switch to in-turn mode
            // continues from the following profile.
            rotation.index = (chosen + 1) % n;
        }
        return enabled.at(chosen);
    }
    // The double modulo keeps any stored index in range: index -1 with n 3 gives 2, index 5 with n
    // 3 gives 2.
    const int at = ((rotation.index % n) + n) % n;
    // With advance false this only looks at the next profile and leaves rotation unchanged.
    if (advance) {
        rotation.index = (at + 1) % n;
        rotation.last_key = enabled.at(at).key();
    }
    return enabled.at(at);
}

void put_naver_profile_into_cfg(Cfg &cfg, const NaverProfile &profile)
{
    // The folder is normalised again so the key written below is the lower-cased absolute path
    // even for a hand-built profile.
    const QString dir = absolute_profile_dir(profile.profile_dir);
    QDir().mkpath(dir); // a folder that cannot be made shows up when Chrome starts
    cfg.set(u"user_data_dir"_s, dir);
    cfg.set(u"_naver_profile_mode"_s, true);
    cfg.set(u"_naver_profile_name"_s, profile.name);
    cfg.set(u"_naver_profile_key"_s, dir.toLower());
}

Cfg apply_naver_account_profile_to_cfg(const Cfg &cfg, const std::optional<NaverProfile> &profile)
{
    Cfg out = cfg;
    // The copy is returned unchanged unless the naver_blog_mode flag is set and a profile was
    // given.
    if (!out.flag(u"naver_blog_mode"_s, false) || !profile)
        return out;
    put_naver_profile_into_cfg(out, *profile);
    return out;
}

bool naver_profile_switch_needed(const Cfg &cfg, ProfileRotation &rotation)
{
    const QString key = cfg.text(u"_naver_profile_key"_s);
    if (key.isEmpty())
        return false;
    // The first key seen is only recorded; "" then "a" returns false, and "a" then "b" returns
    // true.
    const bool differs = !rotation.current_key.isEmpty() && rotation.current_key != key;
    rotation.current_key = key;
    return differs;
}

QString find_normal_chrome_binary_for_profile_login(const Cfg &cfg)
{
    QStringList candidates;
    const QString configured = py_strip(cfg.text(u"chrome_binary"_s));
    if (!configured.isEmpty())
        candidates << configured;
    candidates << resource_path({u"browser"_s, u"chrome-win64"_s, u"chrome.exe"_s});
    // Each set variable adds the stable and the Beta install path; unset variables add nothing.
    for (const char *var : {"PROGRAMFILES", "PROGRAMFILES(X86)", "LOCALAPPDATA"}) {
        const QString base = qEnvironmentVariable(var);
        if (base.isEmpty())
            continue;
        candidates << QDir(base).filePath(u"Google/Chrome/Application/chrome.exe"_s)
                   << QDir(base).filePath(u"Google/Chrome Beta/Application/chrome.exe"_s);
    }
    // The first candidate that exists as a file wins, so a configured chrome_binary beats the
    // bundled and installed copies.
    for (const QString &c : candidates) {
        if (QFileInfo(c).isFile())
            return c;
    }
    // Found through the program search path when Chrome is installed elsewhere.
    return u"chrome.exe"_s;
}

QStringList login_chrome_arguments(const QString &profile_dir, const QString &start_url)
{
    // The start URL comes last, after all switches, and opens in a new window of the given profile
    // folder.
    return {u"--user-data-dir="_s + profile_dir, u"--profile-directory=Default"_s, u"--no-first-run"_s,
            u"--no-default-browser-check"_s, u"--new-window"_s, start_url};
}

QString no_enabled_profile_message()
{
    return u"등록된 ON 상태의 네이버 계정 프로필이 없습니다.\n\n계정/프로필 관리에서 예시처럼 입력하세요.\n"
           u"naverA|C:\\ZelvanoProfiles\\naverA|ON\nnaverB|C:\\ZelvanoProfiles\\naverB|ON"_s;
}

QString login_chrome_opened_message(const QString &name, const QString &profile_dir)
{
    return u"일반 크롬 로그인 창을 열었습니다.\n\n이번 프로필: "_s + name + u"\n폴더: "_s + profile_dir
        + u"\n\n다음에 이 버튼을 누르면 다음 ON 프로필이 열립니다.\n"
          u"이 창에서 네이버에 직접 로그인하고, 로그인 상태 유지를 체크하세요.\n"
          u"로그인 완료 후에는 이 크롬창을 닫은 다음 반복등록을 시작하세요.\n\n"
          u"중요: 로그인 창을 닫지 않은 상태에서 반복등록을 시작하면 같은 프로필 폴더가 사용 중이라 "
          u"자동화 크롬이 열리지 않을 수 있습니다."_s;
}

QString example_profile_lines(const QString &root)
{
    QStringList lines;
    for (const QString &memo : {u"naverA"_s, u"naverB"_s, u"naverC"_s})
        lines << memo + u'|' + QDir::toNativeSeparators(QDir(root).filePath(memo)) + u"|ON"_s;
    return lines.join(u'\n');
}

} // namespace brevanta
