#pragma once
// The status bar's loading indicator: climbs by 1 every 90 ms up to 90, shows 100% on stop
// and clears the status and percent texts 700 ms later.

#include "core/state/vars.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QLabel;
class QProgressBar;

namespace brevanta {

class LoadingIndicator final : public QObject {
    Q_OBJECT
public:
    static constexpr int STEP_MS = 90;
    static constexpr int TOP = 90;
    static constexpr int CLEAR_MS = 700;

    LoadingIndicator(QProgressBar *bar, QLabel *percent, TextVar &status, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LoadingIndicator)

    void _start_loading(const QString &message = QStringLiteral("작업 중..."));
    void _stop_loading();
    bool running() const { return loading_job_.isActive(); }
    // Tests shorten the timings; the program always uses STEP_MS and CLEAR_MS.
    void set_timings_ms(int step_ms, int clear_ms)
    {
        loading_job_.setInterval(step_ms);
        clear_job_.setInterval(clear_ms);
    }

private:
    void step();
    void clear();

    QPointer<QProgressBar> bar_;
    QPointer<QLabel> percent_;
    TextVar &status_;
    QTimer loading_job_;
    QTimer clear_job_;
};

} // namespace brevanta
