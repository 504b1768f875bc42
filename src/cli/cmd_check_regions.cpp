// brevanta-cli check-regions FILE: reads a regions database with the program's own reader
// and reports what it found. Exit code 0 only when at least one region was read.

#include "cli/cli.h"
#include "common/errors.h"
#include "content/regions_file.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int run_check_regions(const QStringList &args)
{
    using namespace brevanta;
    cli::ArgParser p(u"check-regions"_s, u"지역 파일(regions.json)을 읽어 형식, 사이트별 지역 수, 기본 사이트를 보여 줍니다."_s);
    p.add_positional(u"FILE"_s, u"지역 파일 경로"_s);
    if (!p.parse(args))
        return p.exit_code();
    const QString path = p.positionals().first();
    RegionsData data;
    try {
        data = load_regions_json_any(path);
    } catch (const UserError &e) {
        cli::err(u"오류: %1\n"_s.arg(e.message()));
        return 1;
    }
    QString text = u"파일: %1\n형식: %2\n사이트: %3개, 지역: %4개\n"_s.arg(path, regions_shape_name(data.shape))
                       .arg(data.sites.size())
                       .arg(data.region_count());
    for (const auto &[name, site] : data.sites) {
        text += u"  - %1: 지역 %2개"_s.arg(name).arg(site.regions.size());
        if (!site.board_url.isEmpty())
            text += u", 게시판 %1"_s.arg(_norm_url(site.board_url));
        text += u'\n';
    }
    text += u"기본 사이트: %1\n"_s.arg(data.default_site.value_or(u"(없음)"_s));
    cli::out(text);
    if (data.region_count() == 0) {
        cli::err(data.shape == RegionsShape::Unrecognised ? u"오류: 알 수 없는 형식이라 지역을 읽지 못했습니다.\n"_s
                                                          : u"오류: 읽은 지역이 없습니다.\n"_s);
        return 1;
    }
    return 0;
}

} // namespace

// Registered by hand: the command name has a hyphen, which the macro cannot spell.
static const bool brevanta_cli_reg_check_regions =
    brevanta::cli::register_command(u"check-regions"_s, u"지역 파일 점검"_s, run_check_regions);
