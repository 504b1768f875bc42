// Start-up and memory probe: starts the real main window the way the program does (offscreen
// unless a platform is set), stops the clock at the end of the window's first paint, then
// writes posts with the local writer through the generation service and reads the resident
// size as it goes. Prints one figure per line and exits.
//   startup_probe [--generations N] [--step N] [--screenshots DIR]
// With --screenshots, the window is then given a few article regions with board addresses and
// one generated post, and every tab is saved as DIR/tab_<n>.png (for the user guide; run
// under xvfb-run with QT_QPA_PLATFORM=xcb for the usual look).
// regions.json is found the program's usual way (beside this executable, copied by the build).
// The user data folder is a fresh temporary one, as on a first start.

#include "app/guarded_application.h"
#include "common/log.h"
#include "common/paths.h"
#include "quality/quality_history.h"
#include "ui/window/app.h"
#include "core/state/app_state.h"
#include "ui/window/app_wiring.h"
#include "ui/window/actions.h"
#include "ui/window/main_window.h"
#include "ui/window/theme.h"
#include "writer/generation_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long status_kb(const char *field)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Milliseconds since the kernel started this process (10 ms resolution), or -1.
double process_age_ms()
{
    QFile stat(u"/proc/self/stat"_s), up(u"/proc/uptime"_s);
    if (!stat.open(QIODevice::ReadOnly) || !up.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    // Fields after the command name, which may hold blanks: starttime is field 22.
    const QList<QByteArray> rest = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double start_s = rest.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    const double uptime_s = up.readAll().split(' ').value(0).toDouble();
    return (uptime_s - start_s) * 1000.0;
}

double mib(long kb) { return double(kb) / 1024.0; }

// Fills the window like a user's first session and saves a picture of every tab.
bool save_tab_pictures(App &app, const QString &dir)
{
    AppState &s = app.state();
    const QString board = u"https://cafe.naver.com/ca-fe/cafes/12345/menus/6/articles"_s;
    s.naver_category_name.set(board);
    const QStringList regions = s.article_regions;
    QStringList picked;
    for (const QString &r : regions)
        if (r.startsWith(u"경기도 수원시 "_s) && !r.endsWith(u"전체"_s) && picked.size() < 3)
            picked << r;
    s.add_article_regions_silently(picked, board);
    emit s.article_regions_changed();
    app.actions().trigger(Action::Generate);
    QElapsedTimer waited;
    waited.start();
    while (s.title_var.get().isEmpty() && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    QTabWidget *tabs = app.window().tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        for (int k = 0; k < 10; ++k) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
        if (!app.window().grab().save(QDir(dir).filePath(u"tab_%1.png"_s.arg(i + 1))))
            return false;
    }
    return true;
}

// Stops at the end of the first paint of the main window: the first paint event arms a
// zero timer, which runs once the whole frame has been painted and flushed.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget *window, std::function<void()> done) : window_(window), done_(std::move(done)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!armed_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == window_) {
            armed_ = true;
            QTimer::singleShot(0, this, [this] { done_(); });
        }
        return false;
    }

private:
    QWidget *window_;
    std::function<void()> done_;
    bool armed_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer since_main;
    since_main.start();
    int generations = 100;
    int step = 10;
    QString pictures;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--generations") == 0)
            generations = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--step") == 0)
            step = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--screenshots") == 0)
            pictures = QString::fromLocal8Bit(argv[++i]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir user_dir;
    qputenv("BREVANTA_USER_DATA_DIR", QFile::encodeName(user_dir.path()));

    // The program's own start-up order (src/app/main.cpp), without the .env: no key is wanted here.
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(APP_INTERNAL_NAME));
    setup_logging({QDir(user_data_dir()).filePath(u"zelvano.log"_s)});
    apply_theme(app);
    const double app_ms = double(since_main.nsecsElapsed()) / 1e6;

    App main_app(default_app_wiring());
    const double built_ms = double(since_main.nsecsElapsed()) / 1e6;
    double painted_ms = -1, age_ms = -1;
    FirstPaint watch(&main_app.window(), [&] {
        painted_ms = double(since_main.nsecsElapsed()) / 1e6;
        age_ms = process_age_ms();
        app.exit(0); // quit() would close the window, and App with it
    });
    app.installEventFilter(&watch);
    main_app.window().show();
    QTimer::singleShot(10000, &app, [&app] { app.exit(2); }); // no paint at all: give up
    if (app.exec() != 0 || painted_ms < 0) {
        std::fprintf(stderr, "the window was never painted\n");
        return 1;
    }
    app.removeEventFilter(&watch);

    AppState &s = main_app.state();
    QStringList regions = s.article_regions;
    std::printf("platform: %s\n", qPrintable(QApplication::platformName()));
    std::printf("regions loaded: %lld article regions, %lld provinces in the tree\n",
                static_cast<long long>(regions.size()), static_cast<long long>(s.region_tree.size()));
    std::printf("application object and theme: %.1f ms after main()\n", app_ms);
    std::printf("App built (state, window, tabs, regions, auto config): %.1f ms after main()\n", built_ms);
    std::printf("first paint done: %.1f ms after main(), %.0f ms after process start\n", painted_ms, age_ms);
    const long rss_start = status_kb("VmRSS");
    std::printf("VmRSS after start: %.1f MiB\n", mib(rss_start));

    if (regions.isEmpty())
        regions = {u"경기도 수원시 권선구 권선동"_s};
    QualityHistoryStore history;
    history.load_and_merge(s._recent_titles, s._recent_regions, s._recent_body_openings, s._recent_bodies);
    GenerationService service;
    QElapsedTimer gen_clock;
    gen_clock.start();
    for (int i = 1; i <= generations; ++i) {
        GenerationRequest req;
        req.args = s._current_args_snapshot(regions.at(i % regions.size()));
        req.use_openai = false;
        service.generate(req, RecentMemoryRef{s._recent_titles, s._recent_body_openings, s._recent_bodies,
                                              s._last_quality_warnings, &history});
        QCoreApplication::processEvents();
        if (i % step == 0 || i == generations)
            std::printf("VmRSS after %d local generations: %.1f MiB (%.1f ms per generation)\n", i,
                        mib(status_kb("VmRSS")), double(gen_clock.nsecsElapsed()) / 1e6 / i);
    }
    std::printf("VmHWM (peak): %.1f MiB\n", mib(status_kb("VmHWM")));
    std::fflush(stdout);
    if (!pictures.isEmpty() && !save_tab_pictures(main_app, pictures)) {
        std::fprintf(stderr, "could not save the tab pictures in %s\n", qPrintable(pictures));
        return 1;
    }
    main_app.on_close();
    return 0;
}
