// The zip reader behind the driver download: raw deflate (fixed and dynamic codes, stored
// blocks), CRC-32, the central directory, and the names an archive from elsewhere could use
// to write outside its folder.

#include "common/zip_reader.h"
#include "fakes/zip_writer.h"

#include <QTest>

using namespace brevanta;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

namespace {

// What zlib (level 9, raw deflate) made of dynamic_text(): a dynamic-Huffman block, the kind
// real archives hold and our test writer does not make.
const char DYNAMIC_HEX[] = "edd5d55793711cc7715150c156c4d6c70093b95f6dc3d66123262620e81ed814361d135becee16ec0"
                           "215053b48115430b11bbbbb5bcf"
                           "d15bfd3cffc0aedf77aff30dbdd16a0997bdada648d92a114a546a958668b42a9d90f4f6644ff6644"
                           "fff4af91cf21770742a58a8b0b34b"
                           "91a2c58a972859aa7419d7b26ee5ca57a858a97295aad5a4ea356ad672f7a85da76ebdfa0d3c550dd"
                           "584322e345a9d57a3c64d9a366bde"
                           "a2652bbd77eb366ddbb5efd0d1a7936fe72e5dbb75efe1d7b357ef3e7dfbf90704f60f0a1e30d0208"
                           "7841a4d830687859b2d43865a236c"
                           "c322878f18396af498b1e3a2c64f983869f294a9d3a6cf98396bf69cb9f3e62f58b868f192a5cb96a"
                           "f888e59b96af59ab5ebd66fd8b869"
                           "736cdc96addbe2b7ef4848dcb96bf79ebdfbf61f387828293925352dfd70c691ccaca3c78e67e79c3"
                           "879eaf499b3b9e7ce5fb878e9f295"
                           "abd7aedfb8792beff69dbbf7ee3f78f8e8f193a7cf9ebf78f9eaf59bb7efde7ff8f8e9f397afdfbef"
                           "ff8f92bcc649625b56409916c4659"
                           "32fc258ab0059b0d9e26b3cb9f4a60a5b0325839ac02560dac5a5875b07a610d052cac453017c15e0"
                           "483112c463019c16604a311ac46b1"
                           "1a559831ac46b11ac56a14ab51ac46b11ac56a14ab31acc6b01a53584dacc6b01ac36a0cab31acc6b"
                           "01ac36a1cab71acc6b11a57b86858"
                           "8d63358ed53856e3588d633581d5045613584d6035a1f008b09ac06a02ab09ac26fea7f61b";

// The input mixes a long repeated phrase, every byte value from 0 to 255 and numbered lines, so
// decoding exercises back-references and literal codes for every byte. DYNAMIC_HEX and the CRC
// checked in crc32_matches_the_standard both depend on these exact bytes, so changing them breaks
// both.
QByteArray dynamic_text()
{
    QByteArray t = QByteArray("ChromeDriver 121.0.6167.85 ").repeated(40);
    for (int i = 0; i < 256; ++i)
        t.append(char(i));
    QList<QByteArray> lines;
    for (int i = 0; i < 60; ++i)
        lines << "line " + QByteArray::number(i) + " of the driver stand-in";
    return t + lines.join('\n');
}

// pseudo_random uses the same linear congruential step with the fixed seed 12345 and keeps bits 16
// to 23 of each state. The bytes are the same on every run and hold few repeats for a compressor
// to find.
QByteArray pseudo_random(int n)
{
    QByteArray b;
    quint32 x = 12345;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245U + 12345U;
        b.append(char(x >> 16));
    }
    return b;
}

// A fixed block whose first code is a back-reference: there is nothing to refer to yet.
QByteArray backref_first()
{
    // The first bit set means final block, and the two-bit value 1 means fixed Huffman codes.
    zip_detail::BitWriter w;
    w.put(1, 1);
    w.put(1, 2);
    // Symbol 257 is a match of length 3. The 5-bit distance code 0 that follows means distance 1,
    // which points before the start because nothing has been written yet. Symbol 256 then ends the
    // block.
    zip_detail::literal_or_length(w, 257);
    w.code(0, 5);
    zip_detail::literal_or_length(w, 256);
    // flush pads the last bits out to a whole byte before the buffer is returned.
    w.flush();
    return w.out;
}

} // namespace

class TestZipReader final : public QObject {
    Q_OBJECT
private slots:
    void crc32_matches_the_standard()
    {
        // "123456789" must give the standard CRC-32 check value, and empty input must give 0.
        QCOMPARE(crc32_of("123456789"), 0xCBF43926U);
        QCOMPARE(crc32_of(dynamic_text()), 0x489c8facU);
        QCOMPARE(crc32_of(QByteArray()), 0U);
    }

    void inflates_what_deflate_made_data()
    {
        QTest::addColumn<QByteArray>("deflated");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("dynamic codes (zlib)") << QByteArray::fromHex(DYNAMIC_HEX) << dynamic_text();
        // A stored block: header bits, then LEN and its complement on a byte boundary.
        QTest::addRow("stored block") << QByteArray::fromHex("010500faff") + "hello" << QByteArray("hello");
        // Each fixed-code case is encoded by deflate_fixed and must decode exactly. The empty case
        // covers a stream with no data. The far-matches case repeats a 2000-byte block, so
        // back-references reach 2000 bytes back.
        for (const auto &[name, data] :
             {std::pair{"fixed, empty", QByteArray()}, std::pair{"fixed, short", QByteArray("chromedriver")},
              std::pair{"fixed, long repeats", QByteArray(10000, 'a')},
              std::pair{"fixed, no repeats", pseudo_random(3000)},
              std::pair{"fixed, far matches", pseudo_random(2000).repeated(3)}})
            QTest::addRow("%s", name) << deflate_fixed(data) << data;
    }
    void inflates_what_deflate_made()
    {
        QFETCH(QByteArray, deflated);
        QFETCH(QByteArray, expected);
        QString error;
        // A cap of 1 << 20 bytes lies far above every expected output here, so only a decoding
        // error can make this fail.
        const auto out = inflate_raw(deflated, 1 << 20, &error);
        QVERIFY2(out.has_value(), qPrintable(error));
        QCOMPARE(*out, expected);
    }

    void refuses_broken_or_oversized_streams_data()
    {
        QTest::addColumn<QByteArray>("deflated");
        QTest::addColumn<qint64>("cap");
        const QByteArray dyn = QByteArray::fromHex(DYNAMIC_HEX);
        // Half of a valid stream must be refused, not returned as partial output.
        QTest::addRow("cut short") << dyn.left(dyn.size() / 2) << qint64(1 << 20);
        QTest::addRow("empty input") << QByteArray() << qint64(1 << 20);
        // A cap one byte below the true output size must be refused.
        QTest::addRow("over the cap") << dyn << qint64(dynamic_text().size() - 1);
        // The 5000 'x' bytes are mostly back-references, so the cap must also hold while repeats
        // are being copied, not only for literals.
        QTest::addRow("repeats over the cap") << deflate_fixed(QByteArray(5000, 'x')) << qint64(4999);
        // 0x07 sets the final-block bit and block type 3, which deflate reserves.
        QTest::addRow("reserved block type") << QByteArray::fromHex("07") << qint64(100);
        // NLEN 0000 is not the complement of LEN 5, so the stored block is refused.
        QTest::addRow("stored length not complemented")
            << QByteArray::fromHex("01050000ff") + "hello" << qint64(100);
        QTest::addRow("distance before the start") << backref_first() << qint64(100);
    }
    void refuses_broken_or_oversized_streams()
    {
        QFETCH(QByteArray, deflated);
        QFETCH(qint64, cap);
        QString error;
        QVERIFY(!inflate_raw(deflated, cap, &error).has_value());
        // Every refusal must also fill in the error text.
        QVERIFY(!error.isEmpty());
    }

    void reads_entries_back()
    {
        const QByteArray big = pseudo_random(500).repeated(20);
        // The entry with true in the third place is the one whose method reads 8 (deflate). The
        // one with true in the fourth place reads back as a symlink.
        const QByteArray zip = make_zip({{"chromedriver-linux64/", {}},
                                         {"chromedriver-linux64/chromedriver", big, true},
                                         {"chromedriver-linux64/LICENSE", "license text"},
                                         {"chromedriver-linux64/link", "../../etc/passwd", false, true}});
        QString error;
        const auto entries = zip_entries(zip, &error);
        QVERIFY2(entries.has_value(), qPrintable(error));
        // Listing returns all four entries in written order, the directory and the symlink
        // included.
        QCOMPARE(entries->size(), 4);
        QVERIFY(entries->at(0).is_directory());
        QCOMPARE(entries->at(1).name, u"chromedriver-linux64/chromedriver"_s);
        QCOMPARE(entries->at(1).method, quint16(8));
        QVERIFY(!entries->at(1).is_symlink());
        QVERIFY(entries->at(3).is_symlink());
        const auto data = zip_extract(zip, entries->at(1), 1 << 20, &error);
        QVERIFY2(data.has_value(), qPrintable(error));
        QCOMPARE(*data, big);
        // value_or turns a failed extraction into an empty array, so a failure shows up as a
        // mismatch.
        QCOMPARE(zip_extract(zip, entries->at(2), 100, &error).value_or(QByteArray()),
                 QByteArray("license text"));
        // The cap is applied from the directory's size, before any unpacking.
        QVERIFY(!zip_extract(zip, entries->at(1), big.size() - 1, &error).has_value());
    }

    void refuses_damaged_archives_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<bool>("lists");
        // This one-entry archive is the base that the cut-off cases below damage.
        const QByteArray good = make_zip({{"a/chromedriver", "#!/bin/sh\necho hi\n", true}});
        // The text starts with the "PK" signature but has no end record, so listing fails.
        QTest::addRow("not a zip") << QByteArray("PK just some text that is long enough") << false;
        // Removing the last 5 bytes cuts into the end record, so listing fails.
        QTest::addRow("end record cut off") << good.left(good.size() - 5) << false;
        // Listing must still succeed for this row; only extracting the entry must fail.
        QTest::addRow("wrong CRC") << make_zip({{"a/chromedriver", "data", true, false, 0755, true}}) << true;
        // The entry carries a second name, "../evil", that differs from "a/chromedriver". Listing
        // passes, but extraction must be refused.
        QTest::addRow("names differ")
            << make_zip({{"a/chromedriver", "data", false, false, 0755, false, "../evil"}}) << true;
        QByteArray cut_data = good;
        cut_data.remove(40, 6); // bytes of the entry's data gone, offsets no longer fit
        QTest::addRow("data cut out") << cut_data << false;
    }
    void refuses_damaged_archives()
    {
        QFETCH(QByteArray, zip);
        QFETCH(bool, lists);
        QString error;
        const auto entries = zip_entries(zip, &error);
        QCOMPARE(entries.has_value(), lists);
        // When listing works, extracting the first entry must fail, so damage caught at either
        // stage leaves an error message.
        if (entries) {
            QVERIFY(!zip_extract(zip, entries->first(), 1 << 20, &error).has_value());
        }
        QVERIFY(!error.isEmpty());
    }

    void entry_names_stay_inside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::addRow("driver") << u"chromedriver-win64/chromedriver.exe"_s << true;
        // ".." only counts as a whole path part; names that merely contain dots pass.
        QTest::addRow("dots in a name") << u"a/..b/c...d"_s << true;
        QTest::addRow("parent") << u"../chromedriver"_s << false;
        QTest::addRow("parent inside") << u"chromedriver-linux64/../../x"_s << false;
        // A trailing ".." is refused just like one in the middle.
        QTest::addRow("parent at the end") << u"a/.."_s << false;
        QTest::addRow("absolute") << u"/usr/bin/chromedriver"_s << false;
        QTest::addRow("drive letter") << u"C:/Windows/chromedriver.exe"_s << false;
        // A drive letter is refused with or without a following slash.
        QTest::addRow("drive relative") << u"C:chromedriver.exe"_s << false;
        // Backslashes count as separators, so a "..\" climb is caught on every platform.
        QTest::addRow("backslash parent") << u"a\\..\\..\\x"_s << false;
        // A control character anywhere in the name makes it unsafe.
        QTest::addRow("control character") << u"a/b\u0001"_s << false;
        // An empty name is refused.
        QTest::addRow("empty") << QString() << false;
    }
    void entry_names_stay_inside()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(zip_entry_name_safe(name), safe);
    }
};

QTEST_GUILESS_MAIN(TestZipReader)
#include "test_zip_reader.moc"
