// The window program: logging, .env, the guarded application and theme, then App.

#include "app/guarded_application.h"
#include "common/cancel.h"
#include "common/dotenv.h"
#include "common/log.h"
#include "common/paths.h"
#include "core/runs/runner.h"
#include "ui/window/app.h"
#include "ui/window/app_wiring.h"
#include "ui/widgets/dialogs.h"
#include "ui/window/qt_translation.h"
#include "ui/window/theme.h"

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
        // Qt's own buttons and dialogs ("OK", "Cancel", file choosers) in Korean.
        load_qt_translation(app);
        GuardedApplication::set_reporter(
            [](const QString &title, const QString &text) { ui_dialogs().error(nullptr, title, text); });
        // A stopped job giving up its wait is the one expected leftover of a close.
        GuardedApplication::set_harmless_teardown_test([](const std::exception &e) {
            return dynamic_cast<const JobAborted *>(&e) != nullptr ||
                   dynamic_cast<const Cancelled *>(&e) != nullptr;
        });
        int rc = 0;
        {
            App main_app(default_app_wiring());
            main_app.window().show();
            rc = app.exec();
            GuardedApplication::set_shutting_down(true);
            if (rc == 0 && !main_app.close_errors().isEmpty())
                rc = 1;
        }
        if (rc == 0 && GuardedApplication::close_error_count() > 0)
            rc = 1;
        return rc;
    } catch (const std::exception &e) {
        if (GuardedApplication::shutting_down()) {
            if (GuardedApplication::is_harmless_teardown_error(e))
                return GuardedApplication::close_error_count() > 0 ? 1 : 0;
            GuardedApplication::report_close_error(QString::fromUtf8(e.what()));
            return 1;
        }
        std::fprintf(stderr, "%s\n", e.what());
        try {
            GuardedApplication::report(u"치명적 오류"_s, QString::fromUtf8(e.what()));
        } catch (...) {
        }
        return 1;
    }
}
