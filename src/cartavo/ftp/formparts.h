// SPDX-License-Identifier: GPL-3.0-or-later
// Named controls for the FTP windows: the translator and the tests find them by name.
#pragma once

#include <QLabel>
#include <QPushButton>

namespace FtpForms {

inline QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

inline QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace FtpForms
