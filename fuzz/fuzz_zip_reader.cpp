// The zip reader and the driver unpacking on any bytes: no throw but UserError, no output
// past its cap, and no accepted entry name that leaves its folder.

#include "common/errors.h"
#include "common/zip_reader.h"
#include "fuzz_entry.h"
#include "posting/webdriver/driver_fetch.h"

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    constexpr qint64 cap = 1 << 20;

    // The bytes as a bare deflate stream too: the inflater sees far more shapes that way.
    if (const auto out = inflate_raw(bytes, cap))
        fuzz::check(out->size() <= cap, "inflated past the cap");

    QString error;
    if (const auto entries = zip_entries(bytes, &error, 1000)) {
        fuzz::check(entries->size() <= 1000, "more entries than allowed");
        for (const ZipEntry &e : *entries) {
            const auto d = zip_extract(bytes, e, cap, &error);
            if (d) {
                fuzz::check(d->size() <= cap && quint32(d->size()) == e.size, "extracted size differs");
                fuzz::check(crc32_of(*d) == e.crc32, "extracted data fails its CRC");
            }
        }
    } else {
        fuzz::check(!error.isEmpty(), "refused without a reason");
    }
    try {
        const QByteArray driver = unpack_driver_archive(bytes, u"linux64"_s, cap);
        fuzz::check(!driver.isEmpty() && driver.size() <= cap, "driver empty or past the cap");
        // Accepted only when every name stays inside and nothing is a link.
        const auto entries = zip_entries(bytes);
        fuzz::check(entries.has_value(), "accepted an unreadable archive");
        for (const ZipEntry &e : *entries)
            fuzz::check(zip_entry_name_safe(e.name) && !e.is_symlink(), "accepted an unsafe entry");
    } catch (const UserError &e) {
        fuzz::check(!e.message().isEmpty(), "refused without a reason");
    }
    return 0;
}
