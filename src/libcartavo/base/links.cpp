// SPDX-License-Identifier: GPL-3.0-or-later
#include "links.h"

QString LinkForStorage(const QString &link)
{
    const QString trimmed = link.trimmed();
    return trimmed == QStringLiteral("http://") ? QString() : trimmed;
}

QString LinkForDisplay(const QString &link)
{
    const QString trimmed = link.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("http://") : trimmed;
}
