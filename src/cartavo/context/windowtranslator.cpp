// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowtranslator.h"

#include "settings/localization.h"
#include "settings/trans.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QMetaProperty>
#include <QWidget>

namespace {

// Controls are found by name among everything the window owns, as the language files name
// them; names compare ignoring case, an exact match first.
QObject *findOwned(QObject *window, const QString &name)
{
    // An exact, case-sensitive match from Qt's recursive search wins. Only when there is none are
    // all descendants scanned, in the order findChildren gives them, and the first
    // case-insensitive match is used.
    if (QObject *exact = window->findChild<QObject *>(name))
        return exact;
    const auto all = window->findChildren<QObject *>();
    for (QObject *object : all) {
        if (object->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return object;
    }
    // No control has that name, so applyPath drops the rest of the key.
    return nullptr;
}

// Returns false and leaves the control as it was when the object is neither a combo box nor a list
// widget, or when the index is past the last entry. For example, a combo box with 3 entries
// accepts index 2 and refuses 3.
bool setItemText(QObject *object, int index, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(object)) {
        if (index >= combo->count())
            return false;
        combo->setItemText(index, text); // the current index stays
        return true;
    }
    if (auto *list = qobject_cast<QListWidget *>(object)) {
        if (index >= list->count())
            return false;
        list->item(index)->setText(text);
        return true;
    }
    return false;
}

// Sets a text property; menus and group boxes call their caption "title".
void setTextProperty(QObject *object, const QString &property, const QString &text)
{
    // The property is looked up through the meta-object, so any widget class works without naming
    // its type.
    const QMetaObject *meta = object->metaObject();
    QByteArray name = property.toLatin1();
    int index = meta->indexOfProperty(name.constData());
    // Only a missing "text" is retried as "title". Any other unknown property name turns the key
    // into a no-op.
    if (index < 0 && name == "text")
        index = meta->indexOfProperty("title");
    if (index < 0)
        return;
    const QMetaProperty metaProperty = meta->property(index);
    // Only writable string properties are set, so a key that names a read-only or non-string
    // property changes nothing.
    if (metaProperty.metaType().id() == QMetaType::QString && metaProperty.isWritable())
        metaProperty.write(object, text);
}

// Walks a key path one segment at a time. An items path ends at an entry of the current object, a
// single segment names one of its properties, and a longer path first resolves the next control by
// name.
void applyPath(QWidget *window, QObject *object, const QStringList &parts, const QString &text)
{
    if (parts.isEmpty())
        return;
    // An items path is tried first, and the result of setting the entry is ignored. An entry that
    // does not exist is skipped without notice.
    if (const auto index = TranslationPath::itemsIndex(parts)) {
        setItemText(object, *index, text);
        return;
    }
    if (parts.size() == 1) {
        // The second argument tells the mapping whether the object is the window itself. An empty
        // result means the segment names no property.
        const QString property = TranslationPath::qtPropertyName(parts.first(), object == window);
        if (!property.isEmpty())
            setTextProperty(object, property, text);
        return;
    }
    // Each deeper step searches all of the window's children, not only the current object's, so in
    // "A.B" the control B is found anywhere in the window.
    if (QObject *owned = findOwned(window, parts.first()))
        applyPath(window, owned, parts.mid(1), text);
}

void applyApplicationKeys(const TdsLocalization &localization)
{
    // Keys under the window name "Application" set application-wide values rather than widget
    // texts. The hint and help file are stored as dynamic properties of the application object.
    for (const auto &[path, text] : localization.KeysForWindow(QStringLiteral("Application"))) {
        switch (TranslationPath::applicationTarget(path.split(QLatin1Char('.')))) {
        case TranslationPath::Target::ApplicationTitle:
            QApplication::setApplicationDisplayName(text);
            break;
        case TranslationPath::Target::ApplicationHint:
            qApp->setProperty("hint", text);
            break;
        case TranslationPath::Target::ApplicationHelpFile:
            qApp->setProperty("helpFile", text);
            break;
        case TranslationPath::Target::None:
            break;
        }
    }
}

} // namespace

void TranslateForm(QWidget *window, const TdsLocalization &localization)
{
    // A window without an objectName matches no keys, so it is left untouched.
    if (window->objectName().isEmpty())
        return;
    for (const auto &[path, text] : localization.KeysForWindow(window->objectName()))
        applyPath(window, window, path.split(QLatin1Char('.')), text);
}

// The event filter calls this on every show, so the shared tables and the application keys are
// applied again each time, before the window's own keys.
void TranslateWindow(QWidget *window, const TdsLocalization &localization)
{
    Trans::translateTexts(localization);
    applyApplicationKeys(localization);
    TranslateForm(window, localization);
}

// Turns each name|patterns pair into "name (patterns)". The name is cut at its first "(", and ";"
// between patterns becomes a space. For example, "Maps (*.cmp)|*.cmp;*.xml|All|*.*" gives "Maps
// (*.cmp *.xml);;All (*.*)".
QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps through the pairs. A trailing name without patterns is ignored, and an empty filter
    // gives an empty string.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns in parentheses: give each name the ones its filter has.
        const QString name = parts[i].section(QLatin1Char('('), 0, 0).trimmed();
        filters.append(QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

// Only a reference is kept, so the localization has to outlive this filter.
WindowTranslator::WindowTranslator(const TdsLocalization &localization, QObject *parent)
    : QObject(parent)
    , mLocalization(localization)
{}

bool WindowTranslator::eventFilter(QObject *watched, QEvent *event)
{
    // Only Show events of top-level widgets are handled. Popups and tooltips are left alone.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip)
            TranslateWindow(widget, mLocalization);
    }
    // Every event is passed on; the filter never swallows one.
    return QObject::eventFilter(watched, event);
}
