// SPDX-License-Identifier: GPL-3.0-or-later
// The outcome of reading or writing: success, or what went wrong and where. Read errors name
// the member at fault by its path in the file ("map.marker.3.lat").
#pragma once

#include <QString>

#include <utility>

class Result
{
public:
    // FormatError: the file is not of the expected kind at all (its text does not parse).
    enum Kind { Success, FileError, ReadError, FormatError };

    static Result ok() { return Result(Success, QString()); }
    static Result fileError(QString message) { return Result(FileError, std::move(message)); }
    static Result readError(QString message, QString member = QString())
    {
        Result result(ReadError, std::move(message));
        result.mMember = std::move(member);
        return result;
    }
    static Result formatError(QString message) { return Result(FormatError, std::move(message)); }

    bool isOk() const { return mKind == Success; }
    explicit operator bool() const { return isOk(); }
    Kind kind() const { return mKind; }
    QString message() const { return mMessage; }
    QString member() const { return mMember; }

private:
    Result(Kind kind, QString message) : mKind(kind), mMessage(std::move(message)) {}
    Kind mKind;
    QString mMessage;
    QString mMember;
};
