/*
 * Handles the steps after a Naver cafe article is registered: it waits for the article view,
 * presses like once, types a comment and presses the comment register button. Each step polls with
 * Poll for its own timeout, searches frames down to depth 7, and ends in the top document.
 * naver_cafe_like_and_comment_before_close runs them in that order, only when its config flag is
 * on and DRY_RUN is off. The register button is tried only after the comment was typed, and the
 * result is true only when both like and comment succeeded; exceptions are logged without touching
 * the registered article.
 */
#include "posting/naver/like_comment.h"

#include "common/log.h"
#include "common/random.h"
#include "posting/naver/comment.h"
#include "posting/naver/editor.h"
#include "posting/naver/scripts.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// Polls for at least one second and until timeout_s has passed.
class Poll final {
public:
    explicit Poll(double timeout_s)
        : end_(deadline_after(timeout_s)), min_end_(deadline_after(1.0))
    {
    }
    bool more() const
    {
        const double now = clock().monotonic_s();
        // first_ makes the first pass run regardless of time, and min_end_ keeps polling for a
        // full second even for a shorter timeout: with timeout_s 0.2, passes go on until 1 s has
        // passed.
        return now < end_ || now < min_end_ || first_;
    }
    void next() { first_ = false; }

private:
    double end_;
    double min_end_;
    bool first_ = true;
};

QString yes_no(bool b)
{
    // Python-style spelling, used only in the result log line.
    return b ? u"True"_s : u"False"_s;
}

} // namespace

bool naver_cafe_wait_article_after_register(XePoster &poster, double timeout_s)
{
    for (Poll poll(timeout_s); poll.more(); poll.next()) {
        try {
            const QString url = poster.driver->current_url().toLower();
            // Success on a URL that is not the write page and has an article marker, for example
            // ".../articles/123". Otherwise each frame's article_signs script is asked.
            if (!url.contains(u"postwrite"_s)
                && (url.contains(u"articleread"_s) || url.contains(u"articleid"_s) || url.contains(u"/articles/"_s)))
                return true;
            for (const FrameChain &chain : poster._frame_chains(7)) {
                try {
                    poster._switch_to_frame_chain(chain);
                    if (naver_run_js(poster, naver_js::article_signs()).toBool()) {
                        naver_to_top(poster);
                        return true;
                    }
                } catch (const std::exception &) {
                }
            }
            naver_to_top(poster);
        } catch (const std::exception &) {
        }
        sleep_s(0.5);
    }
    return false;
}

bool naver_cafe_click_like_after_post(XePoster &poster, double timeout_s)
{
    for (Poll poll(timeout_s); poll.more(); poll.next()) {
        for (const ScriptCandidate &c : naver_candidates_by_script(poster, naver_js::like_candidates(), 7)) {
            // A like that is already pressed counts as success without a click, so a second run
            // never toggles it off.
            if (c.info.value(u"pressed"_s).toBool()) {
                log_info(u"[NAVER CAFE] 좋아요가 이미 눌린 상태로 감지됨"_s);
                naver_to_top(poster);
                return true;
            }
            // Candidates that are not labelled are skipped.
            if (!c.info.value(u"labelled"_s).toBool())
                continue;
            try {
                poster._switch_to_frame_chain(c.where.chain);
                if (poster._try_click(c.where.element)) {
                    sleep_s(0.8);
                    log_info(u"[NAVER CAFE] 좋아요 1회 클릭 완료"_s);
                    naver_to_top(poster);
                    return true;
                }
            } catch (const std::exception &) {
            }
        }
        naver_to_top(poster);
        try {
            // Between passes the top document is scrolled to 0.75 of its height; a failing scroll
            // is ignored.
            naver_run_js(poster, naver_js::scroll_to_fraction(), {0.75});
        } catch (const std::exception &) {
        }
        sleep_s(0.45);
    }
    log_warning(u"[NAVER CAFE] 좋아요 버튼을 찾지 못했습니다."_s);
    return false;
}

// Returns in the frame of the first field that the comment_field script answers; the browser goes
// back to the top document only when none is found.
std::optional<Located> naver_cafe_find_comment_input_anywhere(XePoster &poster)
{
    for (const FrameChain &chain : poster._frame_chains(7)) {
        try {
            poster._switch_to_frame_chain(chain);
            if (const auto el = WebDriver::as_element(naver_run_js(poster, naver_js::comment_field())))
                return Located{chain, *el};
        } catch (const std::exception &) {
        }
    }
    naver_to_top(poster);
    return std::nullopt;
}

bool naver_cafe_fill_comment_input(XePoster &poster, const QString &comment, double timeout_s)
{
    for (Poll poll(timeout_s); poll.more(); poll.next()) {
        try {
            naver_to_top(poster);
            // Each pass first scrolls the top document to the bottom, then searches the frames for
            // the field.
            naver_run_js(poster, naver_js::scroll_to_fraction(), {1.0});
            const auto field = naver_cafe_find_comment_input_anywhere(poster);
            if (field) {
                poster._switch_to_frame_chain(field->chain);
                const QJsonArray args{field->element.to_json()};
                naver_run_js(poster, u"arguments[0].scrollIntoView({block: 'center'}); return true;"_s, args);
                sleep_s(0.25);
                try {
                    // A driver click is tried first, with a script click as the fallback.
                    poster.driver->click(field->element);
                } catch (const std::exception &) {
                    naver_run_js(poster, u"arguments[0].click(); return true;"_s, args);
                }
                sleep_s(0.15);
                bool typed = false;
                try {
                    const QString tag = poster.driver->tag_name(field->element).toLower();
                    if (tag == u"textarea"_s || tag == u"input"_s) {
                        poster.driver->clear(field->element);
                    } else {
                        const QString ctrl = u"\uE009"_s;
                        poster.driver->perform_actions(QJsonArray{QJsonObject{
                            {u"type"_s, u"key"_s},
                            {u"id"_s, u"keyboard"_s},
                            {u"actions"_s, QJsonArray{QJsonObject{{u"type"_s, u"keyDown"_s}, {u"value"_s, ctrl}},
                                                      QJsonObject{{u"type"_s, u"keyDown"_s}, {u"value"_s, u"a"_s}},
                                                      QJsonObject{{u"type"_s, u"keyUp"_s}, {u"value"_s, u"a"_s}},
                                                      QJsonObject{{u"type"_s, u"keyUp"_s}, {u"value"_s, ctrl}}}}}});
                    }
                    poster.driver->send_keys(field->element, comment);
                    typed = true;
                } catch (const std::exception &) {
                }
                // When clearing or typing threw, the comment_fill script sets the text instead;
                // its result is not checked.
                if (!typed)
                    naver_run_js(poster, naver_js::comment_fill(), {field->element.to_json(), comment});
                sleep_s(0.7);
                // Success is logged and returned after one attempt at the field, whichever way the
                // text went in.
                log_info(u"[NAVER CAFE] 댓글 입력 완료: %1"_s.arg(comment));
                naver_to_top(poster);
                return true;
            }
        } catch (const std::exception &e) {
            // An exception ends only this pass; the next poll retries from the scroll.
            log_warning(u"[NAVER CAFE] 댓글 입력 재시도: %1"_s.arg(QString::fromUtf8(e.what())));
        }
        naver_to_top(poster);
        sleep_s(0.5);
    }
    log_warning(u"[NAVER CAFE] 댓글 입력칸을 찾지 못했습니다."_s);
    return false;
}

bool naver_cafe_click_comment_register(XePoster &poster, double timeout_s)
{
    for (Poll poll(timeout_s); poll.more(); poll.next()) {
        // Candidates come in the script's selector order, and the first one that _try_click
        // accepts is used.
        for (const ScriptCandidate &c : naver_candidates_by_script(poster, naver_js::comment_register_candidates(), 7)) {
            try {
                poster._switch_to_frame_chain(c.where.chain);
                if (poster._try_click(c.where.element)) {
                    sleep_s(1.0);
                    log_info(u"[NAVER CAFE] 댓글 등록 버튼 클릭 완료"_s);
                    naver_to_top(poster);
                    return true;
                }
            } catch (const std::exception &) {
            }
        }
        naver_to_top(poster);
        sleep_s(0.45);
    }
    log_warning(u"[NAVER CAFE] 댓글 등록 버튼을 찾지 못했습니다."_s);
    return false;
}

bool naver_cafe_like_and_comment_before_close(XePoster &poster, const QString &title, const QString &body)
{
    // The like/comment flag defaults to on; DRY_RUN skips everything and returns false.
    if (!poster.cfg.flag(u"naver_cafe_after_post_like_comment"_s, true) || poster.cfg.flag(u"DRY_RUN"_s, false))
        return false;
    try {
        // Used only as a wait; the steps below run even when no article sign appeared.
        naver_cafe_wait_article_after_register(poster, 15);
        const bool liked = naver_cafe_click_like_after_post(poster, 10);
        const QString comment = naver_cafe_build_topic_comment(title, body);
        bool registered = false;
        // The register button is pressed only when the comment was typed.
        if (naver_cafe_fill_comment_input(poster, comment, 12))
            registered = naver_cafe_click_comment_register(poster, 10);
        log_info(u"[NAVER CAFE] 등록 후 좋아요/댓글 처리 결과: like=%1, comment=%2"_s.arg(yes_no(liked), yes_no(registered)));
        return liked && registered;
    } catch (const std::exception &e) {
        // Any exception ends the steps with false.
        log_warning(u"[NAVER CAFE] 등록 후 좋아요/댓글 처리 실패(글 등록은 유지): %1"_s.arg(QString::fromUtf8(e.what())));
        naver_to_top(poster);
        return false;
    }
}

} // namespace brevanta
