/*
 * Drives the status bar's progress bar and percent label as paced pseudo-progress. Start resets
 * them to 0 and takes one step. Each single-shot tick adds 1 and rearms until TOP. Stop jumps to
 * 100 and arms a delayed clear of the shared status text.
 */
#include "ui/window/loading_indicator.h"

#include <QLabel>
#include <QProgressBar>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

LoadingIndicator::LoadingIndicator(QProgressBar *bar, QLabel *percent, TextVar &status, QObject *parent)
    : QObject(parent), bar_(bar), percent_(percent), status_(status)
{
    // Both timers are single-shot: step() rearms loading_job_ itself, so the climb halts at TOP
    // just by not restarting.
    loading_job_.setSingleShot(true);
    loading_job_.setInterval(STEP_MS);
    connect(&loading_job_, &QTimer::timeout, this, &LoadingIndicator::step);
    clear_job_.setSingleShot(true);
    clear_job_.setInterval(CLEAR_MS);
    connect(&clear_job_, &QTimer::timeout, this, &LoadingIndicator::clear);
}

void LoadingIndicator::_start_loading(const QString &message)
{
    clear_job_.stop(); // a new run must not be wiped by the previous run's clean-up
    status_.set(u"🛠 "_s + message);
    if (bar_)
        bar_->setValue(0);
    if (percent_)
        percent_->setText(u"0%"_s);
    step();
}

void LoadingIndicator::step()
{
    if (!bar_)
        return;
    // From 0 at 90 ms per tick, the bar reaches 90 after about 8 seconds and then waits for stop.
    if (bar_->value() < TOP) {
        bar_->setValue(bar_->value() + 1);
        if (percent_)
            percent_->setText(QString::number(bar_->value()) + u'%');
        loading_job_.start();
    }
}

void LoadingIndicator::_stop_loading()
{
    loading_job_.stop();
    if (bar_)
        bar_->setValue(100);
    if (percent_)
        percent_->setText(u"100%"_s);
    clear_job_.start();
}

void LoadingIndicator::clear()
{
    // The bar keeps its 100; only the two texts are emptied.
    status_.set(QString());
    if (percent_)
        percent_->clear();
}

} // namespace brevanta
