#pragma once
// brevanta-cli plumbing: a registry of subcommands (one cmd_*.cpp each) and a small flag
// parser. Output is UTF-8 on every platform; errors go to standard error in Korean.

#include "content/content_args.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace brevanta::cli {

// Writes text to stdout / stderr (no newline added): UTF-8 through pipes and files; on a
// Windows console as wide characters, so Hangul shows whatever the console's code page.
void out(const QString &text);
void err(const QString &text);
// Once at start, before any output: binary standard streams on Windows (no CR added).
void prepare_std_streams();

class ArgParser final {
public:
    ArgParser(QString command, QString summary);
    // A flag that takes a value ("--region R").
    void add_option(const QString &name, const QString &help, const QString &default_value = QString());
    // A flag without a value ("--json").
    void add_switch(const QString &name, const QString &help);
    // The 24 content flags (--job ... --asopt). With window_defaults the window's starting
    // values are the defaults; otherwise a field not given stays empty.
    void add_content_flags(bool window_defaults);
    void add_positional(const QString &name, const QString &help, bool required = true);

    // Parses; on --help prints usage and returns false with exit_code 0; on a bad flag
    // prints the reason and usage to stderr and returns false with exit_code 2.
    bool parse(const QStringList &args);
    int exit_code() const { return exit_code_; }

    QString value(const QString &name) const;
    bool is_set(const QString &name) const; // given on the command line
    bool flag(const QString &name) const;
    QStringList positionals() const { return positionals_; }
    ContentArgs content() const; // from the content flags
    // Integer option; false + Korean message on stderr when not a whole number.
    bool int_value(const QString &name, qint64 *out_value) const;
    QString usage() const;

private:
    struct Opt {
        QString name, help, def;
        bool takes_value = true;
    };
    QString command_, summary_;
    QList<Opt> opts_;
    QList<QPair<QString, QString>> pos_specs_;
    int required_pos_ = 0;
    QHash<QString, QString> values_;
    QStringList given_;
    QStringList positionals_;
    int exit_code_ = 0;
};

using CommandFn = std::function<int(const QStringList &args)>;

struct Command {
    QString name;
    QString summary;
    CommandFn run;
};

// The whole command line (usage, --version, dispatch); what main() runs.
int run_cli(int argc, char **argv);

// Registers a subcommand at static-initialisation time; see BREVANTA_CLI_COMMAND.
bool register_command(const QString &name, const QString &summary, CommandFn fn);
const QList<Command> &commands();

} // namespace brevanta::cli

// In a cmd_*.cpp file:  BREVANTA_CLI_COMMAND(keywords, u"키워드..."_s, run_keywords)
#define BREVANTA_CLI_COMMAND(ident, summary, fn) \
    static const bool brevanta_cli_reg_##ident = ::brevanta::cli::register_command(QStringLiteral(#ident), summary, fn)
