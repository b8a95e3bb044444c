// SPDX-License-Identifier: GPL-3.0-or-later
// The FTP settings dialog: host, login, password, start folder, port, transfer mode and
// security, with a connection test. OK writes the settings; the password goes to the keyring.
#pragma once

#include <QDialog>

class FtpPasswordKeeper;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TcvFtpSection;

class TfrmFtpSetting : public QDialog
{
    Q_OBJECT

public:
    TfrmFtpSetting(TcvFtpSection &settings, FtpPasswordKeeper &passwords,
                   QWidget *parent = nullptr);

    void accept() override;
    // Connects with the typed values; fills an empty Host Directory with the login folder.
    void testConnection();

private:
    // The message that refuses the host or the port, or an empty text. The two host messages
    // are separate entries of the message table.
    QString refusal(int hostMessage, bool checkPort) const;

    TcvFtpSection &mSettings;
    FtpPasswordKeeper &mPasswords;
    QLineEdit *mHost;
    QLineEdit *mLogin;
    QLineEdit *mPassword;
    QLineEdit *mHostDir;
    QLabel *mAutoDetected;
    QLineEdit *mPort;
    QRadioButton *mActive;
    QRadioButton *mPassive;
    QComboBox *mSecurity;
    QLabel *mStatus;
};
