// SPDX-License-Identifier: GPL-3.0-or-later
// The outcome of reading or writing: success, or what went wrong and where. Read errors name
// the member at fault by its path in the file ("map.marker.3.lat").
#pragma once

#include <QString>

#include <utility>

class TcvResult
{
public:
    // FormatError: the file is not of the expected kind at all (its text does not parse).
    enum Kind { Success, FileError, ReadError, FormatError };

    static TcvResult ok() { return TcvResult(Success, QString()); }
    static TcvResult fileError(QString message) { return TcvResult(FileError, std::move(message)); }
    static TcvResult readError(QString message, QString member = QString())
    {
        TcvResult result(ReadError, std::move(message));
        result.mMember = std::move(member);
        return result;
    }
    static TcvResult formatError(QString message)
    {
        return TcvResult(FormatError, std::move(message));
    }

    bool isOk() const { return mKind == Success; }
    explicit operator bool() const { return isOk(); }
    Kind kind() const { return mKind; }
    QString message() const { return mMessage; }
    QString member() const { return mMember; }

private:
    TcvResult(Kind kind, QString message) : mKind(kind), mMessage(std::move(message)) {}
    Kind mKind;
    QString mMessage;
    QString mMember;
};
