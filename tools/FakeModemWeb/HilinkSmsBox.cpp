#include "tools/FakeModemWeb/HilinkSmsBox.h"

#include "tools/FakeModemWeb/HilinkDocuments.h"

namespace Zorv {
namespace Tools {

using namespace HilinkDocuments;

void HilinkSmsBox::Apply(QJsonObject const& sms)
{
    if (sms.contains("messages"))
        messages_ = sms.value("messages").toArray();
    outcome_ = sms.value("sendOutcome").toString(outcome_);
    undecidedReads_ = sms.value("undecidedReads").toInt(undecidedReads_);
    fullPages_ = sms.value("fullPages").toBool(fullPages_);
}

QString HilinkSmsBox::Send(QString const& body)
{
    QString const content = Child(body, "Content");
    sentPhone_ = Child(body, "Phone");
    // The modem takes the length in UTF-16 units, as its own web page counts.
    if (sentPhone_.isEmpty() || Child(body, "Length") != QString::number(content.size()))
        return Error(kFormatError);
    statusReads_ = 0;
    return Ok();
}

QString HilinkSmsBox::SendStatus()
{
    ++statusReads_;
    bool const decided = outcome_ != "never" && statusReads_ > undecidedReads_;
    QString const sent = decided && outcome_ == "sent" ? sentPhone_ : QString();
    QString const failed = decided && outcome_ == "failed" ? sentPhone_ : QString();
    return "<response>" + Element("Phone", sentPhone_) + Element("SucPhone", sent) + Element("FailPhone", failed) +
           "</response>";
}

QString HilinkSmsBox::List(QString const& body) const
{
    int const page = Child(body, "PageIndex").toInt();
    int const perPage = Child(body, "ReadCount").toInt();
    if (page < 1 || perPage < 1 || Child(body, "BoxType") != "1")
        return Error(kFormatError);
    QString content;
    int shown = 0;
    for (int i = (page - 1) * perPage; i < messages_.size() && shown < perPage; ++i, ++shown)
        content += "<Message>" + Elements(messages_[i].toObject()) + "</Message>";
    int const count = fullPages_ ? perPage : shown;
    return Document("<response><Count>" + QString::number(count) + "</Count><Messages>" + content +
                    "</Messages></response>");
}

QString HilinkSmsBox::SetRead(QString const& body)
{
    QString const index = Child(body, "Index");
    for (int i = 0; i < messages_.size(); ++i)
    {
        QJsonObject message = messages_[i].toObject();
        if (message.value("Index").toString() == index)
        {
            message["Smstat"] = "1";
            messages_[i] = message;
            return Ok();
        }
    }
    return Error(kFormatError);
}

} // namespace Tools
} // namespace Zorv
