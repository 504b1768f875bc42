#pragma once
// One job, drawn once per post from the options, the region and the generator: the site,
// the unit, the refrigerant, the path of the work (a leak repaired and the system charged
// by weight, or a measured top-up), the crew and access, and the facts a technician would
// report. Every sentence of a local post is filled from the same job, so a number that the
// post repeats is the same number everywhere, and no sentence names another refrigerant,
// crew or kind of site than the job's.

#include "common/random.h"
#include "content/content_args.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace brevanta {

// Tags of a job and of the sentences that fit it. Within one category a sentence with no
// tag fits every job; with tags it fits the jobs that carry one of them.
namespace job_tag {
enum : quint64 {
    G410 = 1ull << 0, G32 = 1ull << 1, G22 = 1ull << 2,
    SHome = 1ull << 3, SShop = 1ull << 4, SOffice = 1ull << 5, SEdu = 1ull << 6, SFactory = 1ull << 7,
    UWall = 1ull << 8, UStand = 1ull << 9, UMulti = 1ull << 10, UCeil = 1ull << 11, UComm = 1ull << 12,
    Solo = 1ull << 13, Team = 1ull << 14,
    AEasy = 1ull << 15, ANormal = 1ull << 16, ALadder = 1ull << 17, AHigh = 1ull << 18, ANarrow = 1ull << 19,
    PLeak = 1ull << 20, PTop = 1ull << 21,
    LRoof = 1ull << 22, LRoom = 1ull << 23, LRail = 1ull << 24, LWindow = 1ull << 25, LCeil = 1ull << 26,
    LSide = 1ull << 27,
    DetTool = 1ull << 28, DetBubble = 1ull << 29, // how the leak was looked for
    // A top-up's history: short since a young unit was installed, or a good unit that lost
    // charge lately through a leak too slight to find that day (a re-check is agreed).
    HInstall = 1ull << 30, HSlow = 1ull << 31,
};
inline constexpr quint64 GAS = G410 | G32 | G22;
inline constexpr quint64 SITE = SHome | SShop | SOffice | SEdu | SFactory;
inline constexpr quint64 UNIT = UWall | UStand | UMulti | UCeil | UComm;
inline constexpr quint64 CREW = Solo | Team;
inline constexpr quint64 ACCESS = AEasy | ANormal | ALadder | AHigh | ANarrow;
inline constexpr quint64 PATH = PLeak | PTop;
inline constexpr quint64 LOCATION = LRoof | LRoom | LRail | LWindow | LCeil | LSide;
inline constexpr quint64 DETECT = DetTool | DetBubble;
inline constexpr quint64 HISTORY = HInstall | HSlow;
inline constexpr quint64 CATEGORIES[] = {GAS, SITE, UNIT, CREW, ACCESS, PATH, LOCATION, DETECT, HISTORY};
} // namespace job_tag

// True when a sentence with these tags fits a job with these tags.
bool tags_fit(quint64 sentence_tags, quint64 job_tags);

// A text may offer a few wordings of a phrase as "[a|b|c]" (an empty one drops it); each use
// takes one, so a sentence told in many posts is not told word for word alike.
QString pick_wording(QStringView text, Rng &rng);
// Every wording of a text, for checks over the whole table.
QStringList all_wordings(QStringView text);

struct Job {
    quint64 tags = 0;
    bool leak = false;      // leak found and repaired, then nitrogen test, vacuum, charge by weight
    bool customer_voice = false; // "고객 후기": told by the customer
    int crew = 1;
    QString gas;            // "R-410A", "R-32", "R-22"
    // Every {mark} of the story tables and its value for this job.
    QHash<QString, QString> values;
    // Marks whose value is one sentence of several (the request, the cost, the after-service):
    // every template it was drawn from, wordings and marks unresolved, so that a post can draw
    // it again rather than retell what an earlier post said. values holds the first draw.
    QHash<QString, QStringList> choices;
};

// The job of one post. The region is used as given (the caller picks its place keyword).
Job draw_job(const ContentArgs &args, const QString &place, const QString &place_alt, Rng &rng);

// Every option but the region drawn anew from its list (the window's "랜덤" composition and
// brevanta-cli's --random), from the process-wide generator.
ContentArgs random_content_options(const ContentArgs &base);

// The refrigerant an option names ("R-410A 냉매" gives "R-410A"), or empty for a method.
QString refrigerant_named_by(const QString &option);
// Every refrigerant name a text mentions, in the order first seen ("R-410A", "R-32", "R-22").
QStringList refrigerants_in(const QString &text);

} // namespace brevanta
