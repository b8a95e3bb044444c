// SPDX-License-Identifier: GPL-3.0-or-later
#include "passwordstore.h"

#include "appsetting.h"

namespace {
const QString kFtpKey = QStringLiteral("FtpSetting/FtpPass");
}

QString FtpPasswordKeeper::password(TcvFtpSection &settings)
{
    // Each of these ends the lookup: a password the session already has, a keyring asked before,
    // no keyring, or one found unusable. So the keyring is read at most once per keeper.
    if (!settings.FtpPass.isEmpty() || mRead || !mKeyring || mUnavailable)
        return settings.FtpPass;
    // Set before the read so that a NotFound or Unavailable answer is not asked for again on the
    // next call.
    mRead = true;
    QString stored;
    switch (mKeyring->read(kFtpKey, &stored)) {
    case PasswordStore::Outcome::Ok:
        settings.FtpPass = stored;
        mStored = true;
        break;
    // Nothing is stored, so FtpPass stays empty and mStored stays false, which lets a later
    // setPassword or beforeSave still write one.
    case PasswordStore::Outcome::NotFound:
        break;
    case PasswordStore::Outcome::Unavailable:
        mUnavailable = true;
        break;
    }
    return settings.FtpPass;
}

void FtpPasswordKeeper::setPassword(TcvFtpSection &settings, const QString &password)
{
    // An unchanged password needs no keyring call when it is already stored, or when it is empty.
    if (password == settings.FtpPass && (mStored || password.isEmpty()))
        return;
    settings.FtpPass = password;
    mRead = true; // what the keyring held is replaced
    mStored = false;
    if (!mKeyring || mUnavailable)
        return;
    const PasswordStore::Outcome outcome =
        password.isEmpty() ? mKeyring->remove(kFtpKey) : mKeyring->write(kFtpKey, password);
    // Any answer but Unavailable counts as kept, including NotFound from remove.
    if (outcome == PasswordStore::Outcome::Unavailable)
        mUnavailable = true;
    else
        mStored = true;
}

void FtpPasswordKeeper::beforeSave(TcvFtpSection &settings)
{
    // Only a session password the keyring does not hold yet is written; mRead then stops
    // password() from reading over it.
    if (settings.FtpPass.isEmpty() || mStored || !mKeyring || mUnavailable)
        return;
    mRead = true;
    if (mKeyring->write(kFtpKey, settings.FtpPass) == PasswordStore::Outcome::Unavailable)
        mUnavailable = true;
    else
        mStored = true;
}

QString FtpPasswordKeeper::takeNotice()
{
    // Empty while the keyring works, and after the notice was taken once.
    if (!mUnavailable || mNoticeGiven)
        return QString();
    mNoticeGiven = true;
    QString notice = QStringLiteral("The system keyring is not available, so the FTP password is "
                                    "kept only until the program closes.");
    // The store's own reason is added when it gives one.
    if (mKeyring && !mKeyring->lastError().isEmpty())
        notice += QStringLiteral(" (") + mKeyring->lastError() + QLatin1Char(')');
    return notice;
}
