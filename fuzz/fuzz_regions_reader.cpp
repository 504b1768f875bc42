// The regions.json reader on any bytes: it either reads a table or raises UserError.

#include "common/errors.h"
#include "content/regions_file.h"
#include "fuzz_entry.h"

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Only UserError is caught, so any other exception escapes and the fuzzer reports it.
    try {
        const RegionsData d = load_regions_json_bytes(bytes, u"fuzz.json"_s);
        if (d.default_site)
            fuzz::check(d.site(*d.default_site) != nullptr, "default site is not a site");
        // An unrecognised shape must come back empty, with no sites and no default.
        if (d.shape == RegionsShape::Unrecognised)
            fuzz::check(d.sites.isEmpty() && !d.default_site, "unrecognised shape with content");
        for (const auto &s : d.sites)
            for (const QString &r : s.second.regions)
                fuzz::check(!r.isEmpty(), "empty region string");
    } catch (const UserError &e) {
        // Every refusal must name the file given to the reader, here "fuzz.json".
        fuzz::check(e.message().contains(u"fuzz.json"_s), "error message does not name the file");
    }
    return 0;
}
