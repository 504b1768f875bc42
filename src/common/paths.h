#pragma once
// The program's folders. Safe to call from any thread.

#include <QString>
#include <QStringList>

namespace brevanta {

inline constexpr char16_t APP_DISPLAY_NAME[] = u"브레반타";
inline constexpr char16_t APP_INTERNAL_NAME[] = u"Brevanta";
inline constexpr char16_t PROGRAM_NAME[] = u"zelvano_gas";

// Folder of the executable.
QString app_dir();
// Folder of packed resources; the executable's folder when the package has none.
QString bundle_dir();
// <APPDATA or home>/Brevanta, created on every call. BREVANTA_USER_DATA_DIR overrides
// the whole path (tests and portable installs). Throws std::runtime_error when it cannot
// be created.
QString user_data_dir();
// parts joined under app_dir() if that exists, else under bundle_dir() (unchecked).
QString resource_path(const QStringList &parts);

} // namespace brevanta
