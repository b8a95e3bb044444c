// SPDX-License-Identifier: GPL-3.0-or-later
#include "project.h"

#include "base/files.h"
#include "base/pagefiles.h"

#include <QFileInfo>

// Builds the document as a JSON object through SaveToJSON, then writes it compact or indented
// according to CompactJSON. userMapFileBytes then wraps the text in the file's byte form.
QByteArray TcvProject::userMapFileContent() const
{
    Json root = Json::object();
    UserMap->SaveToJSON(&root);
    return userMapFileBytes(
        writeJson(root, CompactJSON ? JsonLayout::Compact : JsonLayout::Indented));
}

Result TcvProject::SaveUserMap(const QString &path) const
{
    // The bytes come from userMapFileContent, so a saved file holds exactly what that method
    // returns for the current document.
    return writeFileSafely(path, userMapFileContent());
}

Result TcvProject::LoadUserMap(const QString &path)
{
    QByteArray bytes;
    if (const Result read = readWholeFile(path, bytes); !read)
        return read;
    // userMapJsonText takes the JSON text out of the file's bytes first. If parsing gives nothing,
    // the method returns before LoadFromJSON, so UserMap is untouched.
    const std::optional<Json> root = parseJson(userMapJsonText(bytes));
    if (!root)
        return Result::formatError(QStringLiteral("%1: not a user map file").arg(path));
    // Members read before a wrong-typed one stay in UserMap. The error gets the path put in front
    // of its message and keeps the member the reader named.
    const Result loaded = UserMap->LoadFromJSON(&*root);
    if (!loaded)
        return Result::readError(QStringLiteral("%1: %2").arg(path, loaded.message()),
                                 loaded.member());
    return Result::ok();
}

QString TcvProject::HtmlEscape(const QString &text)
{
    QString out = text;
    // '&' has to be replaced first; done later it would turn the "&lt;" written below into
    // "&amp;lt;". For example, "a<b" becomes "a&lt;b". Single quotes are left as they are.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

Result TcvProject::FillPageTemplate(const QString &templatePath, const QString &outputPath) const
{
    // The plain page gets only the project number and an empty base; it has no share placeholders.
    return writePageFromTemplate(templatePath, outputPath,
                                 {{QStringLiteral("%_PROJECT_ID_%"), QString::number(UserMapId)},
                                  {QStringLiteral("%_BASE_%"), QString()}});
}

Result TcvProject::FillSharePageTemplate(const QString &templatePath, const QString &outputPath,
                                         const QString &baseAddress) const
{
    const TcvShareSetting &share = UserMap->sharesetting;
    // An empty imagepath means no picture: the image address is then empty and both sizes are 0,
    // whatever width and height are stored.
    const bool hasPicture = !share.imagepath.isEmpty();
    // The share address joins baseAddress with only the output file's name. For example, base
    // "site/" and output "/tmp/out/map.html" give "site/map.html".
    return writePageFromTemplate(
        templatePath, outputPath,
        {{QStringLiteral("%_PROJECT_ID_%"), QString::number(UserMapId)},
         {QStringLiteral("%_BASE_%"), QString()},
         {QStringLiteral("%_SHARE_TITLE_%"), HtmlEscape(share.title)},
         {QStringLiteral("%_SHARE_DESC_%"), HtmlEscape(share.desc)},
         // Addresses go into attributes too: escaped like the texts, so that a picture path
         // cannot end the attribute and add markup of its own.
         {QStringLiteral("%_SHARE_URL_%"),
          HtmlEscape(baseAddress + QFileInfo(outputPath).fileName())},
         {QStringLiteral("%_SHARE_IMAGE_%"),
          HtmlEscape(hasPicture ? baseAddress + share.imagepath : QString())},
         {QStringLiteral("%_SHARE_IMAGE_WIDTH_%"), QString::number(hasPicture ? share.width : 0)},
         {QStringLiteral("%_SHARE_IMAGE_HEIGHT_%"),
          QString::number(hasPicture ? share.height : 0)}});
}
