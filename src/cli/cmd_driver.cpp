// brevanta-cli driver: the installed Chrome's and chromedriver's versions, and with --fetch the
// chromedriver that matches Chrome, downloaded into the program's driver folder (the per-user
// one when the program folder cannot be written). The old driver stays until the new one has
// passed its checks.

#include "cli/cli.h"
#include "common/errors.h"
#include "posting/webdriver/driver_fetch.h"
#include "posting/webdriver/versions.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

int run_driver(const QStringList &args)
{
    using namespace brevanta;
    cli::ArgParser p(u"driver"_s, u"크롬과 chromedriver의 버전을 확인하고, --fetch 로 맞는 드라이버를 받습니다."_s);
    p.add_switch(u"fetch"_s, u"설치된 크롬에 맞는 chromedriver를 받아 driver 폴더에 둡니다"_s);
    p.add_option(u"chrome"_s, u"크롬 실행 파일 경로 (없으면 설치된 크롬)"_s);
    p.add_option(u"index-url"_s, u"버전 목록(JSON) 주소 (없으면 기본 주소, BREVANTA_DRIVER_INDEX_URL 우선)"_s);
    if (!p.parse(args))
        return p.exit_code();
    const QString chrome = p.value(u"chrome"_s).trimmed();

    if (!p.flag(u"fetch"_s)) {
        const BrowserSetup setup = inspect_browser_setup(chrome);
        const auto found = [](const QString &version, const QString &path) {
            return version.isEmpty() ? u"찾지 못함"_s : u"%1 (%2)"_s.arg(version, path);
        };
        cli::out(u"크롬: %1\n"_s.arg(found(setup.chrome_version, setup.chrome_shown)));
        cli::out(u"chromedriver: %1\n"_s.arg(found(setup.driver_version, setup.driver_path)));
        if (setup.mismatch()) {
            cli::err(version_mismatch_text(setup.chrome_version, setup.driver_version) + u'\n');
            return 1;
        }
        if (setup.chrome_version.isEmpty() || setup.driver_version.isEmpty())
            return 1;
        cli::out(u"버전이 맞습니다.\n"_s);
        return 0;
    }

    DriverFetchRequest req;
    req.chrome_binary = chrome;
    req.index_url = p.value(u"index-url"_s).trimmed();
    std::optional<DriverFetchProgress::Stage> shown;
    const auto progress = [&shown](const DriverFetchProgress &step) {
        // The download reports every block: one line per stage is enough on a terminal.
        if (step.text.isEmpty() || shown == step.stage)
            return;
        shown = step.stage;
        cli::out(u"… "_s + step.text + u'\n');
    };
    try {
        const DriverFetchResult r = fetch_matching_driver(req, progress);
        cli::out(driver_fetch_done_text(r) + u'\n');
        return 0;
    } catch (const std::exception &e) {
        cli::err(u"드라이버를 받지 못했습니다 (지금 쓰던 드라이버는 그대로 둡니다): %1\n"_s.arg(error_text(e)));
        return 1;
    }
}

} // namespace

BREVANTA_CLI_COMMAND(driver, u"크롬과 chromedriver 버전 확인, --fetch 로 맞는 드라이버 받기"_s, run_driver);
