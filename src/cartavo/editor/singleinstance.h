// SPDX-License-Identifier: GPL-3.0-or-later
// One editor per user: a second start hands its project file (if any) to the running editor
// through a local socket and ends at once.
#pragma once

#include <QObject>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);

    // True when this process is the one editor; otherwise the file has been handed over.
    bool becomePrimary(const QString &projectFile);

    // The browser runtime's helper process is where Qt WebEngine expects it.
    static bool browserRuntimeAvailable(QString *message);

    static QString serverName();

signals:
    void fileHandedOver(const QString &projectFile);

private:
    void readHandover();

    QLocalServer *mServer = nullptr;
};
