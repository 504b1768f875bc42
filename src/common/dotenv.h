#pragma once
// .env reading: NAME=value lines, searched from the working folder upwards; variables
// that are already set are never replaced.

#include <QString>

namespace brevanta {

// Loads the first .env found from start_dir upwards. Returns the file used ("" if none).
QString load_dotenv(const QString &start_dir = QString());
// Loads one .env file (no search). Returns the number of variables set.
int load_dotenv_file(const QString &path);

// True when OPENAI_API_KEY is non-blank (after .env has been read).
bool use_openai_default();

} // namespace brevanta
