// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
class TestShareClient : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestShareClient)
#include "tst_shareclient.moc"
