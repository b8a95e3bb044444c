// SPDX-License-Identifier: GPL-3.0-or-later
// Secrets are kept out of the settings file. PasswordStore is where they go instead (the
// editor gives the system keyring); FtpPasswordKeeper decides when the FTP password is read
// from and written to it.
#pragma once

#include <QString>

class TcvFtpSection;

class PasswordStore
{
public:
    enum class Outcome { Ok, NotFound, Unavailable };

    virtual ~PasswordStore() = default;
    virtual Outcome read(const QString &key, QString *password) = 0;
    virtual Outcome write(const QString &key, const QString &password) = 0;
    virtual Outcome remove(const QString &key) = 0;
    // Why the last call failed, for the user.
    virtual QString lastError() const = 0;
};

// The settings object's FtpPass is the session's copy of the password; it is never saved.
// The keyring is asked only when FTP is used or a password has to be kept, so that a locked
// keyring does not bother users who never upload.
class FtpPasswordKeeper
{
public:
    // A null keyring keeps passwords for the session only.
    explicit FtpPasswordKeeper(PasswordStore *keyring = nullptr) : mKeyring(keyring) {}

    // The session's password, else the keyring's.
    QString password(TcvFtpSection &settings);
    // A new password from the user: kept in the keyring (an empty one removes it).
    void setPassword(TcvFtpSection &settings, const QString &password);
    // Called before the settings file is written: a password read from an older settings
    // file, which the file will no longer hold, moves into the keyring.
    void beforeSave(TcvFtpSection &settings);

    // The first time the keyring could not be used: what to tell the user. Empty after that,
    // so that it is said once per session.
    QString takeNotice();
    bool keyringAvailable() const { return !mUnavailable; }

private:
    PasswordStore *mKeyring;
    bool mRead = false;   // the keyring was asked for the password
    bool mStored = false; // the session's password is the keyring's
    bool mUnavailable = false;
    bool mNoticeGiven = false;
};
