/*
 * Command-line helpers: text output to stdout and stderr, a small option parser, and a registry of
 * commands. On Windows, text goes to a console through WriteConsoleW when the stream is a console,
 * and as UTF-8 bytes otherwise. An ArgParser is filled with options and positionals, then parse
 * runs once. value, flag, content and int_value read the results afterwards. register_command
 * appends to a static list that commands() returns in registration order.
 */
#include "cli/cli.h"

#include "content/vocab.h"

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace brevanta::cli {

namespace {

#ifdef _WIN32
// A console shows what WriteConsoleW gets whatever its code page (949 on Korean Windows),
// and the user's console is left as it was. False when the handle is no console.
bool write_console(DWORD which, const QString &text)
{
    HANDLE h = GetStdHandle(which);
    DWORD mode = 0;
    if (h == nullptr || h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode))
        return false;
    const auto *p = reinterpret_cast<const wchar_t *>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        // Chunks hold at most 8192 UTF-16 units. If a cut would land just after a high surrogate,
        // the chunk shrinks by one so the pair is written together in the next round.
        auto chunk = DWORD(std::min<qsizetype>(left, 8192));
        if (qsizetype(chunk) < left && QChar::isHighSurrogate(char16_t(p[chunk - 1])))
            --chunk; // never split a pair
        DWORD written = 0;
        if (!WriteConsoleW(h, p, chunk, &written, nullptr) || written == 0)
            return left < text.size(); // nothing written yet: the byte path may still work
        // written may be less than chunk, so the pointer and count advance by what the console
        // actually took.
        p += written;
        left -= qsizetype(written);
    }
    return true;
}
#endif

void write_stream(std::FILE *stream, const QString &text)
{
#ifdef _WIN32
    // Buffered bytes are flushed first so earlier fwrite output appears before the console write.
    std::fflush(stream);
    if (write_console(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, text))
        return;
#endif
    // Used on non-Windows builds, and on Windows when the handle is no console: raw UTF-8 bytes,
    // flushed at once.
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stream);
    std::fflush(stream);
}

} // namespace

void prepare_std_streams()
{
#ifdef _WIN32
    // Pipes and files get the same UTF-8 bytes as on Linux, without "\r" before each "\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void out(const QString &text)
{
    write_stream(stdout, text);
}

void err(const QString &text)
{
    write_stream(stderr, text);
}

ArgParser::ArgParser(QString command, QString summary)
    : command_(std::move(command)), summary_(std::move(summary))
{
}

void ArgParser::add_option(const QString &name, const QString &help, const QString &default_value)
{
    opts_.append({name, help, default_value, true});
}

void ArgParser::add_switch(const QString &name, const QString &help)
{
    opts_.append({name, help, QString(), false});
}

static QString flag_for_field(const QString &field)
{
    QString f = field;
    f.replace(u'_', u'-');
    return f;
}

void ArgParser::add_content_flags(bool window_defaults)
{
    // window_defaults chooses whether each option defaults to default_content_args() or an empty
    // ContentArgs. Flag names are field names with '_' turned into '-', so a field need_time
    // becomes --need-time.
    const ContentArgs defaults = window_defaults ? default_content_args() : ContentArgs{};
    for (int i = 0; i < ContentArgs::FIELD_COUNT; ++i) {
        const QString field = ContentArgs::field_names().at(i);
        const Vocabulary *v = vocabulary_for_field(field);
        // Help falls back to the raw field name when no vocabulary knows the field.
        const QString help = v ? v->label : field;
        add_option(flag_for_field(field), help, defaults.field(i));
    }
}

void ArgParser::add_positional(const QString &name, const QString &help, bool required)
{
    // parse only compares the number of positionals with required_pos_. It does not check which of
    // the declared positionals were given.
    pos_specs_.append({name, help});
    if (required)
        ++required_pos_;
}

QString ArgParser::usage() const
{
    QString u = u"사용법: brevanta-cli %1 [옵션]"_s.arg(command_);
    for (const auto &p : pos_specs_)
        u += u" "_s + p.first;
    u += u"\n  "_s + summary_ + u"\n"_s;
    for (const auto &p : pos_specs_)
        u += u"  %1  %2\n"_s.arg(p.first, -22).arg(p.second);
    for (const Opt &o : opts_) {
        QString head = u"--"_s + o.name + (o.takes_value ? u" 값"_s : QString());
        QString line = u"  %1  %2"_s.arg(head, -22).arg(o.help);
        // Options with an empty default show no default note.
        if (!o.def.isEmpty())
            line += u" (기본값: %1)"_s.arg(o.def);
        u += line + u'\n';
    }
    u += u"  --help                  도움말\n"_s;
    return u;
}

bool ArgParser::parse(const QStringList &args)
{
    // Every value option starts at its default, so value() returns the default when the flag is
    // absent. Switches get no entry in values_.
    for (const Opt &o : opts_)
        if (o.takes_value)
            values_.insert(o.name, o.def);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        // --help anywhere stops parsing at once and returns false with exit code 0, even after
        // other arguments. Callers must read exit_code_ to tell help from an error.
        if (a == u"--help"_s || a == u"-h"_s) {
            out(usage());
            exit_code_ = 0;
            return false;
        }
        // A lone "--" and any single-dash argument other than -h fall through to the positionals.
        if (a.startsWith(u"--"_s) && a.size() > 2) {
            QString name = a.mid(2);
            QString inline_value;
            bool has_inline = false;
            // The split is at the first '=', so "--region=a=b" gives the name "region" and the
            // value "a=b".
            const qsizetype eq = name.indexOf(u'=');
            if (eq >= 0) {
                inline_value = name.mid(eq + 1);
                name = name.left(eq);
                has_inline = true;
            }
            const Opt *found = nullptr;
            // Linear search; if two options share a name, the one added last wins.
            for (const Opt &o : opts_)
                if (o.name == name)
                    found = &o;
            if (!found) {
                err(u"알 수 없는 옵션입니다: --%1\n\n"_s.arg(name) + usage());
                exit_code_ = 2;
                return false;
            }
            if (found->takes_value) {
                if (!has_inline) {
                    if (i + 1 >= args.size()) {
                        err(u"옵션 --%1 에 값이 필요합니다.\n"_s.arg(name));
                        exit_code_ = 2;
                        return false;
                    }
                    // The next argument is taken as the value even if it starts with "--". For
                    // example, "--region --help" sets region to "--help".
                    inline_value = args.at(++i);
                }
                values_.insert(name, inline_value);
            } else if (has_inline) {
                err(u"옵션 --%1 은 값을 받지 않습니다.\n"_s.arg(name));
                exit_code_ = 2;
                return false;
            }
            // A repeated option is appended again; for a value option the last value given stays.
            given_.append(name);
            continue;
        }
        positionals_.append(a);
    }
    // The count checks run after the loop, so an unknown option is reported before missing
    // positionals. Every parse error uses exit code 2.
    if (positionals_.size() < required_pos_) {
        err(u"필요한 인자가 빠졌습니다.\n\n"_s + usage());
        exit_code_ = 2;
        return false;
    }
    if (positionals_.size() > pos_specs_.size()) {
        err(u"인자가 너무 많습니다: %1\n\n"_s.arg(positionals_.at(pos_specs_.size())) + usage());
        exit_code_ = 2;
        return false;
    }
    return true;
}

QString ArgParser::value(const QString &name) const
{
    return values_.value(name);
}

bool ArgParser::is_set(const QString &name) const
{
    // True only when the name appeared on the command line. An option explicitly given its default
    // value still counts as set.
    return given_.contains(name);
}

bool ArgParser::flag(const QString &name) const
{
    // Same test as is_set. A value option given on the command line also returns true here.
    return given_.contains(name);
}

ContentArgs ArgParser::content() const
{
    // Reads every field back through its flag name, so the flags from add_content_flags must
    // already exist. Without them every field comes back empty.
    ContentArgs a;
    for (int i = 0; i < ContentArgs::FIELD_COUNT; ++i)
        a.field(i) = value(flag_for_field(ContentArgs::field_names().at(i)));
    return a;
}

bool ArgParser::int_value(const QString &name, qint64 *out_value) const
{
    bool ok = false;
    // Whitespace is trimmed first, so " 12 " gives 12 while "12a" fails. On failure the error is
    // printed and out_value is left untouched.
    const qint64 v = value(name).trimmed().toLongLong(&ok);
    if (!ok) {
        err(u"--%1 값은 정수여야 합니다: %2\n"_s.arg(name, value(name)));
        return false;
    }
    *out_value = v;
    return true;
}

static QList<Command> &registry()
{
    // A function-local static, so registrations run from other files' static initializers find the
    // list already constructed.
    static QList<Command> cmds;
    return cmds;
}

bool register_command(const QString &name, const QString &summary, CommandFn fn)
{
    // Always returns true. A duplicate name is appended as a second entry, not replaced.
    registry().append({name, summary, std::move(fn)});
    return true;
}

const QList<Command> &commands()
{
    return registry();
}

} // namespace brevanta::cli
