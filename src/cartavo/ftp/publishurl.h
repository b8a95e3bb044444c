// SPDX-License-Identifier: GPL-3.0-or-later
// "Enter Your Website Address": the user corrects the address of the uploaded page.
#pragma once

#include <QDialog>

class QLineEdit;

class TfrmPublishUrl : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPublishUrl(const QString &address, QWidget *parent = nullptr);
    QString address() const;

private:
    QLineEdit *mAddress;
};

// The address as typed, made usable: nothing (or only the scheme) gives the computed one; an
// address that does not name a file gets a trailing "/".
QString publishAddressFromInput(const QString &typed, const QString &computed);
