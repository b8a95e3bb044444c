// SPDX-License-Identifier: GPL-3.0-or-later
#include "icons.h"

// The icons are compiled into the editor library, whose resources a static link would
// otherwise leave out.
static void initIconResources()
{
    Q_INIT_RESOURCE(cartavo);
}

namespace Icons {

QIcon named(const QString &name)
{
    static const bool initialised = (initIconResources(), true);
    Q_UNUSED(initialised)
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QIcon application()
{
    return named(QStringLiteral("cartavo"));
}

} // namespace Icons
