// Picking pictures from a folder: limits, unreadable files, counts, extension case.
#include "common/random.h"
#include "posting/xe_poster.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

class TestPickImages final : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    void write_image(const QString &name, int w, int h)
    {
        // A small one-bit PNG; for the picker only the pixel size matters.
        QImage img(w, h, QImage::Format_Mono);
        img.fill(0);
        QVERIFY(img.save(dir.filePath(name), "PNG"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        write_image(u"a.png"_s, 10, 10);
        write_image(u"b.PNG"_s, 12, 10);
        write_image(u"c.Jpg.png"_s, 14, 10);
        // Both are valid PNGs that must still be left out: one is 10001 pixels wide, the other has
        // 5000x4001 = 20,004,000 pixels.
        write_image(u"too_wide.png"_s, 10001, 1);
        write_image(u"too_many_pixels.png"_s, 5000, 4001);
        // Bytes that do not decode under an image extension, a text file, and a folder named like
        // a picture must all be skipped.
        QFile bad(dir.filePath(u"corrupt.jpg"_s));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not an image at all");
        bad.close();
        QFile txt(dir.filePath(u"notes.txt"_s));
        QVERIFY(txt.open(QIODevice::WriteOnly));
        txt.write("x");
        QVERIFY(QDir(dir.path()).mkdir(u"sub.png"_s)); // a folder with an image name
    }

    void picks_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("count");
        QTest::addRow("fewer than there are") << 2 << 2;
        // Asking for more than exist returns all three, and zero or a negative count returns
        // nothing.
        QTest::addRow("more than there are: all") << 10 << 3;
        QTest::addRow("zero") << 0 << 0;
        QTest::addRow("negative") << -1 << 0;
    }
    void picks()
    {
        QFETCH(int, n);
        QFETCH(int, count);
        // Only the three small images may come back, as canonical paths, whatever the case of
        // their extension.
        const QSet<QString> allowed{QDir(dir.path()).canonicalPath() + u"/a.png"_s,
                                    QDir(dir.path()).canonicalPath() + u"/b.PNG"_s,
                                    QDir(dir.path()).canonicalPath() + u"/c.Jpg.png"_s};
        // Ten seeds of the shared generator, so the limits and the no-repeat rule hold over many
        // draws and not just one order.
        for (quint64 seed = 1; seed <= 10; ++seed) {
            SharedRng::instance().seed(seed);
            const QStringList got = XePoster::_pick_images(dir.path(), n);
            QCOMPARE(got.size(), count);
            QCOMPARE(QSet<QString>(got.begin(), got.end()).size(), count); // never the same file twice
            for (const QString &p : got)
                QVERIFY2(allowed.contains(p), qPrintable(p));
        }
    }

    void order_is_random()
    {
        QSet<QString> firsts;
        // With all three picked only the order can change; across 30 seeds the first file must
        // differ at least once.
        for (quint64 seed = 1; seed <= 30; ++seed) {
            SharedRng::instance().seed(seed);
            firsts.insert(XePoster::_pick_images(dir.path(), 3).value(0));
        }
        QVERIFY(firsts.size() > 1);
    }

    void missing_or_empty_folder()
    {
        // An empty path and a folder that does not exist both give an empty list.
        QVERIFY(XePoster::_pick_images(QString(), 3).isEmpty());
        QVERIFY(XePoster::_pick_images(dir.filePath(u"nope"_s), 3).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPickImages)
#include "test_pick_images.moc"
