// brevanta-cli titles: the local title candidates of a title style, one a line.

#include "cli/cli.h"
#include "content/region_names.h"
#include "titles/title_dispatch.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int run_titles(const QStringList &args)
{
    using namespace brevanta;
    cli::ArgParser p(u"titles"_s,
                     u"제목형식에 따른 로컬 제목 후보를 한 줄에 하나씩 출력합니다 (같은 --salt면 같은 결과)."_s);
    p.add_content_flags(true);
    p.add_option(u"salt"_s, u"다양성 솔트 (비우면 내용마다 고정된 선택)"_s);
    if (!p.parse(args))
        return p.exit_code();
    ContentArgs a = p.content();
    // The region as the window uses it: a list entry loses its board address and "전체".
    a.region = _clean_region_display_value(a.region);
    const QStringList titles = _build_diverse_title_candidates(a.title_style, a.region, a.job, a.brand, a.typ, a.envv,
                                                               a.symptom, a.request, a.work, p.value(u"salt"_s));
    QString text;
    for (const QString &t : titles)
        text += t + u'\n';
    cli::out(text);
    return 0;
}

} // namespace

BREVANTA_CLI_COMMAND(titles, u"제목 후보 목록 출력"_s, run_titles);
