// The window program: logging, .env, the guarded application, then the main window.

#include "app/guarded_application.h"
#include "common/dotenv.h"
#include "common/log.h"
#include "common/paths.h"

#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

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
        load_dotenv();
        QMainWindow window;
        window.setWindowTitle(QString::fromUtf16(APP_DISPLAY_NAME));
        window.setMinimumSize(1100, 980);
        window.resize(1100, 980);
        window.show();
        return app.exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        GuardedApplication::report(u"치명적 오류"_s, QString::fromUtf8(e.what()));
        return 1;
    }
}
