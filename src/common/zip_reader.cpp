/*
 * Reads zip archives held wholly in memory. zip_entries finds and checks the end record, then
 * parses the central directory into ZipEntry values. zip_extract locates an entry's local header,
 * checks that its name matches, copies or inflates the data, and verifies the size and CRC-32.
 * Inflation is a small bit-level decoder for raw deflate streams that caps the output size. In the
 * reading functions, each failed check returns std::nullopt and writes a reason through the error
 * pointer when one is given.
 */
#include "common/zip_reader.h"

#include <QStringList>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

void set_error(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// ---- raw deflate, after the structure of zlib's puff.c: slow and small, fully checked ----

struct BitReader {
    const uchar *data;
    qsizetype size;
    qsizetype pos = 0;
    quint32 bitbuf = 0;
    int bitcnt = 0;
    // Once set, this flag stays set and bits() returns 0, so callers can check it after a group of
    // reads.
    bool overrun = false;

    int bits(int need)
    {
        // For example, with 3 bits buffered and need 5, one byte is added above them. The low 5
        // bits are returned and the other 6 stay buffered.
        quint32 val = bitbuf;
        while (bitcnt < need) {
            if (pos >= size) {
                overrun = true;
                return 0;
            }
            val |= quint32(data[pos++]) << bitcnt;
            bitcnt += 8;
        }
        bitbuf = val >> need;
        bitcnt -= need;
        return int(val & ((1U << need) - 1U));
    }
};

constexpr int MAXBITS = 15;

struct Huffman {
    // count[len] is the number of symbols with a code of that bit length. symbol lists the symbols
    // ordered by length and then by value, which is what canonical decoding walks.
    std::array<short, MAXBITS + 1> count{};
    std::array<short, 288> symbol{};
};

// 0: complete code; > 0: incomplete; < 0: over-subscribed.
int build_huffman(Huffman &h, const short *length, int n)
{
    h.count.fill(0);
    for (int s = 0; s < n; ++s)
        h.count[length[s]]++;
    if (h.count[0] == n)
        return 0;
    // left counts the unused codes: each length doubles it and subtracts the codes taken, and
    // below zero means more codes than bit patterns. For example, two symbols of length 1 leave 0,
    // a complete code.
    int left = 1;
    for (int len = 1; len <= MAXBITS; ++len) {
        left <<= 1;
        left -= h.count[len];
        if (left < 0)
            return left;
    }
    std::array<short, MAXBITS + 1> offs{};
    // offs[len] is where symbols of that length begin in symbol; within one length, symbols are
    // placed in increasing order.
    for (int len = 1; len < MAXBITS; ++len)
        offs[len + 1] = short(offs[len] + h.count[len]);
    for (int s = 0; s < n; ++s)
        if (length[s] != 0)
            h.symbol[offs[length[s]]++] = short(s);
    return left;
}

int decode(BitReader &in, const Huffman &h)
{
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= MAXBITS; ++len) {
        code |= in.bits(1);
        if (in.overrun)
            return -1;
        const int count = h.count[len];
        // Canonical codes of one length run consecutively from first to first+count-1, so a code
        // below first+count is found at its offset from first.
        if (code - count < first)
            return h.symbol[index + (code - first)];
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    return -1;
}

// Base values and extra-bit counts of the deflate format: lengths for symbols 257 to 285,
// distances for symbols 0 to 29.
constexpr std::array<short, 29> LBASE = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<short, 29> LEXT = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<short, 30> DBASE = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<short, 30> DEXT = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct Inflater {
    BitReader in;
    QByteArray out;
    qint64 max_size;
    QString error;

    bool fail(const QString &why)
    {
        error = why;
        return false;
    }

    bool stored()
    {
        // A stored block starts on a byte boundary, so bits still buffered from the block header
        // are dropped.
        in.bitbuf = 0;
        in.bitcnt = 0;
        if (in.pos + 4 > in.size)
            return fail(u"압축 데이터가 잘렸습니다"_s);
        const int len = in.data[in.pos] | (in.data[in.pos + 1] << 8);
        const int nlen = in.data[in.pos + 2] | (in.data[in.pos + 3] << 8);
        in.pos += 4;
        // The length is followed by its ones' complement, and a mismatch means the header is
        // corrupt.
        if (len != (~nlen & 0xffff))
            return fail(u"압축 데이터가 손상되었습니다 (저장 블록 길이)"_s);
        if (in.pos + len > in.size)
            return fail(u"압축 데이터가 잘렸습니다"_s);
        // max_size caps the whole output, so the limit also holds across several blocks.
        if (out.size() + len > max_size)
            return fail(u"압축을 푼 크기가 한도를 넘습니다"_s);
        out.append(reinterpret_cast<const char *>(in.data + in.pos), len);
        in.pos += len;
        return true;
    }

    bool codes(const Huffman &lencode, const Huffman &distcode)
    {
        for (;;) {
            int sym = decode(in, lencode);
            if (sym < 0)
                return fail(u"압축 데이터가 손상되었습니다 (부호)"_s);
            // Symbols below 256 are literal bytes, 256 ends the block, and higher symbols encode a
            // length that is paired with a distance.
            if (sym < 256) {
                if (out.size() + 1 > max_size)
                    return fail(u"압축을 푼 크기가 한도를 넘습니다"_s);
                out.append(char(sym));
                continue;
            }
            if (sym == 256)
                return true;
            sym -= 257;
            if (sym >= 29)
                return fail(u"압축 데이터가 손상되었습니다 (길이)"_s);
            // For example, symbol 266 becomes index 9: base 13 plus one extra bit gives a length
            // of 13 or 14.
            const int len = LBASE[sym] + in.bits(LEXT[sym]);
            const int dsym = decode(in, distcode);
            if (dsym < 0 || dsym >= 30)
                return fail(u"압축 데이터가 손상되었습니다 (거리)"_s);
            const int dist = DBASE[dsym] + in.bits(DEXT[dsym]);
            // A failed read yields 0 without stopping, so an overrun is caught here after both
            // extra-bit reads.
            if (in.overrun)
                return fail(u"압축 데이터가 잘렸습니다"_s);
            // The distance may reach into earlier blocks, since out holds the whole stream, but
            // not before the stream's start.
            if (dist > out.size())
                return fail(u"압축 데이터가 손상되었습니다 (거리가 너무 멂)"_s);
            if (out.size() + len > max_size)
                return fail(u"압축을 푼 크기가 한도를 넘습니다"_s);
            // Copying one byte at a time lets a distance shorter than the length repeat recent
            // bytes. For example, distance 1 and length 4 after "a" appends "aaaa".
            qsizetype from = out.size() - dist;
            for (int i = 0; i < len; ++i)
                out.append(out.at(from++));
        }
    }

    bool fixed()
    {
        // The fixed tables are built once, on first use, from the code lengths that deflate
        // prescribes; C++ initialises a function-local static only once.
        static const auto tables = [] {
            std::pair<Huffman, Huffman> t;
            std::array<short, 288> lengths{};
            int s = 0;
            for (; s < 144; ++s)
                lengths[s] = 8;
            for (; s < 256; ++s)
                lengths[s] = 9;
            for (; s < 280; ++s)
                lengths[s] = 7;
            for (; s < 288; ++s)
                lengths[s] = 8;
            build_huffman(t.first, lengths.data(), 288);
            std::array<short, 30> dist{};
            dist.fill(5);
            build_huffman(t.second, dist.data(), 30);
            return t;
        }();
        return codes(tables.first, tables.second);
    }

    bool dynamic()
    {
        static constexpr std::array<short, 19> ORDER = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};
        // The dynamic block header holds the counts of literal/length, distance and code-length
        // codes, each stored as an offset from its minimum.
        const int nlen = in.bits(5) + 257;
        const int ndist = in.bits(5) + 1;
        const int ncode = in.bits(4) + 4;
        if (in.overrun)
            return fail(u"압축 데이터가 잘렸습니다"_s);
        if (nlen > 286 || ndist > 30)
            return fail(u"압축 데이터가 손상되었습니다 (부호 수)"_s);
        // The array holds up to 286+30 lengths. It first holds the 19 code-length lengths, in the
        // fixed ORDER; any length not sent stays 0.
        std::array<short, 320> lengths{};
        for (int i = 0; i < ncode; ++i)
            lengths[ORDER[i]] = short(in.bits(3));
        Huffman lencode, distcode;
        // The code-length code must be complete, unlike the two codes built below, which may have
        // a single symbol.
        if (in.overrun || build_huffman(lencode, lengths.data(), 19) != 0)
            return fail(u"압축 데이터가 손상되었습니다 (부호 길이 부호)"_s);
        int index = 0;
        while (index < nlen + ndist) {
            int sym = decode(in, lencode);
            if (sym < 0)
                return fail(u"압축 데이터가 손상되었습니다 (부호 길이)"_s);
            if (sym < 16) {
                lengths[index++] = short(sym);
                continue;
            }
            short len = 0;
            // 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, and 18 writes
            // 11 to 138 zeros; len stays 0 for the last two.
            if (sym == 16) {
                if (index == 0)
                    return fail(u"압축 데이터가 손상되었습니다 (반복)"_s);
                len = lengths[index - 1];
                sym = 3 + in.bits(2);
            } else if (sym == 17) {
                sym = 3 + in.bits(3);
            } else {
                sym = 11 + in.bits(7);
            }
            if (in.overrun || index + sym > nlen + ndist)
                return fail(u"압축 데이터가 손상되었습니다 (반복)"_s);
            while (sym--)
                lengths[index++] = len;
        }
        if (lengths[256] == 0)
            return fail(u"압축 데이터가 손상되었습니다 (끝 부호 없음)"_s);
        int err = build_huffman(lencode, lengths.data(), nlen);
        // An incomplete code is accepted only when exactly one symbol has a nonzero length.
        if (err < 0 || (err > 0 && nlen - lencode.count[0] != 1))
            return fail(u"압축 데이터가 손상되었습니다 (길이 부호)"_s);
        err = build_huffman(distcode, lengths.data() + nlen, ndist);
        if (err < 0 || (err > 0 && ndist - distcode.count[0] != 1))
            return fail(u"압축 데이터가 손상되었습니다 (거리 부호)"_s);
        return codes(lencode, distcode);
    }

    bool run()
    {
        int last = 0;
        do {
            // Each block header is a final-block bit followed by a two-bit type; blocks are
            // decoded until one has the final bit set.
            last = in.bits(1);
            const int type = in.bits(2);
            if (in.overrun)
                return fail(u"압축 데이터가 잘렸습니다"_s);
            bool ok = false;
            if (type == 0)
                ok = stored();
            else if (type == 1)
                ok = fixed();
            else if (type == 2)
                ok = dynamic();
            else
                return fail(u"압축 데이터가 손상되었습니다 (블록 종류)"_s);
            if (!ok)
                return false;
        } while (!last);
        return true;
    }
};

// ---- zip structures ----

quint16 u16(const QByteArray &b, qsizetype at)
{
    // Reads a little-endian integer, as zip stores all integers; the caller must have checked that
    // the bytes are in range.
    return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8));
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    return quint32(uchar(b[at])) | (quint32(uchar(b[at + 1])) << 8) | (quint32(uchar(b[at + 2])) << 16) |
           (quint32(uchar(b[at + 3])) << 24);
}

constexpr quint32 EOCD_SIG = 0x06054b50;
constexpr quint32 CENTRAL_SIG = 0x02014b50;
constexpr quint32 LOCAL_SIG = 0x04034b50;

// Bit 11 of the flags marks a UTF-8 name; other names are read as Latin-1.
QString entry_name(const QByteArray &raw, quint16 flags)
{
    return (flags & 0x0800) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
}

} // namespace

bool ZipEntry::is_symlink() const
{
    // True when the upper byte of the creator field names a Unix host (3) and the file-type bits
    // in the upper 16 bits of the external attributes mark a symbolic link.
    return (made_by >> 8) == 3 && ((external_attributes >> 16) & 0170000) == 0120000;
}

quint32 crc32_of(const QByteArray &bytes, quint32 crc)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The running value is inverted on entry and exit, so passing a previous result as crc
    // continues the checksum over further bytes.
    crc = ~crc;
    for (const char ch : bytes)
        crc = table[(crc ^ uchar(ch)) & 0xff] ^ (crc >> 8);
    return ~crc;
}

std::optional<QByteArray> inflate_raw(const QByteArray &deflated, qint64 max_size, QString *error)
{
    Inflater inf{{reinterpret_cast<const uchar *>(deflated.constData()), deflated.size()}, {}, max_size, {}};
    if (!inf.run()) {
        set_error(error, inf.error);
        return std::nullopt;
    }
    return inf.out;
}

std::optional<QList<ZipEntry>> zip_entries(const QByteArray &archive, QString *error, int max_entries)
{
    const qsizetype n = archive.size();
    if (n < 22) {
        set_error(error, u"zip 파일이 아닙니다 (너무 짧음)"_s);
        return std::nullopt;
    }
    // The end record sits at the end, behind a comment of at most 65535 bytes.
    qsizetype eocd = -1;
    // Scans backward from the last place where a 22-byte record fits, at most 65535 bytes further.
    // A signature counts only if its comment length reaches exactly to the end of the data.
    for (qsizetype at = n - 22; at >= 0 && at >= n - 22 - 65535; --at) {
        if (u32(archive, at) == EOCD_SIG && at + 22 + u16(archive, at + 20) == n) {
            eocd = at;
            break;
        }
    }
    if (eocd < 0) {
        set_error(error, u"zip 파일이 아닙니다 (끝 레코드 없음)"_s);
        return std::nullopt;
    }
    const quint16 disk = u16(archive, eocd + 4);
    const quint16 cd_disk = u16(archive, eocd + 6);
    const quint16 count_here = u16(archive, eocd + 8);
    const quint16 count = u16(archive, eocd + 10);
    const quint32 cd_size = u32(archive, eocd + 12);
    const quint32 cd_offset = u32(archive, eocd + 16);
    // Only single-disk archives are read: both disk numbers must be 0 and this disk's entry count
    // must equal the total.
    if (disk != 0 || cd_disk != 0 || count_here != count) {
        set_error(error, u"여러 조각으로 나뉜 zip 파일은 읽지 않습니다"_s);
        return std::nullopt;
    }
    if (count == 0xffff || cd_size == 0xffffffffU || cd_offset == 0xffffffffU) {
        set_error(error, u"zip64 파일은 읽지 않습니다"_s);
        return std::nullopt;
    }
    if (count > max_entries) {
        set_error(error, u"zip 파일의 항목이 너무 많습니다 (%1개)"_s.arg(count));
        return std::nullopt;
    }
    // The central directory must end before the end record; 64-bit sums keep an offset plus size
    // from wrapping.
    if (qint64(cd_offset) + qint64(cd_size) > qint64(eocd)) {
        set_error(error, u"zip 파일이 손상되었습니다 (중앙 목록 위치)"_s);
        return std::nullopt;
    }
    QList<ZipEntry> entries;
    entries.reserve(count);
    qsizetype at = cd_offset;
    const qsizetype cd_end = qsizetype(cd_offset) + qsizetype(cd_size);
    for (int i = 0; i < count; ++i) {
        // 46 bytes is the fixed part of a central entry, and any bad entry stops the whole
        // listing.
        if (at + 46 > cd_end || u32(archive, at) != CENTRAL_SIG) {
            set_error(error, u"zip 파일이 손상되었습니다 (중앙 목록 %1번째 항목)"_s.arg(i + 1));
            return std::nullopt;
        }
        ZipEntry e;
        e.made_by = u16(archive, at + 4);
        e.flags = u16(archive, at + 8);
        e.method = u16(archive, at + 10);
        e.crc32 = u32(archive, at + 16);
        e.compressed_size = u32(archive, at + 20);
        e.size = u32(archive, at + 24);
        const quint16 name_len = u16(archive, at + 28);
        const quint16 extra_len = u16(archive, at + 30);
        const quint16 comment_len = u16(archive, at + 32);
        e.external_attributes = u32(archive, at + 38);
        e.local_header_offset = u32(archive, at + 42);
        // The name, extra and comment fields follow the fixed part, and the next entry starts
        // right after them.
        const qsizetype next = at + 46 + name_len + extra_len + comment_len;
        if (next > cd_end) {
            set_error(error, u"zip 파일이 손상되었습니다 (중앙 목록 %1번째 항목)"_s.arg(i + 1));
            return std::nullopt;
        }
        e.name = entry_name(archive.mid(at + 46, name_len), e.flags);
        entries.append(e);
        at = next;
    }
    return entries;
}

std::optional<QByteArray> zip_extract(const QByteArray &archive, const ZipEntry &entry, qint64 max_size,
                                      QString *error)
{
    if (entry.flags & 0x0001) {
        set_error(error, u"암호가 걸린 항목입니다: %1"_s.arg(entry.name));
        return std::nullopt;
    }
    if (entry.method != 0 && entry.method != 8) {
        set_error(error, u"지원하지 않는 압축 방식입니다 (%1): %2"_s.arg(entry.method).arg(entry.name));
        return std::nullopt;
    }
    // Checking the declared size first refuses an oversized entry before any data is read.
    if (qint64(entry.size) > max_size) {
        set_error(error, u"항목이 너무 큽니다 (%1 바이트): %2"_s.arg(entry.size).arg(entry.name));
        return std::nullopt;
    }
    const qsizetype at = entry.local_header_offset;
    if (qint64(at) + 30 > archive.size() || u32(archive, at) != LOCAL_SIG) {
        set_error(error, u"zip 파일이 손상되었습니다 (항목 머리): %1"_s.arg(entry.name));
        return std::nullopt;
    }
    const quint16 name_len = u16(archive, at + 26);
    const quint16 extra_len = u16(archive, at + 28);
    // The local header has its own name and extra lengths, which may differ from the central ones,
    // so the data offset uses these.
    const qint64 data_at = qint64(at) + 30 + name_len + extra_len;
    if (data_at + qint64(entry.compressed_size) > archive.size()) {
        set_error(error, u"zip 파일이 잘렸습니다: %1"_s.arg(entry.name));
        return std::nullopt;
    }
    // The local copy of the name must agree with the directory, or the two could name
    // different files to different readers.
    if (entry_name(archive.mid(at + 30, name_len), entry.flags) != entry.name) {
        set_error(error, u"zip 파일의 항목 이름이 서로 다릅니다: %1"_s.arg(entry.name));
        return std::nullopt;
    }
    const QByteArray raw = archive.mid(qsizetype(data_at), qsizetype(entry.compressed_size));
    QByteArray data;
    if (entry.method == 0) {
        data = raw;
    } else {
        QString why;
        // Inflation stops at the smaller of max_size and the declared size, so a stream that
        // expands further fails.
        auto out = inflate_raw(raw, qMin<qint64>(max_size, qint64(entry.size)), &why);
        if (!out) {
            set_error(error, u"%1: %2"_s.arg(entry.name, why));
            return std::nullopt;
        }
        data = std::move(*out);
    }
    // Stored data has no other length check, so a stored entry whose compressed and declared sizes
    // differ fails here.
    if (quint32(data.size()) != entry.size || qint64(data.size()) != qint64(entry.size)) {
        set_error(error, u"항목의 크기가 맞지 않습니다: %1"_s.arg(entry.name));
        return std::nullopt;
    }
    if (crc32_of(data) != entry.crc32) {
        set_error(error, u"항목의 CRC가 맞지 않습니다 (손상된 파일): %1"_s.arg(entry.name));
        return std::nullopt;
    }
    return data;
}

bool zip_entry_name_safe(const QString &name)
{
    // Rejects names that are empty, absolute, drive-qualified such as "C:x", contain a backslash
    // or a control character, or have an exact ".." component. Names such as "./a" or "a//b" pass.
    if (name.isEmpty() || name.startsWith(u'/'))
        return false;
    if (name.size() >= 2 && name.at(1) == u':')
        return false;
    for (const QChar c : name)
        if (c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    const QStringList parts = name.split(u'/');
    for (const QString &p : parts)
        if (p == u".."_s)
            return false;
    return true;
}

} // namespace brevanta
