// SPDX-License-Identifier: GPL-3.0-or-later
#include "keychainstore.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace {

// Turns an asynchronous keychain job into a blocking call. It returns Ok, NotFound or Unavailable;
// error is set only for Unavailable and cleared otherwise.
PasswordStore::Outcome run(QKeychain::Job &job, QString *error)
{
    // Nothing is ever written in the clear when no keyring answers.
    job.setInsecureFallback(false);
    // The jobs live on the caller's stack, so a job must not delete itself when it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false; // a backend may answer within start()
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    switch (job.error()) {
    case QKeychain::NoError:
        error->clear();
        return PasswordStore::Outcome::Ok;
    case QKeychain::EntryNotFound:
        error->clear();
        return PasswordStore::Outcome::NotFound;
    default:
        *error = job.errorString();
        return PasswordStore::Outcome::Unavailable;
    }
}

} // namespace

PasswordStore::Outcome KeychainPasswordStore::read(const QString &key, QString *password)
{
    QKeychain::ReadPasswordJob job(mService);
    job.setKey(key);
    const Outcome outcome = run(job, &mError);
    if (outcome == Outcome::Ok)
        *password = job.textData();
    return outcome;
}

PasswordStore::Outcome KeychainPasswordStore::write(const QString &key, const QString &password)
{
    QKeychain::WritePasswordJob job(mService);
    job.setKey(key);
    job.setTextData(password);
    return run(job, &mError);
}

PasswordStore::Outcome KeychainPasswordStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(mService);
    job.setKey(key);
    const Outcome outcome = run(job, &mError);
    // Deleting an entry that does not exist counts as success.
    return outcome == Outcome::NotFound ? Outcome::Ok : outcome;
}
