// Board pictures: picking files from folders and uploading them through file inputs.
#include "posting/xe_poster.h"

#include "common/log.h"
#include "common/random.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
// A picture whose width times height exceeds this is skipped; 5000×4000 (exactly 20,000,000)
// passes, while 5000×4001 does not.
constexpr qint64 MAX_IMAGE_PIXELS = 20'000'000;
constexpr int MAX_IMAGE_SIDE = 10'000;

// These fallback CSS selectors for the upload input are tried in order, from the board's own ids
// down to any file input, and are used only when the config list "selector_file_inputs" is empty.
const QStringList &default_file_inputs()
{
    static const QStringList v{u"#xe-fileupload"_s, u"input[name='Filedata']"_s,
                               u"span.xefu-btn input[type='file']"_s, u"input[type='file'][multiple]"_s,
                               u"input[type='file']"_s};
    return v;
}

// Answers false when Qt cannot read the file or cannot report its size, so such files are never
// picked.
bool image_within_limits(const QString &path)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    // The product is taken in 64 bits so that sides reported near the int limit cannot overflow
    // before the comparison.
    return qint64(size.width()) * size.height() <= MAX_IMAGE_PIXELS && size.width() <= MAX_IMAGE_SIDE
        && size.height() <= MAX_IMAGE_SIDE;
}
} // namespace

// Returns at most n random picture paths from the folder. A blank or missing folder, or an n of
// zero or less, gives an empty list.
QStringList XePoster::_pick_images(const QString &folder, int n)
{
    if (folder.trimmed().isEmpty())
        return {};
    const QDir dir(folder.trimmed());
    if (!dir.exists())
        return {};
    // Extensions are matched without regard to case and each file is listed once, so a
    // picture is never picked twice on a case-insensitive file system.
    QStringList found;
    QSet<QString> seen;
    const QStringList patterns{u"*.jpg"_s, u"*.jpeg"_s, u"*.png"_s, u"*.gif"_s};
    for (const QFileInfo &fi : dir.entryInfoList(patterns, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        // The canonical path resolves links, so two links to one file count once; the absolute
        // path stands in when no canonical path can be made.
        const QString p = fi.canonicalFilePath().isEmpty() ? fi.absoluteFilePath() : fi.canonicalFilePath();
        if (!fi.isFile() || seen.contains(p))
            continue;
        seen.insert(p);
        if (image_within_limits(p))
            found << p;
    }
    // The whole list is shuffled before it is cut down to n, so the files kept are a random subset
    // and not the first n by name.
    SharedRng::instance().with([&](Rng &r) { r.shuffle(found); });
    if (n <= 0)
        return {};
    if (found.size() > n)
        found.resize(n);
    return found;
}

// Counts img elements inside every frame that each "selector_iframes" entry matches, returning to
// the top document before and after each frame, even on failure. The top-level editor selectors
// are counted only when the frames give zero.
int XePoster::_count_editor_images()
{
    if (!driver)
        return 0;
    int count = 0;
    for (const QString &sel : cfg.list(u"selector_iframes"_s)) {
        QList<Element> frames;
        try {
            frames = driver->find_elements(By::Css, sel);
        } catch (const std::exception &) {
        }
        for (const Element &f : frames) {
            try {
                driver->switch_to_default_content();
                driver->switch_to_frame(f);
                count += int(driver->find_elements(By::TagName, u"img"_s).size());
                driver->switch_to_default_content();
            } catch (const std::exception &) {
                try {
                    driver->switch_to_default_content();
                } catch (const std::exception &) {
                }
            }
        }
    }
    if (count == 0)
        count = int(_safe_find_all(By::Css, u".xe_content img, [contenteditable='true'] img"_s).size());
    return count;
}

// Polls every 0.25 s until the count exceeds prev or the deadline passes; the count is taken at
// least once, even with a zero timeout.
bool XePoster::_wait_for_image_increase(int prev, double timeout_s)
{
    const double end = deadline_after(timeout_s);
    for (;;) {
        if (_count_editor_images() > prev)
            return true;
        if (clock().monotonic_s() >= end)
            return false;
        sleep_s(0.25);
    }
}

bool XePoster::_upload_files_via_inputs(const QStringList &paths)
{
    if (!driver)
        return false;
    try {
        driver->switch_to_default_content();
    } catch (const std::exception &) {
    }
    if (paths.isEmpty())
        return false;
    // This count is taken before any send, and success always means the editor now shows more
    // images than this.
    int prev = _count_editor_images();
    // All paths go into one send_keys call, separated by line feeds, for a file input that takes
    // several files.
    const QString payload = paths.join(u'\n');
    QStringList selectors = cfg.list(u"selector_file_inputs"_s);
    if (selectors.isEmpty())
        selectors = default_file_inputs();
    // Unhides and enables the input so that send_keys can reach it; a failure here is ignored and
    // the send is tried anyway.
    static const QString make_usable = uR"JS(
        var el = arguments[0];
        el.style.display = 'block'; el.style.visibility = 'visible'; el.style.opacity = 1;
        el.removeAttribute('disabled'); el.removeAttribute('hidden');
        try { el.scrollIntoView({block: 'center', behavior: 'instant'}); } catch (e) {}
    )JS"_s;
    for (const QString &sel : selectors) {
        const std::optional<Element> input = _safe_find(By::Css, sel);
        if (!input)
            continue;
        try {
            driver->execute_script(make_usable, {input->to_json()});
        } catch (const std::exception &) {
        }
        try {
            driver->send_keys(*input, payload);
            const bool rose = _wait_for_image_increase(prev, 15);
            // After the wait, a short pause and a recount catch an image that appears just after
            // the time-out.
            sleep_s(0.4);
            if (rose || _count_editor_images() > prev)
                return true;
            log_warning(u"[IMG] 파일 입력은 됐지만 에디터 이미지 수 증가를 확인하지 못함 sel=%1"_s.arg(sel));
            // This skips the per-file attempt below: that attempt runs only when sending the
            // joined list threw.
            continue;
        } catch (const std::exception &e) {
            log_warning(u"[IMG] 업로드 실패 sel=%1 err=%2"_s.arg(sel, QString::fromUtf8(e.what())));
        }
        bool any = false;
        for (const QString &p : paths) {
            try {
                driver->send_keys(*input, p);
                _wait_for_image_increase(prev, 15);
                sleep_s(0.2);
                const int now = _count_editor_images();
                if (now > prev) {
                    // Raising prev means each later file must add images beyond those already
                    // counted.
                    prev = now;
                    any = true;
                }
            } catch (const std::exception &e) {
                log_warning(u"[IMG] 단건 업로드 실패 sel=%1 err=%2"_s.arg(sel, QString::fromUtf8(e.what())));
            }
        }
        if (any)
            return true;
    }
    // Reached both when no selector found an input and when every input found failed to raise the
    // count.
    log_warning(u"[IMG] 업로드 대상 입력요소 찾지 못함"_s);
    return false;
}

} // namespace brevanta
