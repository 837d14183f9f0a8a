// Throughput of the SMS codec over a fixed mix of single PDUs and parts of
// concatenated messages, in the default alphabet and in UCS-2.
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <benchmark/benchmark.h>

using Zorv::Network::Messages::OutgoingSmsMessage;
using Zorv::Network::Private::Facilities::GsmUtils;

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

// 1 + 1 single PDUs, 3 default-alphabet parts and 2 UCS-2 parts.
QStringList DeliverMix()
{
    QStringList pdus;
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
