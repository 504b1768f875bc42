// brevanta-cli diversity: how varied the posts of the chosen options are, measured over N
// posts written in a row, before the user starts a posting loop with them.

#include "cli/cli.h"
#include "content/region_names.h"
#include "writer/diversity_report.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta::cli {
namespace {

constexpr qint64 MAX_COUNT = 1000;

int run_diversity_command(const QStringList &args)
{
    ArgParser p(
        u"diversity"_s,
        u"글 N편을 이어서 로컬 템플릿으로 작성해 제목과 본문의 반복 정도를 보고합니다 (사용자 품질 이력은 읽지도 쓰지도 않음)."_s);
    p.add_option(u"count"_s, u"작성할 글 수"_s, u"100"_s);
    p.add_switch(u"random"_s, u"지역 외 모든 옵션을 글마다 무작위로 고름"_s);
    p.add_switch(u"no-strict-keyword"_s, u"제목에 서비스 키워드를 강제하지 않음"_s);
    p.add_content_flags(true);
    if (!p.parse(args))
        return p.exit_code();

    qint64 count = 0;
    if (!p.int_value(u"count"_s, &count))
        return 2;
    if (count < 1 || count > MAX_COUNT) {
        err(u"--count는 1에서 %1 사이여야 합니다.\n"_s.arg(MAX_COUNT));
        return 2;
    }
    DiversityRun run;
    run.args = p.content();
    run.args.region = _clean_region_display_value(run.args.region);
    if (run.args.region.isEmpty()) {
        err(u"글 지역을 먼저 선택하세요. (--region)\n"_s);
        return 2;
    }
    run.count = int(count);
    run.random_options = p.flag(u"random"_s);
    run.strict_title_keyword = !p.flag(u"no-strict-keyword"_s);

    out(format_diversity_report(run_diversity(run), run));
    return 0;
}

} // namespace

BREVANTA_CLI_COMMAND(diversity, u"옵션별 글 다양성 측정"_s, run_diversity_command);

} // namespace brevanta::cli
