// SPDX-License-Identifier: GPL-3.0-or-later
#include "project.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QByteArray TcvProject::kUserMapPrefix = QByteArrayLiteral("ctv5.initUserMap(");
const QByteArray TcvProject::kUserMapSuffix = QByteArrayLiteral(");");

namespace {

TcvResult writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return TcvResult::fileError(
            QStringLiteral("Cannot create file \"%1\": %2").arg(path, file.errorString()));
    file.write(bytes);
    if (!file.commit())
        return TcvResult::fileError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()));
    return TcvResult::ok();
}

} // namespace

QByteArray TcvProject::UserMapFileContent() const
{
    Json root = Json::object();
    UserMap->SaveToJSON(&root);
    const std::string json =
        WriteJson(root, CompactJSON ? JsonLayout::Compact : JsonLayout::Indented);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(json.size()) + kUserMapPrefix.size() +
                  kUserMapSuffix.size());
    bytes += kUserMapPrefix;
    bytes.append(json.data(), static_cast<qsizetype>(json.size()));
    bytes += kUserMapSuffix;
    return bytes;
}

TcvResult TcvProject::SaveUserMap(const QString &path) const
{
    return writeFile(path, UserMapFileContent());
}

TcvResult TcvProject::LoadUserMap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TcvResult::fileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
    const std::optional<Json> root = ParseJson(UserMapFileBody(file.readAll()));
    if (!root)
        return TcvResult::formatError(QStringLiteral("%1: not a user map file").arg(path));
    const TcvResult loaded = UserMap->LoadFromJSON(&*root);
    if (!loaded)
        return TcvResult::readError(QStringLiteral("%1: %2").arg(path, loaded.message()),
                                    loaded.member());
    return TcvResult::ok();
}

QByteArray TcvProject::UserMapFileBody(const QByteArray &fileBytes)
{
    // Text editors may save the file with a byte-order mark before the prefix.
    const qsizetype start = fileBytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype bodyLength =
        fileBytes.size() - start - kUserMapPrefix.size() - kUserMapSuffix.size();
    return bodyLength > 0 ? fileBytes.mid(start + kUserMapPrefix.size(), bodyLength) : QByteArray();
}

QString TcvProject::HtmlEscape(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

TcvResult TcvProject::writePage(const QString &templatePath, const QString &outputPath,
                                const QList<std::pair<QString, QString>> &replacements) const
{
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly))
        return TcvResult::fileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(templatePath, file.errorString()));
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3); // the output gets its own byte-order mark
    QString page = QString::fromUtf8(bytes);
    for (const auto &[placeholder, value] : replacements)
        page.replace(placeholder, value, Qt::CaseSensitive);
    return writeFile(outputPath, QByteArrayLiteral("\xEF\xBB\xBF") + page.toUtf8());
}

TcvResult TcvProject::FillPageTemplate(const QString &templatePath, const QString &outputPath) const
{
    return writePage(templatePath, outputPath,
                     {{QStringLiteral("%_PROJECT_ID_%"), QString::number(UserMapId)},
                      {QStringLiteral("%_BASE_%"), QString()}});
}

TcvResult TcvProject::FillSharePageTemplate(const QString &templatePath, const QString &outputPath,
                                            const QString &baseAddress) const
{
    const TcvShareSetting &share = UserMap->sharesetting;
    const bool hasPicture = !share.imagepath.isEmpty();
    return writePage(
        templatePath, outputPath,
        {{QStringLiteral("%_PROJECT_ID_%"), QString::number(UserMapId)},
         {QStringLiteral("%_BASE_%"), QString()},
         {QStringLiteral("%_SHARE_TITLE_%"), HtmlEscape(share.title)},
         {QStringLiteral("%_SHARE_DESC_%"), HtmlEscape(share.desc)},
         {QStringLiteral("%_SHARE_URL_%"), baseAddress + QFileInfo(outputPath).fileName()},
         {QStringLiteral("%_SHARE_IMAGE_%"),
          hasPicture ? baseAddress + share.imagepath : QString()},
         {QStringLiteral("%_SHARE_IMAGE_WIDTH_%"), QString::number(hasPicture ? share.width : 0)},
         {QStringLiteral("%_SHARE_IMAGE_HEIGHT_%"),
          QString::number(hasPicture ? share.height : 0)}});
}
