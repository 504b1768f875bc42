// brevanta-cli doctor: what posting needs, one line each (Chrome, the driver and whether it
// matches, the data folder, regions.json, the OpenAI key, the Naver profiles, the XE account,
// the ledger), with the next step in Korean where something is wrong. The settings are the
// window's automatic configuration, or the file given with --config. Exits 1 when something
// blocks posting.

#include "cli/cli.h"
#include "core/setup/controller.h"
#include "core/state/app_state.h"
#include "core/state/config_files.h"
#include "core/state/credential_store.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int run_doctor(const QStringList &args)
{
    using namespace brevanta;
    cli::ArgParser p(u"doctor"_s, u"등록에 필요한 것(크롬, 드라이버, 폴더, 키, 계정, 기록)을 점검합니다."_s);
    p.add_option(u"config"_s, u"설정 파일(JSON) 경로 (없으면 창의 자동 설정)"_s);
    p.add_switch(u"online"_s, u"OpenAI가 키를 받아 주는지 API에 물어봅니다"_s);
    if (!p.parse(args))
        return p.exit_code();

    AppState state;
    UiHooks hooks;
    hooks.box = [](BoxKind, const QString &title, const QString &text) {
        cli::err(u"[%1] %2\n"_s.arg(title, QString(text).replace(u'\n', u' ')));
    };
    ConfigFiles files(state, hooks);
    if (p.is_set(u"config"_s)) {
        if (!files.load_cfg_from_file(p.value(u"config"_s), true)) {
            cli::err(u"설정 파일을 읽을 수 없습니다: %1\n"_s.arg(p.value(u"config"_s)));
            return 2;
        }
    } else {
        files._autoload_default_config();
    }
    // The account as a post would have it: the environment first, then the system's store.
    if (const QString id = qEnvironmentVariable("BREVANTA_XE_USER"); !id.isEmpty())
        state.user_id.set(id);
    if (const QString pw = qEnvironmentVariable("BREVANTA_XE_PASSWORD"); !pw.isEmpty())
        state.user_pw.set(pw);
    if (state.user_pw.get().isEmpty()) {
        const auto store = system_credential_store();
        restore_xe_password(state, *store);
    }

    const QList<CheckLine> lines = run_checkup(checkup_inputs_from_state(state, p.flag(u"online"_s)));
    for (const CheckLine &l : lines)
        cli::out(l.line() + u'\n');
    cli::out(checkup_summary(lines) + u'\n');
    return checkup_blocks_posting(lines) ? 1 : 0;
}

} // namespace

BREVANTA_CLI_COMMAND(doctor, u"등록 준비 점검 (크롬, 드라이버, 폴더, 키, 계정, 기록)"_s, run_doctor);
