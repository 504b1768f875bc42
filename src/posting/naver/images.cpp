/*
 * Puts pictures into the Naver editor by handing file paths to an input[type=file] of the page,
 * and spreads extra pictures between body paragraphs. Before any upload, native file dialogs of
 * the driver's browser are closed, and every frame gets a file-dialog blocker and a format-toolbar
 * guard script. naver_upload_images then handles one file at a time: it counts the editor's
 * images, puts the caret at the body end and sends the path to a file input, pressing the photo
 * toolbar button only when no input takes it. Success means the image count has risen. Most
 * helpers switch frames and end with the browser back in the top document.
 */
#include "posting/naver/images.h"

#include "common/errors.h"
#include "common/log.h"
#include "common/random.h"
#include "common/text.h"
#include "posting/naver/editor.h"
#include "posting/naver/scripts.h"
#include "posting/naver/typing.h"
#include "posting/browser/platform/native_dialogs.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// Message of the UserError thrown when a planned group of extra images is not confirmed; it points
// at the files written by _dump_debug.
const QString EXTRA_IMAGES_FAILED =
    u"네이버 추가이미지 업로드에 실패했습니다. 생성된 naver_photo_*.html/png 파일을 확인하세요."_s;

void log_upload_done(const QString &path)
{
    log_info(u"[NAVER IMG] 이미지 업로드 완료: %1"_s.arg(path));
}

// Paragraphs are rejoined with one blank line and trimmed, so {"a", "b"} becomes "a\n\nb", the
// same separator that naver_split_paragraphs splits on.
QString join_trimmed(const QStringList &paragraphs)
{
    return py_strip(paragraphs.join(u"\n\n"_s));
}

} // namespace

void naver_close_native_file_dialogs(XePoster &poster) noexcept
{
    try {
        // With no driver the pid is 0, and nothing is closed.
        const qint64 pid = poster.driver ? poster.driver->driver_pid() : 0;
        if (pid > 0)
            platform::close_native_file_dialogs(static_cast<std::uint32_t>(pid));
    } catch (...) {
    }
}

bool naver_install_file_dialog_blocker_current_frame(XePoster &poster) noexcept
{
    try {
        // The script's answer is read as a bool; any exception, including a non-std one, gives
        // false.
        return naver_run_js(poster, naver_js::file_dialog_blocker()).toBool();
    } catch (...) {
        return false;
    }
}

void naver_install_file_dialog_blocker_all_frames(XePoster &poster, int max_depth) noexcept
{
    try {
        QList<FrameChain> chains;
        // A failure listing frames is swallowed, and the empty list then falls back to one empty
        // chain, so the blocker still gets one pass.
        try {
            chains = poster._frame_chains(max_depth);
        } catch (...) {
        }
        if (chains.isEmpty())
            chains << FrameChain{};
        for (const FrameChain &chain : chains) {
            try {
                poster._switch_to_frame_chain(chain);
                naver_install_file_dialog_blocker_current_frame(poster);
            } catch (...) {
            }
        }
    } catch (...) {
    }
    // Runs after every path, so callers always get the browser back in the top document.
    naver_to_top(poster);
}

bool naver_install_format_toolbar_guard_current_frame(XePoster &poster) noexcept
{
    try {
        return naver_run_js(poster, naver_js::format_toolbar_guard()).toBool();
    } catch (...) {
        return false;
    }
}

// Unlike the blocker, a failure listing frames patches nothing here. The result is true when at
// least one frame's script answered true.
bool naver_install_format_toolbar_guard_all_frames(XePoster &poster, int max_depth) noexcept
{
    bool any = false;
    try {
        naver_to_top(poster);
        for (const FrameChain &chain : poster._frame_chains(max_depth)) {
            try {
                poster._switch_to_frame_chain(chain);
                // The install call comes before `|| any`, so it runs in every frame; with the
                // operands swapped, frames after the first success would be skipped.
                any = naver_install_format_toolbar_guard_current_frame(poster) || any;
            } catch (...) {
            }
        }
    } catch (...) {
    }
    naver_to_top(poster);
    return any;
}

// Sums count_images over the frames down to depth 5. A frame whose switch or script throws adds 0,
// but an exception from listing the frames is not caught.
int naver_count_editor_images(XePoster &poster)
{
    int total = 0;
    for (const FrameChain &chain : poster._frame_chains(5)) {
        try {
            poster._switch_to_frame_chain(chain);
            total += naver_run_js(poster, naver_js::count_images()).toInt();
        } catch (const std::exception &) {
        }
    }
    naver_to_top(poster);
    return total;
}

bool naver_wait_for_image_increase(XePoster &poster, int prev, double timeout_s)
{
    const double end = deadline_after(timeout_s);
    while (clock().monotonic_s() < end) {
        try {
            if (naver_count_editor_images(poster) > prev)
                return true;
            // While "업로드" or "첨부" text is visible within 3 frames, each poll waits 0.4 s longer.
            if (poster._text_exists_anywhere(u"업로드"_s, 3) || poster._text_exists_anywhere(u"첨부"_s, 3))
                sleep_s(0.4);
        } catch (const std::exception &) {
        }
        sleep_s(0.35);
    }
    // One last count after the deadline, so a late increase still counts; this count is not
    // guarded against exceptions.
    return naver_count_editor_images(poster) > prev;
}

// True as soon as the body was clicked, even if the caret script that follows throws; false when
// no body target is found.
bool naver_focus_body_end_for_image(XePoster &poster)
{
    bool clicked = false;
    try {
        const auto body = naver_find_body_target(poster, std::nullopt);
        if (!body) {
            naver_to_top(poster);
            return false;
        }
        poster._switch_to_frame_chain(body->chain);
        poster._click_element_strong(body->element);
        clicked = true;
        naver_run_js(poster, naver_js::body_end_caret(), {body->element.to_json()});
    } catch (const std::exception &) {
    }
    naver_to_top(poster);
    return clicked;
}

// The same element reached through two chains is kept once, with the first chain found.
QList<Located> naver_file_input_candidates(XePoster &poster)
{
    QList<Located> out;
    for (const Located &loc : poster._find_elements_anywhere(By::Css, u"input[type='file']"_s, 5)) {
        const bool seen = std::any_of(out.begin(), out.end(), [&](const Located &o) { return o.element == loc.element; });
        if (!seen)
            out << loc;
    }
    return out;
}

void naver_make_file_input_usable(XePoster &poster, const Element &el) noexcept
{
    try {
        naver_run_js(poster, naver_js::make_file_input_usable(), {el.to_json()});
    } catch (...) {
    }
}

// The first input that accepts send_keys wins, and the browser returns to the top document on both
// outcomes.
bool naver_send_files_to_available_input(XePoster &poster, const QStringList &paths)
{
    if (paths.isEmpty())
        return false;
    const QList<Located> inputs = naver_file_input_candidates(poster);
    for (const Located &input : inputs) {
        try {
            poster._switch_to_frame_chain(input.chain);
            naver_make_file_input_usable(poster, input.element);
            const bool multiple = poster.driver->attribute(input.element, u"multiple"_s).has_value();
            // Paths are joined with line feeds only when the input has a multiple attribute and
            // there is more than one path. Otherwise only the first path is sent: three paths to a
            // single input send paths[0] alone.
            const QString payload = multiple && paths.size() > 1 ? paths.join(u'\n') : paths.first();
            poster.driver->send_keys(input.element, payload);
            naver_to_top(poster);
            return true;
        } catch (const std::exception &e) {
            // A failing input is logged and the next candidate is tried.
            log_warning(u"[NAVER IMG] file input send_keys 실패: %1"_s.arg(QString::fromUtf8(e.what())));
        }
    }
    naver_to_top(poster);
    return false;
}

bool naver_click_photo_toolbar_in_current_frame(XePoster &poster)
{
    try {
        return naver_run_js(poster, naver_js::click_photo_in_frame()).toBool();
    } catch (const std::exception &) {
        return false;
    }
}

bool naver_click_photo_toolbar_button(XePoster &poster)
{
    // Dialogs are closed and all frames are patched before the button is pressed.
    naver_close_native_file_dialogs(poster);
    naver_install_file_dialog_blocker_all_frames(poster, 7);
    naver_install_format_toolbar_guard_all_frames(poster, 7);
    // Ordered from most to least specific; the last two entries are XPath, and the rest are CSS.
    static const QStringList selectors{
        u"li.se-toolbar-item.se-toolbar-item-image[data-role='button-container'] button.se-image-toolbar-button[data-group='documentToolbar'][data-type='basic'][data-name='image'][data-log='dot.img']"_s,
        u"li.se-toolbar-item-image button.se-image-toolbar-button[data-name='image'][data-log='dot.img']"_s,
        u"li.se-toolbar-item-image button[data-name='image']"_s,
        u"button.se-image-toolbar-button[data-name='image']"_s,
        u"button[data-name='image'][data-log='dot.img']"_s,
        u"button[data-name='image']"_s,
        u"button[data-log='dot.img']"_s,
        u"li.se-toolbar-item-image button"_s,
        u"//*[contains(@class, 'se-toolbar-item-image')]//*[self::button or self::a][@data-name='image' or contains(@class, 'se-image-toolbar-button') or .//*[contains(normalize-space(), '사진')]]"_s,
        u"//*[self::button or self::a][@data-name='image' or @data-log='dot.img' or .//*[contains(normalize-space(), '사진')] or contains(normalize-space(), '사진 추가')]"_s};
    if (poster._click_matching_anywhere(selectors, {}, {}, 7)) {
        sleep_s(0.8);
        return true;
    }
    // Fallback when no selector matched: a page script per frame looks for the photo button
    // itself.
    for (const FrameChain &chain : poster._frame_chains(7)) {
        try {
            poster._switch_to_frame_chain(chain);
            if (naver_click_photo_toolbar_in_current_frame(poster)) {
                sleep_s(0.8);
                naver_to_top(poster);
                return true;
            }
        } catch (const std::exception &) {
        }
    }
    naver_to_top(poster);
    return false;
}

bool naver_click_image_dialog_confirm(XePoster &poster)
{
    naver_install_format_toolbar_guard_all_frames(poster, 5);
    for (const FrameChain &chain : poster._frame_chains(5)) {
        try {
            poster._switch_to_frame_chain(chain);
            // The script answers candidate elements; values that are not elements are skipped, and
            // the first candidate that _try_click accepts ends the search.
            const QJsonArray cands = naver_run_js(poster, naver_js::image_confirm_candidates()).toArray();
            for (const QJsonValue &v : cands) {
                const auto el = WebDriver::as_element(v);
                if (el && poster._try_click(el)) {
                    naver_to_top(poster);
                    sleep_s(0.6);
                    return true;
                }
            }
        } catch (const std::exception &) {
        }
    }
    naver_to_top(poster);
    return false;
}

namespace {
// Re-patches every frame (the editor may have made new ones) and counts the images, in one
// pass: the blocker and guard down to depth 7, the count down to depth 5.
int patch_frames_and_count(XePoster &poster)
{
    int total = 0;
    for (const FrameChain &chain : poster._frame_chains(7)) {
        try {
            poster._switch_to_frame_chain(chain);
            // The second argument is true only for chains at most 5 frames deep, so the count
            // covers the same frames as naver_count_editor_images while patching reaches depth 7.
            total += naver_run_js(poster, naver_js::patch_and_count_images(), {chain.size() <= 5}).toInt();
        } catch (const std::exception &) {
        }
    }
    naver_to_top(poster);
    return total;
}
} // namespace

// Returns true when at least one file was confirmed. It stops at the first file that cannot be
// sent or verified, and images already uploaded still count toward the result.
bool naver_upload_images(XePoster &poster, const QStringList &paths)
{
    QStringList files;
    for (const QString &p : paths) {
        // Blank or non-existent paths are dropped; the rest become absolute paths.
        const QFileInfo fi(p.trimmed());
        if (!p.trimmed().isEmpty() && fi.isFile())
            files << fi.absoluteFilePath();
    }
    if (files.isEmpty())
        return false;
    naver_close_native_file_dialogs(poster);
    naver_install_file_dialog_blocker_all_frames(poster, 7);
    naver_install_format_toolbar_guard_all_frames(poster, 7);

    bool any = false;
    for (const QString &file : files) {
        naver_close_native_file_dialogs(poster);
        // The baseline is taken before the caret move and the send, so the new image is what
        // raises the count above prev.
        const int prev = patch_frames_and_count(poster);
        naver_focus_body_end_for_image(poster);
        bool sent = naver_send_files_to_available_input(poster, {file});
        if (!sent) {
            // No input took the file, so the photo button is pressed; afterwards the blocker is
            // reinstalled and the send is tried once more.
            if (!naver_click_photo_toolbar_button(poster)) {
                log_warning(u"[NAVER IMG] 사진/이미지 툴바 버튼을 찾지 못함. 일반 se-toolbar-icon은 클릭하지 않습니다."_s);
                poster._dump_debug(u"naver_photo_toolbar_not_found"_s);
                naver_to_top(poster);
                // Returns `any` rather than false, so earlier successful uploads are still
                // reported.
                return any;
            }
            naver_close_native_file_dialogs(poster);
            naver_install_file_dialog_blocker_all_frames(poster, 7);
            sent = naver_send_files_to_available_input(poster, {file});
        }
        if (!sent) {
            log_warning(u"[NAVER IMG] 파일 선택 input을 찾지 못함: %1"_s.arg(file));
            poster._dump_debug(u"naver_photo_file_input_not_found"_s);
            naver_to_top(poster);
            return any;
        }
        naver_close_native_file_dialogs(poster);
        naver_install_format_toolbar_guard_all_frames(poster, 7);
        // A short 8 s wait comes first. Only when it fails is a confirm button clicked, followed
        // by a second 30 s wait.
        if (naver_wait_for_image_increase(poster, prev, 8)) {
            log_upload_done(file);
            any = true;
            sleep_s(0.5);
            continue;
        }
        naver_click_image_dialog_confirm(poster);
        naver_close_native_file_dialogs(poster);
        if (naver_wait_for_image_increase(poster, prev, 30)) {
            log_upload_done(file);
            any = true;
            sleep_s(0.5);
            continue;
        }
        log_warning(u"[NAVER IMG] 이미지 증가 확인 실패: %1"_s.arg(file));
        poster._dump_debug(u"naver_photo_upload_not_verified"_s);
        // Files after an unverified one are not attempted.
        break;
    }
    naver_to_top(poster);
    return any;
}

QStringList naver_split_paragraphs(const QString &body)
{
    // A line feed, optional whitespace, then one or more line feeds: "a\n  \n\nb" gives ["a",
    // "b"], while "a\nb" stays one paragraph.
    static const QRegularExpression blank_lines(u"\\n\\s*\\n+"_s, UNICODE_RE);
    QStringList out;
    for (const QString &p : py_strip(body).split(blank_lines)) {
        const QString t = py_strip(p);
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

QList<QPair<int, QString>> naver_plan_extra_images(int paragraph_count, const QStringList &images, Rng &rng)
{
    QList<QPair<int, QString>> plan;
    // Below 3 paragraphs the range 2..P-1 is empty, and the modulo at the end would divide by
    // zero.
    if (paragraph_count < 3 || images.isEmpty())
        return plan;
    QList<int> positions;
    // Paragraphs 1 and P are never used, so an image never follows the first or the last
    // paragraph.
    for (int i = 2; i <= paragraph_count - 1; ++i)
        positions << i;
    rng.shuffle(positions);
    QStringList shuffled = images;
    rng.shuffle(shuffled);
    // With P=5 the positions are {2,3,4}; four images fill them, and the fourth wraps to
    // positions[0], so that paragraph gets two images.
    for (qsizetype k = 0; k < shuffled.size(); ++k)
        plan.append({positions.at(k % positions.size()), shuffled.at(k)});
    return plan;
}

// Empty body: only the images are uploaded (true when there are none). No images: the body is
// typed whole. Fewer than 3 paragraphs: the body is typed and then all images are uploaded.
// Otherwise text and images alternate as planned.
bool naver_insert_body_with_random_extra_images(XePoster &poster, const QString &body, const QStringList &images)
{
    QStringList imgs;
    for (const QString &i : images)
        if (!i.trimmed().isEmpty())
            imgs << i;
    if (py_strip(body).isEmpty())
        return imgs.isEmpty() ? true : naver_upload_images(poster, imgs);
    if (imgs.isEmpty()) {
        naver_insert_body_text_at_end(poster, body);
        return true;
    }
    const QStringList paragraphs = naver_split_paragraphs(body);
    if (paragraphs.size() < 3) {
        naver_insert_body_text_at_end(poster, body);
        if (!naver_upload_images(poster, imgs))
            throw UserError(EXTRA_IMAGES_FAILED);
        return true;
    }
    // The plan is drawn from the shared generator inside its with() call.
    const auto plan = SharedRng::instance().with(
        [&](Rng &r) { return naver_plan_extra_images(int(paragraphs.size()), imgs, r); });
    QStringList collected;
    // Paragraphs accumulate until one has images planned after it; the plan is 1-based, hence i +
    // 1.
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        collected << paragraphs.at(i);
        QStringList here;
        for (const auto &entry : plan)
            if (entry.first == i + 1)
                here << entry.second;
        if (here.isEmpty())
            continue;
        // The collected paragraphs are typed as one block, then that paragraph's images are
        // uploaded after it.
        naver_insert_body_text_at_end(poster, join_trimmed(collected));
        collected.clear();
        sleep_s(0.35);
        if (!naver_upload_images(poster, here))
            throw UserError(EXTRA_IMAGES_FAILED);
        try {
            // A failed Enter is ignored; the next block is still typed.
            naver_press_enter_for_new_body_paragraph(poster, 1);
        } catch (const std::exception &) {
        }
        sleep_s(0.35);
    }
    // The last paragraph is never a planned position, so this path always leaves text here to
    // type.
    if (!collected.isEmpty())
        naver_insert_body_text_at_end(poster, join_trimmed(collected));
    return true;
}

} // namespace brevanta
