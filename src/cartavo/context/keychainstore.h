// SPDX-License-Identifier: GPL-3.0-or-later
// The system keyring (Secret Service, KWallet, ...) through QtKeychain, asked synchronously:
// the callers need the answer before they go on, and the keyring answers quickly or fails.
#pragma once

#include "settings/passwordstore.h"

class KeychainPasswordStore : public PasswordStore
{
public:
    explicit KeychainPasswordStore(QString service = QStringLiteral("Cartavo HTML5"))
        : mService(std::move(service))
    {}

    Outcome read(const QString &key, QString *password) override;
    Outcome write(const QString &key, const QString &password) override;
    Outcome remove(const QString &key) override;
    QString lastError() const override { return mError; }

private:
    QString mService;
    QString mError;
};
