// The configuration file loader on any bytes, through the menu's own load path: it either
// restores the file or shows "불러오기 실패" with a reason; a restored state saves, and what
// it saves loads back to the same file, never carrying the account or the API key.

#include "common/errors.h"
#include "fuzz_entry.h"
#include "fuzz_process.h"
#include "quiet_hooks.h"
#include "core/state/app_state.h"
#include "core/state/config_files.h"
#include "core/state/config_json.h"

#include <QDir>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

// Values that must never reach a saved file; the fuzzer's input is checked not to carry them.
const QByteArray SECRET_ID = "fuzz-id-5e0c9a1f77";
const QByteArray SECRET_PW = "fuzz-pw-b41d02c6e3";
const QByteArray SECRET_KEY = "sk-fuzz-9d8e7f6a5b4c";

void plant_secrets(AppState &s)
{
    s.user_id.set(QString::fromLatin1(SECRET_ID));
    s.user_pw.set(QString::fromLatin1(SECRET_PW));
    s.openai_key.set(QString::fromLatin1(SECRET_KEY));
}

// The saved bytes, or empty when the state cannot be saved (a field that is not a number).
QByteArray saved_or_empty(AppState &s)
{
    try {
        return build_config_json(s);
    } catch (const UserError &e) {
        fuzz::check(!e.message().isEmpty(), "save refused without a reason");
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensure_core_app();
    static const QString path = QDir(fuzz::scratch_dir()).filePath(u"loaded_config.json"_s);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::check(fuzz::put_file(path, bytes), "cannot write the scratch config file");

    fuzz::QuietHooks quiet;
    AppState state;
    plant_secrets(state);
    ConfigFiles files(state, quiet.hooks());
    const bool ok = files.load_cfg_from_file(path, false);
    fuzz::check(quiet.shown.size() == 1, "load did not show exactly one box");
    const auto &[title, text] = quiet.shown.first();
    if (!ok) {
        fuzz::check(title == u"불러오기 실패"_s && !text.isEmpty(), "failed load without a reason");
        return 0;
    }
    fuzz::check(title == u"불러오기 완료"_s, "successful load with the wrong box");

    const QByteArray first = saved_or_empty(state);
    if (first.isEmpty())
        return 0;
    const bool planted = bytes.contains(SECRET_ID) || bytes.contains(SECRET_PW) || bytes.contains(SECRET_KEY);
    if (!planted)
        fuzz::check(!first.contains(SECRET_ID) && !first.contains(SECRET_PW) && !first.contains(SECRET_KEY),
                    "a secret reached the saved configuration");

    // What was saved loads into a fresh state and saves the same bytes again.
    AppState again;
    restore_config_json(again, first);
    fuzz::check(saved_or_empty(again) == first, "saved configuration does not load back the same");
    return 0;
}
