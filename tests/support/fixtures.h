// Small helpers for tests: temporary savestates and widget lookup by designer name.
#pragma once

#include "support/files.h"

#include <QWidget>
#include <QtTest>

namespace fixtures {

template <typename T = QWidget>
T* child(QWidget* root, const QString& name)
{
    T* w = root->findChild<T*>(name);
    if (!w)
        qWarning("no child named %s", qPrintable(name));
    return w;
}

} // namespace fixtures
