/*
 * Routes each triggered action to its installed handler.
 */
#include "ui/window/actions.h"

#include "ui/widgets/dialogs.h"

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

void ActionRouter::trigger(Action a)
{
    emit triggered(a);
    auto it = handlers_.constFind(int(a));
    // An empty stored function counts as no handler, and the notice follows unless the action is
    // one of the two pickers.
    if (it != handlers_.constEnd() && *it) {
        (*it)();
        return;
    }
    if (a == Action::SidoChanged || a == Action::SigunguChanged)
        return;
    ui_dialogs().info(notice_parent_, u"안내"_s, u"이 기능은 아직 준비 중입니다. 다음 버전에서 사용할 수 있습니다."_s);
}

} // namespace brevanta
