// Throughput of the SMS codec over a fixed mix of single PDUs and parts of
// concatenated messages, in the default alphabet and in UCS-2, beside a walk
// of the same PDUs into their fields that builds no message.
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "ModemLink/Network/Private/Facilities/PduReader.h"

#include <QDateTime>
#include <benchmark/benchmark.h>

using Zorv::Network::Message;
using Zorv::Network::Messages::OutgoingSmsMessage;
using Zorv::Network::Private::Facilities::GsmUtils;
using Zorv::Network::Private::Facilities::PduReader;
using Zorv::System::DateTime;

namespace {

QString const Latin = QString::fromUtf8("Meeting moved to 14:30, room {B} [2nd floor]; cost 5€. ");
QString const Cyrillic = QString::fromUtf8("Встреча перенесена на 14:30, комната Б. 😀 ");

QString Deliver(bool concatenated, char const* dcs, int userDataLength, QString const& userData)
{
    return QString(concatenated ? "0044" : "0004") + "0C91947110325476" "00" + dcs + "42202101432061" +
           GsmUtils::GetOctet(static_cast<unsigned char>(userDataLength)) + userData;
}

QString Header(int parts, int number)
{
    return "050003A7" + GsmUtils::GetOctet(static_cast<unsigned char>(parts)) +
           GsmUtils::GetOctet(static_cast<unsigned char>(number));
}

// Received PDUs written by hand from TS 23.040, not by our encoder: 7-bit
// with extension characters, 8- and 16-bit concatenation references, 8-bit,
// UCS-2 with emoji, alphanumeric sender, port header, coding group F4 and two
// status reports.
QStringList const HandWritten = {
    "06919471000000040C919471103254760000422021014320610DC8329BFD6681EE6F399B1C02",
    "06919471000000040C91947110325476000042202101432061129BF286B7F16D509BD4A6B7A16C5E1B20",
    "06919471000000440C919471103254760000422021014320610F050003A70302E061391D44BFBF01",
    "06919471000000440C919471103254760000422021014320610B0608040102020161F118",
    "06919471000000440C919471103254760004422021014320610C050003A703020102414243E9",
    "06919471000000440A8130103254760008422021014320611906080401020201041F044004380432043504420020D83DDE00",
    "06919471000000040ED049B7F92D0CBBD700004220210143206109C337B90C8AC96634",
    "00440C91947110325476000442202101432061090605040B8423F04142",
    "00040C9194711032547600F442202101432061024142",
    "00062A0C91947110325476422021014320614220210143902900",
    "07919471000000000662" "0B919710325476F8" "42202101432061" "42202101439061" "00",
};

// The hand-written PDUs, then 1 + 1 single PDUs, 3 default-alphabet parts and
// 2 UCS-2 parts made by our encoder.
QStringList DeliverMix()
{
    QStringList pdus = HandWritten;
    QString const single = Latin.repeated(3).left(130);
    pdus << Deliver(false, "00", GsmUtils::GetTextLengthFor7Bit(single), GsmUtils::Encode7Bit(single, 0));
    pdus << Deliver(false, "08", 2 * 60, GsmUtils::EncodeUcs2(Cyrillic.repeated(2).left(60)));
    QString const long7Bit = QString(400, QLatin1Char('x'));
    for (int part = 0; part < 3; ++part)
    {
        QString const text = long7Bit.mid(153 * part, 153);
        pdus << Deliver(true, "00", text.size() + 7, Header(3, part + 1) + GsmUtils::Encode7Bit(text, 1));
    }
    QString const longUcs2 = Cyrillic.repeated(3).left(100);
    for (int part = 0; part < 2; ++part)
    {
        QString const text = longUcs2.mid(67 * part, 67);
        pdus << Deliver(true, "08", 2 * text.size() + 6, Header(2, part + 1) + GsmUtils::EncodeUcs2(text));
    }
    return pdus;
}

// Four messages that make 1 + 3 + 1 + 2 PDUs.
QList<QSharedPointer<OutgoingSmsMessage>> SubmitMix()
{
    QList<QSharedPointer<OutgoingSmsMessage>> messages;
    for (QString const& text : {Latin.left(40), Latin.repeated(8).left(400), Cyrillic.left(40), Cyrillic.repeated(3).left(120)})
    {
        QSharedPointer<OutgoingSmsMessage> message(new OutgoingSmsMessage());
        message->SetAddress("+7 901 234-56-78");
        message->SetContent(text);
        message->SetMessageReference(0xA7);
        messages << message;
    }
    return messages;
}

void BM_DecodeSms(benchmark::State& state)
{
    QStringList const pdus = DeliverMix();
    for (QString const& pdu : pdus)
    {
        if (GsmUtils::DecodeSms(pdu).isNull())
            state.SkipWithError("a PDU of the mix did not decode");
    }
    for (auto _ : state)
    {
        for (QString const& pdu : pdus)
            benchmark::DoNotOptimize(GsmUtils::DecodeSms(pdu));
    }
    state.SetItemsProcessed(state.iterations() * pdus.size());
}
BENCHMARK(BM_DecodeSms);

struct Fields
{
    QString address;
    DateTime timeStamp;
    DateTime dischargeTime;
    unsigned short reference = 0;
    unsigned char partsCount = 0;
    unsigned char partNumber = 0;
    unsigned char status = 0;
    QString text;
};

// Concatenation elements (8- or 16-bit reference) and the header's length in
// septets, for the fill bits of 7-bit text.
int WalkHeader(PduReader& reader, Fields& fields)
{
    int const length = reader.ReadOctet();
    int const end = reader.GetPosition() + 2 * length;
    while (!reader.IsFailed() && reader.GetPosition() < end)
    {
        int const identifier = reader.ReadOctet();
        int const elementLength = reader.ReadOctet();
        if (identifier != 0 && identifier != 8)
        {
            reader.SkipOctets(elementLength);
            continue;
        }
        fields.reference = reader.ReadOctet();
        if (identifier == 8)
            fields.reference = static_cast<unsigned short>(fields.reference * 256 + reader.ReadOctet());
        fields.partsCount = reader.ReadOctet();
        fields.partNumber = reader.ReadOctet();
    }
    return length + 1;
}

// The fields any decoder has to read, without building a message.
Fields Walk(QString const& pdu)
{
    Fields fields;
    PduReader reader(pdu);
    reader.SkipOctets(reader.ReadOctet());
    unsigned char const firstOctet = reader.ReadOctet();
    if ((firstOctet & 0x03) == 2)
    {
        fields.reference = reader.ReadOctet();
        fields.address = reader.ReadAddress(20);
        fields.timeStamp = reader.ReadTimestamp();
        fields.dischargeTime = reader.ReadTimestamp();
        fields.status = reader.ReadOctet();
        return fields;
    }
    fields.address = reader.ReadAddress(20);
    reader.SkipOctets(1);
    int const alphabet = (reader.ReadOctet() >> 2) & 0x03;
    fields.timeStamp = reader.ReadTimestamp();
    int const userDataLength = reader.ReadOctet();
    int const dataOctets = alphabet == 0 ? (7 * userDataLength + 7) / 8 : userDataLength;
    int const headerOctets = (firstOctet & 0x40) != 0 ? WalkHeader(reader, fields) : 0;
    int const headerSeptets = headerOctets == 0 ? 0 : (8 * headerOctets + 6) / 7;
    QString const data = reader.ReadHex(dataOctets - headerOctets);
    if (alphabet == 0)
        fields.text = GsmUtils::Decode7Bit(data, 7 * headerSeptets - 8 * headerOctets);
    else
        fields.text = alphabet == 1 ? GsmUtils::Decode8Bit(data) : GsmUtils::DecodeUcs2(data);
    return fields;
}

void BM_WalkPduFields(benchmark::State& state)
{
    QStringList const pdus = DeliverMix();
    for (QString const& pdu : pdus)
    {
        if (Walk(pdu).address.isEmpty())
            state.SkipWithError("a PDU of the mix did not walk");
    }
    for (auto _ : state)
    {
        for (QString const& pdu : pdus)
            benchmark::DoNotOptimize(Walk(pdu));
    }
    state.SetItemsProcessed(state.iterations() * pdus.size());
}
BENCHMARK(BM_WalkPduFields);

// For comparison only: the stamp handling the message model had before its
// instants were kept in UTC. Each stamp became a local-time QDateTime (a zone
// lookup on the way in and on the way out), as DecodeSms made them.
QVariant LocalStamp(DateTime const& value)
{
    return QDateTime::fromMSecsSinceEpoch(value.GetSeconds() * 1000);
}

void ReplayLocalStamps(Message& message)
{
    DateTime const timeStamp = message.GetTimeStamp();
    if (message.GetKind() == Zorv::Network::MESSAGE_KIND_IncomingSimpleSms)
    {
        message.SetPropertyVariant("messagePartTimeStamps", QVariantList{LocalStamp(DateTime::MinValue)});
        for (QVariant const& stamp : message.GetPropertyVariant("messagePartTimeStamps").toList())
            benchmark::DoNotOptimize(DateTime(stamp.toDateTime()));
        message.SetPropertyVariant("messagePartTimeStamps", QVariantList{LocalStamp(timeStamp)});
    }
    else if (message.GetKind() == Zorv::Network::MESSAGE_KIND_IncomingSmsStatusReport)
    {
        message.SetPropertyVariant("dischargeTime", LocalStamp(DateTime(message.GetPropertyVariant("dischargeTime").toDateTime())));
    }
    message.SetPropertyVariant("timeStamp", LocalStamp(timeStamp));
}

void BM_DecodeSmsWithLocalStamps(benchmark::State& state)
{
    QStringList const pdus = DeliverMix();
    for (auto _ : state)
    {
        for (QString const& pdu : pdus)
        {
            QSharedPointer<Message> const message = GsmUtils::DecodeSms(pdu);
            ReplayLocalStamps(*message);
            benchmark::DoNotOptimize(message);
        }
    }
    state.SetItemsProcessed(state.iterations() * pdus.size());
}
BENCHMARK(BM_DecodeSmsWithLocalStamps);

void BM_EncodeSms(benchmark::State& state)
{
    QList<QSharedPointer<OutgoingSmsMessage>> const messages = SubmitMix();
    int pduCount = 0;
    for (auto const& message : messages)
        pduCount += GsmUtils::EncodeSms(message).size();
    if (pduCount != 7)
        state.SkipWithError("the mix did not give 7 PDUs");
    for (auto _ : state)
    {
        for (auto const& message : messages)
            benchmark::DoNotOptimize(GsmUtils::EncodeSms(message));
    }
    state.SetItemsProcessed(state.iterations() * pduCount);
}
BENCHMARK(BM_EncodeSms);

} // namespace
