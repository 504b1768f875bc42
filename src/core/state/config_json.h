#pragma once
// The configuration file format: which members a saved file holds, in which order, and what
// loading restores. Pure state work, no files and no message boxes (core/state/config_files.h).

#include "core/state/app_state.h"

#include <QByteArray>

namespace brevanta {

// Loading refuses anything larger: a configuration file is a few kilobytes.
inline constexpr qsizetype MAX_CONFIG_BYTES = 8 * 1024 * 1024;

// The file's bytes (UTF-8, indent 2, non-ASCII unescaped). Never holds user_id, user_pw or
// the API key. Throws UserError when the record cannot be built (an integer field).
QByteArray build_config_json(AppState &state);

// Restores the members of a file in their fixed order. Throws UserError with a Korean reason
// (invalid JSON, not an object, a value of the wrong kind, too large); members restored
// before the failure keep their new values.
void restore_config_json(AppState &state, const QByteArray &bytes);

} // namespace brevanta
