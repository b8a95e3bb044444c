// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftpsetting.h"

#include "widgets/formkit.h"

#include "ftp/ftpclient.h"
#include "settings/appsetting.h"
#include "settings/passwordstore.h"
#include "settings/trans.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace FormKit;

namespace {

QLineEdit *edit(const QString &name, const QString &text, QWidget *parent)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    return e;
}

} // namespace

// Holds references to the settings section and the password keeper; nothing is written to either
// until accept passes its checks.
TfrmFtpSetting::TfrmFtpSetting(TcvFtpSection &settings, FtpPasswordKeeper &passwords,
                               QWidget *parent)
    : QDialog(parent)
    , mSettings(settings)
    , mPasswords(passwords)
{
    setObjectName(QStringLiteral("frmFtpSetting"));
    setWindowTitle(QStringLiteral("Ftp Setting"));

    mHost = edit(QStringLiteral("edtFtpHost"), settings.FtpHost, this);
    mLogin = edit(QStringLiteral("edtLogin"), settings.FtpUser, this);
    // The password comes from the keeper for these settings, not from a field of the section.
    mPassword = edit(QStringLiteral("edtPassword"), passwords.password(settings), this);
    mPassword->setEchoMode(QLineEdit::Password);
    mPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    mHostDir = edit(QStringLiteral("edtHostDir"), settings.FtpDir, this);
    mAutoDetected =
        label(QStringLiteral("lblAutoDetected"), QStringLiteral("(Auto Detected)"), this);
    mAutoDetected->setWordWrap(false);
    mAutoDetected->hide();
    mPort = edit(QStringLiteral("edtPort"), settings.FtpPort, this);
    // Wide enough for about ten digits in the current font.
    mPort->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    mActive = new QRadioButton(QStringLiteral("Active"), this);
    mActive->setObjectName(QStringLiteral("rbActive"));
    mPassive = new QRadioButton(QStringLiteral("Passive"), this);
    mPassive->setObjectName(QStringLiteral("rbPassive"));
    (settings.FtpMode == QStringLiteral("active") ? mActive : mPassive)->setChecked(true);
    mSecurity = new QComboBox(this);
    mSecurity->setObjectName(QStringLiteral("cbFtpSecurity"));
    mSecurity->addItem(QStringLiteral("None (plain FTP)"), QStringLiteral("none"));
    mSecurity->addItem(QStringLiteral("TLS (explicit FTPS)"), QStringLiteral("tls"));
    // findData returns -1 for an unknown or empty value; qMax turns that into 0, the plain FTP
    // entry.
    mSecurity->setCurrentIndex(qMax(0, mSecurity->findData(settings.FtpSecurity)));
    // The keeper's pending notice, if any, appears in the status line under the form.
    mStatus = label(QStringLiteral("lblStatus"), mPasswords.takeNotice(), this);

    auto *hostDir = new QHBoxLayout;
    hostDir->addWidget(mHostDir, 1);
    hostDir->addWidget(mAutoDetected);
    auto *modes = new QHBoxLayout;
    modes->addWidget(mActive);
    modes->addWidget(mPassive);
    modes->addStretch();
    auto *form = new QFormLayout;
    form->addRow(label(QStringLiteral("lblFtpHost"), QStringLiteral("Ftp Host"), this), mHost);
    form->addRow(label(QStringLiteral("lblLogin"), QStringLiteral("Login"), this), mLogin);
    form->addRow(label(QStringLiteral("lblPassword"), QStringLiteral("Password"), this), mPassword);
    form->addRow(label(QStringLiteral("lblHostDir"), QStringLiteral("Host Directory"), this),
                 hostDir);
    form->addRow(label(QStringLiteral("lblPort"), QStringLiteral("FTP Port"), this), mPort);
    form->addRow(label(QStringLiteral("lblTransferMode"), QStringLiteral("Transfer Mode"), this),
                 modes);
    form->addRow(label(QStringLiteral("lblSecurity"), QStringLiteral("Security"), this), mSecurity);

    auto *test =
        button(QStringLiteral("btnTestConnection"), QStringLiteral("Test Connection"), this);
    auto *ok = button(QStringLiteral("btnOK"), QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = button(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(test);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(mStatus);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(440);

    connect(test, &QPushButton::clicked, this, &TfrmFtpSetting::testConnection);
    connect(ok, &QPushButton::clicked, this, &TfrmFtpSetting::accept);
    connect(cancel, &QPushButton::clicked, this, &TfrmFtpSetting::reject);
}

// Returns an empty string when the input passes, otherwise the translated message to show.
// hostMessage lets OK and Test Connection use their own text when the host contains a scheme.
QString TfrmFtpSetting::refusal(int hostMessage, bool checkPort) const
{
    const QString host = mHost->text();
    if (host.contains(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        host.contains(QStringLiteral("ftp://"), Qt::CaseInsensitive))
        return Trans::Message(hostMessage);
    if (!checkPort)
        return QString();
    bool isNumber = false;
    // Surrounding spaces are trimmed before parsing. For example, " 21 " gives 21, "21a" is not a
    // number, and "0" or "70000" are out of range.
    const int port = mPort->text().trimmed().toInt(&isNumber);
    if (!isNumber)
        return Trans::Message(62);
    if (port < 1 || port > 65535)
        return Trans::Message(61);
    return QString();
}

void TfrmFtpSetting::accept()
{
    // Only the host and port are checked; the other fields are stored as typed.
    if (const QString refused = refusal(60, true); !refused.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), refused);
        return;
    }
    mSettings.FtpHost = mHost->text();
    mSettings.FtpUser = mLogin->text();
    mSettings.FtpDir = mHostDir->text();
    // The port is stored as its text, not as the parsed number, and without trimming.
    mSettings.FtpPort = mPort->text();
    mSettings.FtpMode = mActive->isChecked() ? QStringLiteral("active") : QStringLiteral("passive");
    mSettings.FtpSecurity = mSecurity->currentData().toString();
    // The password goes to the keeper together with the updated section, not into the section's
    // own fields.
    mPasswords.setPassword(mSettings, mPassword->text());
    QDialog::accept();
}

void TfrmFtpSetting::testConnection()
{
    // The port is not checked here; ftpPortFromText decides what an invalid entry becomes.
    if (const QString refused = refusal(63, false); !refused.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), refused);
        return;
    }
    mStatus->clear();
    mAutoDetected->hide();
    FtpJob job;
    job.host = mHost->text();
    job.port = ftpPortFromText(mPort->text());
    job.login = mLogin->text();
    job.password = mPassword->text();
    job.passive = mPassive->isChecked();
    job.tls = mSecurity->currentData().toString() == QStringLiteral("tls");

    // The test blocks the GUI thread. Only connectToHost and pwd are tried; the host directory is
    // not entered.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FtpClient client;
    QString folder;
    const bool connected = client.connectToHost(job) && client.pwd(&folder);
    QApplication::restoreOverrideCursor();
    if (!connected) {
        mStatus->setText(client.error());
        return;
    }
    // An empty host directory is filled with the server's login folder and marked as auto
    // detected; a directory the user typed is left alone.
    if (mHostDir->text().isEmpty()) {
        mHostDir->setText(folder);
        mAutoDetected->show();
    }
    // A successful test changes no settings; only OK stores them.
    mStatus->setText(QStringLiteral("Connected to your server successfully!"));
}
