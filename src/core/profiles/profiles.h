#pragma once
// Naver account profiles: one Chrome user data folder per Naver account, in which the user
// logged in once by hand. Parsing of the profile list text, the picks for posting, putting
// a profile into a cfg record, and the command line of the hand-login Chrome.
// Pure functions apart from creating profile folders.

#include "common/cfg.h"
#include "common/random.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevanta {

inline constexpr char16_t PROFILE_MODE_IN_TURN[] = u"순서순환";
inline constexpr char16_t PROFILE_MODE_RANDOM[] = u"랜덤선택";

struct NaverProfile {
    QString name;        // the account memo
    QString profile_dir; // absolute folder
    bool enabled = true;
    QString key() const; // profile_dir lower-cased: two spellings of one folder are one profile
    bool operator==(const NaverProfile &) const = default;
};

// Rotation state kept by the application between posts.
struct ProfileRotation {
    int index = 0;       // next position in turn
    QString last_key;    // key of the last picked profile
    QString current_key; // key of the profile the open poster was started with
};

// "naver_profiles" in the user data folder (the application folder as a fall-back), created.
QString default_naver_profiles_root();

// A folder name made from a memo: blanks to "_", anything but digits, Latin letters,
// Hangul syllables, "_", "-" and "." to "_", at most 60 characters.
QString safe_profile_folder_name(const QString &memo);

// True for the texts that switch a profile off ("OFF", "0", "사용안함", ...; any case).
bool is_profile_off_value(const QString &field);

// "~" expanded, made absolute and normalised.
QString absolute_profile_dir(const QString &folder);

// Profiles of the list text in line order (comments, blanks, memo-less lines and repeated
// folders skipped). Folders left empty go under default_root.
QList<NaverProfile> parse_naver_account_profiles(const QString &text, const QString &default_root);
QList<NaverProfile> enabled_profiles(const QList<NaverProfile> &profiles);

// The profile for the next post among the enabled ones; none when there is none.
std::optional<NaverProfile> pick_next_naver_account_profile(const QList<NaverProfile> &enabled,
                                                            bool rotate_on, const QString &pick_mode,
                                                            ProfileRotation &rotation, bool advance,
                                                            Rng &rng);

// Writes the profile into the record (creating its folder, errors ignored):
// user_data_dir, _naver_profile_mode, _naver_profile_name, _naver_profile_key.
void put_naver_profile_into_cfg(Cfg &cfg, const NaverProfile &profile);

// A copy of cfg with the picked profile applied; unchanged outside Naver Cafe mode or
// without a profile.
Cfg apply_naver_account_profile_to_cfg(const Cfg &cfg, const std::optional<NaverProfile> &profile);

// True when the poster must be closed because cfg names another profile than the one it
// was started with; records cfg's profile as the current one.
bool naver_profile_switch_needed(const Cfg &cfg, ProfileRotation &rotation);

// The Chrome used for the hand login: cfg's chrome_binary, a portable Chrome, the usual
// install folders, then the bare names (the last returned unchecked).
QString find_normal_chrome_binary_for_profile_login(const Cfg &cfg);
// Arguments after the Chrome path, in order.
QStringList login_chrome_arguments(const QString &profile_dir, const QString &start_url);

// Texts of the profile boxes.
QString no_enabled_profile_message();
QString login_chrome_opened_message(const QString &name, const QString &profile_dir);
// Three example lines for the memos naverA, naverB and naverC under root.
QString example_profile_lines(const QString &root);

} // namespace brevanta
