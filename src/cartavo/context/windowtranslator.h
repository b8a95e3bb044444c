// SPDX-License-Identifier: GPL-3.0-or-later
// Applies the loaded translation to Qt windows. A key "Application.<window>.<path>" names a
// window by its objectName, then owned controls by theirs, and ends in a text property
// (Caption, Hint, Text ...) or in "Items.StringN" for an entry of a combo box or list.
#pragma once

#include <QObject>

class QWidget;
class TdsLocalization;

// Applies every key of the window to it; keys that fit nothing are skipped.
void TranslateForm(QWidget *window, const TdsLocalization &localization);

// The message, filter and string tables from the translation, the application's own keys,
// then TranslateForm for the window.
void TranslateWindow(QWidget *window, const TdsLocalization &localization);

// A filter of the translation tables ("Name (*.a)|*.a|...") as a Qt file dialog filter.
QString qtFileFilter(const QString &filter);

// Translates every window of the program each time it is shown, so that no dialog has to
// remember to; installed once on the application.
class WindowTranslator : public QObject
{
public:
    explicit WindowTranslator(const TdsLocalization &localization, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const TdsLocalization &mLocalization;
};
