// brevanta-cli keywords: the keyword-and-hashtag text of the window's keyword button.

#include "cli/cli.h"
#include "content/keywords_hashtags.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int run_keywords(const QStringList &args)
{
    using namespace brevanta;
    cli::ArgParser p(u"keywords"_s, u"지역과 옵션으로 키워드/해시태그 문구를 만듭니다 (주지 않은 항목은 비워 둡니다)."_s);
    // With false, a flag that is not given stays empty, so the text covers only what the user
    // passed. generate and images take the window's defaults instead.
    p.add_content_flags(false);
    if (!p.parse(args))
        return p.exit_code();
    const ContentArgs a = p.content();
    // The fields are passed by position in this fixed order, with the region last.
    cli::out(build_keywords_hashtags(a.job, a.typ, a.brand, a.envv, a.symptom, a.request, a.refrigerant, a.work,
                                     a.region)
             + u'\n');
    return 0;
}

} // namespace

BREVANTA_CLI_COMMAND(keywords, u"키워드/해시태그 문구 출력"_s, run_keywords);
