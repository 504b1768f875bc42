// The title/body template reading on any bytes, also through the menu's own load path: the
// title is one trimmed line, the body is trimmed, and reading the pair again changes nothing.

#include "common/text.h"
#include "fuzz_entry.h"
#include "fuzz_process.h"
#include "quiet_hooks.h"
#include "core/state/app_state.h"
#include "core/state/config_files.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

void check_pair(const QString &title, const QString &body)
{
    fuzz::check(title == py_strip(title), "title not trimmed");
    fuzz::check(split_lines(title).size() <= 1, "title spans lines");
    fuzz::check(body == py_strip(body), "body not trimmed");
    // A template written back from the pair reads the same pair (what saving the two fields
    // and loading them again would do), unless the title itself starts like a title label.
    if (!title.isEmpty() && !title.toLower().startsWith(u"제목:"_s)) {
        const auto [t2, b2] = split_template_text(title + u'\n' + body);
        fuzz::check(t2 == title && b2 == body, "template pair does not read back the same");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto [title, body] = split_template_text(QString::fromUtf8(bytes));
    check_pair(title, body);

    // The menu's own loader on a fixed slice of the inputs: it reads every file into a buffer
    // of the largest allowed size, which under the sanitizers costs tens of milliseconds.
    if (size % 32 != 0)
        return 0;
    fuzz::ensure_core_app();
    static const QString path = QDir(fuzz::scratch_dir()).filePath(u"template.txt"_s);
    fuzz::check(fuzz::put_file(path, bytes), "cannot write the scratch template file");
    fuzz::QuietHooks quiet;
    quiet.next_path = path;
    AppState state;
    ConfigFiles files(state, quiet.hooks());
    QString loaded_body = u"(unset)"_s;
    files.set_body = [&loaded_body](const QString &b) { loaded_body = b; };
    files._load_template_file();
    fuzz::check(quiet.shown.size() == 1 && quiet.shown.first().first == u"완료"_s, "template load failed");
    fuzz::check(state.title_var.get() == title && loaded_body == body, "loader differs from the split");
    return 0;
}
