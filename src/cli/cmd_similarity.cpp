// brevanta-cli similarity: the similarity ratio the diversity checks use, for users who
// want to see why two posts count as alike. One pair from the command line, or many pairs
// from a JSON-lines file ("-" for standard input), one ratio a line. Test runs and users
// feed it many thousands of pairs, so that path avoids every copy it can.

#include "cli/cli.h"
#include "common/json_file.h"
#include "common/text.h"
#include "quality/similarity.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace brevanta::cli {

namespace {

void append_ratio(std::string &buffer, double ratio)
{
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.6f\n", ratio);
    buffer.append(text, std::size_t(n));
}

void flush(std::string &buffer)
{
    std::fwrite(buffer.data(), 1, buffer.size(), stdout);
    std::fflush(stdout);
    buffer.clear();
}

// Reads the pair of one line; false with a reason when it is not an array of two texts.
bool pair_of_line(const QByteArray &line, QString *a, QString *b, QString *why)
{
    const std::optional<ordered_json> v = parse_json(line, why);
    if (!v)
        return false;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_string() || !(*v)[1].is_string()) {
        *why = u"두 개의 문자열로 된 배열이어야 합니다 (예: [\"글 A\", \"글 B\"])"_s;
        return false;
    }
    *a = qs((*v)[0].get<std::string>());
    *b = qs((*v)[1].get<std::string>());
    return true;
}

// The fast reader of --pairs: a line of the form ["text a", "text b"] decoded straight
// into the normalised compare form of both texts, without building a JSON value or a
// QString. It takes only what it fully understands; anything else (a lone surrogate escape,
// bad UTF-8, a byte order mark, other tokens) is left to the full JSON parser, so a bad
// line gets the same message either way.
bool is_json_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void skip_space(const char *&p, const char *end)
{
    while (p < end && is_json_space(*p))
        ++p;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The compare form of each ASCII byte (0 when dropped), so the bytes between syllables cost
// one load each; -1 for the bytes a string cannot simply hold (the closing quote, a
// backslash, control bytes).
constexpr auto ASCII_UNITS = [] {
    std::array<std::int32_t, 128> t{};
    for (char16_t c = 0; c < 128; ++c)
        t[c] = c < 0x20 || c == u'"' || c == u'\\' ? -1 : compare_unit(c);
    return t;
}();

// One JSON string starting at the opening quote, decoded into normalised units. Accepts
// only well-formed UTF-8 (as the full parser demands) and the escapes it allows. The units
// are written into buf, grown (never cleared) to the most the bytes can give; out views them.
bool read_string(const char *&cursor, const char *end, std::vector<char16_t> &buf, std::u16string_view &out)
{
    // A local cursor, so the loop keeps it in a register; written back at the closing quote.
    const char *p = cursor;
    if (p >= end || *p != '"')
        return false;
    ++p;
    if (buf.size() < std::size_t(end - p))
        buf.resize(std::size_t(end - p));
    char16_t *const begin = buf.data();
    char16_t *w = begin;
    // A kept unit is written and the cursor moves on; a dropped one (0) is overwritten next.
    auto keep = [&w](char32_t cp) {
        const char16_t k = cp < 0x10000 ? compare_unit(char16_t(cp)) : char16_t(0);
        *w = k;
        w += k != 0;
    };
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Plain ASCII.
        if (c < 0x80 && ASCII_UNITS[c] >= 0) {
            const char16_t k = char16_t(ASCII_UNITS[c]);
            *w = k;
            w += k != 0;
            ++p;
            continue;
        }
        // Three-byte UTF-8 (every Hangul syllable), checked as strictly as the full parser:
        // two continuation bytes, no overlong form (below U+0800), no surrogate.
        if (c >= 0xE0 && c <= 0xEF && end - p >= 3) {
            const unsigned char c1 = static_cast<unsigned char>(p[1]);
            const unsigned char c2 = static_cast<unsigned char>(p[2]);
            if (((c1 ^ 0x80) | (c2 ^ 0x80)) & 0xC0)
                return false;
            const char16_t cp = char16_t(((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F));
            p += 3;
            if (char16_t(cp - 0xAC00) <= 0xD7A3 - 0xAC00) { // a Hangul syllable, kept as it is
                *w++ = cp;
                continue;
            }
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            const char16_t k = compare_unit(cp);
            *w = k;
            w += k != 0;
            continue;
        }
        if (c == '"') {
            cursor = p + 1;
            out = std::u16string_view(begin, std::size_t(w - begin));
            return true;
        }
        if (c < 0x20)
            return false;
        if (c == '\\') {
            if (end - p < 2)
                return false;
            const char e = p[1];
            if (e == 'u') {
                if (end - p < 6)
                    return false;
                char32_t v = 0;
                for (int k = 2; k < 6; ++k) {
                    const int h = hex_value(p[k]);
                    if (h < 0)
                        return false;
                    v = (v << 4) | char32_t(h);
                }
                if (v >= 0xD800 && v <= 0xDFFF)
                    return false; // surrogate pairs: the full parser checks them
                keep(v);
                p += 6;
                continue;
            }
            // The short escapes all stand for characters the compare form drops.
            if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't')
                return false;
            p += 2;
            continue;
        }
        // Two- and four-byte UTF-8 (and a three-byte one cut short by the end).
        const unsigned char c1 = end - p > 1 ? static_cast<unsigned char>(p[1]) : 0;
        int len = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
            if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
                return false;
        } else {
            return false;
        }
        if (end - p < len)
            return false;
        for (int k = 1; k < len; ++k) {
            const unsigned char ck = static_cast<unsigned char>(p[k]);
            if (!is_continuation(ck))
                return false;
            cp = (cp << 6) | (ck & 0x3F);
        }
        keep(cp);
        p += len;
    }
    return false;
}

// The decoding buffer of one text and the units read into it.
struct TextBuffer {
    std::vector<char16_t> buf;
    std::u16string_view units;
};

// True when the line is such a pair; a and b then hold the normalised units.
bool read_pair_line_fast(std::string_view line, TextBuffer &a, TextBuffer &b)
{
    const char *p = line.data();
    const char *end = p + line.size();
    skip_space(p, end);
    if (p >= end || *p != '[')
        return false;
    ++p;
    skip_space(p, end);
    if (!read_string(p, end, a.buf, a.units))
        return false;
    skip_space(p, end);
    if (p >= end || *p != ',')
        return false;
    ++p;
    skip_space(p, end);
    if (!read_string(p, end, b.buf, b.units))
        return false;
    skip_space(p, end);
    if (p >= end || *p != ']')
        return false;
    ++p;
    skip_space(p, end);
    return p == end;
}

// Blank as QByteArray::trimmed sees it (a trailing empty line, say): it carries no pair.
bool is_blank_line(std::string_view line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            return false;
    }
    return true;
}

// The ratios of a run of lines, written in order into out. Stops at the first line that is
// not a pair: bad_line is then its index in the run and why the reason.
struct LinesResult {
    std::string out;
    std::ptrdiff_t bad_line = -1;
    QString why;
};

// One worker's texts, reused line after line so matching allocates nothing.
class PairReader final {
public:
    void run(std::span<const std::string_view> lines, LinesResult &result)
    {
        result.out.reserve(lines.size() * 9);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string_view text = lines[i];
            if (is_blank_line(text))
                continue;
            std::u16string_view a_units;
            if (read_pair_line_fast(text, a_, b_)) {
                a_units = a_.units;
                b_text_.assign_normalized(b_.units);
            } else {
                QString a, b;
                if (!pair_of_line(QByteArray(text.data(), qsizetype(text.size())), &a, &b, &result.why)) {
                    result.bad_line = std::ptrdiff_t(i);
                    return;
                }
                normalize_compare_units(a, a_parsed_);
                a_units = a_parsed_;
                b_text_.assign(b);
            }
            append_ratio(result.out, text_similarity(a_units, b_text_));
        }
    }

private:
    TextBuffer a_, b_;
    std::u16string a_parsed_; // a, when the full JSON parser read the line
    CompareText b_text_;
};

// Below this many lines a block is read on the calling thread: starting threads would cost
// more than they save.
constexpr std::size_t LINES_PER_EXTRA_WORKER = 32;

// Reads the pairs in large blocks and splits the lines itself; each line goes through the
// fast reader, or through the full JSON parser when the fast one does not take it. The
// lines of a block are shared out over the cores in runs of neighbouring lines, and the
// runs are written in order, so the output is the same as from one thread.
class PairsRun final {
public:
    PairsRun()
        : workers_(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8)),
          results_(workers_.size())
    {
    }

    // False (after the ratios before it and the message) when a line is not a pair.
    bool lines(std::span<const std::string_view> lines)
    {
        const std::size_t n = std::min(workers_.size(), 1 + lines.size() / LINES_PER_EXTRA_WORKER);
        const std::size_t per = (lines.size() + n - 1) / std::max<std::size_t>(n, 1);
        std::vector<std::thread> threads;
        threads.reserve(n);
        for (std::size_t w = 0; w < n; ++w) {
            const std::size_t from = std::min(lines.size(), w * per);
            const std::size_t count = std::min(lines.size() - from, per);
            results_[w] = LinesResult{};
            const auto part = lines.subspan(from, count);
            if (w + 1 == n)
                workers_[w].run(part, results_[w]);
            else
                threads.emplace_back([this, w, part] { workers_[w].run(part, results_[w]); });
        }
        for (std::thread &t : threads)
            t.join();
        for (std::size_t w = 0; w < n; ++w) {
            out_ += results_[w].out;
            if (results_[w].bad_line >= 0) {
                flush(out_);
                const qint64 line_no = line_base_ + qint64(w * per) + results_[w].bad_line + 1;
                err(u"%1번째 줄을 읽을 수 없습니다: %2\n"_s.arg(line_no).arg(results_[w].why));
                return false;
            }
        }
        line_base_ += qint64(lines.size());
        if (out_.size() > 1 << 16)
            flush(out_);
        return true;
    }
    void finish() { flush(out_); }

private:
    std::vector<PairReader> workers_;
    std::vector<LinesResult> results_;
    std::string out_;
    qint64 line_base_ = 0;
};

// Splits data into lines (each keeping its break, as the JSON parser's positions expect)
// and hands them to run. With at_end the last line needs no break; otherwise bytes after the
// last break stay unread. Returns the bytes used, or -1 when a line is not a pair.
std::ptrdiff_t feed_lines(PairsRun &run, std::string_view data, bool at_end, std::vector<std::string_view> &lines)
{
    lines.clear();
    std::size_t start = 0;
    while (start < data.size()) {
        const void *found = std::memchr(data.data() + start, '\n', data.size() - start);
        std::size_t stop;
        if (found)
            stop = std::size_t(static_cast<const char *>(found) - data.data()) + 1;
        else if (at_end)
            stop = data.size();
        else
            break;
        lines.push_back(data.substr(start, stop - start));
        start = stop;
    }
    if (!lines.empty() && !run.lines(lines))
        return -1;
    return std::ptrdiff_t(start);
}

// A file is mapped and read in a few large slices, each shared out over the cores at once;
// standard input (or a file that cannot be mapped) is read in blocks.
constexpr qint64 MAPPED_SLICE = qint64(1) << 25;

int run_pairs(const QString &path)
{
    // Standard input is read with fread: on Windows a pipe closed by the writer reads as an
    // error through QFile, while the C runtime reports it as the end of the input.
    const bool from_stdin = path == u"-"_s;
    QFile f;
    if (from_stdin) {
#ifdef Q_OS_WIN
        _setmode(_fileno(stdin), _O_BINARY);
#endif
    } else if (f.setFileName(path), !f.open(QIODevice::ReadOnly)) {
        err(u"파일을 열 수 없습니다: %1 (%2)\n"_s.arg(path, f.errorString()));
        return 1;
    }
    PairsRun run;
    std::vector<std::string_view> lines;
    if (!from_stdin && f.size() > 0) {
        if (const uchar *mapped = f.map(0, f.size())) {
            std::string_view rest(reinterpret_cast<const char *>(mapped), std::size_t(f.size()));
            while (!rest.empty()) {
                const bool last = rest.size() <= std::size_t(MAPPED_SLICE);
                const std::ptrdiff_t used = feed_lines(run, last ? rest : rest.substr(0, std::size_t(MAPPED_SLICE)), last, lines);
                if (used < 0)
                    return 1;
                if (used == 0) {
                    // One line longer than a slice: take it whole.
                    const std::size_t stop = rest.find('\n');
                    const std::size_t len = stop == std::string_view::npos ? rest.size() : stop + 1;
                    if (feed_lines(run, rest.substr(0, len), true, lines) < 0)
                        return 1;
                    rest.remove_prefix(len);
                } else {
                    rest.remove_prefix(std::size_t(used));
                }
            }
            run.finish();
            return 0;
        }
    }
    const auto read_block = [&](char *data, qint64 size) -> qint64 {
        if (!from_stdin)
            return f.read(data, size);
        const std::size_t n = std::fread(data, 1, std::size_t(size), stdin);
        return n == 0 && std::ferror(stdin) ? -1 : qint64(n);
    };
    std::string pending; // bytes read but not yet ended by a line break
    std::vector<char> block(std::size_t(1) << 20);
    for (;;) {
        const qint64 got = read_block(block.data(), qint64(block.size()));
        if (got < 0) {
            run.finish();
            err(u"파일을 읽을 수 없습니다: %1 (%2)\n"_s.arg(path, from_stdin ? u"표준 입력"_s : f.errorString()));
            return 1;
        }
        const bool at_end = got == 0;
        pending.append(block.data(), std::size_t(got));
        const std::ptrdiff_t used = feed_lines(run, pending, at_end, lines);
        if (used < 0)
            return 1;
        pending.erase(0, std::size_t(used));
        if (at_end)
            break;
    }
    run.finish();
    return 0;
}

int run_similarity(const QStringList &args)
{
    ArgParser p(u"similarity"_s, u"두 글의 유사도(0~1)를 소수점 여섯 자리로 출력합니다."_s);
    p.add_option(u"pairs"_s, u"JSON 줄 파일: 한 줄에 [\"글 A\", \"글 B\"] 하나 (-: 표준 입력)"_s);
    p.add_positional(u"TEXT_A"_s, u"첫 번째 글"_s, false);
    p.add_positional(u"TEXT_B"_s, u"두 번째 글 (자주 나오는 글자는 이 글 기준으로 판단)"_s, false);
    if (!p.parse(args))
        return p.exit_code();
    if (p.is_set(u"pairs"_s)) {
        if (!p.positionals().isEmpty()) {
            err(u"--pairs 와 TEXT_A TEXT_B 는 함께 쓸 수 없습니다.\n"_s);
            return 2;
        }
        return run_pairs(p.value(u"pairs"_s));
    }
    if (p.positionals().size() != 2) {
        err(u"비교할 글 두 개(TEXT_A TEXT_B) 또는 --pairs 파일이 필요합니다.\n\n"_s + p.usage());
        return 2;
    }
    std::string buffer;
    append_ratio(buffer, _text_similarity(p.positionals().at(0), p.positionals().at(1)));
    flush(buffer);
    return 0;
}

} // namespace

BREVANTA_CLI_COMMAND(similarity, u"두 글의 유사도 (최근 글과 비슷하다고 판단되는 이유 확인용)"_s, run_similarity);

} // namespace brevanta::cli
