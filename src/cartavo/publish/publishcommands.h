// SPDX-License-Identifier: GPL-3.0-or-later
// File > Publish and File > Export Map To Image.
#pragma once

#include <QObject>

#include <functional>

class EditorContext;
class EditorShell;
class TfrmPublishing;

class PublishCommands : public QObject
{
    Q_OBJECT

public:
    // Connects acFilePublish and acFileExportMapToImage; owned by the shell's window.
    PublishCommands(EditorShell &shell, EditorContext &context);

    void publish();
    void exportMapToImage();

    // For tests and scripts: the folder chooser's answer when publishing; no publishing
    // dialog follows then.
    void setFolderProvider(std::function<QString()> provider)
    {
        mFolderProvider = std::move(provider);
    }

signals:
    // The publishing window is about to show: its upload buttons are another feature's work,
    // which the shell connects here.
    void publishingShown(TfrmPublishing *dialog);

private:
    EditorShell &mShell;
    EditorContext &mContext;
    std::function<QString()> mFolderProvider;
};
