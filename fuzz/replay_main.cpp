// A plain driver for the fuzz entry points where libFuzzer is not available (gcc builds,
// the CI test run): runs every corpus file, then a fixed number of seeded mutations of
// them. Under the sanitizer build this is a short, repeatable fuzzing pass.
//   replay_<name> CORPUS_DIR... [--runs N]

#include "common/random.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

void run_one(const QByteArray &b)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
}

// Pieces that tend to reach the interesting branches of the readers under test.
const QList<QByteArray> &dictionary()
{
    static const QList<QByteArray> d = {
        "[", "]", "[]", "{", "}", "\"", ",", ":", "\\", "\\u0000", "→", "=>", "=", "|", "전체", " ", "\t", "\n",
        "\xE3\x80\x80", "경기도", "수원시", "권선동", "구", "동", "리", "시", "가스", "냉매", "?", "!", "\xF0\x9F\x98\x80",
        "\xED\xA0\x80", "\xC0\xAF", "\xEF\xBB\xBF", "\"sites\"", "\"regions\"", "\"default_site\"", "null", "true",
        "0", "-1e309", QByteArray(1, '\0'),
        // members and labels of the history, OpenAI, configuration and template readers
        "\"titles\"", "\"warnings\"", "\"output_text\"", "\"output\"", "\"content\"", "\"error\"",
        "\"data\"", "\"b64_json\"", "\"_region_site_map\"", "\"_rand_pools\"", "\"_recent_posts\"",
        "\"extra_images_min\"", "제목:", "본문:", "제목후보:", "\r\n", "\xE2\x80\xA8", "\x1C", "?clubid=",
        "&menuid=", "iframe_url=", "%2F", "/ca-fe/cafes/", "/menus/", "/articles/write", "https://cafe.naver.com/",
        // the driver version lists and zip archives
        "\"versions\"", "\"milestones\"", "\"channels\"", "\"downloads\"", "\"chromedriver\"", "\"platform\"",
        "\"linux64\"", "\"version\"", "\"url\"", "121.0.6167.85", QByteArray("PK\x03\x04", 4),
        QByteArray("PK\x01\x02", 4), QByteArray("PK\x05\x06", 4), "chromedriver-linux64/chromedriver", "../",
        QByteArray("\xff\xff\xff\xff", 4), QByteArray("\x00\x00", 2),
        // looks at an XE page after the submit click
        "\f", "document_srl=", "act=dispBoardWrite", "article", "등록되었습니다", "금지된 단어", "/123"};
    return d;
}

QByteArray mutate(QByteArray b, const QList<QByteArray> &corpus, brevanta::Rng &rng)
{
    const int steps = int(rng.randint(1, 4));
    for (int s = 0; s < steps; ++s) {
        const qsizetype pos = b.isEmpty() ? 0 : qsizetype(rng.index(b.size() + 1));
        switch (rng.index(6)) {
        case 0: // flip a byte
            if (!b.isEmpty())
                b[qsizetype(rng.index(b.size()))] = char(rng.randint(0, 255));
            break;
        case 1: // insert a dictionary piece
            b.insert(pos, dictionary().at(rng.index(dictionary().size())));
            break;
        case 2: // delete a range
            if (!b.isEmpty())
                b.remove(pos, qsizetype(rng.randint(1, 8)));
            break;
        case 3: // duplicate a range
            if (!b.isEmpty()) {
                const QByteArray piece = b.mid(pos, qsizetype(rng.randint(1, 16)));
                b.insert(pos, piece.repeated(int(rng.randint(1, 20))));
            }
            break;
        case 4: // splice with another corpus entry
            if (!corpus.isEmpty()) {
                const QByteArray &other = corpus.at(rng.index(corpus.size()));
                b = b.left(pos) + other.mid(rng.index(other.size() + 1));
            }
            break;
        default: // insert a random byte
            b.insert(pos, char(rng.randint(0, 255)));
            break;
        }
    }
    return b.left(8192);
}

} // namespace

int main(int argc, char **argv)
{
    long runs = 2000;
    QList<QByteArray> corpus;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        const QDir dir(QString::fromLocal8Bit(argv[i]));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                corpus.append(f.readAll());
        }
    }
    corpus.append(QByteArray());
    for (const QByteArray &b : corpus)
        run_one(b);
    brevanta::Rng rng(20240601);
    for (long i = 0; i < runs; ++i)
        run_one(mutate(corpus.at(rng.index(corpus.size())), corpus, rng));
    std::printf("%lld corpus inputs and %ld mutations ran clean\n", static_cast<long long>(corpus.size()), runs);
    return 0;
}
