// The window program: logging, .env, the guarded application and theme, then App.

#include "app/guarded_application.h"
#include "common/dotenv.h"
#include "common/log.h"
#include "common/paths.h"
#include "ui/window/app.h"
#include "ui/window/app_wiring.h"
#include "ui/window/theme.h"
#include "ui/window/dialogs.h"

#include <QDir>

#include <cstdio>
#include <exception>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(APP_INTERNAL_NAME));
    try {
        setup_logging({QDir(user_data_dir()).filePath(u"zelvano.log"_s)});
        try {
            load_dotenv();
        } catch (...) {
            // A broken .env is no reason not to start.
        }
        try {
            apply_theme(app);
        } catch (...) {
            // Qt's default look then.
        }
        GuardedApplication::set_reporter(
            [](const QString &title, const QString &text) { ui_dialogs().error(nullptr, title, text); });
        int rc = 0;
        {
            App main_app(default_app_wiring());
            main_app.window().show();
            rc = app.exec();
            // Leftovers of timers firing while the window goes away are dropped.
            GuardedApplication::set_shutting_down(true);
        }
        return rc;
    } catch (const std::exception &e) {
        if (GuardedApplication::shutting_down())
            return 0;
        std::fprintf(stderr, "%s\n", e.what());
        try {
            GuardedApplication::report(u"치명적 오류"_s, QString::fromUtf8(e.what()));
        } catch (...) {
        }
        return 1;
    }
}
