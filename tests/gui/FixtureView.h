#pragma once

// The behaviour table's fixture in a Qt view of its own, on screen, focused,
// its rows area exactly the fixture's size.
#include "GuiTestSupport.h"
#include "behaviour/ViewBehaviourTable.h"

#include <QTest>

namespace testing_support {

inline platform::qt::QtTreeView *ShowFixture(TVirtualStringTree &tree)
{
    behaviour::InstallFixture(tree);
    platform::qt::QtTreeView *view = ViewOf(&tree);
    if (!view)
        return nullptr;
    view->show();
    // The frame and the scroll bars take what they take; the rows area is set.
    for (int i = 0; i < 3; ++i) {
        view->resize(view->size() + QSize(behaviour::FixtureWidth, behaviour::FixtureHeight) -
                     view->viewport()->size());
        QApplication::processEvents();
    }
    view->activateWindow();
    view->setFocus();
    if (view->viewport()->size() != QSize(behaviour::FixtureWidth, behaviour::FixtureHeight) ||
        !QTest::qWaitForWindowActive(view))
        return nullptr;
    return view;
}

} // namespace testing_support
