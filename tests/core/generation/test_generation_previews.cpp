// Title candidate preview, prompt counts and the option preparation of generation.
#include "content/vocab.h"
#include "core/state/app_state.h"
#include "core/generation/controller.h"
#include "core/generation/previews.h"
#include "core/runs/runner.h"
#include "core/regions/controller.h"

#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

// These slots drive the generation controller and preview actions against a fresh AppState. No
// real poster is ever built.
class TestGenerationPreviews final : public QObject {
    Q_OBJECT

private slots:
    void title_candidates_lead_with_region()
    {
        ContentArgs a = default_content_args();
        a.region = u"경기도 수원시 권선동"_s;
        // With a region set, every candidate must start with the city core or the local name. The
        // list must hold at most 12 entries and no duplicates.
        const QStringList titles = build_preview_title_candidates(a, true, u"preview-1-10"_s);
        QVERIFY(!titles.isEmpty());
        QVERIFY(titles.size() <= 12);
        for (const QString &t : titles) {
            QVERIFY2(t.startsWith(u"수원"_s) || t.startsWith(u"권선"_s), qPrintable(t));
            QCOMPARE(titles.count(t), 1);
        }
    }

    void image_prompt_count_data()
    {
        QTest::addColumn<QString>("lo");
        QTest::addColumn<QString>("hi");
        QTest::addColumn<int>("count");
        QTest::addRow("1 and 3") << u"1"_s << u"3"_s << 2;
        QTest::addRow("both 1") << u"1"_s << u"1"_s << 1;
        // Zeros and unreadable bounds give the same count, 2, as the 1 to 3 range.
        QTest::addRow("zeros") << u"0"_s << u"0"_s << 2;
        QTest::addRow("unreadable") << u"x"_s << u"y"_s << 2;
    }
    void image_prompt_count()
    {
        QFETCH(QString, lo);
        QFETCH(QString, hi);
        QFETCH(int, count);
        QCOMPARE(brevanta::image_prompt_count(lo, hi), count);
    }

    void random_composition_with_empty_pools_changes_nothing()
    {
        AppState s;
        RegionController rc(s);
        // The runner's factory returns no poster. Nothing in these slots posts, so only the
        // controllers' wiring is needed.
        PostingRunner runner([](const Cfg &) -> std::unique_ptr<PosterPort> { return nullptr; });
        GenerationController gen(s, rc, runner);
        const ContentArgs before = s._current_args_snapshot(u"r"_s);
        s.auto_random_on.set(true);
        // With random mode on but every pool empty, the current arguments must not change at all.
        gen._maybe_randomize_for_generation();
        QCOMPARE(s._current_args_snapshot(u"r"_s), before);
        // A pool with one entry always gives that entry.
        s.rand_pools[u"brand"_s] = QStringList{BRANDS.value(1)};
        gen._maybe_randomize_for_generation();
        QCOMPARE(s.brand_var.get(), BRANDS.value(1));
    }

    void preview_and_prompt_need_a_region()
    {
        AppState s;
        RegionController rc(s);
        PostingRunner runner([](const Cfg &) -> std::unique_ptr<PosterPort> { return nullptr; });
        GenerationController gen(s, rc, runner);
        QStringList boxes;
        UiHooks h;
        // Each message box is recorded as title|message, so the refusal text can be checked.
        h.box = [&](BoxKind, const QString &t, const QString &m) { boxes << t + u'|' + m; };
        PreviewActions pa(s, rc, gen, h);
        // Without a selected region, no page is returned and a 확인 box asks for a region first.
        QVERIFY(!pa.title_candidates());
        QCOMPARE(boxes.last(), u"확인|글 지역을 먼저 선택하세요."_s);
        // After one region is applied, both the title preview and the SEO prompt window return
        // content.
        rc._apply_sites_and_regions(u"x"_s, {u"경기도 수원시 권선동"_s}, QString());
        const auto page = pa.title_candidates();
        QVERIFY(page);
        QCOMPARE(page->title, u"제목 후보 미리보기"_s);
        QVERIFY(page->text.startsWith(u"1. "_s));
        const auto prompt = pa.prompt_window(PromptKind::Seo);
        QVERIFY(prompt && !prompt->text.isEmpty());
        QVERIFY(prompt->description.endsWith(u"랜덤 옵션이 켜져 있으면 프롬프트를 열 때도 같은 랜덤 규칙이 적용됩니다."_s));
    }
};

QTEST_GUILESS_MAIN(TestGenerationPreviews)
#include "test_generation_previews.moc"
