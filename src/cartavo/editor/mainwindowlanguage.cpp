// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's languages and preferences: the Language menu and box, applying a chosen
// language to the window, and the Preferences window.
#include "mainwindow.h"

#include "context/editorcontext.h"

#include "context/windowtranslator.h"
#include "settings/localization.h"
#include "settings/preferencesdialog.h"
#include "settings/trans.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QTabBar>

void TfrmMain::loadLanguages()
{
    TdsLocalization &localization = mContext.localization;
    localization.LoadLanguages(mContext.programFolder() + QStringLiteral("languages"));
    const QList<TLanguageInfo> &languages = localization.Languages();

    auto *menu = findChild<QMenu *>(QStringLiteral("miLanguage"));
    menu->clear();
    delete mLanguageGroup;
    mLanguageGroup = new QActionGroup(this);
    const QSignalBlocker blocker(mLanguageBox);
    mLanguageBox->clear();
    for (int i = 0; i < languages.size(); ++i) {
        QAction *item = menu->addAction(languages[i].Display);
        item->setObjectName(QStringLiteral("miLanguage%1").arg(i + 1));
        item->setCheckable(true);
        mLanguageGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { chooseLanguage(i); });
        mLanguageBox->addItem(languages[i].Display, languages[i].Id);
    }
    menu->setEnabled(!languages.isEmpty());
    mLanguageBox->setEnabled(!languages.isEmpty());
    connect(mLanguageBox, &QComboBox::activated, this, &TfrmMain::chooseLanguage,
            Qt::UniqueConnection);

    const int start = startLanguageIndex(languages, mContext.settings.Language.Language);
    if (start >= 0)
        chooseLanguage(start);
}

// The menu and the box choose alike; the box follows, the menu's check mark too.
void TfrmMain::chooseLanguage(int index)
{
    const QList<TLanguageInfo> &languages = mContext.localization.Languages();
    if (index < 0 || index >= languages.size() || !QFileInfo::exists(languages[index].FileName))
        return;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mContext.localization.LoadLanguageFile(languages[index].FileName);
    TranslateWindow(this, mContext.localization);
    mLanguageGroup->actions().at(index)->setChecked(true);
    {
        const QSignalBlocker blocker(mLanguageBox);
        mLanguageBox->setCurrentIndex(index);
    }
    mContext.settings.Language.Language = languages[index].Id;
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    applyTableTexts();
}

// Texts of this window that come from the tables rather than from control properties.
void TfrmMain::applyTableTexts()
{
    for (int tab = 0; tab < mRibbonTabs->count() && tab < 3; ++tab)
        mRibbonTabs->setTabText(tab, Trans::String(133 + tab)); // "Edit", "View", "Options"
    emit languageChanged();
}

void TfrmMain::acOptionsPreferencesExecute()
{
    TfrmPreferences dialog(mContext.settings.Preference, this, &mContext.settings.Sharing);
    dialog.exec();
}
