#pragma once
// .env reading: NAME=value lines, searched from the working folder upwards; variables
// that are already set are never replaced.

#include <QString>

namespace brevanta {

// Loads the first .env found from start_dir upwards. Returns the file used ("" if none).
QString load_dotenv(const QString &start_dir = QString());
// Loads one .env file (no search). Returns the number of variables set.
int load_dotenv_file(const QString &path);

// Sets one variable of the process environment so that qEnvironmentVariable() reads back
// the same text, Hangul included (Qt's qputenv takes the ANSI code page on Windows).
void set_environment_variable(const QString &name, const QString &value);

// True when OPENAI_API_KEY is non-blank (after .env has been read).
bool use_openai_default();

} // namespace brevanta
