/*
 * Builds zip archives in memory for tests of the archive reader. make_zip writes a local header
 * and the stored or deflated bytes for each ZipItem, gathers the matching central directory
 * records in a second buffer, and then appends that directory and the end record. deflate_fixed
 * turns data into one raw deflate block through BitWriter, which fills each byte from its least
 * significant bit up. Items can be Unix links or directories, or carry a flipped CRC or a local
 * name that differs from the central one, so tests can check how the reader refuses them.
 */
#pragma once
// A tiny zip writer for tests: stored entries, or deflated with fixed Huffman codes and a
// greedy back-reference search, plus the odd entries an archive from elsewhere could hold
// (links, hostile names, a wrong CRC). Header-only, so tests of src/common can use it.

#include "common/zip_reader.h"

#include <QByteArray>
#include <QList>

#include <array>

namespace brevanta::fakes {

namespace zip_detail {

// Collects bits in buf starting at bit n and moves each full byte to out. At most 7 leftover bits
// plus 13 extra bits fit easily in the 32-bit buffer.
struct BitWriter {
    QByteArray out;
    quint32 buf = 0;
    int n = 0;
    void put(quint32 v, int bits)
    {
        buf |= v << n;
        n += bits;
        while (n >= 8) {
            out.append(char(buf & 0xff));
            buf >>= 8;
            n -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void code(quint32 c, int len)
    {
        // Reverses the low len bits so the code's top bit goes out first: c=0b110 with len 3 gives
        // r=0b011.
        quint32 r = 0;
        for (int i = 0; i < len; ++i)
            r |= ((c >> i) & 1U) << (len - 1 - i);
        put(r, len);
    }
    void flush()
    {
        // Pads the last partial byte with zero bits; without this the end of the stream would be
        // lost.
        if (n > 0)
            out.append(char(buf & 0xff));
        buf = 0;
        n = 0;
    }
};

// Fixed deflate codes: 0-143 use 8 bits from 0x30, 144-255 use 9 bits from 0x190, 256-279 use 7
// bits from 0, and 280-287 use 8 bits from 0xc0.
inline void literal_or_length(BitWriter &w, int sym)
{
    if (sym < 144)
        w.code(quint32(0x30 + sym), 8);
    else if (sym < 256)
        w.code(quint32(0x190 + sym - 144), 9);
    else if (sym < 280)
        w.code(quint32(sym - 256), 7);
    else
        w.code(quint32(0xc0 + sym - 280), 8);
}

inline void le16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
inline void le32(QByteArray &b, quint32 v)
{
    le16(b, v & 0xffff);
    le16(b, v >> 16);
}

} // namespace zip_detail

// One fixed-Huffman block (raw deflate) of the data.
inline QByteArray deflate_fixed(const QByteArray &data)
{
    using namespace zip_detail;
    // lbase[i] is the shortest length that code 257+i covers, and lext[i] is its number of extra
    // bits; dbase and dext do the same for distance codes.
    static constexpr std::array<int, 29> lbase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> lext = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr std::array<int, 30> dbase = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr std::array<int, 30> dext = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    BitWriter w;
    w.put(1, 1); // last block
    w.put(1, 2); // fixed codes
    const qsizetype n = data.size();
    qsizetype pos = 0;
    while (pos < n) {
        int best_len = 0, best_dist = 0;
        // Looks back at most 4096 bytes, nearest start first, and the strict > keeps the nearest
        // of equally long matches. A match may run past pos into the bytes it is copying, which
        // deflate allows for runs like "aaaa".
        for (qsizetype from = pos - 1; from >= 0 && pos - from <= 4096; --from) {
            int len = 0;
            while (len < 258 && pos + len < n && data[from + len] == data[pos + len])
                ++len;
            if (len > best_len) {
                best_len = len;
                best_dist = int(pos - from);
            }
        }
        // Lengths below 3 have no code, so the byte is written as a literal.
        if (best_len < 3) {
            literal_or_length(w, uchar(data[pos]));
            ++pos;
            continue;
        }
        // Takes the highest length code whose base fits. For best_len 20 the loop stops at
        // lbase[12]=19, giving symbol 269 with extra value 1 in 2 bits.
        int li = 28;
        while (lbase[li] > best_len)
            --li;
        literal_or_length(w, 257 + li);
        w.put(quint32(best_len - lbase[li]), lext[li]);
        // Distance codes are a plain 5-bit code written top bit first. Distance 100 gives di 13
        // (base 97) and extra value 3 in 5 bits.
        int di = 29;
        while (dbase[di] > best_dist)
            --di;
        w.code(quint32(di), 5);
        w.put(quint32(best_dist - dbase[di]), dext[di]);
        pos += best_len;
    }
    // Symbol 256 ends the block; empty data produces only the header bits and this code.
    literal_or_length(w, 256);
    w.flush();
    return w.out;
}

// name goes to the central directory. When local_name is not empty, it replaces name only in the
// local header, so the two can disagree.
struct ZipItem {
    QByteArray name;
    QByteArray data;
    bool deflate = false;
    bool symlink = false; // a Unix link whose target is data
    quint32 mode = 0755;  // Unix permission bits
    bool wrong_crc = false;
    QByteArray local_name = {}; // a different name in the local header
};

inline QByteArray make_zip(const QList<ZipItem> &items)
{
    using namespace zip_detail;
    QByteArray out, central;
    for (const ZipItem &it : items) {
        const QByteArray body = it.deflate ? deflate_fixed(it.data) : it.data;
        // The CRC covers the uncompressed data. wrong_crc flips its lowest bit so the stored value
        // cannot match.
        const quint32 crc = crc32_of(it.data) ^ (it.wrong_crc ? 1U : 0U);
        const quint32 offset = quint32(out.size());
        const QByteArray local_name = it.local_name.isEmpty() ? it.name : it.local_name;
        // Signature, version 20, flag bit 11 for UTF-8 names, method 8 (deflate) or 0 (stored),
        // zero time and date, CRC, compressed size, uncompressed size, name length, and an empty
        // extra field.
        le32(out, 0x04034b50);
        le16(out, 20);
        le16(out, 0x0800); // UTF-8 names
        le16(out, it.deflate ? 8 : 0);
        le16(out, 0);
        le16(out, 0);
        le32(out, crc);
        le32(out, quint32(body.size()));
        le32(out, quint32(it.data.size()));
        le16(out, quint32(local_name.size()));
        le16(out, 0);
        out += local_name;
        out += body;

        // Type bits as in Unix st_mode: a link, a directory when the name ends in '/', otherwise a
        // regular file.
        const quint32 kind = it.symlink ? 0120000U : (it.name.endsWith('/') ? 0040000U : 0100000U);
        le32(central, 0x02014b50);
        // A high byte of 3 marks a Unix host, which tells readers that the top half of the
        // external attributes holds Unix mode bits.
        le16(central, (3U << 8) | 20U);
        le16(central, 20);
        le16(central, 0x0800);
        le16(central, it.deflate ? 8 : 0);
        le16(central, 0);
        le16(central, 0);
        le32(central, crc);
        le32(central, quint32(body.size()));
        le32(central, quint32(it.data.size()));
        le16(central, quint32(it.name.size()));
        le16(central, 0);
        le16(central, 0);
        le16(central, 0);
        le16(central, 0);
        // A regular file with mode 0755 stores 0100755 in the top 16 bits.
        le32(central, (kind | it.mode) << 16);
        le32(central, offset);
        central += it.name;
    }
    const quint32 cd_offset = quint32(out.size());
    out += central;
    // No Zip64 record is written, so entry counts are 16-bit fields and sizes and offsets are
    // 32-bit fields.
    le32(out, 0x06054b50);
    le16(out, 0);
    le16(out, 0);
    le16(out, quint32(items.size()));
    le16(out, quint32(items.size()));
    le32(out, quint32(central.size()));
    le32(out, cd_offset);
    le16(out, 0);
    return out;
}

} // namespace brevanta::fakes
