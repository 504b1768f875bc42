// brevanta-cli similarity: the similarity ratio the diversity checks use, for users who
// want to see why two posts count as alike. One pair from the command line, or many pairs
// from a JSON-lines file ("-" for standard input), one ratio a line.

#include "cli/cli.h"
#include "common/json_file.h"
#include "common/text.h"
#include "quality/similarity.h"

#include <QFile>

#include <cstdio>
#include <string>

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

int run_pairs(const QString &path)
{
    QFile f;
    const bool ok = path == u"-"_s ? f.open(stdin, QIODevice::ReadOnly) : (f.setFileName(path), f.open(QIODevice::ReadOnly));
    if (!ok) {
        err(u"파일을 열 수 없습니다: %1 (%2)\n"_s.arg(path, f.errorString()));
        return 1;
    }
    std::string buffer;
    qint64 line_no = 0;
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        ++line_no;
        if (line.trimmed().isEmpty())
            continue; // blank lines (a trailing one, say) carry no pair
        QString a, b, why;
        if (!pair_of_line(line, &a, &b, &why)) {
            flush(buffer);
            err(u"%1번째 줄을 읽을 수 없습니다: %2\n"_s.arg(line_no).arg(why));
            return 1;
        }
        append_ratio(buffer, text_similarity(CompareText(a), CompareText(b)));
        if (buffer.size() > 1 << 16)
            flush(buffer);
    }
    flush(buffer);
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
