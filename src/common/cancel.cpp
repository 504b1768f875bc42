/*
 * Keeps one stop-flag pointer per thread. CancelScope and CancelPause swap it and restore the
 * previous one when destroyed, so they must nest in stack order.
 */
#include "common/cancel.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
// Each thread sees only the flag installed on it; null means a stop is never reported.
thread_local const std::atomic<bool> *t_flag = nullptr;
} // namespace

Cancelled::Cancelled() : UserError(u"작업을 중지했습니다."_s)
{
}

CancelScope::CancelScope(const std::atomic<bool> *flag) : previous_(t_flag)
{
    t_flag = flag;
}
CancelScope::~CancelScope()
{
    t_flag = previous_;
}

CancelPause::CancelPause() : previous_(t_flag)
{
    t_flag = nullptr;
}
CancelPause::~CancelPause()
{
    t_flag = previous_;
}

bool cancel_requested()
{
    return t_flag && t_flag->load();
}

void throw_if_cancelled()
{
    if (cancel_requested())
        throw Cancelled();
}

} // namespace brevanta
