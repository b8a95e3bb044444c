// SPDX-License-Identifier: GPL-3.0-or-later
// "Share Interactive Map Instantly...": the windows of instant sharing around the core's share
// of the open project.
#pragma once

#include <QObject>

#include <functional>

class EditorContext;
class EditorShell;
class TfrmSharingSetting;

class ShareCommands : public QObject
{
    Q_OBJECT

public:
    // Connects acFileSharing; owned by the shell's window.
    ShareCommands(EditorShell &shell, EditorContext &context);

    void run();

    // For tests: the messages, and a look at the sharing settings window before it is used.
    void setMessageSink(std::function<void(const QString &)> sink)
    {
        mMessageSink = std::move(sink);
    }
    void setSettingsHook(std::function<void(TfrmSharingSetting *)> hook)
    {
        mSettingsHook = std::move(hook);
    }

    static QString noServerText();

private:
    bool isOffline() const;
    void showMessage(const QString &text);

    EditorShell &mShell;
    EditorContext &mContext;
    std::function<void(const QString &)> mMessageSink;
    std::function<void(TfrmSharingSetting *)> mSettingsHook;
};
