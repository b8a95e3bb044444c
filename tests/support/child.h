// SPDX-License-Identifier: GPL-3.0-or-later
// A window's control by its object name, as the tests find every control.
#pragma once

#include <QObject>
#include <QString>

#include <cstdio>

// The child of type T named name; a missing one is reported by name before a test uses it.
template<class T>
T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}
