// SIM message storage in PDU mode: capacity, locations from 0 or from 1,
// statuses, reading marks received messages read, deletion, and submission
// through the "> " prompt.
#include "tools/FakeModem/ModemEngine.h"

#include "tools/FakeModem/PtyPort.h"

namespace Zorv {
namespace Tools {

namespace {

QString const ReceivedUnread = QStringLiteral("0");
QString const ReceivedRead = QStringLiteral("1");
int const AllStatuses = 4;
QString const InvalidIndex = QStringLiteral("+CMS ERROR: 321");

// TPDU octets: the PDU without its service-centre address.
int TpduLength(QString const& pdu)
{
    bool ok = false;
    int const centreLength = pdu.left(2).toInt(&ok, 16);
    return ok ? pdu.size() / 2 - 1 - centreLength : -1;
}

} // namespace

int ModemEngine::SmsCapacity() const
{
    return values_.value("sms.capacity", "20").toInt();
}

int ModemEngine::SmsFirstLocation() const
{
    return values_.value("sms.first", "1").toInt();
}

bool ModemEngine::IsSmsLocation(int index) const
{
    // In 64 bits: the first location plus a capacity of INT_MAX is past int.
    qint64 const offset = static_cast<qint64>(index) - SmsFirstLocation();
    return offset >= 0 && offset < SmsCapacity();
}

int ModemEngine::StoreSms(QString const& status, QString const& pdu, int location)
{
    int index = location;
    if (index < 0)
    {
        // The first free location lies among the first stored-count + 1.
        index = SmsFirstLocation();
        while (IsSmsLocation(index) && sms_.contains(index))
            ++index;
    }
    if (!IsSmsLocation(index) || sms_.contains(index))
        return -1;
    sms_[index] = {status, pdu};
    // AT+CNMI=<mode>,1: a message stored on arrival is announced with its location.
    if (status == ReceivedUnread && SplitArguments(values_.value("cnmi")).value(1) == "1")
        SendUnsolicited({QString("+CMTI: \"SM\",%1").arg(index)});
    return index;
}

QStringList ModemEngine::ListSms() const
{
    QStringList lines;
    for (auto it = sms_.begin(); it != sms_.end(); ++it)
        lines.append(QString("%1 %2 %3").arg(it.key()).arg(it->status).arg(it->pdu));
    return lines;
}

ModemEngine::Reply ModemEngine::MessageStorage(QString const& text)
{
    QString const counts = QString("%1,%2").arg(sms_.size()).arg(SmsCapacity());
    if (text.trimmed() == "?")
        return {{QString("+CPMS: \"SM\",%1,\"SM\",%1,\"SM\",%1").arg(counts), "OK"}, {}};
    return {{QString("+CPMS: %1,%1,%1").arg(counts), "OK"}, {}};
}

ModemEngine::Reply ModemEngine::ReadSms(QString const& text)
{
    bool ok = false;
    int const index = SplitArguments(text).value(0).toInt(&ok);
    if (!ok || !IsSmsLocation(index))
        return {{InvalidIndex}, {}};
    auto const stored = sms_.find(index);
    if (stored == sms_.end())
        return {{values_.value("sms.empty", "OK")}, {}};
    QString const header = QString("+CMGR: %1,,%2").arg(stored->status).arg(TpduLength(stored->pdu));
    // Some modems put the PDU on the header line, after a blank.
    Reply reply = values_.value("sms.pdu-on-header") == "1" ? Reply{{header + " " + stored->pdu, "OK"}, {}}
                                                             : Reply{{header, stored->pdu, "OK"}, {}};
    if (stored->status == ReceivedUnread)
        stored->status = ReceivedRead;
    return reply;
}

ModemEngine::Reply ModemEngine::ListStoredSms(QString const& text)
{
    bool ok = false;
    int const wanted = SplitArguments(text).value(0).toInt(&ok);
    if (!ok || wanted < 0 || wanted > AllStatuses)
        return {{"+CMS ERROR: 302"}, {}};
    Reply reply;
    for (auto it = sms_.begin(); it != sms_.end(); ++it)
    {
        if (wanted != AllStatuses && it->status != QString::number(wanted))
            continue;
        reply.lines << QString("+CMGL: %1,%2,,%3").arg(it.key()).arg(it->status).arg(TpduLength(it->pdu)) << it->pdu;
        if (it->status == ReceivedUnread)
            it->status = ReceivedRead;
    }
    reply.lines << "OK";
    return reply;
}

// AT+CMGD=index[,flag]: flag 4 empties the storage.
ModemEngine::Reply ModemEngine::DeleteSms(QString const& text)
{
    QStringList const arguments = SplitArguments(text);
    if (arguments.value(1) == "4")
    {
        sms_.clear();
        return {{"OK"}, {}};
    }
    bool ok = false;
    int const index = arguments.value(0).toInt(&ok);
    if (!ok || !IsSmsLocation(index))
        return {{InvalidIndex}, {}};
    sms_.remove(index);
    return {{"OK"}, {}};
}

// AT+CMGS=length: the prompt, without a line end; the body follows up to Ctrl-Z.
ModemEngine::Reply ModemEngine::SubmitSms(QString const& text)
{
    bool ok = false;
    int const length = text.trimmed().toInt(&ok);
    if (!ok || length <= 0)
        return {{"+CMS ERROR: 304"}, {}};
    inputs_[currentPort_].readingPdu = true;
    inputs_[currentPort_].pduLength = length;
    return {{}, "> "};
}

void ModemEngine::OnPduBody(PtyPort* port, QByteArray const& body, bool submitted)
{
    QString const pdu = QString::fromLatin1(body).trimmed();
    Journal(port, (submitted ? "PDU " : "PDU cancelled ") + pdu);
    if (!submitted)
        return;
    Respond(port, "PDU", [this, port, &pdu]() -> Reply {
        if (TpduLength(pdu) != inputs_[port].pduLength)
            return {{"+CMS ERROR: 304"}, {}};
        int const reference = values_.value("sms.reference", "1").toInt();
        values_["sms.reference"] = QString::number(reference % 255 + 1);
        return {{QString("+CMGS: %1").arg(reference), "OK"}, {}};
    });
}

} // namespace Tools
} // namespace Zorv
