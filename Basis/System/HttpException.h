#pragma once

#include <QString>

namespace Zorv {
namespace System {

// Failure of an HTTP exchange; the status is the answer's when a status caused it, else -1.
class HttpException
{
public:
    HttpException(QString const& message, int statusCode) : message_(message), statusCode_(statusCode) {}
    QString const& GetMessage() const { return message_; }
    int GetStatusCode() const { return statusCode_; }

private:
    QString message_;
    int statusCode_;
};

class HttpCanceledException : public HttpException
{
public:
    HttpCanceledException() : HttpException("Request canceled", -1) {}
};

// The answer (or the file it fills) would pass the caller's cap; nothing more was read.
class HttpTooLargeException : public HttpException
{
public:
    explicit HttpTooLargeException(long long cap)
        : HttpException(QString("Answer larger than %1 bytes").arg(cap), -1)
    {
    }
};

// The answer's framing is not HTTP's: a length beside a transfer coding, a
// length that is no number, or a body past its declared length. The same
// server frames it so again, so no attempt follows.
class HttpFramingException : public HttpException
{
public:
    explicit HttpFramingException(QString const& reason) : HttpException("Refused answer: " + reason, -1) {}
};

// The run's read budget would be passed: nothing more was read, and no
// attempt of the run follows.
class HttpBudgetException : public HttpException
{
public:
    explicit HttpBudgetException(long long budget)
        : HttpException(QString("Read budget of %1 bytes spent").arg(budget), -1)
    {
    }
};

class HttpRedirectException : public HttpException
{
public:
    HttpRedirectException(QString const& message, int statusCode, QString const& newUrl)
        : HttpException(message, statusCode), newUrl_(newUrl)
    {
    }
    QString const& GetNewUrl() const { return newUrl_; }

private:
    QString newUrl_;
};

class HttpUnauthorizedException : public HttpException
{
public:
    HttpUnauthorizedException(QString const& message, int retryAfter)
        : HttpException(message, 401), retryAfter_(retryAfter)
    {
    }
    int GetRetryAfter() const { return retryAfter_; }

private:
    int retryAfter_;
};

} // namespace System
} // namespace Zorv
