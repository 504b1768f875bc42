// Every phrase-table entry filled with every value its marks can receive: a particle right
// after a mark always agrees with the value. Also the size and cleanliness of the sentence
// tables the diversity pass builds its paragraphs from.

#include "content/particles.h"
#include "content/vocab.h"
#include "titles/title_keywords.h"
#include "writer/job.h"
#include "writer/job_story.h"
#include "writer/local_diversity.h"
#include "writer/local_toolkit.h"
#include "writer/phrases.h"

#include <QRegularExpression>
#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

// Appends a writer's fallback value to a vocabulary, so the fallback is checked like any option.
QStringList with_extra(const QStringList &vocab, const QStringList &extra)
{
    return vocab + extra;
}

// Collects the region choices for six sample addresses, including one with no district and one
// with a district under a city, plus the generic fallback.
QStringList region_values()
{
    QStringList out;
    for (const QString &r :
         {u"경기도 수원시 권선동"_s, u"서울특별시 강남구 역삼동"_s, u"제주특별자치도 제주시 애월읍"_s,
          u"강원특별자치도 강릉시"_s, u"인천광역시 부평구 부평1동"_s, u"경상남도 창원시 마산합포구"_s})
        out += _local_region_choices(r);
    out.append(u"지역"_s); // fallback of an empty region
    return out;
}

// Collects the job keywords for every job. The first symptom, request and work are used as the
// other inputs.
QStringList job_keywords()
{
    QStringList out;
    for (const QString &job : JOBS)
        out += _local_job_keywords(job, SYMPTOMS.first(), REQUESTS.first(), WORKS.first());
    return out;
}

// Collects the title keyword for every job, the values the kw mark can receive.
QStringList main_keywords()
{
    QStringList out;
    for (const QString &job : JOBS)
        out.append(_title_job_keyword(job));
    return out;
}

// The values each mark can receive: the option vocabularies plus the writers' fallbacks.
const QHash<QString, QStringList> &mark_values()
{
    // Built once on first use by an immediately invoked lambda. C++11 makes this function-local
    // static initialization thread-safe.
    static const QHash<QString, QStringList> m = [] {
        QHash<QString, QStringList> v;
        // The full-structure composer: raw field values.
        for (const Vocabulary &voc : vocabularies())
            v.insert(QString::fromLatin1(voc.field), *voc.values);
        v.insert(u"region"_s, region_values());
        // The diversity pass.
        v.insert(u"r"_s, region_values());
        v.insert(u"r_alt"_s, region_values());
        v.insert(u"r1"_s, region_values());
        v.insert(u"r2"_s, region_values());
        v.insert(u"jobv"_s, with_extra(JOBS, {u"작업"_s}));
        v.insert(u"typv"_s, with_extra(TYPES, {u"장비"_s}));
        v.insert(u"brandv"_s, with_extra(BRANDS, {u"사용 중인 장비"_s}));
        v.insert(u"envv2"_s, with_extra(ENVS, {u"현장"_s}));
        v.insert(u"symptomv"_s, with_extra(SYMPTOMS, {u"불편 증상"_s}));
        // Each symptom is quoted and followed by 증상, so a symptom s becomes "'s' 증상". The generic
        // fallback noun comes first.
        QStringList symptom_nouns = {u"불편 증상"_s};
        for (const QString &s : SYMPTOMS)
            symptom_nouns.append(u"'"_s + s + u"' 증상"_s);
        v.insert(u"symptomn"_s, symptom_nouns);
        v.insert(u"reqv"_s, with_extra(REQUESTS, {u"상태 확인"_s}));
        v.insert(u"gasv"_s, with_extra(REFRIGERANTS, {u"사용 기준"_s}));
        // The workv mark may hold a work, a job or a job keyword, so all three sets are checked.
        v.insert(u"workv"_s, WORKS + JOBS + job_keywords());
        v.insert(u"workersv"_s, with_extra(WORKERS, {u"현장 조건"_s}));
        v.insert(u"floorv"_s, with_extra(FLOORS, {u"확인 필요"_s}));
        v.insert(u"elevv"_s, with_extra(ELEV, {u"보통"_s}));
        v.insert(u"equipv"_s, with_extra(EQUIPS, {u"점검 장비"_s}));
        v.insert(u"needv"_s, with_extra(TIMES, {u"현장 확인 후 안내"_s}));
        v.insert(u"costv"_s, with_extra(COSTS, {u"점검 결과 기준"_s}));
        v.insert(u"asv"_s, with_extra(AS_OPTS, {u"작업 후 확인"_s}));
        v.insert(u"jk"_s, job_keywords());
        v.insert(u"kw"_s, main_keywords());
        v.insert(u"sym"_s, SYMPTOMS);
        v.insert(u"req"_s, REQUESTS);
        v.insert(u"brand"_s, BRANDS);
        v.insert(u"envv"_s, ENVS);
        v.insert(u"gas"_s, REFRIGERANTS);
        v.insert(u"floor"_s, FLOORS);
        return v;
    }();
    return m;
}

// A table's name, used in failure messages, paired with a pointer to its phrase list.
struct Named {
    const char *name;
    const QStringList *items;
};

const QList<Named> &all_tables()
{
    using namespace phrases;
    static const QList<Named> t = {
        {"OPENING_POOL", &OPENING_POOL},
        {"STORY_OPENINGS", &STORY_OPENINGS},
        {"SITUATION_POOL", &SITUATION_POOL},
        {"CHECK_POOL", &CHECK_POOL},
        {"COMPARE_POOL", &COMPARE_POOL},
        {"WORK_POOL", &WORK_POOL},
        {"PHOTO_POOL", &PHOTO_POOL},
        {"AFTER_POOL", &AFTER_POOL},
        {"COST_POOL", &COST_POOL},
        {"CLOSING_POOL", &CLOSING_POOL},
        {"QA_POOL", &QA_POOL},
        {"CONSULT_POOL", &CONSULT_POOL},
        {"COLUMN_POOL", &COLUMN_POOL},
        {"SUMMARY_VARIANTS", &SUMMARY_VARIANTS},
        {"DIVERSE_OPENINGS", &DIVERSE_OPENINGS},
        {"DIVERSE_SITUATION_BLOCKS", &DIVERSE_SITUATION_BLOCKS},
        {"DIVERSE_PROCESS_BLOCKS", &DIVERSE_PROCESS_BLOCKS},
        {"DIVERSE_GUIDE_BLOCKS", &DIVERSE_GUIDE_BLOCKS},
        {"DIVERSE_SUMMARY_BLOCKS", &DIVERSE_SUMMARY_BLOCKS},
        {"DIVERSE_FAQ", &DIVERSE_FAQ},
        {"DIVERSE_TITLE_PATTERNS", &DIVERSE_TITLE_PATTERNS},
    };
    return t;
}

QStringList marks_of(const QString &entry)
{
    // The capture excludes braces, so only innermost {...} groups count as marks, and stray or
    // nested braces are not taken as mark names.
    static const QRegularExpression mark(u"\\{([^{}]*)\\}"_s);
    QStringList out;
    for (auto it = mark.globalMatch(entry); it.hasNext();)
        out.append(it.next().captured(1));
    // Duplicates are removed so each mark is checked only once per entry, even when it appears
    // several times.
    out.removeDuplicates();
    return out;
}

} // namespace

class TestPhraseParticles final : public QObject {
    Q_OBJECT

private slots:
    // For every entry and every mark in it, each value that mark can take is filled in alone,
    // leaving the other marks in braces. particle_disagreements then reports any particle that
    // does not fit that value. An unknown mark fails at once, naming the table.
    void every_entry_agrees_with_every_value()
    {
        int checked = 0;
        for (const Named &t : all_tables()) {
            for (const QString &entry : *t.items) {
                for (const QString &mark : marks_of(entry)) {
                    const auto it = mark_values().constFind(mark);
                    QVERIFY2(it != mark_values().constEnd(),
                             qPrintable(QString::fromLatin1(t.name) + u": unknown mark "_s + mark));
                    for (const QString &value : it.value()) {
                        const QString filled = fill_placeholders(entry, {{mark, value}});
                        const QStringList wrong = particle_disagreements(filled, {value});
                        QVERIFY2(wrong.isEmpty(),
                                 qPrintable(QString::fromLatin1(t.name) + u": "_s + wrong.join(u", "_s)));
                        ++checked;
                    }
                }
            }
        }
        // Requiring more than 1000 checks guards against the loops passing because the tables or
        // value lists were empty.
        QVERIFY(checked > 1000);
    }

    // The story tables: one line each, no contact detail, no "전체", no long digit runs
    // (numbers are the job's), no line twice.
    void story_tables_are_clean()
    {
        // Matches any run of three or more digits.
        static const QRegularExpression digits_run(u"\\d{3,}"_s);
        QStringList seen;
        for (const StoryLine &l : story_lines()) {
            const QString e = QString::fromUtf16(l.text);
            QVERIFY2(!e.contains(u'\n') && !e.contains(u"전체"_s), qPrintable(e));
            // A line containing a run of three or more digits passes only if it contains 410.
            QVERIFY2(!digits_run.match(e).hasMatch() || e.contains(u"410"_s), qPrintable(e));
            QVERIFY2(!e.contains(u"업체명"_s) && !e.contains(u"문의전화"_s), qPrintable(e));
            // seen is searched linearly, which is enough for a few hundred lines.
            QVERIFY2(!seen.contains(e), qPrintable(e));
            seen.append(e);
        }
        // Requiring more than 150 lines shows the story tables were actually loaded before the
        // other checks passed.
        QVERIFY(seen.size() > 150);
    }

    // Every particle after a mark agrees with the job's value, for jobs of every option.
    void story_lines_agree_with_their_jobs()
    {
        // The fixed seed makes the 150 random jobs the same on every run, so a failure can be
        // reproduced.
        Rng rng(11);
        int checked = 0;
        // The wordings of each line, expanded once for all the jobs.
        QList<QStringList> wordings;
        // Each line is expanded into its wordings once before the job loop, since the same
        // expansions serve all 150 jobs.
        for (const StoryLine &l : story_lines())
            wordings.append(all_wordings(l.text));
        for (int i = 0; i < 150; ++i) {
            ContentArgs a = default_content_args();
            // Every field that has a vocabulary gets a random value from it, so the jobs cover
            // mixed combinations of options.
            for (const Vocabulary &v : vocabularies())
                if (v.values && !v.values->isEmpty())
                    *a.field_by_name(QLatin1String(v.field)) = rng.choice(*v.values);
            // The region choices are fixed, so only the option fields vary from job to job.
            const Job job = draw_job(a, u"권선동"_s, u"수원시 권선동"_s, rng);
            const QStringList values = job.values.values();
            qsizetype line = 0;
            for (const StoryLine &l : story_lines()) {
                // A value a mark puts in any wording stands whole in the line filled with its
                // brackets kept: only those values are looked for after each wording.
                const QString whole = fill_placeholders(QString::fromUtf16(l.text), job.values);
                QStringList present;
                for (const QString &v : values)
                    if (!v.trimmed().isEmpty() && whole.contains(v.trimmed()))
                        present.append(v);
                // line advances in step with story_lines(), keeping each wording list aligned with
                // the line it was expanded from.
                for (const QString &w : wordings.at(line++)) {
                    const QString filled = fill_placeholders(w, job.values);
                    const QStringList wrong = particle_disagreements(filled, present);
                    QVERIFY2(wrong.isEmpty(), qPrintable(filled + u" :: "_s + wrong.join(u", "_s)));
                    ++checked;
                }
            }
        }
        // More than 10000 checks guards against the wording expansion producing nothing.
        QVERIFY(checked > 10000);
    }
};

QTEST_GUILESS_MAIN(TestPhraseParticles)
#include "test_phrase_particles.moc"
