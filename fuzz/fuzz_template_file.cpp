// The title/body template loader on any bytes, through the menu's own load path: the title
// is one trimmed line, the body is trimmed, and loading the loaded pair again changes nothing.

#include "common/text.h"
#include "fuzz_entry.h"
#include "fuzz_process.h"
#include "quiet_dialogs.h"
#include "ui/app_state.h"
#include "ui/config_files.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensure_core_app();
    static const QString path = QDir(fuzz::scratch_dir()).filePath(u"template.txt"_s);
    fuzz::check(fuzz::put_file(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))),
                "cannot write the scratch template file");

    fuzz::QuietDialogs dialogs;
    dialogs.next_path = path;
    AppState state;
    ConfigFiles files(state, nullptr);
    QString body = u"(unset)"_s;
    files.set_body = [&body](const QString &b) { body = b; };
    files._load_template_file();
    fuzz::check(dialogs.shown.size() == 1 && dialogs.shown.first().first == u"완료"_s, "template load failed");

    const QString title = state.title_var.get();
    fuzz::check(title == py_strip(title), "title not trimmed");
    fuzz::check(split_lines(title).size() <= 1, "title spans lines");
    fuzz::check(body == py_strip(body), "body not trimmed");

    // A template written back from the pair reads the same pair (what "저장" then "불러오기"
    // of the two fields would do), unless the title itself starts like a title label.
    if (!title.isEmpty() && !title.toLower().startsWith(u"제목:"_s)) {
        const auto [t2, b2] = split_template_text(title + u'\n' + body);
        fuzz::check(t2 == title && b2 == body, "template pair does not read back the same");
    }
    return 0;
}
