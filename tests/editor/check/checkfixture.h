#pragma once

// The list of findings of an editor window, as the check suites open and find it.

#include "fixture.h"

#include "editor/check/checkwindow.h"

#include <QTest>

namespace fixture {

inline editor::checkwindow* checkwindowof(const editorwindow& w) {
    return w.window->findChild<editor::checkwindow*>(QStringLiteral("checkwindow"));
}

// Opens the list through the menu and waits until it shows.
inline void opencheck(editorwindow& w) {
    w.trigger("menucheck");
    QVERIFY(checkwindowof(w));
    QVERIFY(QTest::qWaitForWindowExposed(checkwindowof(w)));
}

} // namespace fixture
