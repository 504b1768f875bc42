// brevanta-cli generate: one post through the same pipeline as the window's "글 생성".

#include "ai/openai_client.h"
#include "cli/cli.h"
#include "common/app_constants.h"
#include "common/errors.h"
#include "common/json_file.h"
#include "content/region_names.h"
#include "quality/quality_history.h"
#include "writer/generation_service.h"
#include "writer/job.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta::cli {
namespace {

int run_generate(const QStringList &args)
{
    ArgParser p(u"generate"_s, u"글 한 편을 만들어 출력합니다 (제목, 본문, 품질 경고)."_s);
    p.add_switch(u"local"_s, u"로컬 문구 템플릿으로 작성 (기본)"_s);
    p.add_switch(u"openai"_s, u"OpenAI로 작성 (키: OPENAI_API_KEY 또는 .env, 주소: OPENAI_BASE_URL)"_s);
    p.add_content_flags(true);
    p.add_switch(u"random"_s, u"지역 외 모든 옵션을 무작위로 고름 (diversity --random 과 같은 방식)"_s);
    p.add_option(u"salt"_s, u"다양화 값 (없으면 새로 만듦)"_s);
    p.add_switch(u"json"_s, u"JSON {title, body, warnings}으로 출력"_s);
    p.add_switch(u"no-history"_s, u"품질 이력 파일을 읽지도 쓰지도 않음"_s);
    p.add_switch(u"no-strict-keyword"_s, u"제목에 서비스 키워드를 강제하지 않음"_s);
    if (!p.parse(args))
        return p.exit_code();

    GenerationRequest request;
    request.args = p.content();
    if (p.flag(u"random"_s))
        request.args = random_content_options(request.args);
    // The region as the window uses it: a list entry loses its board address and "전체".
    request.args.region = _clean_region_display_value(request.args.region);
    request.strict_title_keyword = !p.flag(u"no-strict-keyword"_s);
    request.diversity_salt = p.value(u"salt"_s);
    if (request.args.region.trimmed().isEmpty()) {
        err(u"글 지역을 먼저 선택하세요. (--region)\n"_s);
        return 2;
    }

    if (p.flag(u"openai"_s)) {
        if (p.flag(u"local"_s)) {
            err(u"--local과 --openai는 함께 쓸 수 없습니다.\n"_s);
            return 2;
        }
        // The key comes from the environment (or .env) only; it is never printed.
        auto client = std::make_shared<const OpenAiClient>();
        if (!client->has_key()) {
            err(u"API Key를 입력하거나 .env(OPENAI_API_KEY)를 설정하세요.\n"_s);
            return 1;
        }
        request.use_openai = true;
        request.openai_writer = openai_text_writer(client, QString::fromUtf16(OPENAI_DEFAULT_MODEL));
    }

    // The window's recent memory starts from the history file; so does each CLI run, so
    // consecutive runs differ like consecutive posts of the window.
    QStringList titles, regions, openings, bodies, warnings;
    QualityHistoryStore history;
    const bool use_history = !p.flag(u"no-history"_s);
    if (use_history)
        history.load_and_merge(titles, regions, openings, bodies);

    GenerationService service;
    const GenerationResult r =
        service.generate(request, RecentMemoryRef{titles, openings, bodies, warnings,
                                                  use_history ? &history : nullptr});

    if (p.flag(u"json"_s)) {
        ordered_json j = ordered_json::object();
        j["title"] = r.title.toStdString();
        j["body"] = r.body.toStdString();
        j["warnings"] = qstring_list_to_json(r.warnings);
        out(QString::fromUtf8(dump_json(j)) + u'\n');
    } else {
        out(r.title + u"\n\n"_s + r.body + u'\n');
        for (const QString &w : r.warnings)
            err(u"[품질 경고] "_s + w + u'\n');
    }
    return 0;
}

} // namespace

BREVANTA_CLI_COMMAND(generate, u"글 생성 (로컬 템플릿 또는 OpenAI)"_s, run_generate);

} // namespace brevanta::cli
