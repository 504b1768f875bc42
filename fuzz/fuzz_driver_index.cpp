// The driver version lists on any bytes: read or refused with a reason, never a throw; every
// download read has a plausible version and an address, and the pick keeps the major version.

#include "fuzz_entry.h"
#include "posting/webdriver/driver_index.h"
#include "posting/webdriver/versions.h"

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto list = parse_driver_index(bytes, u"linux64"_s, &error);
    if (!list) {
        fuzz::check(!error.isEmpty(), "refused without a reason");
        return 0;
    }
    for (const DriverDownload &d : *list) {
        fuzz::check(version_major(d.version) > 0, "download without a version");
        fuzz::check(!d.url.isEmpty(), "download without an address");
    }
    for (const QString &chrome : {u"121.0.6167.85"_s, u"1.0"_s, u"99999.1.2.3"_s}) {
        const auto pick = pick_driver_download(*list, chrome);
        if (pick)
            fuzz::check(version_major(pick->version) == version_major(chrome),
                        "picked another major version");
    }
    return 0;
}
